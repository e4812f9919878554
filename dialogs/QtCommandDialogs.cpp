// The commands' file choosers through the frame's file dialogs.
#include "dialogs/QtCommandDialogs.h"

#include "output/ParameterCsv.h"
#include "platform/qt/TextInputDlg.h"
#include "resources/DialogIds.h"

namespace rg {

namespace {

// Rows are appended to the parameter file: choosing one that exists asks nothing.
std::optional<std::string> ChooseParameterFileWith(const FileDialogs& files, QWidget* parent, const QString& caption,
                                                   const std::string& proposed) {
    // The append chooser is preferred and the save chooser is the fallback; with neither set no
    // file is returned.
    const auto& choose = files.appendFile ? files.appendFile : files.saveFile;
    if (!choose) return std::nullopt;
    const std::string path = choose(parent, caption, kParameterFileFilter, proposed, QStringLiteral("csv"));
    // An empty path from the chooser means the user cancelled, which becomes nullopt.
    if (path.empty()) return std::nullopt;
    return path;
}

} // namespace

// Shares the chooser logic with ChooseParameterExportFile; the two differ only in caption.
std::optional<std::string> QtCommandDialogs::ChooseParameterFile(const std::string& proposed) {
    return ChooseParameterFileWith(files_, parent_, QString::fromUtf8(kAutoExportFileCaption), proposed);
}

std::optional<std::string> QtCommandDialogs::ChooseParameterExportFile(const std::string& proposed) {
    return ChooseParameterFileWith(files_, parent_, QString::fromUtf8(kExportParametersAsCaption), proposed);
}

std::optional<std::string> QtCommandDialogs::PromptChecked(Host& host, const std::string& prompt,
                                                          const std::string& initialValue, const PromptCheck& check) {
    // In unattended runs no prompt appears and the result is the same as Cancel.
    if (host.Unattended()) return std::nullopt;
    // Noted before the dialog opens, so the host counts it even when the user cancels.
    host.NoteDialogShown();
    CTextInputDlg dialog(parent_);
    dialog.m_strPrompt = prompt;
    dialog.m_strValue = initialValue;
    dialog.m_check = check;
    if (dialog.DoModal() != ids::kOk) return std::nullopt;
    return dialog.m_strValue;
}

// The save chooser is used when replacing must be confirmed or when no append chooser exists.
std::optional<std::string> QtCommandDialogs::ChooseSaveFile(const SaveFileRequest& request) {
    // The dialog for files appended to asks nothing about an existing file.
    const auto& choose = request.askBeforeReplacing || !files_.appendFile ? files_.saveFile : files_.appendFile;
    if (!choose) return std::nullopt;
    std::string suffix = request.defaultExtension;
    // A leading dot is dropped, so ".csv" becomes "csv", the bare form also passed for parameter
    // files.
    if (!suffix.empty() && suffix.front() == '.') suffix.erase(0, 1);
    const std::string path = choose(parent_, QStringLiteral("Save As"), request.filter, request.proposedPath,
                                    QString::fromStdString(suffix));
    if (path.empty()) return std::nullopt;
    return path;
}

} // namespace rg
