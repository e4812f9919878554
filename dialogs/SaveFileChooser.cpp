// The save dialog of the Save and export commands, through the frame's file dialogs.
#include "dialogs/QtCommandDialogs.h"

namespace rg {

std::optional<std::string> QtCommandDialogs::ChooseSaveFile(const SaveFileRequest& request) {
    if (!files_.saveFile) return std::nullopt;
    std::string suffix = request.defaultExtension;
    if (!suffix.empty() && suffix.front() == '.') suffix.erase(0, 1);
    const std::string path = files_.saveFile(parent_, QStringLiteral("Save As"), request.filter, request.proposedPath,
                                             QString::fromStdString(suffix));
    if (path.empty()) return std::nullopt;
    return path;
}

} // namespace rg
