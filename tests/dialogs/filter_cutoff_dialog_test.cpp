// The filter cutoff dialog: it opens on the choices it is given with the metric or inch texts,
// shows the bandwidth ratio live, enables by the rules, drops a half-cutoff discard on Gaussian,
// keeps itself open for a field that is not a number, and gives back the choices on OK only.
#include "dialogs/FilterCutoffDlg.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/FormDialogIds.h"
#include "tests/dialogs/FormDialogsTestSupport.h"

namespace rg {
namespace {

namespace filterId = ids::filter;
using test::ClickButton;
using test::IsChecked;
using test::IsEnabled;
using test::TextOf;

class FilterCutoffDialogTest : public test::QtTest {};

FilterCutoffDialogData Opening() {
    FilterCutoffDialogData d;
    d.lsChoice = 3;  // 2.5 µm
    d.lcChoice = 4;  // 0.8 mm
    d.filterType = 1;
    d.discardChoice = 1;
    d.splineTension = 1;
    d.userLc = 0.7;
    d.userLs = 4.0;
    d.discardLength = 0.5;
    return d;
}

TEST_F(FilterCutoffDialogTest, OpensOnItsChoicesWithTheTextsOfTheDisplayUnits) {
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        FilterCutoffDialogData d = Opening();
        d.metric = metric;
        FilterCutoffDlg dialog(nullptr, d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filter Cutoff Selection"));
        EXPECT_TRUE(IsChecked(&dialog, filterId::kLsButtons[3]));
        EXPECT_TRUE(IsChecked(&dialog, filterId::kLcButtons[4]));
        EXPECT_TRUE(IsChecked(&dialog, filterId::kTypeButtons[1]));  // spline: the second button
        EXPECT_TRUE(IsChecked(&dialog, filterId::kTensionButtons[1]));
        EXPECT_TRUE(IsChecked(&dialog, filterId::kDiscardButtons[1]));
        EXPECT_EQ(TextOf(&dialog, filterId::kLsButtons[1]), metric ? QStringLiteral("  0.25    µm") : QStringLiteral("   10 µin"));
        EXPECT_EQ(TextOf(&dialog, filterId::kLcButtons[7]), metric ? QStringLiteral("25.000   mm") : QStringLiteral("1.0000 in"));
        EXPECT_EQ(TextOf(&dialog, filterId::kUserLsUnit), metric ? QStringLiteral("µm") : QStringLiteral("µin"));
        EXPECT_EQ(TextOf(&dialog, filterId::kDiscardUnit), metric ? QStringLiteral("mm") : QStringLiteral("in"));
        EXPECT_EQ(TextOf(&dialog, filterId::kBandwidth), QStringLiteral("300 : 1"));
        EXPECT_EQ(TextOf(&dialog, filterId::kUserLc), QStringLiteral("0.7"));
        EXPECT_FALSE(IsEnabled(&dialog, filterId::kUserLs));
        EXPECT_FALSE(IsEnabled(&dialog, filterId::kUserLc));
        EXPECT_FALSE(IsEnabled(&dialog, filterId::kDiscardLength));
        EXPECT_TRUE(IsEnabled(&dialog, filterId::kTensionGroup));
    }
}

TEST_F(FilterCutoffDialogTest, BandwidthFollowsEachCutoffChoice) {
    FilterCutoffDlg dialog(nullptr, Opening());
    struct Step {
        int button;
        const char* bandwidth;
    } steps[] = {
        {filterId::kLsButtons[4], "100 : 1"},        // 0.8 mm with 8 µm
        {filterId::kLcButtons[0], "1 : 1"},          // 0.008 mm with 8 µm
        {filterId::kLsButtons[5], "Zero"},           // 0.008 mm with 25 µm
        {filterId::kLcButtons[8], "User-selected"},
        {filterId::kLsButtons[0], "Open-ended"},     // tested before the user value
        {filterId::kLcButtons[5], "Open-ended"},
        {filterId::kLsButtons[2], "3000 : 1"},       // 2.5 mm with 0.8 µm
    };
    for (const Step& s : steps) {
        ClickButton(&dialog, s.button);
        EXPECT_EQ(TextOf(&dialog, filterId::kBandwidth).toStdString(), s.bandwidth) << s.button;
    }
    ClickButton(&dialog, filterId::kLcButtons[8]);
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kUserLc));
    ClickButton(&dialog, filterId::kLsButtons[7]);
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kUserLs));
    ClickButton(&dialog, filterId::kLsButtons[1]);
    EXPECT_FALSE(IsEnabled(&dialog, filterId::kUserLs));
}

