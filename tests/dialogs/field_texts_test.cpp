// What the dialogs' fields show: numbers as the shortest text that still means the value (no
// conversion noise such as "47.6000000000103"), with OK on an untouched field giving back the
// value itself; text fields wide enough for their text; Yes as the default answer of questions.
#include "dialogs/DialogKit.h"
#include "dialogs/KeptNumberFields.h"
#include "dialogs/QtAxisDialogs.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/DialogIds.h"
#include "resources/ProfileDialogIds.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace rg {
namespace {

class FieldTexts : public test::QtTest {
protected:
    FileDialogs files;
    QtCommandDialogs commands{nullptr, files};
};

TEST_F(FieldTexts, AxisAndRegionFieldsShowRoundedTextsAndOkKeepsTheValues) {
    YAxisDialogValues y;
    y.metric = false;
    y.yMaximum = 98.4251968503937;
    y.yMinimum = -47.6000000000103;
    y.gridStep = 0.4999999999999;
    std::string maximum, minimum, spacing;
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        maximum = test::Text(dialog, ids::kYAxisMaximum);
        minimum = test::Text(dialog, ids::kYAxisMinimum);
        spacing = test::Text(dialog, ids::kYAxisSpacing);
        test::Click(dialog, ids::kOk);
    });
    ASSERT_TRUE(RunYAxisDialog(nullptr, y));
    delete watcher;
    EXPECT_EQ(maximum, "98.4252");
    EXPECT_EQ(minimum, "-47.6");
    EXPECT_EQ(spacing, "0.5");
    // OK on fields the user left alone: the values as they came, not their rounded texts.
    EXPECT_EQ(y.yMaximum, 98.4251968503937);
    EXPECT_EQ(y.yMinimum, -47.6000000000103);
    EXPECT_EQ(y.gridStep, 0.4999999999999);

    // The unit switch converts the values, not their texts: there and back is the value again.
    watcher = test::WhenModalOpens([&](QWidget* dialog) {
        auto* metric = FindControl<QCheckBox>(dialog, ids::kAxisMetric);
        metric->click();
        maximum = test::Text(dialog, ids::kYAxisMaximum);
        metric->click();
        test::Click(dialog, ids::kOk);
    });
    ASSERT_TRUE(RunYAxisDialog(nullptr, y));
    delete watcher;
    EXPECT_EQ(maximum, "2.5");
    EXPECT_NEAR(y.yMaximum, 98.4251968503937, 1e-12);

    XAxisDialogValues x;
    x.metric = true;
    x.xMaximum = 47.6000000000103;
    x.xMinimum = 0.4999999999999;
    watcher = test::WhenModalOpens([&](QWidget* dialog) {
        maximum = test::Text(dialog, ids::kXAxisMaximum);
        minimum = test::Text(dialog, ids::kXAxisMinimum);
        test::TypeInto(test::Field(dialog, ids::kXAxisMinimum), QStringLiteral("0.25"));
        test::Click(dialog, ids::kOk);
    });
    ASSERT_TRUE(RunXAxisDialog(nullptr, x));
    delete watcher;
    EXPECT_EQ(maximum, "47.6");
    EXPECT_EQ(minimum, "0.5");
    EXPECT_EQ(x.xMaximum, 47.6000000000103);
    EXPECT_EQ(x.xMinimum, 0.25);  // what the user typed

    RegionDialogData r;
    r.metric = false;
    r.regionType = 4;
    r.leftDiscard = 0.4999999999999;
    r.rightDiscard = 1.0 / 25.4;
    std::string left, right;
    watcher = test::WhenModalOpens([&](QWidget* dialog) {
        left = test::Text(dialog, ids::kRegionLeftDiscard);
        right = test::Text(dialog, ids::kRegionRightDiscard);
        test::Click(dialog, ids::kOk);
    });
    ASSERT_TRUE(commands.Region(r));
    delete watcher;
    EXPECT_EQ(left, "0.5");
    EXPECT_EQ(right, "0.0393701");
    EXPECT_EQ(r.leftDiscard, 0.4999999999999);
    EXPECT_EQ(r.rightDiscard, 1.0 / 25.4);
}

// Width of the text area of a line edit (inside its frame and margins).
int TextAreaWidth(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QMargins margins = edit->textMargins();
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left() -
           margins.right() - 4;  // the edit's own horizontal margin on both sides
}

TEST_F(FieldTexts, HeadingFieldsShowTheirWholeTexts) {
    HeadingDialogData d{"Brevanta Surface Metrology Laboratory", "Turned shaft, bearing seat A-12 (second setup)",
                        "/home/engineer/measurements/logos/BrevantaLogo-2026.jpg", "14 Dec 2026 - 10:30:00"};
    std::vector<std::pair<int, std::string>> fields = {{ids::kHeadingCompany, d.companyName},
                                                       {ids::kHeadingIdentification, d.identification},
                                                       {ids::kHeadingLogoFile, d.logoFile},
                                                       {ids::kHeadingDate, d.dateText}};
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        for (const auto& [id, text] : fields) {
            const QLineEdit* edit = test::Field(dialog, id);
            ASSERT_NE(edit, nullptr) << id;
            const int needed = edit->fontMetrics().horizontalAdvance(ToQt(text));
            EXPECT_GE(TextAreaWidth(edit), needed) << text;
        }
        test::Click(dialog, ids::kCancel);
    });
    EXPECT_FALSE(commands.Heading(d));
    delete watcher;
}

// A Yes/No question whose Part names no default answers Yes on Enter.
TEST_F(FieldTexts, QuestionsDefaultToYes) {
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    auto watcher = test::WhenModalOfTypeOpens<QMessageBox>([&](QMessageBox* box) {
        if (QPushButton* b = box->defaultButton()) defaultButton = box->standardButton(b);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_TRUE(AskYesNo(nullptr, "Convert threshold to negative (below meanline)?"));
    delete watcher.data();
    EXPECT_EQ(defaultButton, QMessageBox::Yes);
}

} // namespace
} // namespace rg
