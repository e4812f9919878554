#pragma once
// "Scaling": the maximum and minimum of one axis as texts, with their units and a title that the
// opener sets (it becomes the title of the limits group, e.g. "Y Axis Limits").
#include <QDialog>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace rg {

class CAxisLimitsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAxisLimitsDlg(QWidget* parent = nullptr);

    std::string m_strMaximum;
    std::string m_strMinimum;
    std::string m_strMaximumUnit;
    std::string m_strMinimumUnit;
    std::string m_strTitle = "Axis limits";

    // True on OK, with both limit texts read back as the user left them; OK takes only numbers.
    bool DoModal();

protected:
    void accept() override;

private:
    QGroupBox* group_;
    QLineEdit* maximum_;
    QLineEdit* minimum_;
    QLabel* maximumUnit_;
    QLabel* minimumUnit_;
};

} // namespace rg