TEST_F(FilterCutoffDialogTest, GaussianDropsTheHalfCutoffDiscardThatStaysEnabled) {
    FilterCutoffDlg dialog(nullptr, Opening());
    ClickButton(&dialog, filterId::kTypeButtons[0]);  // Gaussian
    EXPECT_TRUE(IsChecked(&dialog, filterId::kDiscardButtons[0]));
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kHalfCutoff));
    EXPECT_FALSE(IsEnabled(&dialog, filterId::kTensionGroup));
    ClickButton(&dialog, filterId::kTypeButtons[3]);  // robust
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kTensionGroup));
    ClickButton(&dialog, filterId::kDiscardButtons[1]);
    ClickButton(&dialog, filterId::kTypeButtons[2]);  // ISO 13565
    EXPECT_TRUE(IsChecked(&dialog, filterId::kDiscardButtons[0]));
    EXPECT_FALSE(IsEnabled(&dialog, filterId::kHalfCutoff));
    EXPECT_FALSE(IsEnabled(&dialog, filterId::kTensionGroup));
    ClickButton(&dialog, filterId::kDiscardButtons[3]);
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kDiscardLength));
}

TEST_F(FilterCutoffDialogTest, ABadNumberKeepsTheDialogOpenAndOkGivesBackTheChoices) {
    QtCommandDialogs dialogs(nullptr, FileDialogs{});
    FilterCutoffDialogData d = Opening();
    QString message;
    test::WhenModalOpens([&](QWidget* modal) {
        ClickButton(modal, filterId::kTypeButtons[3]);
        ClickButton(modal, filterId::kLcButtons[8]);
        test::Type(modal, filterId::kUserLc, QStringLiteral("1,2 mm"));
        test::AnswerNextBox(&message);
        ClickButton(modal, ids::kOk);  // refused: stays open
        EXPECT_TRUE(modal->isVisible());
        test::Type(modal, filterId::kUserLc, QStringLiteral("1.25"));
        ClickButton(modal, filterId::kTensionButtons[0]);
        ClickButton(modal, ids::kOk);
    });
    ASSERT_TRUE(dialogs.FilterCutoff(d));
    EXPECT_EQ(message, QString::fromUtf8(kEnterNumberText));
    EXPECT_EQ(d.filterType, 3);
    EXPECT_EQ(d.lcChoice, kLcUserIndex);
    EXPECT_FALSE(d.lcStandard);
    EXPECT_TRUE(d.lsStandard);
    EXPECT_EQ(d.userLc, 1.25);
    EXPECT_EQ(d.userLs, 4.0);
    EXPECT_EQ(d.splineTension, 0);
    EXPECT_EQ(d.discardChoice, 1);

    FilterCutoffDialogData before = Opening();
    FilterCutoffDialogData cancelled = before;
    test::WhenModalOpens([](QWidget* modal) {
        ClickButton(modal, filterId::kLcButtons[0]);
        ClickButton(modal, ids::kCancel);
    });
    EXPECT_FALSE(dialogs.FilterCutoff(cancelled));
    EXPECT_EQ(cancelled.lcChoice, before.lcChoice);
}

} // namespace
} // namespace rg
