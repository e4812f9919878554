// The profile, axis and information dialogs driven as a user drives them, through the overrides
// the commands and readers call: what they show, what OK brings back, Cancel changing nothing.
#include "dialogs/AreaToProfileDlg.h"
#include "dialogs/AxisLimitsDlg.h"
#include "dialogs/DataSetSelectDlg.h"
#include "dialogs/DialogKit.h"
#include "dialogs/QtAxisDialogs.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/QtImporterDialogs.h"
#include "dialogs/SpinArrows.h"
#include "output/ParameterCsv.h"
#include "platform/core/ScriptedHost.h"
#include "resources/DialogIds.h"
#include "resources/ProfileDialogIds.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace rg {
namespace {

// Fixture with the two front ends the tests call. `commands` is built from the fixture's `files`,
// but tests that set `files` hooks build their own QtCommandDialogs from it afterwards instead of
// using `commands`.
class ProfileDialogs : public test::QtTest {
protected:
    // The ASSERT only ends this helper, not the test, when the button is missing; the message
    // names the control id.
    static void Press(QWidget* dialog, int id) {
        auto* button = FindControl<QPushButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // Uses EXPECT rather than ASSERT so that it can still return a value; the failure message
    // names the id.
    static QLineEdit* Edit(QWidget* dialog, int id) {
        auto* edit = FindControl<QLineEdit>(dialog, id);
        EXPECT_NE(edit, nullptr) << id;
        return edit;
    }
    // selectAll first makes the typed text replace the field instead of being inserted at the
    // cursor. keyClicks sends real key events, so the dialog reacts as it does to a user's typing;
    // the axis tests rely on this to clear the automatic range.
    static void Type(QWidget* dialog, int id, const QString& text) {
        QLineEdit* edit = Edit(dialog, id);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    FileDialogs files;
    QtCommandDialogs commands{nullptr, files};
    ScriptedHost host;
    QtImporterDialogs readers{host, nullptr};
};

TEST_F(ProfileDialogs, RegionEnablesTheLengthsOfItsKindAndReadsThemOnOk) {
    // metric false means the length unit label must read "in".
    RegionDialogData d;
    d.metric = false;
    // Kind 3 enables the valid length and the right discard but not the left one, as the rules
    // test states for RegionFieldsEnabled(3).
    d.regionType = 3;
    d.leftDiscard = 0.5;
    d.validLength = 0.25;
    d.rightDiscard = 0.125;
    // Filled inside the callback while Region is blocked in its modal loop, and checked only after
    // Region returns.
    bool enabled[3] = {};
    QString unit;
    // The watcher runs the lambda on the next modal that opens and keeps doing so until it is
    // deleted at the end of the test.
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Profile Region"));
        enabled[0] = Edit(dialog, ids::kRegionLeftDiscard)->isEnabled();
        enabled[1] = Edit(dialog, ids::kRegionValidLength)->isEnabled();
        enabled[2] = Edit(dialog, ids::kRegionRightDiscard)->isEnabled();
        unit = FindControl<QLabel>(dialog, ids::kRegionLengthUnit)->text();
        // Left && Right Discard: the valid length goes grey.
        FindControl<QRadioButton>(dialog, ids::kRegionKindFirst + 4)->click();
        EXPECT_FALSE(Edit(dialog, ids::kRegionValidLength)->isEnabled());
        EXPECT_TRUE(Edit(dialog, ids::kRegionLeftDiscard)->isEnabled());
        // Kind 4 enabled the left discard, so the typed value is accepted and read back on OK.
        Type(dialog, ids::kRegionLeftDiscard, QStringLiteral("0.75"));
        Press(dialog, ids::kOk);
    });
    // On OK, Region returns true and writes the dialog's values back into d.
    ASSERT_TRUE(commands.Region(d));
    EXPECT_FALSE(enabled[0]);
    EXPECT_TRUE(enabled[1]);
    EXPECT_TRUE(enabled[2]);
    EXPECT_EQ(unit, QStringLiteral("in"));
    // The radio ids are kRegionKindFirst plus the kind, so clicking +4 comes back as kind 4.
    EXPECT_EQ(d.regionType, 4);
    EXPECT_DOUBLE_EQ(d.leftDiscard, 0.75);
    // The right discard was not typed in, so it keeps 0.125 through the round trip.
    EXPECT_DOUBLE_EQ(d.rightDiscard, 0.125);
    // Deleting the watcher stops it from answering the modals of later code.
    delete watcher;
}

// "1,5" is the number the user means: a decimal comma is the decimal mark, as in the files.
TEST_F(ProfileDialogs, RegionReadsADecimalComma) {
    RegionDialogData d;
    d.regionType = 1;
    d.validLength = 4.0;
    test::BoxAnswerer boxes(QMessageBox::Ok);  // a refusal would be answered, not left open
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        Type(dialog, ids::kRegionValidLength, QStringLiteral("1,5"));
        Press(dialog, ids::kOk);
    });
    EXPECT_TRUE(commands.Region(d));
    EXPECT_TRUE(boxes.texts.empty());
    // "1,5" reads as 1.5 with no message box shown.
    EXPECT_DOUBLE_EQ(d.validLength, 1.5);
    delete watcher;
}

