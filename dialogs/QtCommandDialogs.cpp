// The commands' file choosers through the frame's file dialogs.
#include "dialogs/QtCommandDialogs.h"

#include "dialogs/HeadingDlg.h"
#include "output/ParameterCsv.h"

namespace rg {

std::optional<std::string> QtCommandDialogs::ChooseLogoFile(const std::string& current) {
    return ChooseLogoFileWith(files_, parent_, current);
}

std::optional<std::string> QtCommandDialogs::ChooseParameterFile(const std::string& proposed) {
    // Rows are appended to the file: choosing one that exists asks nothing.
    const auto& choose = files_.appendFile ? files_.appendFile : files_.saveFile;
    if (!choose) return std::nullopt;
    const std::string path =
        choose(parent_, QStringLiteral("Auto Export After Loading"), kParameterFileFilter, proposed, QStringLiteral("csv"));
    if (path.empty()) return std::nullopt;
    return path;
}

std::optional<std::string> QtCommandDialogs::ChooseSaveFile(const SaveFileRequest& request) {
    // The dialog for files appended to asks nothing about an existing file.
    const auto& choose = request.askBeforeReplacing || !files_.appendFile ? files_.saveFile : files_.appendFile;
    if (!choose) return std::nullopt;
    std::string suffix = request.defaultExtension;
    if (!suffix.empty() && suffix.front() == '.') suffix.erase(0, 1);
    const std::string path = choose(parent_, QStringLiteral("Save As"), request.filter, request.proposedPath,
                                    QString::fromStdString(suffix));
    if (path.empty()) return std::nullopt;
    return path;
}

} // namespace rg
