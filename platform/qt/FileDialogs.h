#pragma once
// The file dialogs of the shell's commands, replaceable so that tests can answer them. Filters
// are given in the MFC form "desc|patterns|…||"; an empty result is Cancel.
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace rg {

struct FileDialogs {
    std::function<std::string(QWidget* parent, const QString& caption, const std::string& filter,
                              const std::string& initialPath)> openFile;
    std::function<std::string(QWidget* parent, const QString& caption, const std::string& filter,
                              const std::string& initialPath, const QString& defaultSuffix)> saveFile;
    // A save dialog for a file that is appended to (no question when it exists already).
    std::function<std::string(QWidget* parent, const QString& caption, const std::string& filter,
                              const std::string& initialPath, const QString& defaultSuffix)> appendFile;
    // A folder; empty on Cancel.
    std::function<std::string(QWidget* parent, const QString& caption, const std::string& initialFolder)> chooseFolder;
};

// An MFC filter text "desc|patterns|desc|patterns||" in Qt's form "desc (p1 p2);;desc (p)".
// Patterns separated by ';' become blank-separated, "*.*" becomes "*" (names without a dot are
// files too), and a "(…)" already closing the description is replaced by the pattern list.
std::string ConvertFilterToQt(std::string_view mfcFilter);
// Every pattern of the filter's pattern lists, in order, as written ("*.prf", "*.*").
std::vector<std::string> FilterPatterns(std::string_view mfcFilter);

// QFileDialog-backed dialogs (open: file must exist; save: asks before overwriting). A save
// dialog opens on the filter that lists the proposed name's extension, and a name typed without
// one gets the extension of the filter the user picked.
FileDialogs DefaultFileDialogs();

// The same dialogs, each starting in the folder given when its path names none (empty, or a bare
// default name such as "Spectrum.csv"), instead of the process's working folder. The folder is
// asked for each time a dialog opens; an empty one leaves the path as it is.
FileDialogs StartingIn(FileDialogs dialogs, std::function<std::string()> folder);
// The path a dialog starts from: a full path as it is, else the name in the folder.
std::string DialogStartPath(const std::string& path, const std::string& folder);

} // namespace rg
