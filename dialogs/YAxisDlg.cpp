/*
 * Edits the y axis limits, automatic scaling, division spacing and unit: DoModal fills the
 * controls and runs the dialog, OnMetric converts all three values on a unit switch, and accept
 * stores them on OK. ReadValues is the shared read of the three fields used by both. Typing in a
 * limit or the spacing clears the matching automatic box and member.
 */
#include "dialogs/YAxisDlg.h"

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

CYAxisDlg::CYAxisDlg(QWidget* parent) : QDialog(parent) {
    SetControlId(this, ids::kYAxisDialog);
    setWindowTitle(QStringLiteral("Y Axis Control"));
    auto* layout = new QVBoxLayout(this);
    auto* scaling = new QGroupBox(QStringLiteral("Y Axis Scaling"), this);
    auto* grid = new QGridLayout(scaling);
    maximum_ = AddEditRow(*grid, QStringLiteral("Ma&ximum"), ids::kYAxisMaximum, FieldKind::Number, scaling);
    units_[0] = AddUnitLabel(*grid, ids::kYAxisMaximumUnit, scaling);
    minimum_ = AddEditRow(*grid, QStringLiteral("Mi&nimum"), ids::kYAxisMinimum, FieldKind::Number, scaling);
    units_[1] = AddUnitLabel(*grid, ids::kYAxisMinimumUnit, scaling);
    autoScale_ = new QCheckBox(QStringLiteral("&Auto Scale"), scaling);
    SetControlId(autoScale_, ids::kAxisAutoScale);
    // rowCount() puts the box on a new row below the minimum, under the fields.
    grid->addWidget(autoScale_, grid->rowCount(), 1);
    layout->addWidget(scaling);

    auto* divisions = new QGroupBox(QStringLiteral("Divisions"), this);
    auto* divisionGrid = new QGridLayout(divisions);
    spacing_ = AddEditRow(*divisionGrid, QStringLiteral("&Spacing"), ids::kYAxisSpacing, FieldKind::Number, divisions);
    units_[2] = AddUnitLabel(*divisionGrid, ids::kYAxisSpacingUnit, divisions);
    autoSpacing_ = new QCheckBox(QStringLiteral("Auto Spa&cing"), divisions);
    SetControlId(autoSpacing_, ids::kYAxisAutoSpacing);
    divisionGrid->addWidget(autoSpacing_, divisionGrid->rowCount(), 1);
    layout->addWidget(divisions);
    // The spacing and its auto box are shown but cannot be changed here; the spacing is still
    // converted on a unit switch and read back on OK.
    spacing_->setReadOnly(true);
    spacing_->setEnabled(false);
    autoSpacing_->setEnabled(false);

    metric_ = new QCheckBox(QStringLiteral("&Metric"), this);
    SetControlId(metric_, ids::kAxisMetric);
    layout->addWidget(metric_);
    AddOkCancel(*this, *layout);

    for (QLineEdit* edit : {maximum_, minimum_})
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_bAutoScale = false;
            autoScale_->setChecked(false);
        });
    connect(spacing_, &QLineEdit::textEdited, this, [this] {
        m_bAutoSpacing = false;
        autoSpacing_->setChecked(false);
    });
    connect(metric_, &QCheckBox::clicked, this, [this] { OnMetric(); });
    connect(autoScale_, &QCheckBox::clicked, this, [this](bool on) { m_bAutoScale = on; });
    connect(autoSpacing_, &QCheckBox::clicked, this, [this](bool on) { m_bAutoSpacing = on; });
}

void CYAxisDlg::ShowUnits() {
    // All three labels, the spacing's included, show the height unit, not the length unit.
    for (QLabel* unit : units_) unit->setText(QString::fromUtf8(HeightUnitText(m_bMetric)));
}

// Each output starts as its member, so a field that fails to read leaves that output at the stored
// value; the result tells whether all three reads succeeded.
bool CYAxisDlg::ReadValues(double& maximum, double& minimum, double& spacing) {
    maximum = m_dMaximum;
    minimum = m_dMinimum;
    spacing = m_dSpacing;
    FieldReader read(this);
    read.Number(maximum_, maximum);
    read.Number(minimum_, minimum);
    read.Number(spacing_, spacing);
    return read.Ok();
}

void CYAxisDlg::OnMetric() {
    double maximum, minimum, spacing;
    if (!ReadValues(maximum, minimum, spacing)) {
        // Nothing was converted, so the box is set back to the unit in use.
        metric_->setChecked(m_bMetric);
        return;
    }
    // Converts all three values from the current unit, before m_bMetric is flipped.
    SwitchYAxisUnits(m_bMetric, maximum, minimum, spacing);
    m_bMetric = !m_bMetric;
    m_dMaximum = maximum;
    m_dMinimum = minimum;
    // The members follow the conversion at once, so they stay in the unit m_bMetric names.
    m_dSpacing = spacing;
    SetFieldNumber(maximum_, m_dMaximum);
    SetFieldNumber(minimum_, m_dMinimum);
    SetFieldNumber(spacing_, m_dSpacing);
    metric_->setChecked(m_bMetric);
    ShowUnits();
}

void CYAxisDlg::accept() {
    double maximum, minimum, spacing;
    // With any failed read the members stay unchanged and the dialog remains open.
    if (!ReadValues(maximum, minimum, spacing)) return;
    m_dMaximum = maximum;
    m_dMinimum = minimum;
    m_dSpacing = spacing;
    m_bMetric = metric_->isChecked();
    m_bAutoScale = autoScale_->isChecked();
    // The automatic boxes are taken as they stand, cleared by typing or set by clicks.
    m_bAutoSpacing = autoSpacing_->isChecked();
    QDialog::accept();
}

// Fills every control from the members, sets the unit labels for m_bMetric, then runs the dialog
// and returns whether OK was chosen.
bool CYAxisDlg::DoModal() {
    SetFieldNumber(maximum_, m_dMaximum);
    SetFieldNumber(minimum_, m_dMinimum);
    SetFieldNumber(spacing_, m_dSpacing);
    autoScale_->setChecked(m_bAutoScale);
    autoSpacing_->setChecked(m_bAutoSpacing);
    metric_->setChecked(m_bMetric);
    ShowUnits();
    return RunModal(*this);
}

} // namespace rg
