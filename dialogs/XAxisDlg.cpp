/*
 * Edits the x axis limits, automatic scaling and unit: DoModal fills the controls from the members
 * and runs the dialog, OnMetric converts both limits when the unit box is clicked, and accept
 * reads everything back on OK. Typing in a limit clears the auto scale box and member, and the
 * members already follow every unit switch before OK.
 */
#include "dialogs/XAxisDlg.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ProfileDialogRules.h"
#include "resources/ProfileDialogIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rg {

CXAxisDlg::CXAxisDlg(QWidget* parent) : QDialog(parent) {
    SetControlId(this, ids::kXAxisDialog);
    setWindowTitle(QStringLiteral("X Axis Control"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("X Axis Scaling"), this);
    auto* grid = new QGridLayout(group);
    maximum_ = AddEditRow(*grid, QStringLiteral("Ma&ximum"), ids::kXAxisMaximum, FieldKind::Number, group);
    maximumUnit_ = AddUnitLabel(*grid, ids::kXAxisMaximumUnit, group);
    minimum_ = AddEditRow(*grid, QStringLiteral("Mi&nimum"), ids::kXAxisMinimum, FieldKind::Number, group);
    minimumUnit_ = AddUnitLabel(*grid, ids::kXAxisMinimumUnit, group);
    layout->addWidget(group);
    metric_ = new QCheckBox(QStringLiteral("&Metric"), this);
    SetControlId(metric_, ids::kAxisMetric);
    autoScale_ = new QCheckBox(QStringLiteral("&Auto Scale"), this);
    SetControlId(autoScale_, ids::kAxisAutoScale);
    layout->addWidget(metric_);
    layout->addWidget(autoScale_);
    AddOkCancel(*this, *layout);

    // Only the user's typing counts (textEdited): the limits written by a unit switch do not.
    for (QLineEdit* edit : {maximum_, minimum_})
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_bAutoScale = false;
            autoScale_->setChecked(false);
        });
    connect(metric_, &QCheckBox::clicked, this, [this] { OnMetric(); });
    connect(autoScale_, &QCheckBox::clicked, this, [this](bool on) { m_bAutoScale = on; });
}

void CXAxisDlg::ShowUnits() {
    const QString unit = QString::fromUtf8(LengthUnitText(m_bMetric));
    maximumUnit_->setText(unit);
    minimumUnit_->setText(unit);
}

void CXAxisDlg::OnMetric() {
    // The limits are read in the current unit, with the members as defaults.
    double maximum = m_dMaximum, minimum = m_dMinimum;
    FieldReader read(this);
    read.Number(maximum_, maximum);
    read.Number(minimum_, minimum);
    if (!read.Ok()) {
        // The click has already toggled the box, so it is set back to the unit in use.
        metric_->setChecked(m_bMetric);  // nothing converted: the unit stays
        return;
    }
    // The conversion is from the old unit, so it must run before m_bMetric flips.
    SwitchXAxisUnits(m_bMetric, maximum, minimum);
    m_bMetric = !m_bMetric;
    // The members take the converted limits at once, keeping them in the same unit as m_bMetric.
    m_dMaximum = maximum;
    m_dMinimum = minimum;
    SetFieldNumber(maximum_, m_dMaximum);
    SetFieldNumber(minimum_, m_dMinimum);
    metric_->setChecked(m_bMetric);
    ShowUnits();
}

void CXAxisDlg::accept() {
    double maximum = m_dMaximum, minimum = m_dMinimum;
    FieldReader read(this);
    read.Number(maximum_, maximum);
    read.Number(minimum_, minimum);
    // A field that fails to read keeps the dialog open with the members unchanged.
    if (!read.Ok()) return;
    m_dMaximum = maximum;
    m_dMinimum = minimum;
    // After OnMetric the box and m_bMetric agree, so this reads the unit the limits are in.
    m_bMetric = metric_->isChecked();
    m_bAutoScale = autoScale_->isChecked();
    QDialog::accept();
}

// The controls are filled from the members each time, so the members set by the caller before
// DoModal are what the user sees.
bool CXAxisDlg::DoModal() {
    SetFieldNumber(maximum_, m_dMaximum);
    SetFieldNumber(minimum_, m_dMinimum);
    metric_->setChecked(m_bMetric);
    autoScale_->setChecked(m_bAutoScale);
    ShowUnits();
    return RunModal(*this);
}

} // namespace rg