TEST_F(ProfileDialogs, RegionKeepsItselfOpenOnABadNumberAndCancelChangesNothing) {
    RegionDialogData d;
    d.regionType = 1;
    d.validLength = 4.0;
    QString message;
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        // The comma alone is accepted, as the previous test shows; the trailing " mm" is what
        // makes this text no number.
        Type(dialog, ids::kRegionValidLength, QStringLiteral("4,5 mm"));
        // Set up inside the dialog's callback so that it catches the message box that opens during
        // Press below.
        auto box = test::WhenModalOpens([&](QWidget* modal) {
            if (auto* m = qobject_cast<QMessageBox*>(modal)) {
                message = m->text();
                m->accept();
            }
        });
        Press(dialog, ids::kOk);  // the number message; the dialog stays open
        EXPECT_TRUE(dialog->isVisible());
        Press(dialog, ids::kCancel);
        // Removed before the outer callback returns, so it cannot answer a modal that opens later.
        delete box;
    });
    // Cancel returns false and leaves d as it was, so neither the typed text nor the refused value
    // reaches it.
    EXPECT_FALSE(commands.Region(d));
    EXPECT_EQ(message, QString::fromUtf8(kEnterNumberText));
    EXPECT_DOUBLE_EQ(d.validLength, 4.0);
    EXPECT_EQ(d.regionType, 1);
    delete watcher;
}

TEST_F(ProfileDialogs, XAxisMetricSwitchConvertsAndTypingEndsTheAutomaticRange) {
    XAxisDialogValues v;
    v.metric = true;
    v.automatic = true;
    // Starts in mm: 10 mm is 10 / 25.4 = 0.3937007874 in.
    v.xMaximum = 10.0;
    v.xMinimum = -10.0;
    QString inchMaximum, inchUnit, backMaximum, backUnit;
    bool autoAfterTyping = true;
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        auto* metric = FindControl<QCheckBox>(dialog, ids::kAxisMetric);
        metric->click();  // to inches
        inchMaximum = Edit(dialog, ids::kXAxisMaximum)->text();
        inchUnit = FindControl<QLabel>(dialog, ids::kXAxisMaximumUnit)->text();
        EXPECT_TRUE(FindControl<QCheckBox>(dialog, ids::kAxisAutoScale)->isChecked())
            << "converted limits are no typing";
        metric->click();  // and back
        backMaximum = Edit(dialog, ids::kXAxisMaximum)->text();
        backUnit = FindControl<QLabel>(dialog, ids::kXAxisMinimumUnit)->text();
        // Typing a limit clears automatic scaling, unlike the conversions above.
        Type(dialog, ids::kXAxisMinimum, QStringLiteral("-5"));
        autoAfterTyping = FindControl<QCheckBox>(dialog, ids::kAxisAutoScale)->isChecked();
        Press(dialog, ids::kOk);
    });
    ASSERT_TRUE(RunXAxisDialog(nullptr, v));
    // 0.3937007874 shown with six significant digits is "0.393701".
    EXPECT_EQ(inchMaximum, QStringLiteral("0.393701"));
    EXPECT_EQ(inchUnit, QStringLiteral("in"));
    // Converted back and shown with six significant digits, the maximum reads "10".
    EXPECT_EQ(backMaximum, QStringLiteral("10"));
    EXPECT_EQ(backUnit, QStringLiteral("mm"));
    EXPECT_FALSE(autoAfterTyping);
    EXPECT_FALSE(v.automatic);
    // The metric box was clicked twice, so the result is metric again.
    EXPECT_TRUE(v.metric);
    EXPECT_DOUBLE_EQ(v.xMinimum, -5.0);
    EXPECT_DOUBLE_EQ(v.xMaximum, 10.0);
    delete watcher;
}

