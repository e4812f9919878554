#pragma once
// "Valley-based Probability Fitting": the valley count height and the share of the counted
// valleys that bound the valley region of the probability fit.
#include "dialogs/DialogKit.h"

#include <QLabel>

#include <string>

namespace rg {

namespace valley_fit_ids {
inline constexpr int kDialog = 154;
inline constexpr int kMinimumValleys = 1011;
inline constexpr int kUpperPercent = 1012;
inline constexpr int kLowerPercent = 1013;
inline constexpr int kThreshold = 1164;
inline constexpr int kThresholdUnit = 1042;
} // namespace valley_fit_ids

class CValleyFitDlg : public ExchangeDialog {
public:
    explicit CValleyFitDlg(QWidget* parent = nullptr);

    int m_minimumValleys = 20;
    double m_threshold = -1.0;  // in the unit of m_strUnit
    double m_lowerPercent = 20.0;
    double m_upperPercent = 90.0;
    std::string m_strUnit;

protected:
    void LoadControls() override;
    void ReadControls(FieldReader& reader) override;

private:
    QLineEdit* minimumValleys_;
    QLineEdit* threshold_;
    QLineEdit* upper_;
    QLineEdit* lower_;
    QLabel* unit_;
};

} // namespace rg
