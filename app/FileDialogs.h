#pragma once
// The file dialogs of the shell's commands, replaceable so that tests can answer them. Filters
// are given in the MFC form "desc|patterns|…||"; an empty result is Cancel.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace rg {

struct FileDialogs {
    std::function<std::string(QWidget* parent, const QString& caption, const std::string& filter,
                              const std::string& initialPath)> openFile;
    std::function<std::string(QWidget* parent, const QString& caption, const std::string& filter,
                              const std::string& initialPath, const QString& defaultSuffix)> saveFile;
};

// QFileDialog-backed dialogs (open: file must exist; save: asks before overwriting).
FileDialogs DefaultFileDialogs();

} // namespace rg
