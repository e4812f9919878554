// The importers' side of the wiring, in a unit of its own: the importers' and the document's
// headers each declare the profile capacity and are not included together.
#include "analysis/document/DocumentServices.h"
#include "importers/PathUtilities.h"
#include "importers/ProfileDispatcher.h"
#include "output/DocumentWiring.h"

#include <system_error>

namespace rg {

namespace {

// Why no reader can take the file before any of them looks at it: it is not there, no reader
// takes its extension, or it holds nothing. Empty when the readers must decide.
std::string RefusalBeforeReading(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return kNoSuchFileText;
    const std::string extension = SplitPath(path).extension;
    const ExtensionRoute* route = FindExtensionRoute(ProfileExtensionTable(), extension);
    bool anyReader = false;
    if (route)
        for (const auto* list : {&route->readers, &route->readersForRecord})
            for (const ReaderEntry& entry : *list) anyReader = anyReader || entry.read != nullptr;
    if (!anyReader) return UnreadExtensionText(extension);
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) == 0 && !ec)
        return kEmptyFileText;
    return {};
}

} // namespace

std::shared_ptr<ImporterState> MakeImporterState() { return std::make_shared<ImporterState>(); }

bool LoadProfileThroughDispatcher(const ProfileLoadRequest& r, Host& host, ImporterState& state,
                                  ImporterDialogs* dialogs) {
    if (r.fileName == nullptr || r.heights == nullptr || r.spacingUM == nullptr || r.count == nullptr ||
        r.identification == nullptr || r.dateText == nullptr || r.tipRadiusMM == nullptr || r.tipApplied == nullptr)
        return false;
    if (const std::string refusal = RefusalBeforeReading(r.path); !refusal.empty()) {
        *r.count = 0;
        *r.tipRadiusMM = -1.0;
        *r.tipApplied = false;
        if (r.note) r.note->clear();
        host.Show(UnreadFileMessage(r.path, refusal), Icon::Warning);
        return false;
    }
    ImportContext context{host, state, {}, dialogs};
    const bool loaded = LoadProfileByExtension(r.path, *r.fileName, r.heights, *r.spacingUM, *r.count,
                                               *r.identification, *r.dateText, r.maxPoints, *r.tipRadiusMM,
                                               *r.tipApplied, r.compensateTip, r.recordIndex, context);
    if (r.note) *r.note = loaded ? context.note : std::string();
    return loaded;
}

std::string ProfileOpenFileFilter() { return BuildOpenFileFilter(); }

} // namespace rg
