#pragma once
// "Parameter Selection": which parameters the table shows, in which order, and their
// tolerances. It works on two arrays: all parameters and the selected ones; tolerances are
// edited on the all-parameters rows and carried into the selected rows when the dialog closes.
#include "analysis/document/ParameterTables.h"
#include "dialogs/DialogKit.h"
#include "dialogs/ParamListPicker.h"

#include <vector>

namespace rg {

namespace param_select_ids {
inline constexpr int kDialog = 109;
inline constexpr int kAvailable = 1043;
inline constexpr int kSelected = 1044;
inline constexpr int kAdd = 1045;
inline constexpr int kAddAll = 1046;
inline constexpr int kRemove = 1047;
inline constexpr int kRemoveAll = 1048;
inline constexpr int kUp = 1049;
inline constexpr int kDown = 1050;
inline constexpr int kTolerance = 1051;
} // namespace param_select_ids

class CParamSelectDlg : public ExchangeDialog {
public:
    explicit CParamSelectDlg(QWidget* parent = nullptr);

    bool m_bMetric = true;
    std::vector<ParameterEntry> m_all;       // every parameter offered
    std::vector<ParameterEntry> m_selected;  // in display order

    CParamListPicker& Picker() { return picker_; }
    // The tolerance of the selected list's item (its row of the all-parameters array).
    void EditTolerance();

    // Closing, by OK or Cancel, rebuilds the selected array from the selected list.
    void done(int result) override;

protected:
    void LoadControls() override;
    void ReadControls(FieldReader&) override {}

private:
    CParamListPicker picker_;
    CParamListPicker::Controls controls_{};
};

} // namespace rg
