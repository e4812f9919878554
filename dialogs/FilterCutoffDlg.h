#pragma once
// "Filter Cutoff Selection": the short-wavelength cutoff λs and the roughness cutoff λc, each
// from its series or a user value, their bandwidth ratio shown live, the filter type, the spline
// tension and the end-region discard. Works on a copy; Data() holds the choices after OK.
#include "interfaces/CommandDialogs.h"
#include "dialogs/DialogKit.h"

#include <QGroupBox>

namespace rg {

class FilterCutoffDlg : public QDialog {
public:
    FilterCutoffDlg(QWidget* parent, const FilterCutoffDialogData& data);
    const FilterCutoffDialogData& Data() const { return data_; }

    void accept() override;

private:
    void ShowBandwidth();
    void ApplyEnabling();
    void OnFilterType(int type);

    FilterCutoffDialogData data_;
    RadioGroup ls_{this}, lc_{this}, type_{this}, tension_{this}, discard_{this};
    QLineEdit* userLs_ = nullptr;
    QLineEdit* userLc_ = nullptr;
    QLineEdit* discardLength_ = nullptr;
    QLineEdit* bandwidth_ = nullptr;
    QGroupBox* tensionGroup_ = nullptr;
};

} // namespace rg
