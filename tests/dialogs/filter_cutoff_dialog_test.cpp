// The filter cutoff dialog: it opens on the choices it is given with the metric or inch texts,
// shows the bandwidth ratio live, enables by the rules, drops a half-cutoff discard on Gaussian,
// keeps itself open for a field that is not a number, and gives back the choices on OK only.
#include "dialogs/FilterCutoffDlg.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/FormDialogIds.h"
#include "tests/dialogs/FormDialogsTestSupport.h"

namespace rg {
namespace {

namespace id = ids::filter;
using test::Click;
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
        EXPECT_TRUE(IsChecked(&dialog, id::kLsButtons[3]));
        EXPECT_TRUE(IsChecked(&dialog, id::kLcButtons[4]));
        EXPECT_TRUE(IsChecked(&dialog, id::kTypeButtons[1]));  // spline: the second button
        EXPECT_TRUE(IsChecked(&dialog, id::kTensionButtons[1]));
        EXPECT_TRUE(IsChecked(&dialog, id::kDiscardButtons[1]));
        EXPECT_EQ(TextOf(&dialog, id::kLsButtons[1]), metric ? QStringLiteral("  0.25    µm") : QStringLiteral("   10 µin"));
        EXPECT_EQ(TextOf(&dialog, id::kLcButtons[7]), metric ? QStringLiteral("25.000   mm") : QStringLiteral("1.0000 in"));
        EXPECT_EQ(TextOf(&dialog, id::kUserLsUnit), metric ? QStringLiteral("µm") : QStringLiteral("µin"));
        EXPECT_EQ(TextOf(&dialog, id::kDiscardUnit), metric ? QStringLiteral("mm") : QStringLiteral("in"));
        EXPECT_EQ(TextOf(&dialog, id::kBandwidth), QStringLiteral("300 : 1"));
        EXPECT_EQ(TextOf(&dialog, id::kUserLc), QStringLiteral("0.7"));
        EXPECT_FALSE(IsEnabled(&dialog, id::kUserLs));
        EXPECT_FALSE(IsEnabled(&dialog, id::kUserLc));
        EXPECT_FALSE(IsEnabled(&dialog, id::kDiscardLength));
        EXPECT_TRUE(IsEnabled(&dialog, id::kTensionGroup));
    }
}

TEST_F(FilterCutoffDialogTest, BandwidthFollowsEachCutoffChoice) {
    FilterCutoffDlg dialog(nullptr, Opening());
    struct Step {
        int button;
        const char* bandwidth;
    } steps[] = {
        {id::kLsButtons[4], "100 : 1"},        // 0.8 mm with 8 µm
        {id::kLcButtons[0], "1 : 1"},          // 0.008 mm with 8 µm
        {id::kLsButtons[5], "Zero"},           // 0.008 mm with 25 µm
        {id::kLcButtons[8], "User-selected"},
        {id::kLsButtons[0], "Open-ended"},     // tested before the user value
        {id::kLcButtons[5], "Open-ended"},
        {id::kLsButtons[2], "3000 : 1"},       // 2.5 mm with 0.8 µm
    };
    for (const Step& s : steps) {
        Click(&dialog, s.button);
        EXPECT_EQ(TextOf(&dialog, id::kBandwidth).toStdString(), s.bandwidth) << s.button;
    }
    Click(&dialog, id::kLcButtons[8]);
    EXPECT_TRUE(IsEnabled(&dialog, id::kUserLc));
    Click(&dialog, id::kLsButtons[7]);
    EXPECT_TRUE(IsEnabled(&dialog, id::kUserLs));
    Click(&dialog, id::kLsButtons[1]);
    EXPECT_FALSE(IsEnabled(&dialog, id::kUserLs));
}

TEST_F(FilterCutoffDialogTest, GaussianDropsTheHalfCutoffDiscardThatStaysEnabled) {
    FilterCutoffDlg dialog(nullptr, Opening());
    Click(&dialog, id::kTypeButtons[0]);  // Gaussian
    EXPECT_TRUE(IsChecked(&dialog, id::kDiscardButtons[0]));
    EXPECT_TRUE(IsEnabled(&dialog, id::kHalfCutoff));
    EXPECT_FALSE(IsEnabled(&dialog, id::kTensionGroup));
    Click(&dialog, id::kTypeButtons[3]);  // robust
    EXPECT_TRUE(IsEnabled(&dialog, id::kTensionGroup));
    Click(&dialog, id::kDiscardButtons[1]);
    Click(&dialog, id::kTypeButtons[2]);  // ISO 13565
    EXPECT_TRUE(IsChecked(&dialog, id::kDiscardButtons[0]));
    EXPECT_FALSE(IsEnabled(&dialog, id::kHalfCutoff));
    EXPECT_FALSE(IsEnabled(&dialog, id::kTensionGroup));
    Click(&dialog, id::kDiscardButtons[3]);
    EXPECT_TRUE(IsEnabled(&dialog, id::kDiscardLength));
}

TEST_F(FilterCutoffDialogTest, ABadNumberKeepsTheDialogOpenAndOkGivesBackTheChoices) {
    QtCommandDialogs dialogs(nullptr, FileDialogs{});
    FilterCutoffDialogData d = Opening();
    QString message;
    test::WhenModalOpens([&](QWidget* modal) {
        Click(modal, id::kTypeButtons[3]);
        Click(modal, id::kLcButtons[8]);
        test::Type(modal, id::kUserLc, QStringLiteral("1,2"));
        test::AnswerNextBox(&message);
        Click(modal, ids::kOk);  // refused: stays open
        EXPECT_TRUE(modal->isVisible());
        test::Type(modal, id::kUserLc, QStringLiteral("1.25"));
        Click(modal, id::kTensionButtons[0]);
        Click(modal, ids::kOk);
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
        Click(modal, id::kLcButtons[0]);
        Click(modal, ids::kCancel);
    });
    EXPECT_FALSE(dialogs.FilterCutoff(cancelled));
    EXPECT_EQ(cancelled.lcChoice, before.lcChoice);
}

} // namespace
} // namespace rg
