#pragma once
// Pieces the export and parameter-constant dialogs share: OK and Cancel with their ids, a
// labelled field in a grid row with its unit text, and the unit texts as the dialogs show them.
#include <QString>

class QBoxLayout;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace rg {

// OK (id 1, the default button) and Cancel (id 2) under the layout's other rows.
void AddOkCancelRow(QDialog& dialog, QBoxLayout& layout);
// "label  [edit]  unit" as the next row of the grid; the label reaches the edit by its mnemonic.
// The unit label is made when it has an id or a text.
QLineEdit* AddFieldRow(QGridLayout& grid, const QString& label, int editId, QWidget* parent, int unitId = 0,
                       const QString& unit = QString());
// The unit label of a row made with AddFieldRow, found by its id.
QLabel* UnitLabel(QWidget* dialog, int unitId);

} // namespace rg
