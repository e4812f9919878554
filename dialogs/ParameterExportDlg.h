#pragma once
// "Parameter Export": a batch run's parameter file exists; append to it, or delete its contents
// and start it again. Append and Delete both end the dialog with OK; Cancel ends the batch start.
#include <QDialog>

#include <string>

class QLineEdit;

namespace rg {

// The question of the dialog, shown below the file name.
inline constexpr const char* kResultsFileExistsText =
    "This parameter file already exisits.  Do you want to append to the end of this file or delete the contents "
    "and start a new parameter file with this name?";

class CParameterExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CParameterExportDlg(QWidget* parent = nullptr);
    bool m_bAppend = true;
    std::string m_strFileName;
    bool DoModal();

private:
    QLineEdit* fileName_;
};

} // namespace rg
