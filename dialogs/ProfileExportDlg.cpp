/*
 * Builds and runs the Profile Export dialog. QtCommandDialogs::ProfileExport copies the request
 * into the m_ fields, DoModal loads them into the widgets, and accept validates the limit before
 * storing m_nMaximumPoints and m_nReduce. These are copied back to the data only on OK. The radio
 * group's click handler keeps m_nReduce current and enables the limit edit only for the reduced
 * choice.
 */
#include "dialogs/ProfileExportDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/ExportDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <climits>

namespace rg {

CProfileExportDlg::CProfileExportDlg(QWidget* parent) : QDialog(parent), reduce_(this) {
    SetControlId(this, ids::kProfileExportDialog);
    setWindowTitle(QStringLiteral("Profile Export"));
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLineEdit(this);
    heading_->setReadOnly(true);
    SetControlId(heading_, ids::kProfileExportHeading);
    layout->addWidget(heading_);

    auto* box = new QGroupBox(QStringLiteral("Profile Export Controls"), this);
    auto* grid = new QGridLayout(box);
    count_ = AddReadOnlyRow(*grid, QStringLiteral("Original number of data points"), ids::kProfileExportSourceCount, box);
    spacing_ = AddReadOnlyRow(*grid, QStringLiteral("Original data point spacing"), ids::kProfileExportSourceSpacing, box);
    unit_ = AddUnitLabel(*grid, ids::kProfileExportSpacingUnit, box);
    for (QLineEdit* shown : {count_, spacing_}) shown->setAlignment(Qt::AlignRight);
    const std::pair<int, const char*> radios[] = {{ids::kProfileExportAllPoints, "Export &all points"},
                                                   {ids::kProfileExportReduced, "Export a &reduced number of points"}};
    // The radios are added in this order, so group index 0 means all points and 1 means reduced,
    // matching m_nReduce.
    for (const auto& [id, text] : radios) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), box);
        SetControlId(radio, id);
        reduce_.Add(radio);
        // Each radio goes on a new grid row spanning three columns.
        grid->addWidget(radio, grid->rowCount(), 0, 1, 3);
    }
    limit_ = AddEditRow(*grid, QStringLiteral("Not to &exceed:"), ids::kProfileExportLimit, FieldKind::Integer, box);
    layout->addWidget(box);
    AddOkCancel(*this, *layout);

    // Choosing the reduced export focuses the limit and selects its text, so typing replaces it.
    reduce_.OnClicked([this](int index) {
        m_nReduce = index;
        EnableLimit();
        if (index == 1) {
            limit_->setFocus();
            limit_->selectAll();
        }
    });
}

// With -1, when no choice is made, the limit is disabled as well.
void CProfileExportDlg::EnableLimit() { limit_->setEnabled(m_nReduce == 1); }

bool CProfileExportDlg::DoModal() {
    heading_->setText(ToQt(m_strHeading));
    // The widgets are filled from the m_ members at each DoModal, so callers set the members
    // first.
    limit_->setText(FormatFieldInteger(m_nMaximumPoints));
    count_->setText(FormatFieldInteger(m_nSourceCount));
    spacing_->setText(ToQt(m_strSourceSpacing));
    unit_->setText(ToQt(m_strSpacingUnit));
    reduce_.SetIndex(m_nReduce);
    EnableLimit();
    return RunModal(*this);
}

void CProfileExportDlg::accept() {
    int limit = m_nMaximumPoints;
    // The choice is read from the group at OK, not from m_nReduce.
    const int reduce = reduce_.Index();
    FieldReader read(this);
    // A reduced export divides by the limit: it must be a count of points.
    if (reduce == 1) read.IntegerInRange(limit_, limit, 1, INT_MAX);
    else read.Integer(limit_, limit);
    // On a bad field the dialog stays open and the members keep their old values.
    if (!read.Ok()) return;
    m_nMaximumPoints = limit;
    m_nReduce = reduce;
    QDialog::accept();
}

bool QtCommandDialogs::ProfileExport(ProfileExportDialogData& d) {
    CProfileExportDlg dialog(Parent());
    dialog.m_strHeading = d.heading;
    dialog.m_nSourceCount = d.sourceCount;
    dialog.m_nMaximumPoints = d.maximumPoints;
    dialog.m_strSourceSpacing = d.sourceSpacing;
    dialog.m_strSpacingUnit = d.spacingUnit;
    dialog.m_nReduce = d.reduce;
    // On Cancel, d is left unchanged.
    if (!dialog.DoModal()) return false;
    d.maximumPoints = dialog.m_nMaximumPoints;
    d.reduce = dialog.m_nReduce;
    return true;
}

} // namespace rg
