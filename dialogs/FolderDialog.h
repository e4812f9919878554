#pragma once
// The folder pickers of the setup dialogs, over the shell's folder chooser (FileDialogs), so that
// tests can answer them: a plain prompt that replaces a folder text, and a dialog object with the
// chooser's result codes.
#include "platform/qt/FileDialogs.h"

#include <QString>
#include <string>

class QWidget;

namespace rg {

// Shows the folder chooser titled with the text, starting at the folder; on a chosen folder of
// the file system its path replaces the text and the result is true. Cancel (or anything that is
// no folder) leaves the text as it was.
bool PromptForFolder(const FileDialogs& files, QWidget* owner, const QString& title, std::string& folder);

// DoModal's results: a folder was chosen, the choice has no file-system folder, the user cancelled.
inline constexpr int kFolderDialogOk = 1;
inline constexpr int kFolderDialogNoPath = 2;
inline constexpr int kFolderDialogCancelled = -1;
// The only browse flag the program uses: file-system folders only (the chooser offers no other).
inline constexpr int kFolderDialogFileSystemOnly = 1;

class CFolderDialog {
public:
    CFolderDialog(FileDialogs files, QString title, std::string initialFolder, QWidget* parent,
                  int flags = kFolderDialogFileSystemOnly);
    int DoModal();
    // The chosen folder after kFolderDialogOk.
    const std::string& GetFolderPath() const { return path_; }

private:
    FileDialogs files_;
    QString title_;
    std::string initial_;
    QWidget* parent_;
    int flags_;
    std::string path_;
};

} // namespace rg
