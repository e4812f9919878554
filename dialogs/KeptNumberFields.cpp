/*
 * Keeps the value behind a field's text in two dynamic Qt properties on the QLineEdit, one for the
 * text shown and one for its value. HoldsKeptNumber compares the field's current text with the
 * remembered text. The two readers return the remembered value while the texts match and otherwise
 * leave the field to FieldReader.
 */
#include "dialogs/KeptNumberFields.h"

#include <QVariant>

namespace rg {
namespace {

constexpr const char* kKeptText = "rgKeptText";
constexpr const char* kKeptValue = "rgKeptValue";

} // namespace

void ShowKeptNumberText(QLineEdit* edit, const QString& text, double value) {
    if (!edit) return;
    edit->setText(text);
    // Each call replaces the text and value remembered before.
    edit->setProperty(kKeptText, text);
    edit->setProperty(kKeptValue, value);
}

void ShowKeptNumber(QLineEdit* edit, double value, int significantDigits) {
    ShowKeptNumberText(edit, FormatFieldNumber(value, significantDigits), value);
}

bool HoldsKeptNumber(const QLineEdit* edit, double* value) {
    if (!edit) return false;
    const QVariant text = edit->property(kKeptText);
    // A field never filled here has no property and is read from its text. If the user types the
    // very same text again, it counts as untouched.
    if (!text.isValid() || text.toString() != edit->text()) return false;
    if (value) *value = edit->property(kKeptValue).toDouble();
    return true;
}

void ReadKeptNumber(FieldReader& reader, QLineEdit* edit, double& value) {
    // Once the reader has failed, no further field is read, so its first message stands.
    if (!reader.Ok()) return;
    double kept = 0.0;
    if (HoldsKeptNumber(edit, &kept)) {
        value = kept;
        return;
    }
    reader.Number(edit, value);
}

void ReadKeptNumberInRange(FieldReader& reader, QLineEdit* edit, double& value, double minimum, double maximum) {
    if (!reader.Ok()) return;
    double kept = 0.0;
    // A remembered value outside the range falls through to the reader, which reports the field's
    // text.
    if (HoldsKeptNumber(edit, &kept) && kept >= minimum && kept <= maximum) {
        value = kept;
        return;
    }
    reader.NumberInRange(edit, value, minimum, maximum);
}

} // namespace rg
