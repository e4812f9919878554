/*
 * Supplies the default open and save choosers as lambdas over QFileDialog. Each converts the
 * MFC-style filter to Qt's form and returns the first selected path, or the empty text on Cancel.
 */
#include "app/FileDialogs.h"

#include "app/CommandLine.h"

#include <QFileDialog>

namespace rg {

FileDialogs DefaultFileDialogs() {
    FileDialogs d;
    d.openFile = [](QWidget* parent, const QString& caption, const std::string& filter, const std::string& initial) {
        QFileDialog dialog(parent, caption, QString::fromStdString(initial),
                           QString::fromStdString(ConvertFilterToQt(filter)));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile lets the dialog accept only a file that already exists.
        dialog.setFileMode(QFileDialog::ExistingFile);
        // A rejection and an empty selection both give the empty text, which callers take as
        // Cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
    d.saveFile = [](QWidget* parent, const QString& caption, const std::string& filter, const std::string& initial,
                    const QString& suffix) {
        QFileDialog dialog(parent, caption, QString::fromStdString(initial),
                           QString::fromStdString(ConvertFilterToQt(filter)));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt adds this suffix only when the typed name has none of its own.
        dialog.setDefaultSuffix(suffix);
        // Selecting the initial path fills its name into the dialog; with an empty path nothing is
        // preselected.
        if (!initial.empty()) dialog.selectFile(QString::fromStdString(initial));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
    return d;
}

} // namespace rg