TEST_F(ProfileDialogs, YAxisConvertsAllThreeValuesAndCancelLeavesThem) {
    YAxisDialogValues v;
    v.metric = true;
    v.autoScale = true;
    v.autoGrid = true;
    v.yMaximum = 2.0;
    v.yMinimum = -2.0;
    v.gridStep = 0.5;
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        // With automatic grid on, the spacing field starts disabled.
        EXPECT_FALSE(Edit(dialog, ids::kYAxisSpacing)->isEnabled());
        FindControl<QCheckBox>(dialog, ids::kAxisMetric)->click();  // to µin
        // 2 and 0.5 µm in µin, at the fields' six digits.
        EXPECT_EQ(Edit(dialog, ids::kYAxisMaximum)->text(), QStringLiteral("78.7402"));
        // 0.5 µm × 39.37007874 = 19.68503937 µin; with six significant digits and no trailing zero
        // it shows "19.685".
        EXPECT_EQ(Edit(dialog, ids::kYAxisSpacing)->text(), QStringLiteral("19.685"));
        EXPECT_EQ(FindControl<QLabel>(dialog, ids::kYAxisSpacingUnit)->text(), QStringLiteral("\u00B5in"));
        // Typing the maximum clears automatic scaling; automatic grid is a separate box and stays
        // on.
        Type(dialog, ids::kYAxisMaximum, QStringLiteral("100"));
        EXPECT_FALSE(FindControl<QCheckBox>(dialog, ids::kAxisAutoScale)->isChecked());
        Press(dialog, ids::kOk);
    });
    ASSERT_TRUE(RunYAxisDialog(nullptr, v));
    EXPECT_FALSE(v.metric);
    EXPECT_FALSE(v.autoScale);
    EXPECT_TRUE(v.autoGrid);
    EXPECT_DOUBLE_EQ(v.yMaximum, 100.0);
    // The minimum was not typed, so it comes back converted: -2 × 39.37007874 = -78.74015748 µin.
    EXPECT_NEAR(v.yMinimum, -2.0 * 39.37007874015748, 1e-9);
    delete watcher;

    // Saved after the OK run, so that the Cancel run below can be compared against it.
    const YAxisDialogValues before = v;
    watcher = test::WhenModalOpens([&](QWidget* dialog) {
        FindControl<QCheckBox>(dialog, ids::kAxisMetric)->click();
        Press(dialog, ids::kCancel);
    });
    // Switching units and then cancelling leaves both the unit and the values as they were.
    EXPECT_FALSE(RunYAxisDialog(nullptr, v));
    EXPECT_EQ(v.metric, before.metric);
    EXPECT_EQ(v.yMaximum, before.yMaximum);
    delete watcher;
}

