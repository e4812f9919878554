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

} // namespace rg
