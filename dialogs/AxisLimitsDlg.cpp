/*
 * Builds the "Scaling" dialog: one group holding a numeric maximum and a numeric minimum field,
 * each with a unit label beside it, then OK and Cancel. DoModal pushes the title, both texts and
 * both units into the controls just before the dialog runs, so members set after construction
 * still show. accept keeps the dialog open until both fields parse as numbers, and only then does
 * DoModal copy the two texts back.
 */
#include "dialogs/AxisLimitsDlg.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DialogParts.h"
#include "resources/ProfileDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rg {

CAxisLimitsDlg::CAxisLimitsDlg(QWidget* parent) : QDialog(parent) {
    SetControlId(this, ids::kAxisLimitsDialog);
    setWindowTitle(QStringLiteral("Scaling"));
    auto* layout = new QVBoxLayout(this);
    group_ = new QGroupBox(QStringLiteral("X Axis Plot Limits"), this);
    SetControlId(group_, ids::kAxisLimitsGroup);
    auto* grid = new QGridLayout(group_);
    maximum_ = AddEditRow(*grid, QStringLiteral("Ma&ximum"), ids::kAxisLimitsMaximum, FieldKind::Number, group_);
    maximumUnit_ = AddUnitLabel(*grid, ids::kAxisLimitsMaximumUnit, group_);
    minimum_ = AddEditRow(*grid, QStringLiteral("Mi&nimum"), ids::kAxisLimitsMinimum, FieldKind::Number, group_);
    minimumUnit_ = AddUnitLabel(*grid, ids::kAxisLimitsMinimumUnit, group_);
    layout->addWidget(group_);
    AddOkCancel(*this, *layout);
}

bool CAxisLimitsDlg::DoModal() {
    // The opener's title replaces the group caption given in the constructor.
    group_->setTitle(ToQt(m_strTitle));
    maximum_->setText(ToQt(m_strMaximum));
    minimum_->setText(ToQt(m_strMinimum));
    maximumUnit_->setText(ToQt(m_strMaximumUnit));
    minimumUnit_->setText(ToQt(m_strMinimumUnit));
    // On Cancel the limit members keep what the opener put in; the units and title are never read
    // back.
    if (!RunModal(*this)) return false;
    m_strMaximum = FromQt(maximum_->text());
    m_strMinimum = FromQt(minimum_->text());
    return true;
}

void CAxisLimitsDlg::accept() {
    // Both fields are parsed into one scratch value only to check them; the texts, not the
    // numbers, are what the opener gets.
    FieldReader read(this);
    double limit = 0.0;
    read.Number(maximum_, limit);
    read.Number(minimum_, limit);
    if (read.Ok()) QDialog::accept();
}

} // namespace rg
