#pragma once
// Number fields that give back exactly what they were filled with while the user leaves them
// alone. A field remembers the value behind the text it was given; accepting a dialog without
// touching the field then returns that value, never the value of its rounded text, so that OK
// without an edit moves no stored setting. FieldReader reads every number field this way.
#include "dialogs/DialogKit.h"

namespace rg {

// Shows the value as every number field does (FormatFieldNumber) and remembers it.
void ShowKeptNumber(QLineEdit* edit, double value, int significantDigits = kFieldSignificantDigits);
// Shows the dialog's own text for the value and remembers the value behind it.
void ShowKeptNumberText(QLineEdit* edit, const QString& text, double value);
// True while the field holds the text it was given; value (if any) receives the value behind it.
bool HoldsKeptNumber(const QLineEdit* edit, double* value = nullptr);
// The remembered value while the field holds its text, else the text read by the reader (with
// its message when the text is not a number, or not one within the range).
void ReadKeptNumber(FieldReader& reader, QLineEdit* edit, double& value);
void ReadKeptNumberInRange(FieldReader& reader, QLineEdit* edit, double& value, double minimum, double maximum);

} // namespace rg
