/*
 * Tests the dialog kit's number texts, radio groups, field reading and lookup of controls by id.
 * FormatFieldNumber and ParseFieldNumber are checked as a pair: shown numbers must parse back to
 * the same text, and a refused text must leave the output variable as it was. RadioGroup passes
 * its choice as an index, with -1 for none. FieldReader reads fields in call order and stops at
 * the first bad one. The widget tests need the Qt fixture; the pure text tests do not.
 */
#include "dialogs/DialogKit.h"

#include "tests/platform_qt/QtTestSupport.h"

#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace rg {
namespace {

// Most cases fit six significant digits, as 1/3 and 98.4251968503937 show. Larger whole numbers
// such as 1234567 still show whole, and a small value takes an exponent of three digits.
TEST(DialogKit, NumbersShowTheirShortestTextInTheCLocale) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.8, "0.8"},
        {25.4, "25.4"},
        {1.0 / 3.0, "0.333333"},
        {98.4251968503937, "98.4252"},  // 2.5 µm in µin
        {47.6000000000103, "47.6"},
        {0.4999999999999, "0.5"},
        {750000.0, "750000"},
        {1234567.0, "1234567"},
        {2.5e-5, "2.5e-005"},
        {-99.9, "-99.9"},
        {0.0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFieldNumber(c.value).toStdString(), c.text) << c.value;
    // Fields of design values ask for more digits.
    EXPECT_EQ(FormatFieldNumber(98.4251968503937, kDesignFieldDigits).toStdString(), "98.4251968503937");
    EXPECT_EQ(FormatFieldNumber(0.1 + 0.2, kDesignFieldDigits).toStdString(), "0.3");
}

// Each value is formatted, parsed and formatted again, and both texts must match. Parsing what a
// field shows therefore never changes its text.
TEST(DialogKit, ShownNumbersReadBackToTheSameDigits) {
    for (double v : {0.0254, 39.37007874015748, 1e-9, 123456.789, -0.000123}) {
        double back = 0;
        ASSERT_TRUE(ParseFieldNumber(FormatFieldNumber(v), back));
        EXPECT_EQ(FormatFieldNumber(back), FormatFieldNumber(v));
    }
}

TEST(DialogKit, FieldParsersRefuseWhatIsNotOneNumber) {
    double d = 7;
    // Each text fails because it is empty, not finite, overflows, has trailing letters, has two
    // separators, or has a comma with a digit on one side only. d staying 7 shows that a refusal
    // writes nothing.
    for (const char* bad : {"", "abc", "1.5x", "nan", "inf", "1e999", "1,5,0", "1.234,5", "1,234.5", ",5", "5,"}) {
        EXPECT_FALSE(ParseFieldNumber(bad, d)) << bad;
        EXPECT_EQ(d, 7);
    }
    // Blanks around the number are trimmed before it is read.
    EXPECT_TRUE(ParseFieldNumber(" 1.5 ", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(ParseFieldNumber("-2,25", d));  // a decimal comma, as in the files
    EXPECT_EQ(d, -2.25);
    int i = 3;
    // The integer parser refuses a decimal point, and also a value too large for int.
    for (const char* bad : {"", "1.5", "x", "99999999999"}) EXPECT_FALSE(ParseFieldInteger(bad, i)) << bad;
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(ParseFieldInteger("-12", i));
    EXPECT_EQ(i, -12);
}

class DialogKitWidgets : public test::QtTest {};

TEST_F(DialogKitWidgets, RadioGroupIsExchangedAsItsIndexWithMinusOneForNone) {
    QDialog dialog;
    RadioGroup group(&dialog);
    QRadioButton a("a", &dialog), b("b", &dialog), c("c", &dialog);
    group.Add(&a);
    group.Add(&b);
    group.Add(&c);
    EXPECT_EQ(group.Index(), -1);
    group.SetIndex(2);
    EXPECT_TRUE(c.isChecked());
    EXPECT_EQ(group.Index(), 2);
    group.SetIndex(-1);
    EXPECT_EQ(group.Index(), -1);
    EXPECT_FALSE(a.isChecked() || b.isChecked() || c.isChecked());
    group.SetIndex(0);
    EXPECT_EQ(group.Index(), 0);
    int clicked = -5;
    // The callback gets the index of the clicked button, and Index() follows the click.
    group.OnClicked([&](int index) { clicked = index; });
    b.click();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(group.Index(), 1);
}

TEST_F(DialogKitWidgets, TheFirstBadFieldShowsItsMessageTakesTheFocusAndStopsTheRead) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new QLineEdit("12", &dialog);
    auto* second = new QLineEdit("150", &dialog);
    auto* third = new QLineEdit("oops", &dialog);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(third);
    dialog.show();

    QString shown;
    int messages = 0;
    // The watcher answers every box, counting them. It is deleted at the end so that it handles no
    // later modal.
    auto watcher = test::WhenModalOpens([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            ++messages;
            box->accept();
        }
    });
    FieldReader read(&dialog);
    double a = 0, b = 0, c = 0;
    read.Number(first, a);
    read.NumberInRange(second, b, 0, 100);
    read.Number(third, c);
    EXPECT_FALSE(read.Ok());
    // The reader stops at 150, outside 0..100. a keeps 12, b is left untouched, and "oops" is
    // never read, so one message appears and the bad field's text is selected.
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(shown.toStdString(), "Please enter a number between 0 and 100.");
    EXPECT_EQ(second->selectedText(), "150");
    delete watcher;
}

TEST_F(DialogKitWidgets, ControlsAreFoundByTheirId) {
    QDialog dialog;
    auto* label = new QLabel(&dialog);
    // A control is found by both its id and its type; an id no control carries gives nullptr.
    SetControlId(label, 1042);
    EXPECT_EQ(FindControl<QLabel>(&dialog, 1042), label);
    EXPECT_EQ(FindControl<QLabel>(&dialog, 1043), nullptr);
}

} // namespace
} // namespace rg
