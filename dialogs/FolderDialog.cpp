/*
 * Runs the injected folder chooser and maps its answer to the result codes. A missing chooser or
 * an empty answer counts as cancelled, and a path that is no existing directory gives
 * kFolderDialogNoPath; only a directory is stored. PromptForFolder overwrites the caller's folder
 * only on kFolderDialogOk.
 */
#include "dialogs/FolderDialog.h"

#include <filesystem>
#include <system_error>

namespace rg {

CFolderDialog::CFolderDialog(FileDialogs files, QString title, std::string initialFolder, QWidget* parent, int flags)
    : files_(std::move(files)), title_(std::move(title)), initial_(std::move(initialFolder)), parent_(parent),
      flags_(flags) {}

int CFolderDialog::DoModal() {
    (void)flags_;  // the chooser shows file-system folders only
    if (!files_.chooseFolder) return kFolderDialogCancelled;
    const std::string chosen = files_.chooseFolder(parent_, title_, initial_);
    if (chosen.empty()) return kFolderDialogCancelled;
    // The error_code overload makes a failing check return false instead of throwing, which yields
    // kFolderDialogNoPath.
    std::error_code ec;
    if (!std::filesystem::is_directory(chosen, ec)) return kFolderDialogNoPath;
    path_ = chosen;
    return kFolderDialogOk;
}

bool PromptForFolder(const FileDialogs& files, QWidget* owner, const QString& title, std::string& folder) {
    CFolderDialog dialog(files, title, folder, owner);
    if (dialog.DoModal() != kFolderDialogOk) return false;
    folder = dialog.GetFolderPath();
    return true;
}

} // namespace rg
