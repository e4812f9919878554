/*
 * Builds the rows the small dialogs share: an OK/Cancel button box wired to accept and reject,
 * labelled edit rows added below whatever the grid already holds, a unit label beside the last
 * row, and minimum field widths measured in the field's own font. A unit label is placed in the
 * grid's last row, so AddUnitLabel must come right after the AddEditRow or AddReadOnlyRow it
 * belongs to.
 */
#include "dialogs/DialogParts.h"

#include "dialogs/DialogKit.h"
#include "resources/DialogIds.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace rg {

void AddOkCancel(QDialog& dialog, QBoxLayout& layout, bool withCancel) {
    auto* box = new QDialogButtonBox(&dialog);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    SetControlId(ok, ids::kOk);
    // OK is the default button, so Enter accepts the dialog.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (withCancel) {
        QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
        SetControlId(cancel, ids::kCancel);
        // With auto-default off, Cancel does not take over Enter when it gets focus, so Enter
        // still goes to OK.
        cancel->setAutoDefault(false);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    }
    layout.addWidget(box);
}

QLineEdit* AddEditRow(QGridLayout& grid, const QString& label, int editId, FieldKind kind, QWidget* parent) {
    // The row index is read before anything is added, so the caption and the edit land together in
    // one new row.
    const int row = grid.rowCount();
    auto* caption = new QLabel(label, parent);
    QLineEdit* edit = MakeField(editId, kind, parent);
    caption->setBuddy(edit);
    grid.addWidget(caption, row, 0);
    grid.addWidget(edit, row, 1);
    return edit;
}

QLineEdit* AddReadOnlyRow(QGridLayout& grid, const QString& label, int fieldId, QWidget* parent) {
    // A read-only row is a Text edit row made read-only.
    QLineEdit* field = AddEditRow(grid, label, fieldId, FieldKind::Text, parent);
    field->setReadOnly(true);
    return field;
}

QLabel* AddUnitLabel(QGridLayout& grid, int id, QWidget* parent) {
    auto* unit = new QLabel(parent);
    unit->setTextFormat(Qt::PlainText);
    SetControlId(unit, id);
    // rowCount() - 1 is the row just added, so the unit lands in column 2 beside that row's field.
    grid.addWidget(unit, grid.rowCount() - 1, 2);
    return unit;
}

void SetPathFieldWidth(QLineEdit* edit) {
    constexpr int kPathFieldCharacters = 72;
    // With an average character width of 7 pixels, for example, the minimum width is 7 * 72 = 504
    // pixels; a null edit is skipped.
    if (edit) edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kPathFieldCharacters);
}

namespace {

// What a field adds around its text (frame, margins, cursor): its size hint holds the room for 17
// 'x' besides.
int RoomAroundText(const QLineEdit* edit) {
    const QFontMetrics fm = edit->fontMetrics();
    // Example: a size hint of 150 and an 'x' advance of 7 give 150 - 119 + 2 = 33; a hint narrower
    // than 17 x's gives 0 + 2 = 2.
    return std::max(0, edit->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17) + 2;
}

} // namespace

void SetFieldWidthForTexts(QLineEdit* edit, std::initializer_list<QString> texts) {
    if (!edit) return;
    int widest = 0;
    // An empty list leaves widest at 0, so the field gets only the room around its text.
    for (const QString& text : texts) widest = std::max(widest, edit->fontMetrics().horizontalAdvance(text));
    edit->setMinimumWidth(widest + RoomAroundText(edit));
}

void FitFieldToText(QLineEdit* edit, int minimumChars, int maximumChars) {
    if (!edit) return;
    const QFontMetrics fm = edit->fontMetrics();
    const int around = RoomAroundText(edit);
    const int average = std::max(1, fm.averageCharWidth());
    const int text = fm.horizontalAdvance(edit->text());
    // The upper bound is never below the lower one, as std::clamp requires. Example: an average
    // width of 7, limits of 10 and 30 characters, and text 300 px wide give a clamp to [70, 210],
    // so 210.
    const int width = std::clamp(text, minimumChars * average, std::max(minimumChars, maximumChars) * average);
    edit->setMinimumWidth(width + around);
    // The tool tip holds the text only while the text is wider than the field; otherwise it is
    // cleared.
    edit->setToolTip(text > width ? edit->text() : QString());
}

} // namespace rg
