/*
 * Builds the OK/Cancel box and the labelled field rows of the export and parameter-constant
 * dialogs, and finds a row's unit label again by its id. AddFieldRow puts the label, the edit and
 * an optional unit label into one new row taken from the grid's row count, so a dialog can later
 * change the unit text through UnitLabel.
 */
#include "dialogs/ExportDialogParts.h"

#include "dialogs/DialogKit.h"
#include "resources/DialogIds.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rg {

void AddOkCancelRow(QDialog& dialog, QBoxLayout& layout) {
    auto* box = new QDialogButtonBox(&dialog);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    SetControlId(ok, ids::kOk);
    SetControlId(cancel, ids::kCancel);
    ok->setDefault(true);
    // OK is the default button; Cancel has auto-default off, so Enter keeps going to OK even when
    // Cancel has focus.
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout.addWidget(box);
}

QLineEdit* AddFieldRow(QGridLayout& grid, const QString& label, int editId, QWidget* parent, int unitId,
                       const QString& unit) {
    const int row = grid.rowCount();
    auto* caption = new QLabel(label, parent);
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, editId);
    caption->setBuddy(edit);
    grid.addWidget(caption, row, 0);
    grid.addWidget(edit, row, 1);
    // The unit label is made only for a nonzero id or a non-empty text; an id of 0 means the label
    // gets no id.
    if (unitId != 0 || !unit.isEmpty()) {
        auto* unitLabel = new QLabel(unit, parent);
        unitLabel->setTextFormat(Qt::PlainText);
        // A label made with text but id 0 stays unnamed, so UnitLabel cannot reach it.
        if (unitId != 0) SetControlId(unitLabel, unitId);
        grid.addWidget(unitLabel, row, 2);
    }
    return edit;
}

// Looks up the label by the same id AddFieldRow gave it.
QLabel* UnitLabel(QWidget* dialog, int unitId) { return FindControl<QLabel>(dialog, unitId); }

} // namespace rg
