#pragma once
// "X Axis Control": the x range of the profile graph, automatic range and the unit. Typing in a
// limit switches the automatic range off; switching the unit converts both limits.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace rg {

class CXAxisDlg : public QDialog {
    Q_OBJECT
public:
    explicit CXAxisDlg(QWidget* parent = nullptr);

    double m_dMaximum = 0.0;  // mm or in, by m_bMetric
    double m_dMinimum = 0.0;
    bool m_bMetric = false;
    bool m_bAutoScale = false;

    bool DoModal();

protected:
    void accept() override;

private:
    void OnMetric();
    void ShowUnits();

    QLineEdit* maximum_;
    QLineEdit* minimum_;
    QLabel* maximumUnit_;
    QLabel* minimumUnit_;
    QCheckBox* metric_;
    QCheckBox* autoScale_;
};

} // namespace rg