TEST_F(ProfileDialogs, AxisLimitsShowTheOpenersTitleAndTexts) {
    CAxisLimitsDlg dialog;
    // The caller's title becomes the group box's title.
    dialog.m_strTitle = "Y Axis Limits";
    dialog.m_strMaximum = "10.000";
    dialog.m_strMinimum = "-10.000";
    dialog.m_strMaximumUnit = dialog.m_strMinimumUnit = "\u00B5m";
    QString title;
    auto watcher = test::WhenModalOpens([&](QWidget* d) {
        title = FindControl<QGroupBox>(d, ids::kAxisLimitsGroup)->title();
        Type(d, ids::kAxisLimitsMaximum, QStringLiteral("12.5"));
        Press(d, ids::kOk);
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(title, QStringLiteral("Y Axis Limits"));
    // The typed text is stored exactly as typed, not reformatted; the untouched minimum keeps
    // "-10.000".
    EXPECT_EQ(dialog.m_strMaximum, "12.5");
    EXPECT_EQ(dialog.m_strMinimum, "-10.000");
    delete watcher;
}

// The limits are typed numbers: a text that is no number keeps the dialog open with its message.
TEST_F(ProfileDialogs, AxisLimitsRefuseATextThatIsNoNumber) {
    CAxisLimitsDlg dialog;
    dialog.m_strMaximum = "10.000";
    dialog.m_strMinimum = "-10.000";
    std::string message;
    bool stayedOpen = false;
    auto watcher = test::WhenModalOpens([&](QWidget* d) {
        // "-1O" ends in a letter O, not a zero, so it is no number.
        Type(d, ids::kAxisLimitsMinimum, QStringLiteral("-1O"));
        // Runs the click, answers the message box that opens during it and returns that box's
        // text.
        message = test::AnswerMessage([&] { Press(d, ids::kOk); });
        stayedOpen = d->isVisible();
        Type(d, ids::kAxisLimitsMinimum, QStringLiteral("-1,5"));
        Press(d, ids::kOk);
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(message, kEnterNumberText);
    EXPECT_TRUE(stayedOpen);
    // The comma text is accepted and stored as typed, not rewritten with a point.
    EXPECT_EQ(dialog.m_strMinimum, "-1,5");
    delete watcher;
}

TEST_F(ProfileDialogs, ProfileLengthGivesTheLengthAndItsUnit) {
    // Unit 0 corresponds to the first unit radio, which must start checked.
    ProfileLengthChoice choice{12.5, 0};
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        EXPECT_EQ(Edit(dialog, ids::kProfileLengthValue)->text(), QStringLiteral("12.5"));
        EXPECT_TRUE(FindControl<QRadioButton>(dialog, ids::kProfileLengthUnitFirst)->isChecked());
        Type(dialog, ids::kProfileLengthValue, QStringLiteral("0.75"));
        // The unit radio ids start at kProfileLengthUnitFirst, so +1 comes back as unit 1.
        FindControl<QRadioButton>(dialog, ids::kProfileLengthUnitFirst + 1)->click();
        Press(dialog, ids::kOk);
    });
    ASSERT_TRUE(readers.AskProfileLength(choice));
    EXPECT_DOUBLE_EQ(choice.length, 0.75);
    EXPECT_EQ(choice.unit, 1);
    delete watcher;
    // Cancel returns false and keeps the length from the earlier OK run.
    watcher = test::WhenModalOpens([&](QWidget* dialog) { Press(dialog, ids::kCancel); });
    EXPECT_FALSE(readers.AskProfileLength(choice));
    EXPECT_DOUBLE_EQ(choice.length, 0.75);
    delete watcher;
}

TEST_F(ProfileDialogs, DataSetListSelectsTheFirstAndTakesTheChosenOne) {
    // The markup in the first item must appear as literal text in the list.
    const std::vector<std::string> items = {"Profile 1 <b>", "Profile 2", "Profile 3"};
    int firstSelected = -1;
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        auto* list = FindControl<QListWidget>(dialog, ids::kDataSetList);
        // Row 0 is selected when the list opens.
        firstSelected = list->currentRow();
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Profile 1 <b>"));
        list->setCurrentRow(2);
        emit list->itemDoubleClicked(list->item(2));  // a double click takes it
    });
    // The chosen row is returned as the data set index.
    EXPECT_EQ(readers.SelectDataSet(items), 2);
    EXPECT_EQ(firstSelected, 0);
    delete watcher;
    // Cancel, and OK with nothing selected, choose nothing.
    watcher = test::WhenModalOpens([&](QWidget* dialog) { Press(dialog, ids::kCancel); });
    EXPECT_EQ(readers.SelectDataSet(items), -1);
    delete watcher;
    watcher = test::WhenModalOpens([&](QWidget* dialog) {
        // With the selection cleared, OK behaves like Cancel and gives -1, matching
        // DataSetChoice(-1, n).
        FindControl<QListWidget>(dialog, ids::kDataSetList)->clearSelection();
        Press(dialog, ids::kOk);
    });
    EXPECT_EQ(readers.SelectDataSet(items), -1);
    delete watcher;
    // The items are appended: a dialog run twice lists them twice, as the readers expect.
    CDataSetSelectDlg dialog;
    watcher = test::WhenModalOpens([&](QWidget* d) { Press(d, ids::kOk); });
    ASSERT_TRUE(dialog.DoModalWithList({"a"}));
    delete watcher;
    watcher = test::WhenModalOpens([&](QWidget* d) { Press(d, ids::kOk); });
    ASSERT_TRUE(dialog.DoModalWithList({"b"}));
    // The second run adds "b" after "a" instead of replacing it.
    EXPECT_EQ(dialog.m_items.size(), 2u);
    delete watcher;
}

