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
    // Opens on the fourth Ls button and the fifth Lc button, both standard cutoffs, so the user Ls
    // and user Lc fields start disabled and the user values go unused.
    d.lsChoice = 3;  // 2.5 µm
    d.lcChoice = 4;  // 0.8 mm
    // Filter type 1 is the spline filter, the second type button, which is why the tension group
    // starts enabled.
    d.filterType = 1;
    // Discard choice 1 is the one that switching to Gaussian or ISO 13565 resets to choice 0 in
    // the tests below.
    d.discardChoice = 1;
    d.splineTension = 1;
    // The user cutoffs are still filled in while their fields are disabled: userLc shows as "0.7",
    // and userLs comes back as 4.0 after an OK that leaves it alone.
    d.userLc = 0.7;
    d.userLs = 4.0;
    // This length comes back unchanged when the discard choice is not 3, because only choice 3
    // opens the length field to typing.
    d.discardLength = 0.5;
    return d;
}

// Runs once per display unit; SCOPED_TRACE tags each failure with the metric flag it happened
// under.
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
        // The padding spaces are part of each button's label, so they are compared exactly.
        EXPECT_EQ(TextOf(&dialog, filterId::kLsButtons[1]), metric ? QStringLiteral("  0.25    µm") : QStringLiteral("   10 µin"));
        EXPECT_EQ(TextOf(&dialog, filterId::kLcButtons[7]), metric ? QStringLiteral("25.000   mm") : QStringLiteral("1.0000 in"));
        EXPECT_EQ(TextOf(&dialog, filterId::kUserLsUnit), metric ? QStringLiteral("µm") : QStringLiteral("µin"));
        EXPECT_EQ(TextOf(&dialog, filterId::kDiscardUnit), metric ? QStringLiteral("mm") : QStringLiteral("in"));
        // The ratio text does not depend on the display unit: both passes expect the same "300 :
        // 1".
        EXPECT_EQ(TextOf(&dialog, filterId::kBandwidth), QStringLiteral("300 : 1"));
        EXPECT_EQ(TextOf(&dialog, filterId::kUserLc), QStringLiteral("0.7"));
        EXPECT_FALSE(IsEnabled(&dialog, filterId::kUserLs));
        EXPECT_FALSE(IsEnabled(&dialog, filterId::kUserLc));
        // The length field is disabled here because it only opens for discard choice 3.
        EXPECT_FALSE(IsEnabled(&dialog, filterId::kDiscardLength));
        EXPECT_TRUE(IsEnabled(&dialog, filterId::kTensionGroup));
    }
}

// Every click changes one cutoff and keeps the other, so each expected ratio depends on all the
// steps before it. The texts are nominal labels, not exact quotients: 2.5 mm over 0.8 µm is 3125,
// but the dialog shows "3000 : 1".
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
    // Lc button 8 is the user Lc choice (the value of kLcUserIndex in the test below) and opens
    // its field to typing.
    ClickButton(&dialog, filterId::kLcButtons[8]);
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kUserLc));
    // Ls button 7 is the user Ls choice; going back to a standard Ls such as button 1 disables the
    // field again.
    ClickButton(&dialog, filterId::kLsButtons[7]);
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kUserLs));
    ClickButton(&dialog, filterId::kLsButtons[1]);
    EXPECT_FALSE(IsEnabled(&dialog, filterId::kUserLs));
}

TEST_F(FilterCutoffDialogTest, GaussianDropsTheHalfCutoffDiscardThatStaysEnabled) {
    FilterCutoffDlg dialog(nullptr, Opening());
    // Type buttons are 0 Gaussian, 1 spline, 2 ISO 13565 and 3 robust.
    ClickButton(&dialog, filterId::kTypeButtons[0]);  // Gaussian
    EXPECT_TRUE(IsChecked(&dialog, filterId::kDiscardButtons[0]));
    // Gaussian resets the discard choice but keeps the half-cutoff option available, while ISO
    // 13565 also disables it.
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kHalfCutoff));
    // Tension applies only to spline and robust filtering.
    EXPECT_FALSE(IsEnabled(&dialog, filterId::kTensionGroup));
    ClickButton(&dialog, filterId::kTypeButtons[3]);  // robust
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kTensionGroup));
    // Picks discard choice 1 again so that the reset made by ISO 13565 can be seen.
    ClickButton(&dialog, filterId::kDiscardButtons[1]);
    ClickButton(&dialog, filterId::kTypeButtons[2]);  // ISO 13565
    EXPECT_TRUE(IsChecked(&dialog, filterId::kDiscardButtons[0]));
    EXPECT_FALSE(IsEnabled(&dialog, filterId::kHalfCutoff));
    EXPECT_FALSE(IsEnabled(&dialog, filterId::kTensionGroup));
    // Discard choice 3 is the typed "other" length, the only choice that enables the length field.
    ClickButton(&dialog, filterId::kDiscardButtons[3]);
    EXPECT_TRUE(IsEnabled(&dialog, filterId::kDiscardLength));
}

