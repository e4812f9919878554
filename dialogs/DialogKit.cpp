/*
 * Implements the shared dialog machinery. ExchangeDialog::exec calls LoadControls before running,
 * and accept hands a fresh FieldReader to ReadControls and closes only while it stays Ok.
 * PropertySheet forwards both calls to its pages in the order added. FieldReader stops at the
 * first bad field, shows one message and marks that field. RadioGroup maps buttons to ids equal to
 * their add order.
 */
#include "dialogs/DialogKit.h"

#include "dialogs/KeptNumberFields.h"
#include "platform/core/DisplayPrecision.h"
#include "platform/core/Host.h"
#include "platform/core/Numbers.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>
#include <QVBoxLayout>

namespace rg {

QString FormatFieldNumber(double value, int significantDigits) { return ToQt(ShortestText(value, significantDigits)); }
QString FormatFieldInteger(long long value) { return ToQt(FormatC("%lld", value)); }

// The object name is the decimal id, the same text FindControl searches for.
void SetControlId(QObject* control, int id) {
    if (control) control->setObjectName(QString::number(id));
}

namespace {
// The kind is stored as an int in this dynamic property.
constexpr const char* kFieldKindProperty = "rgFieldKind";
}

void SetFieldKind(QWidget* field, FieldKind kind) {
    if (field) field->setProperty(kFieldKindProperty, static_cast<int>(kind));
}

// A widget whose property was never set gives no kind.
std::optional<FieldKind> FieldKindOf(const QWidget* field) {
    if (!field) return std::nullopt;
    const QVariant kind = field->property(kFieldKindProperty);
    if (!kind.isValid()) return std::nullopt;
    return static_cast<FieldKind>(kind.toInt());
}

QLineEdit* MakeField(int id, FieldKind kind, QWidget* parent) {
    auto* edit = MakeControl<QLineEdit>(id, parent);
    SetFieldKind(edit, kind);
    return edit;
}

bool ParseFieldNumber(const QString& text, double& value) { return ParseTypedNumber(FromQt(text), value); }

bool ParseFieldInteger(const QString& text, int& value) { return ParseTypedInteger(FromQt(text), value); }

// Only the first failure gets here, since every read checks ok_ first; the message box parents to
// the dialog.
void FieldReader::Fail(QWidget* field, const QString& text) {
    ok_ = false;
    failed_ = field;
    QMessageBox::warning(dialog_, QString::fromUtf8(kProgramTitle), text);
    if (field) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    }
}

void FieldReader::Number(QLineEdit* edit, double& value) {
    if (!ok_ || !edit) return;
    // An untouched field gives back its value, not the value of its rounded text.
    if (HoldsKeptNumber(edit, &value)) return;
    if (!ParseFieldNumber(edit->text(), value)) Fail(edit, QString::fromUtf8(kEnterNumberText));
}

// The kept value counts only inside the range; otherwise the shown text is parsed and checked.
void FieldReader::NumberInRange(QLineEdit* edit, double& value, double minimum, double maximum) {
    if (!ok_ || !edit) return;
    double kept = 0.0;
    if (HoldsKeptNumber(edit, &kept) && kept >= minimum && kept <= maximum) {
        value = kept;
        return;
    }
    // What the field shows is what the range is checked on.
    double parsed = 0.0;
    if (!ParseFieldNumber(edit->text(), parsed) || parsed < minimum || parsed > maximum) {
        Fail(edit, QString::fromUtf8(kEnterNumberBetweenText)
                       .arg(FormatFieldNumber(minimum, kDesignFieldDigits), FormatFieldNumber(maximum, kDesignFieldDigits)));
        return;
    }
    value = parsed;
}

// Integers have no kept value; the text alone is parsed.
void FieldReader::Integer(QLineEdit* edit, int& value) {
    if (!ok_ || !edit) return;
    if (!ParseFieldInteger(edit->text(), value)) Fail(edit, QString::fromUtf8(kEnterIntegerText));
}

// value changes only when the text parses and lies within both limits.
void FieldReader::IntegerInRange(QLineEdit* edit, int& value, int minimum, int maximum) {
    if (!ok_ || !edit) return;
    int parsed = 0;
    if (!ParseFieldInteger(edit->text(), parsed) || parsed < minimum || parsed > maximum) {
        Fail(edit, QString::fromUtf8(kEnterIntegerBetweenText).arg(minimum).arg(maximum));
        return;
    }
    value = parsed;
}

// Does nothing after an earlier failure, so only one message appears.
void FieldReader::Require(bool condition, const std::string& text, QWidget* field) {
    if (!ok_ || condition) return;
    Fail(field, ToQt(text));
}

// The QButtonGroup belongs to the parent object.
RadioGroup::RadioGroup(QObject* parent) : group_(new QButtonGroup(parent)) { group_->setExclusive(true); }

void RadioGroup::Add(QRadioButton* button) {
    // Each button's id is its add position, so checkedId gives the index and -1 when none is
    // checked.
    group_->addButton(button, static_cast<int>(buttons_.size()));
    buttons_.push_back(button);
}

int RadioGroup::Index() const { return group_->checkedId(); }

QRadioButton* RadioGroup::Button(int index) const {
    return index >= 0 && index < Count() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void RadioGroup::SetIndex(int index) {
    if (QRadioButton* button = Button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; let go of it for a moment to clear them all.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_) b->setChecked(false);
    group_->setExclusive(true);
}

void RadioGroup::OnClicked(std::function<void(int)> handler) {
    // idClicked comes from user clicks, not from setChecked; the handler is copied into the
    // lambda.
    QObject::connect(group_, &QButtonGroup::idClicked, group_, [handler](int id) { handler(id); });
}

bool RunModal(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

void SetFieldNumber(QLineEdit* edit, double value, int significantDigits) {
    ShowKeptNumber(edit, value, significantDigits);
}

QDialogButtonBox* MakeOkCancel(QDialog* dialog) {
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Ids 1 and 2 let callers find OK and Cancel by id.
    SetControlId(ok, 1);
    SetControlId(cancel, 2);
    ok->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

bool AskYesNo(QWidget* parent, const std::string& text) {
    return QMessageBox::question(parent, QString::fromUtf8(kProgramTitle), ToQt(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

// Controls are filled before the dialog shows.
int ExchangeDialog::exec() {
    LoadControls();
    return QDialog::exec();
}

// A refused read keeps the dialog open with the bad field focused.
void ExchangeDialog::accept() {
    FieldReader reader(this);
    ReadControls(reader);
    if (reader.Ok()) QDialog::accept();
}

PropertySheet::PropertySheet(const QString& caption, QWidget* parent) : ExchangeDialog(parent), tabs_(new QTabWidget(this)) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(MakeOkCancel(this));
}

void PropertySheet::AddPage(SheetPage* page, const QString& title) {
    tabs_->addTab(page, title);
    pages_.push_back(page);
}

void PropertySheet::LoadControls() {
    for (SheetPage* page : pages_) page->LoadControls();
}

// Pages after the failing one are not read. Fail focused the field while its tab was hidden, so
// the focus and selection are set again after the switch.
void PropertySheet::ReadControls(FieldReader& reader) {
    for (SheetPage* page : pages_) {
        page->ReadControls(reader);
        if (reader.Ok()) continue;
        tabs_->setCurrentWidget(page);
        if (QWidget* field = reader.FailedField()) {
            field->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
        }
        return;
    }
}

} // namespace rg
