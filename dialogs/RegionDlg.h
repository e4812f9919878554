#pragma once
// "Profile Region": which part of the profile is analysed. The kind chooses which of the left
// discard, valid length and right discard apply, and only those are editable. Lengths in mm or
// in as the opener says.
#include "dialogs/DialogKit.h"

#include <QDialog>

class QLabel;

namespace rg {

class CRegionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRegionDlg(QWidget* parent = nullptr);

    double m_dLeftDiscard = 0.0;
    double m_dValidLength = 0.0;
    double m_dRightDiscard = 0.0;
    int m_nRegionKind = -1;  // 0 .. 4, -1 none
    bool m_bMetric = true;

    // Fills the controls, runs the dialog; true on OK with the members read back.
    bool DoModal();

protected:
    void accept() override;

private:
    void OnInitDialog();
    void EnableByKind(int kind);

    RadioGroup kind_;
    QLineEdit* left_;
    QLineEdit* length_;
    QLineEdit* right_;
    QLabel* units_[3];
};

} // namespace rg