TEST_F(FilterCutoffDialogTest, ABadNumberKeepsTheDialogOpenAndOkGivesBackTheChoices) {
    QtCommandDialogs dialogs(nullptr, FileDialogs{});
    FilterCutoffDialogData d = Opening();
    QString message;
    // The callback runs on the modal dialog that FilterCutoff opens, so every click and assertion
    // inside it happens while the dialog is showing.
    test::WhenModalOpens([&](QWidget* modal) {
        ClickButton(modal, filterId::kTypeButtons[3]);
        ClickButton(modal, filterId::kLcButtons[8]);
        // The trailing unit makes this text no number, so OK must be refused.
        test::Type(modal, filterId::kUserLc, QStringLiteral("1,2 mm"));
        // The answer has to be armed before the click that raises the message box, or the box
        // would block the callback.
        test::AnswerNextBox(&message);
        ClickButton(modal, ids::kOk);  // refused: stays open
        EXPECT_TRUE(modal->isVisible());
        test::Type(modal, filterId::kUserLc, QStringLiteral("1.25"));
        ClickButton(modal, filterId::kTensionButtons[0]);
        ClickButton(modal, ids::kOk);
    });
    // Changes to d are only written back because this run ends with an accepted OK.
    ASSERT_TRUE(dialogs.FilterCutoff(d));
    EXPECT_EQ(message, QString::fromUtf8(kEnterNumberText));
    EXPECT_EQ(d.filterType, 3);
    EXPECT_EQ(d.lcChoice, kLcUserIndex);
    // Choosing the user Lc clears lcStandard, while Ls stays on its standard button.
    EXPECT_FALSE(d.lcStandard);
    EXPECT_TRUE(d.lsStandard);
    EXPECT_EQ(d.userLc, 1.25);
    EXPECT_EQ(d.userLs, 4.0);
    EXPECT_EQ(d.splineTension, 0);
    EXPECT_EQ(d.discardChoice, 1);

    FilterCutoffDialogData before = Opening();
    FilterCutoffDialogData cancelled = before;
    // Clicks a new Lc choice, then cancels, so the copy must come back exactly as it went in.
    test::WhenModalOpens([](QWidget* modal) {
        ClickButton(modal, filterId::kLcButtons[0]);
        ClickButton(modal, ids::kCancel);
    });
    EXPECT_FALSE(dialogs.FilterCutoff(cancelled));
    EXPECT_EQ(cancelled.lcChoice, before.lcChoice);
}

// An other discard length that the ends of a 4 mm evaluated length cannot give, or a negative one,
// is refused with a message and the dialog stays open; one within them is taken. The half-length
// bound holds only with a profile, and only for the other-length choice.
TEST_F(FilterCutoffDialogTest, AnOtherDiscardLengthTheEndsCannotGiveIsRefused) {
    // One typed discard length with the evaluated-length half it is checked against; says is the
    // text the refusal message must contain.
    struct Case {
        const char* typed;
        double halfEvaluated;  // 0: no profile
        int discardChoice;
        const char* says;      // "": taken
        double taken;
    };
    // The bound is strict (2 mm with a half length of 2.0 is refused) and 0 is accepted. With no
    // profile, 3 is taken, and only the negative check remains.
    for (const Case& c : {Case{"3", 2.0, 3, "must be below 2 mm, half of the evaluated length", 0},
                          Case{"2", 2.0, 3, "must be below 2 mm", 0},
                          Case{"-2", 2.0, 3, "cannot be negative", 0},
                          Case{"-2", 0.0, 3, "cannot be negative", 0},
                          Case{"1.5", 2.0, 3, "", 1.5},
                          Case{"0", 2.0, 3, "", 0.0},
                          Case{"3", 0.0, 3, "", 3.0},
                          Case{"3", 2.0, 2, "", 0.5}}) {  // the field is not open to typing
        SCOPED_TRACE(std::string(c.typed) + " mm, choice " + std::to_string(c.discardChoice));
        QtCommandDialogs dialogs(nullptr, FileDialogs{});
        FilterCutoffDialogData d = Opening();
        // Robust filtering, because switching to ISO 13565 would reset the discard choice.
        d.filterType = 3;
        d.halfEvaluatedLength = c.halfEvaluated;
        d.discardChoice = c.discardChoice;
        QString message;
        bool refused = false;
        test::WhenModalOpens([&](QWidget* modal) {
            // Only choice 3 is clicked, so for choice 2 the typed text goes to a field that is not
            // open to typing and the stored 0.5 comes back.
            if (c.discardChoice == 3) ClickButton(modal, filterId::kDiscardButtons[3]);
            test::Type(modal, filterId::kDiscardLength, QString::fromUtf8(c.typed));
            if (*c.says) test::AnswerNextBox(&message);
            ClickButton(modal, ids::kOk);
            // A refused OK leaves the dialog visible; it is then cancelled so that FilterCutoff
            // can return.
            refused = modal->isVisible();
            if (refused) ClickButton(modal, ids::kCancel);
        });
        const bool taken = dialogs.FilterCutoff(d);
        EXPECT_EQ(refused, *c.says != 0) << message.toStdString();
        EXPECT_EQ(taken, !refused);
        if (*c.says) EXPECT_NE(message.toStdString().find(c.says), std::string::npos) << message.toStdString();
        else EXPECT_EQ(d.discardLength, c.taken);
    }
}

} // namespace
} // namespace rg
