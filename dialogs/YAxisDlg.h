#pragma once
// "Y Axis Control": the height range and grid spacing of the profile graph, automatic scale,
// automatic spacing and the unit. Typing in a limit switches the automatic scale off, typing in
// the spacing the automatic spacing; switching the unit converts all three values. As in the
// program's template, the spacing is shown read-only and its automatic switch is fixed.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace rg {

class CYAxisDlg : public QDialog {
    Q_OBJECT
public:
    explicit CYAxisDlg(QWidget* parent = nullptr);

    bool m_bAutoScale = false;
    bool m_bAutoSpacing = false;
    bool m_bMetric = false;
    double m_dMaximum = 0.0;  // µm or µin, by m_bMetric
    double m_dMinimum = 0.0;
    double m_dSpacing = 0.0;

    bool DoModal();

protected:
    void accept() override;

private:
    void OnMetric();
    void ShowUnits();
    bool ReadValues(double& maximum, double& minimum, double& spacing);

    QCheckBox* autoScale_;
    QCheckBox* autoSpacing_;
    QCheckBox* metric_;
    QLineEdit* maximum_;
    QLineEdit* minimum_;
    QLineEdit* spacing_;
    QLabel* units_[3];
};

} // namespace rg