TEST_F(ProfileDialogs, AreaToProfileShowsTheFileAndBringsBackTheConversion) {
    AreaToProfileRequest r;
    r.heading = "Input File: area.sdf";
    r.version = "aBCR-1.0";
    r.numberOfPoints = 750000;
    r.numberOfProfiles = 3;
    // A negative resolution must show "Unknown".
    r.zResolutionUm = -1.0;
    AreaToProfileChoice choice{0, 2, 1};
    QString title, resolution;
    int profileMaximum = 0, rowMaximum = 0, shownProfile = 0;
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        title = FindControl<QGroupBox>(dialog, ids::kAreaPropertiesGroup)->title();
        resolution = Edit(dialog, ids::kAreaZResolution)->text();
        auto* profile = FindControl<SpinArrows>(dialog, ids::kAreaProfileSpin);
        auto* row = FindControl<SpinArrows>(dialog, ids::kAreaRowSpin);
        profileMaximum = profile->Maximum();
        rowMaximum = row->Maximum();
        // The profile index field starts at the choice's profile number, 2.
        shownProfile = Edit(dialog, ids::kAreaProfileIndex)->text().toInt();
        // The arrows step within the file's counts.
        profile->Step(1);
        // From 2, the first step reaches 3, the file's profile count; the second step stays at 3,
        // which the next check confirms.
        profile->Step(1);
        EXPECT_EQ(Edit(dialog, ids::kAreaProfileIndex)->text(), QStringLiteral("3"));
        // Steps back to 2, the profile number that OK returns.
        profile->Step(-1);
        // The conversion radio ids start at kAreaConversionFirst, so +3 comes back as mode 3.
        FindControl<QRadioButton>(dialog, ids::kAreaConversionFirst + 3)->click();
        // 700000 lies within the 750000 points of the row range.
        Type(dialog, ids::kAreaRowIndex, QStringLiteral("700000"));
        Press(dialog, ids::kOk);
    });
    ASSERT_TRUE(readers.ChooseAreaToProfile(r, choice));
    EXPECT_EQ(title, QStringLiteral("Input File: area.sdf"));
    EXPECT_EQ(resolution, QStringLiteral("Unknown"));
    // The spin maxima are the file's profile and point counts.
    EXPECT_EQ(profileMaximum, 3);
    EXPECT_EQ(rowMaximum, 750000);
    EXPECT_EQ(shownProfile, 2);
    EXPECT_EQ(choice.mode, 3);
    EXPECT_EQ(choice.pointNumber, 700000);
    EXPECT_EQ(choice.profileNumber, 2);
    delete watcher;
    watcher = test::WhenModalOpens([&](QWidget* dialog) { Press(dialog, ids::kCancel); });
    // Cancel returns false and keeps the mode from the OK run.
    EXPECT_FALSE(readers.ChooseAreaToProfile(r, choice));
    EXPECT_EQ(choice.mode, 3);
    delete watcher;
}

