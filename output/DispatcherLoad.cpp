// The importers' side of the wiring, in a unit of its own: the importers' and the document's
// headers each declare the profile capacity and are not included together.
#include "analysis/document/DocumentServices.h"
#include "importers/support/PathUtilities.h"
#include "importers/ProfileDispatcher.h"
#include "output/DocumentWiring.h"
#include "output/ProfileFileStatus.h"
#include "platform/core/LoadSource.h"

#include <cerrno>
#include <sys/stat.h>

namespace rg {

namespace {

constexpr const char* kChangedWhileReadText = "the file changed while it was read.";

// Why no reader can take the file before any of them looks at it: it is not there, it is no file
// or too large for any reader (told without opening it), no reader takes its extension, or it
// holds nothing. Empty when the readers must decide.
std::string RefusalBeforeReading(const std::string& path) {
    struct stat st {};
    // The file auto-loading holds is looked at through its descriptor: its name may lead
    // elsewhere by now.
    const HeldFileSource* source = ActiveHeldFileSource();
    const bool held = source && source->File().Path() == path;
    const bool known = held ? ::fstat(source->File().Descriptor(), &st) == 0 : ::stat(path.c_str(), &st) == 0;
    if (!known && errno == ENOENT) return kNoSuchFileText;
    if (known)
        if (std::string reason = NotAProfileFileReason(st); !reason.empty()) return reason;
    const std::string extension = SplitPath(path).extension;
    const ExtensionRoute* route = FindExtensionRoute(ProfileExtensionTable(), extension);
    bool anyReader = false;
    if (route)
        for (const auto* list : {&route->readers, &route->readersForRecord})
            for (const ReaderEntry& entry : *list) anyReader = anyReader || entry.read != nullptr;
    if (!anyReader) return UnreadExtensionText(extension);
    if (known && st.st_size == 0) return kEmptyFileText;
    return {};
}

// Why a file that auto-loading holds cannot be taken although the readers may have read it: a
// companion beside it that auto-loading does not read, or the file changed while it was read.
std::string RefusalOfHeldFile() {
    const HeldFileSource* source = ActiveHeldFileSource();
    if (!source) return {};
    if (!source->Refusal().empty()) return source->Refusal();
    return source->File().Unchanged() ? std::string() : kChangedWhileReadText;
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
    // Before the analysis: nothing of such a file may reach the results.
    if (const std::string refusal = RefusalOfHeldFile(); !refusal.empty()) {
        *r.count = 0;
        if (r.note) r.note->clear();
        host.Show(UnreadFileMessage(r.path, refusal), Icon::Warning);
        return false;
    }
    if (r.note) *r.note = loaded ? context.note : std::string();
    return loaded;
}

std::string ProfileOpenFileFilter() { return BuildOpenFileFilter(); }

} // namespace rg
