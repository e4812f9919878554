/*
 * Builds the Motif constants dialog: two group boxes of four radio buttons side by side, A in
 * RadioGroup a_ and B in b_. DoModal selects the stored indexes before running the dialog, and
 * accept reads the indexes back. QtCommandDialogs::MotifConstants copies the caller's choices in
 * and copies them back only on OK.
 */
#include "dialogs/MotifConstantsDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/QtCommandDialogs.h"
#include "platform/qt/DialogUnits.h"
#include "resources/ExportDialogIds.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rg {

namespace {

// Size in dialog units, converted with the dialog's font. Only the width is used, as the minimum
// width.
constexpr int kTemplateWidthDlu = 191, kTemplateHeightDlu = 114;

void AddSeries(QBoxLayout& row, QWidget* parent, RadioGroup& group, const QString& title, int firstId,
               const char* const (&texts)[4]) {
    auto* box = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(box);
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
        // The radios take the consecutive ids firstId to firstId + 3, in the order of texts.
        SetControlId(radio, firstId + i);
        // Radios join the group in the order of texts, so group index i stands for texts[i].
        group.Add(radio);
        column->addWidget(radio);
    }
    row.addWidget(box);
}

} // namespace

CMotifConstantsDlg::CMotifConstantsDlg(QWidget* parent) : QDialog(parent), a_(this), b_(this) {
    SetControlId(this, ids::kMotifConstantsDialog);
    setWindowTitle(QStringLiteral("Motif (ISO 12085) Constants"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    static const char* const kA[4] = {"0.02 mm", "0.10 mm", "0.50 mm", "2.50 mm"};
    static const char* const kB[4] = {"0.10 mm", "0.50 mm", "2.50 mm", "12.5 mm"};
    AddSeries(*row, this, a_, QStringLiteral("A (roughness)"), ids::kMotifAFirst, kA);
    AddSeries(*row, this, b_, QStringLiteral("B (waviness)"), ids::kMotifBFirst, kB);
    layout->addLayout(row);
    AddOkCancel(*this, *layout);
    // The two short columns alone would leave the dialog narrower than its title.
    setMinimumWidth(DialogUnitsToPixels(font(), kTemplateWidthDlu, kTemplateHeightDlu).width());
}

bool CMotifConstantsDlg::DoModal() {
    a_.SetIndex(m_nAChoice);
    b_.SetIndex(m_nBChoice);
    return RunModal(*this);
}

void CMotifConstantsDlg::accept() {
    m_nAChoice = a_.Index();
    m_nBChoice = b_.Index();
    QDialog::accept();
}

bool QtCommandDialogs::MotifConstants(MotifConstantsDialogData& d) {
    CMotifConstantsDlg dialog(Parent());
    dialog.m_nAChoice = d.aChoice;
    dialog.m_nBChoice = d.bChoice;
    // On Cancel the caller's choices are left unchanged.
    if (!dialog.DoModal()) return false;
    d.aChoice = dialog.m_nAChoice;
    d.bChoice = dialog.m_nBChoice;
    return true;
}

} // namespace rg