TEST_F(ProfileDialogs, HeadingSelectsTheLogoThroughTheOpenDialog) {
    std::string filterSeen;
    // Stands in for the open dialog, records the filter it is given and returns a chosen path.
    files.openFile = [&](QWidget*, const QString&, const std::string& filter, const std::string&) {
        filterSeen = filter;
        return std::string("/pictures/logo.jpg");
    };
    // Built after the hook is set, unlike the fixture's `commands`.
    QtCommandDialogs withFiles(nullptr, files);
    HeadingDialogData d{"Brevanta", "Part 7", "/old/logo.bmp", "1 Jan 2026"};
    bool logoReadOnly = false;
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        // The logo path cannot be typed in; only Select changes it.
        logoReadOnly = Edit(dialog, ids::kHeadingLogoFile)->isReadOnly();
        Press(dialog, ids::kHeadingSelect);
        Type(dialog, ids::kHeadingCompany, QStringLiteral("Acme"));
        Press(dialog, ids::kOk);
    });
    ASSERT_TRUE(withFiles.Heading(d));
    EXPECT_TRUE(logoReadOnly);
    EXPECT_EQ(filterSeen, kLogoFileFilter);
    EXPECT_EQ(d.logoFile, "/pictures/logo.jpg");
    EXPECT_EQ(d.companyName, "Acme");
    // Fields that were not touched come back unchanged.
    EXPECT_EQ(d.identification, "Part 7");
    EXPECT_EQ(d.dateText, "1 Jan 2026");
    delete watcher;
    watcher = test::WhenModalOpens([&](QWidget* dialog) {
        Type(dialog, ids::kHeadingIdentification, QStringLiteral("changed"));
        Press(dialog, ids::kCancel);
    });
    // Cancel returns false and discards the typed identification.
    EXPECT_FALSE(withFiles.Heading(d));
    EXPECT_EQ(d.identification, "Part 7");
    delete watcher;
}

TEST_F(ProfileDialogs, PropertiesShowTheOpenersTexts) {
    PropertiesDialogData d;
    d.heading = "part7.twk";
    d.fileName = "/data/part7.twk";
    // The trailing space must survive and be shown untrimmed.
    d.length = "8.000 ";
    d.tipRadius = "N/A";
    QString heading, length, tip;
    bool readOnly = false;
    auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
        heading = Edit(dialog, ids::kPropertiesHeading)->text();
        length = Edit(dialog, ids::kPropertiesLength)->text();
        tip = Edit(dialog, ids::kPropertiesTipRadius)->text();
        // The file name is shown read-only.
        readOnly = Edit(dialog, ids::kPropertiesFileName)->isReadOnly();
        Press(dialog, ids::kOk);
    });
    // Properties has no answer to check; the captured texts are what the test compares.
    commands.Properties(d);
    EXPECT_EQ(heading, QStringLiteral("part7.twk"));
    EXPECT_EQ(length, QStringLiteral("8.000 "));
    EXPECT_EQ(tip, QStringLiteral("N/A"));
    EXPECT_TRUE(readOnly);
    delete watcher;
}

TEST_F(ProfileDialogs, FileChoosersUseTheirFiltersAndCancelGivesNothing) {
    std::string openFilter, saveFilter, proposed;
    QString suffix;
    std::string answer = "/x/chosen";
    files.openFile = [&](QWidget*, const QString&, const std::string& filter, const std::string&) {
        openFilter = filter;
        return answer;
    };
    // The save hook also receives the suffix that the dialog proposes.
    files.appendFile = [&](QWidget*, const QString&, const std::string& filter, const std::string& initial,
                           const QString& s) {
        saveFilter = filter;
        proposed = initial;
        suffix = s;
        return answer;
    };
    QtCommandDialogs withFiles(nullptr, files);
    // The logo chooser goes through openFile with the logo filter.
    EXPECT_EQ(withFiles.ChooseLogoFile("/old.bmp"), std::optional<std::string>("/x/chosen"));
    EXPECT_EQ(openFilter, kLogoFileFilter);
    // The parameter chooser goes through appendFile, passing the proposed name and the suffix
    // "csv".
    EXPECT_EQ(withFiles.ChooseParameterFile("Rugolith.csv"), std::optional<std::string>("/x/chosen"));
    EXPECT_EQ(saveFilter, kParameterFileFilter);
    EXPECT_EQ(proposed, "Rugolith.csv");
    EXPECT_EQ(suffix, QStringLiteral("csv"));
    // An empty path from the hooks counts as a cancel, and both choosers then give nullopt.
    answer.clear();
    EXPECT_EQ(withFiles.ChooseLogoFile("/old.bmp"), std::nullopt);
    EXPECT_EQ(withFiles.ChooseParameterFile("Rugolith.csv"), std::nullopt);
}

} // namespace
} // namespace rg
