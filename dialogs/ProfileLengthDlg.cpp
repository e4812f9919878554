/*
 * Asks for a profile length and its unit. AskProfileLength copies the choice into the dialog,
 * DoModal fills the edit and the radio pair and focuses the length, and accept stores both values
 * only when the length reads as a number, so the choice changes only on OK.
 */
#include "dialogs/ProfileLengthDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/QtImporterDialogs.h"
#include "resources/ProfileDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rg {

CProfileLengthDlg::CProfileLengthDlg(QWidget* parent) : QDialog(parent), unit_(this) {
    SetControlId(this, ids::kProfileLengthDialog);
    setWindowTitle(QStringLiteral("Profile Length"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Profile Length Input"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* grid = new QGridLayout;
    length_ = AddEditRow(*grid, QStringLiteral("&Length"), ids::kProfileLengthValue, FieldKind::Number, group);
    groupLayout->addLayout(grid);
    auto* units = new QHBoxLayout;
    const char* texts[] = {"&mm", "&in"};
    // Index 0 is mm and 1 is in, with control ids counting up from kProfileLengthUnitFirst.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), group);
        SetControlId(radio, ids::kProfileLengthUnitFirst + i);
        unit_.Add(radio);
        units->addWidget(radio);
    }
    groupLayout->addLayout(units);
    layout->addWidget(group);
    AddOkCancel(*this, *layout);
}

void CProfileLengthDlg::accept() {
    double length = m_dLength;
    FieldReader read(this);
    read.Number(length_, length);
    // A length that is not a number keeps the dialog open and leaves m_dLength as it was.
    if (!read.Ok()) return;
    m_dLength = length;
    m_nUnit = unit_.Index();
    QDialog::accept();
}

bool CProfileLengthDlg::DoModal() {
    SetFieldNumber(length_, m_dLength);
    unit_.SetIndex(m_nUnit);
    // Focusing and selecting the length lets typing replace it at once.
    length_->setFocus();
    length_->selectAll();
    return RunModal(*this);
}

bool QtImporterDialogs::AskProfileLength(ProfileLengthChoice& choice) {
    CProfileLengthDlg dialog(parent_);
    dialog.m_dLength = choice.length;
    dialog.m_nUnit = choice.unit;
    if (!dialog.DoModal()) return false;
    choice.length = dialog.m_dLength;
    choice.unit = dialog.m_nUnit;
    return true;
}

} // namespace rg
