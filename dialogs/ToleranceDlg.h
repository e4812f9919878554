#pragma once
// The tolerance of one row: none, an upper limit, or upper and lower limits, and whether a value
// out of tolerance is highlighted. The parameter list, the bearing-ratio pages and the Htp pages
// open it, each with its own units and its own rule for what it stores.
#include "dialogs/DialogKit.h"
#include "dialogs/rules/ToleranceRules.h"

#include <QCheckBox>
#include <QLabel>

#include <string>

namespace rg {

namespace tolerance_ids {
inline constexpr int kDialog = 110;
inline constexpr int kName = 1046;
inline constexpr int kUpper = 1050;
inline constexpr int kUpperUnit = 1051;
inline constexpr int kLower = 1052;
inline constexpr int kLowerUnit = 1053;
inline constexpr int kNoToleranceRadio = 1000;
inline constexpr int kUpperOnlyRadio = 1048;
inline constexpr int kUpperAndLowerRadio = 1049;
inline constexpr int kHighlight = 1120;
} // namespace tolerance_ids

class CToleranceDlg : public ExchangeDialog {
public:
    explicit CToleranceDlg(QWidget* parent = nullptr);

    // Set by the opener, read back after OK; limits in the units the texts name.
    std::string m_strName;
    ToleranceEdit m_edit;
    std::string m_strUpperUnit;
    std::string m_strLowerUnit;

protected:
    void LoadControls() override;
    void ReadControls(FieldReader& reader) override;

private:
    // The upper limit for types 1 and 2, the lower limit for type 2 only.
    void EnableLimits(int type);

    QLineEdit* name_;
    QLineEdit* upper_;
    QLineEdit* lower_;
    QLabel* upperUnit_;
    QLabel* lowerUnit_;
    RadioGroup type_;
    QCheckBox* highlight_;
};

// Opens the dialog on the edit; true (and the edit as the user left it) on OK.
bool EditTolerance(QWidget* parent, const std::string& name, const std::string& unit, ToleranceEdit& edit);

} // namespace rg
