#pragma once
// Pieces the small profile and information dialogs share: the OK and Cancel buttons carrying
// their ids, labelled fields, read-only text fields and unit labels, all found by id.
#include <QString>

class QBoxLayout;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace rg {

enum class FieldKind;  // DialogKit.h

// OK (the default button) and Cancel at the bottom of the layout; Cancel left out when asked.
void AddOkCancel(QDialog& dialog, QBoxLayout& layout, bool withCancel = true);

// An edit holding a text or number of the kind, with its label ("&Length") in the next row of the
// grid; the label is the edit's buddy, so that its mnemonic reaches the edit.
QLineEdit* AddEditRow(QGridLayout& grid, const QString& label, int editId, FieldKind kind, QWidget* parent);
// A read-only field for shown texts (plain text, never markup).
QLineEdit* AddReadOnlyRow(QGridLayout& grid, const QString& label, int fieldId, QWidget* parent);
// A unit text beside the last row's field.
QLabel* AddUnitLabel(QGridLayout& grid, int id, QWidget* parent);

// A field for a file or folder path: 72 average characters wide, so that a usual path of a
// measurement folder reads whole.
void SetPathFieldWidth(QLineEdit* edit);

// Widens a text field so that its whole text shows: at least minimumChars average characters
// wide, wider for a longer text, up to maximumChars (a longer text scrolls, with the whole of it
// as the field's tool tip).
void FitFieldToText(QLineEdit* edit, int minimumChars, int maximumChars);

// Makes a field at least as wide as shows each of the texts whole, however a layout squeezes it.
void SetFieldWidthForTexts(QLineEdit* edit, std::initializer_list<QString> texts);

} // namespace rg
