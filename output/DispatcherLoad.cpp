// The importers' side of the wiring, in a unit of its own: the importers' and the document's
// headers each declare the profile capacity and are not included together.
#include "analysis/document/DocumentServices.h"
#include "importers/ProfileDispatcher.h"
#include "output/DocumentWiring.h"

namespace rg {

std::shared_ptr<ImporterState> MakeImporterState() { return std::make_shared<ImporterState>(); }

bool LoadProfileThroughDispatcher(const ProfileLoadRequest& r, Host& host, ImporterState& state,
                                  ImporterDialogs* dialogs) {
    if (r.fileName == nullptr || r.heights == nullptr || r.spacingUM == nullptr || r.count == nullptr ||
        r.identification == nullptr || r.dateText == nullptr || r.tipRadiusMM == nullptr || r.tipApplied == nullptr)
        return false;
    ImportContext context{host, state, {}, dialogs};
    const bool loaded = LoadProfileByExtension(r.path, *r.fileName, r.heights, *r.spacingUM, *r.count,
                                               *r.identification, *r.dateText, r.maxPoints, *r.tipRadiusMM,
                                               *r.tipApplied, r.compensateTip, r.recordIndex, context);
    if (r.note) *r.note = loaded ? context.note : std::string();
    return loaded;
}

std::string ProfileOpenFileFilter() { return BuildOpenFileFilter(); }

} // namespace rg
