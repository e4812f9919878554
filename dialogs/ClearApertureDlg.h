#pragma once
// "Clear Aperture Setting": evaluate an asphere over its clear aperture (diameter and a central
// discard, as texts the opener formats and parses) or over all data. The lengths and their
// labels and units are editable only while the clear aperture is chosen.
#include "dialogs/DialogKit.h"

#include <QDialog>

#include <string>

class QLabel;

namespace rg {

class CClearApertureDlg : public QDialog {
    Q_OBJECT
public:
    explicit CClearApertureDlg(QWidget* parent = nullptr);
    std::string m_strDiameter, m_strCentralDiscard;
    std::string m_strDiameterUnit, m_strDiscardUnit;
    int m_nRegion = -1;  // 0 use the clear aperture, 1 use all data
    bool DoModal();

protected:
    void accept() override;

private:
    void EnableLengths(int region);

    RadioGroup region_;
    QLineEdit* diameter_;
    QLineEdit* discard_;
    QLabel* units_[2];
    QLabel* labels_[2] = {nullptr, nullptr};
};

} // namespace rg
