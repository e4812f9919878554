#pragma once
// "Form Removal": the reference geometry taken off the profile (eight kinds) with its
// parameters, the residual direction and the data-set reduction of the fits. It carries every
// asphere, free-form, preview and sag-table setting for its two Configure buttons, which open the
// asphere configuration and the free-form geometry on them. Works on a copy; Data() after OK.
#include "interfaces/CommandDialogs.h"
#include "dialogs/AsphereConfigDlg.h"
#include "dialogs/DialogKit.h"

#include <QLabel>
#include <QPushButton>

namespace rg {

class FormRemovalDlg : public QDialog {
public:
    FormRemovalDlg(QWidget* parent, const FormRemovalDialogData& data, ConfigureServices services);
    const FormRemovalDialogData& Data() const { return data_; }

    void accept() override;

private:
    void ApplyGeometry(int geometry, bool clicked);
    void ApplyReduction();
    void ConfigureAsphere();
    void ConfigureFreeForm();

    FormRemovalDialogData data_;
    ConfigureServices services_;
    RadioGroup geometry_{this}, residuals_{this}, reduction_{this};
    QLineEdit* order_ = nullptr;
    QLineEdit* cutoff_ = nullptr;
    QLineEdit* radius_ = nullptr;
    QLineEdit* points_ = nullptr;
    QLineEdit* spacing_ = nullptr;
    QCheckBox* convex_ = nullptr;
    QLabel* orderLabel_ = nullptr;
    QLabel* cutoffUnit_ = nullptr;
    QLabel* radiusUnit_ = nullptr;
    QLabel* pointsLabel_ = nullptr;
    QLabel* spacingUnit_ = nullptr;
    QPushButton* configureAsphere_ = nullptr;
    QPushButton* configureFreeForm_ = nullptr;
};

} // namespace rg
