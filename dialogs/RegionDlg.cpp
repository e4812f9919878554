/*
 * Edits the valid region of a profile: one of five kinds plus three lengths (left discard, valid
 * length, right discard), in the unit chosen by m_bMetric. DoModal loads the members into the
 * controls through OnInitDialog and then runs the dialog. Clicking a kind enables only the fields
 * RegionFieldsEnabled allows for it. accept reads all three numbers through FieldReader, keeps the
 * dialog open when a read fails, and updates the members only when all succeed.
 * QtCommandDialogs::Region copies RegionDialogData in and, on OK, back out.
 */
#include "dialogs/RegionDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/ProfileDialogRules.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/ProfileDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rg {

CRegionDlg::CRegionDlg(QWidget* parent) : QDialog(parent), kind_(this) {
    SetControlId(this, ids::kRegionDialog);
    setWindowTitle(QStringLiteral("Profile Region"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Valid Region Configuration"), this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* kinds[] = {"Left Discard Only", "Left Discard && Valid Length", "Right Discard Only",
                           "Right Discard && Valid Length", "Left && Right Discard"};
    // The radio ids run consecutively from kRegionKindFirst in the order of the labels.
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(kinds[i]), group);
        SetControlId(radio, ids::kRegionKindFirst + i);
        kind_.Add(radio);
        groupLayout->addWidget(radio);
    }
    auto* grid = new QGridLayout;
    left_ = AddEditRow(*grid, QStringLiteral("&Left Discard"), ids::kRegionLeftDiscard, FieldKind::Number, group);
    units_[0] = AddUnitLabel(*grid, ids::kRegionLeftUnit, group);
    length_ = AddEditRow(*grid, QStringLiteral("&Valid Length"), ids::kRegionValidLength, FieldKind::Number, group);
    units_[1] = AddUnitLabel(*grid, ids::kRegionLengthUnit, group);
    right_ = AddEditRow(*grid, QStringLiteral("&Right Discard"), ids::kRegionRightDiscard, FieldKind::Number, group);
    units_[2] = AddUnitLabel(*grid, ids::kRegionRightUnit, group);
    groupLayout->addLayout(grid);
    layout->addWidget(group);
    AddOkCancel(*this, *layout);
    // Clicking a kind immediately enables or disables the three fields to match it.
    kind_.OnClicked([this](int kind) { EnableByKind(kind); });
}

void CRegionDlg::EnableByKind(int kind) {
    const RegionFieldStates s = RegionFieldsEnabled(kind);
    left_->setEnabled(s.leftDiscard);
    length_->setEnabled(s.validLength);
    right_->setEnabled(s.rightDiscard);
}

void CRegionDlg::OnInitDialog() {
    // All three unit labels show the same length unit.
    for (QLabel* unit : units_) unit->setText(QString::fromUtf8(LengthUnitText(m_bMetric)));
    SetFieldNumber(left_, m_dLeftDiscard);
    SetFieldNumber(length_, m_dValidLength);
    SetFieldNumber(right_, m_dRightDiscard);
    kind_.SetIndex(m_nRegionKind);
    // Called directly so the enabled fields match the initial kind without waiting for a click.
    EnableByKind(m_nRegionKind);
}

void CRegionDlg::accept() {
    // The values are read into locals so the members change only when all three fields parse.
    double left = m_dLeftDiscard, length = m_dValidLength, right = m_dRightDiscard;
    FieldReader read(this);
    read.Number(left_, left);
    read.Number(length_, length);
    read.Number(right_, right);
    if (!read.Ok()) return;  // the message was shown; the dialog stays open
    m_dLeftDiscard = left;
    m_dValidLength = length;
    m_dRightDiscard = right;
    // The kind is stored as the group reports it; Region copies it out only when it is zero or
    // more.
    m_nRegionKind = kind_.Index();
    QDialog::accept();
}

bool CRegionDlg::DoModal() {
    OnInitDialog();
    return RunModal(*this);
}

bool QtCommandDialogs::Region(RegionDialogData& d) {
    CRegionDlg dialog(Parent());
    dialog.m_bMetric = d.metric;
    dialog.m_nRegionKind = d.regionType;
    dialog.m_dLeftDiscard = d.leftDiscard;
    dialog.m_dValidLength = d.validLength;
    dialog.m_dRightDiscard = d.rightDiscard;
    // On Cancel the data struct is left unchanged.
    if (!dialog.DoModal()) return false;
    // A region needs a kind: without one the kind in force stays.
    if (dialog.m_nRegionKind >= 0) d.regionType = dialog.m_nRegionKind;
    d.leftDiscard = dialog.m_dLeftDiscard;
    d.validLength = dialog.m_dValidLength;
    d.rightDiscard = dialog.m_dRightDiscard;
    return true;
}

} // namespace rg
