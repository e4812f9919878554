#pragma once
// "Asphere Residual Export": which profile, the side length and spacing of the table, an
// offset, the padding of positions beyond the data, the destination and its type, and the
// comment line of a MOD file. The type sets the destination's extension; Browse sets the type
// from the extension chosen.
#include "dialogs/DialogKit.h"
#include "platform/qt/FileDialogs.h"

#include <QDialog>

#include <string>

class QGroupBox;

namespace rg {

class CAsphereResidualExportDlg : public QDialog {
    Q_OBJECT
public:
    CAsphereResidualExportDlg(QWidget* parent, FileDialogs files);
    std::string m_strFileName;
    double m_dSpacing = 0.0;  // mm
    double m_dLength = 0.0;   // mm, half the side
    int m_nFileType = -1;     // 0 CSV, 1 Sarquenel error file, 2 MOD, 3 CMM
    int m_nPadding = -1;      // 0 valid data only, 1 zeros, 2 end values
    double m_dOffset = 0.0;   // µm
    int m_nProfile = -1;      // 0 waviness, 1 primary
    std::string m_strComment;
    bool DoModal();

protected:
    void accept() override;

private:
    void ApplyFileType(int type);
    void EnableComment();
    void OnBrowse();
    // The controls into the members; false (message shown) when a field cannot be taken.
    bool ReadControls();

    FileDialogs files_;
    RadioGroup profile_, padding_, type_;
    QLineEdit* fileName_;
    QLineEdit* spacing_;
    QLineEdit* length_;
    QLineEdit* offset_;
    QLineEdit* comment_;
    QGroupBox* commentGroup_;
};

} // namespace rg
