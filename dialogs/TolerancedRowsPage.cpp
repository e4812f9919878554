/*
 * Shared base for pages of kRows toggled rows: subclasses build each row, register its active box,
 * Tolerance button and text through SetRowControls, and supply UpdateRow and EditRowTolerance. The
 * base wires the row signals to those virtuals and drives every row from the Display All and Clear
 * All buttons.
 */
#include "dialogs/TolerancedRowsPage.h"

#include "dialogs/DialogParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rg {

TolerancedRowsPage::TolerancedRowsPage(const QString& group, int displayAllId, int clearAllId, QWidget* parent)
    : SheetPage(parent), group_(new QGroupBox(group, this)), grid_(new QGridLayout(group_)) {
    auto* displayAll = MakeControl<QPushButton>(displayAllId, QStringLiteral("Display All"), this);
    auto* clearAll = MakeControl<QPushButton>(clearAllId, QStringLiteral("Clear All"), this);
    // Not auto-default, so pressing Enter in the sheet does not press these buttons.
    displayAll->setAutoDefault(false);
    clearAll->setAutoDefault(false);
    connect(displayAll, &QPushButton::clicked, this, [this] { SetAllActive(true); });
    connect(clearAll, &QPushButton::clicked, this, [this] { SetAllActive(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(displayAll);
    buttons->addWidget(clearAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addLayout(buttons);
}

// The row must be in 0..kRows-1, as it indexes the arrays unchecked; the Tolerance button is only
// connected, not kept.
void TolerancedRowsPage::SetRowControls(int row, QCheckBox* active, QPushButton* tolerance, QLineEdit* text,
                                        std::initializer_list<QString> widestTexts) {
    active_[row] = active;
    text_[row] = text;
    text->setReadOnly(true);
    SetFieldWidthForTexts(text, widestTexts);
    tolerance->setAutoDefault(false);
    // The row is captured by value, so each lambda keeps its own row number.
    connect(active, &QCheckBox::clicked, this, [this, row] { UpdateRow(row); });
    connect(tolerance, &QPushButton::clicked, this, [this, row] { EditRowTolerance(row); });
}

void TolerancedRowsPage::SetToleranceText(int row, const std::string& text) { text_[row]->setText(ToQt(text)); }

void TolerancedRowsPage::UpdateRows() {
    for (int row = 0; row < kRows; ++row) UpdateRow(row);
}

// Every row must have been registered, as each active box is dereferenced here.
void TolerancedRowsPage::SetAllActive(bool active) {
    for (int row = 0; row < kRows; ++row) {
        if (active_[row]->isChecked() == active) continue;
        // setChecked emits no clicked signal, so the row's enabling is updated by hand on the next
        // line.
        active_[row]->setChecked(active);
        UpdateRow(row);
    }
}

// A null edit or a text that does not parse both give the fallback.
double FieldNumberOr(const QLineEdit* edit, double fallback) {
    double value = fallback;
    if (edit && ParseFieldNumber(edit->text(), value)) return value;
    return fallback;
}

} // namespace rg
