#pragma once
// What every settings dialog needs of its controls, done once: numbers shown as the shortest text
// that means the value at the field's precision, in the C locale, and given back exactly while
// the user leaves the field alone; a field that does not parse or lies outside its range shows a message,
// takes the focus back and keeps the dialog open; radio groups exchanged as their index in
// template order, -1 when none is checked; controls found by their numeric id.
#include "platform/core/TypedNumbers.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDialogButtonBox;
class QTabWidget;

namespace rg {

// The texts of a field that cannot be taken, shown with the program title as caption
// (kEnterNumberText and kEnterIntegerText: TypedNumbers.h).
// "%1" and "%2" are the limits, written as the field shows numbers.
inline constexpr const char* kEnterNumberBetweenText = "Please enter a number between %1 and %2.";
inline constexpr const char* kEnterIntegerBetweenText = "Please enter an integer between %1 and %2.";

// The precision of a number field: six significant digits for measured and converted values
// (2.5 µm in µin shows "98.4252", not "98.4251968503937"); design values that the user types
// from a drawing (asphere curvature and conic terms) keep fifteen.
inline constexpr int kFieldSignificantDigits = 6;
inline constexpr int kDesignFieldDigits = 15;

// A double as a field shows it: the shortest "%g" text, in the C locale, that reads back to the
// value at the field's precision ("0.8", "47.6" for 47.6000000000103, "2.5e-005" keeps its
// exponent width as the program writes numbers elsewhere).
QString FormatFieldNumber(double value, int significantDigits = kFieldSignificantDigits);
QString FormatFieldInteger(long long value);
// Text between the program's UTF-8 strings and Qt.
inline QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// Gives a widget its id as object name, so that tests and callers find it by id.
void SetControlId(QObject* control, int id);
// The child of root with that id (null when there is none).
template <class T = QWidget>
T* FindControl(const QObject* root, int id) {
    return root ? root->findChild<T*>(QString::number(id)) : nullptr;
}

// What a field the user types into holds. Every such field declares it where it is made, so that
// the number fields are known for what they are: each is read whole by the typed-number rule
// (FieldReader), never by its start. A grid declares the kind of its editable cells.
enum class FieldKind { Text, Number, Integer };
void SetFieldKind(QWidget* field, FieldKind kind);
// Nothing for a widget that declared no kind.
std::optional<FieldKind> FieldKindOf(const QWidget* field);
// A line edit made with its id and kind.
QLineEdit* MakeField(int id, FieldKind kind, QWidget* parent);

// Reads fields of a dialog the way OK reads them: the first field that cannot be taken shows its
// message, gets the focus with its text selected, and every later read is skipped, so that the
// caller can read all fields and then ask Ok().
class FieldReader {
public:
    explicit FieldReader(QWidget* dialog) : dialog_(dialog) {}
    bool Ok() const { return ok_; }

    // A field that still shows the text it was given yields the value behind that text.
    void Number(QLineEdit* edit, double& value);
    void NumberInRange(QLineEdit* edit, double& value, double minimum, double maximum);
    void Integer(QLineEdit* edit, int& value);
    void IntegerInRange(QLineEdit* edit, int& value, int minimum, int maximum);
    // A rule of the dialog's own: when the test fails, the text is shown and the field (if any)
    // takes the focus.
    void Require(bool condition, const std::string& text, QWidget* field = nullptr);
    // The field that could not be taken (null while all could, or when the rule named none).
    QWidget* FailedField() const { return failed_; }

private:
    void Fail(QWidget* field, const QString& text);
    QWidget* dialog_;
    bool ok_ = true;
    QWidget* failed_ = nullptr;
};

// The field parsers themselves (no message), for rules and tests: the typed-number rule of
// TypedNumbers.h.
bool ParseFieldNumber(const QString& text, double& value);
bool ParseFieldInteger(const QString& text, int& value);

// A radio group exchanged as its index in the order the buttons were added (the template
// order); -1 when none is checked, and SetIndex(-1) clears every button.
class RadioGroup {
public:
    explicit RadioGroup(QObject* parent = nullptr);
    void Add(QRadioButton* button);
    int Index() const;
    void SetIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const;
    // Called with the new index whenever the user clicks a button of the group.
    void OnClicked(std::function<void(int)> handler);

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

// The dialog runs modally; true for OK.
bool RunModal(QDialog& dialog);

// A control made with its id.
template <class T, class... A>
T* MakeControl(int id, A&&... args) {
    T* control = new T(std::forward<A>(args)...);
    SetControlId(control, id);
    return control;
}

// A number shown as the fields show numbers; the field gives the value itself back to the
// FieldReader while its text is left as shown (see KeptNumberFields.h).
void SetFieldNumber(QLineEdit* edit, double value, int significantDigits = kFieldSignificantDigits);

// OK (id 1, the default button) and Cancel (id 2), wired to the dialog's accept and reject.
QDialogButtonBox* MakeOkCancel(QDialog* dialog);

// A Yes/No question with the program title as caption, Yes the default button; true for Yes.
bool AskYesNo(QWidget* parent, const std::string& text);

// A dialog that exchanges its members with its controls: they are written into the controls
// when it opens, and OK reads them back first; a field that cannot be taken keeps it open.
class ExchangeDialog : public QDialog {
public:
    using QDialog::QDialog;
    int exec() override;
    void accept() override;

protected:
    virtual void LoadControls() {}
    virtual void ReadControls(FieldReader& reader) = 0;
};

// One page of a property sheet: the same exchange, read when the sheet's OK is pressed.
class SheetPage : public QWidget {
public:
    using QWidget::QWidget;
    virtual void LoadControls() {}
    virtual void ReadControls(FieldReader& reader) = 0;
};

// Pages on tabs over OK and Cancel. OK reads every page; a field that cannot be taken brings
// its page to the front with the focus on it.
class PropertySheet : public ExchangeDialog {
public:
    explicit PropertySheet(const QString& caption, QWidget* parent = nullptr);
    // The sheet takes the page; pages appear in the order added.
    void AddPage(SheetPage* page, const QString& title);
    QTabWidget* Tabs() const { return tabs_; }

protected:
    void LoadControls() override;
    void ReadControls(FieldReader& reader) override;

private:
    QTabWidget* tabs_;
    std::vector<SheetPage*> pages_;
};

} // namespace rg
