// The export and parameter-constant dialogs driven as a user drives them, through the overrides
// the commands call: what they show and enable, what OK brings back, Cancel changing nothing.
#include "dialogs/QtCommandDialogs.h"
#include "resources/DialogIds.h"
#include "resources/ExportDialogIds.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace rg {
namespace {

using test::Click;
using test::Enabled;
using test::Field;
using test::Text;
using test::TypeInto;

// Fixture for driving the modal dialogs that QtCommandDialogs opens. Each test arms a watcher with
// the user's actions, calls one override, and then checks the bool it returns and the data struct
// it was given by reference.
class ExportDialogs : public test::QtTest {
protected:
    // Runs the override; the action acts on the dialog once it is open.
    template <class F>
    auto Open(const std::function<void(QWidget*)>& action, F&& run) {
        // The watcher is armed before run() is called, so the action is in place by the time the
        // override opens its dialog.
        QPointer<QTimer> watcher = test::WhenModalOpens(action);
        auto result = run();
        // QPointer::data() is null once the timer has been destroyed, and deleting null does
        // nothing. Deleting here means a watcher that is still pending is not left over for a
        // later Open call.
        delete watcher.data();
        return result;
    }
    // Looks a button up by its resource id. A missing control counts as unchecked rather than
    // crashing the test.
    static bool Checked(QWidget* dialog, int id) {
        auto* radio = FindControl<QAbstractButton>(dialog, id);
        return radio && radio->isChecked();
    }
    FileDialogs files;
    // Declared after files so that files is already constructed when it is passed to the
    // constructor; reordering these two members would break that.
    QtCommandDialogs commands{nullptr, files};
};

// Each dialog: something edited, then Cancel: false, and the data as it was.
TEST_F(ExportDialogs, CancelChangesNothing) {
    // editId names the field to type into before cancelling. Zero means the dialog gets no typed
    // edit, as for parameter export and motif.
    struct Case {
        const char* name;
        int editId;
        std::function<bool(QtCommandDialogs&)> run;
    };
    // All of these start from known values so the checks after the loop can prove that Cancel
    // wrote nothing back. For example, profile starts at maximumPoints 1000 and reduce 0.
    ProfileExportDialogData profile{"p.csv", 1000, 1000, "2.000", "µm", 0};
    AsphereResidualExportDialogData asphere{0, 15, 0.05, 0, 0, 0, "/out/res.csv", "c"};
    ParameterExportDialogData parameter{"/out/rows.csv", true};
    HeightPairDialogData hsc{0.5, 0.25, "µm"}, vc{-0.5, -0.25, "µm"};
    PeakCountDialogData peak{1.25, 1.5, 1.75, "µm"};
    DiscriminationDialogData discrimination{10, 1};
    MotifConstantsDialogData motif{1, 2};
    ExtremeSlopesDialogData slopes{40, 1};
    ClearApertureDialogData aperture{0, "5.000", "0.000", "mm"};
    const Case cases[] = {
        {"profile export", ids::kProfileExportLimit, [&](QtCommandDialogs& c) { return c.ProfileExport(profile); }},
        {"asphere residuals", ids::kResidualLength, [&](QtCommandDialogs& c) { return c.AsphereResidualExport(asphere); }},
        {"parameter export", 0, [&](QtCommandDialogs& c) { return c.ParameterExport(parameter); }},
        {"high spot count", ids::kPrimaryValue, [&](QtCommandDialogs& c) { return c.HighSpotCount(hsc); }},
        {"valley count", ids::kRoughnessValue, [&](QtCommandDialogs& c) { return c.ValleyCount(vc); }},
        {"peak count", ids::kWavinessValue, [&](QtCommandDialogs& c) { return c.PeakCount(peak); }},
        {"discrimination", ids::kSamplingLengthDiscrimination,
         [&](QtCommandDialogs& c) { return c.Discrimination(discrimination); }},
        {"motif", 0, [&](QtCommandDialogs& c) { return c.MotifConstants(motif); }},
        {"extreme slopes", ids::kSlopeThreshold, [&](QtCommandDialogs& c) { return c.ExtremeSlopes(slopes); }},
        {"clear aperture", ids::kApertureDiameter, [&](QtCommandDialogs& c) { return c.ClearAperture(aperture); }},
    };
    // The same fixture dialogs object runs every case in turn. SCOPED_TRACE tags any failure with
    // the case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool ok = Open(
            [&](QWidget* dialog) {
                // Typing "7" makes sure a changed text is present at the moment Cancel is clicked.
                if (c.editId) TypeInto(Field(dialog, c.editId), QStringLiteral("7"));
                // Clicks only the first radio button that is not checked, then stops. That changes
                // one choice per dialog, such as profile's reduce or aperture's regionChoice.
                for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
                    if (!radio->isChecked()) {
                        radio->click();
                        break;
                    }
                EXPECT_TRUE(Click(dialog, ids::kCancel));
            },
            [&] { return c.run(commands); });
        // Cancel must make the override return false even though the dialog was edited.
        EXPECT_FALSE(ok);
    }
    // Each check names a field that the dialog's edit or radio click would have changed.
    EXPECT_EQ(profile.maximumPoints, 1000);
    EXPECT_EQ(profile.reduce, 0);
    EXPECT_EQ(asphere.lengthMM, 15);
    EXPECT_EQ(asphere.fileType, 0);
    EXPECT_EQ(asphere.fileName, "/out/res.csv");
    EXPECT_TRUE(parameter.append);
    EXPECT_EQ(hsc.primary, 0.5);
    EXPECT_EQ(vc.roughness, -0.25);
    EXPECT_EQ(peak.waviness, 1.75);
    EXPECT_EQ(discrimination.samplingLengthPercent, 1);
    EXPECT_EQ(motif.aChoice, 1);
    EXPECT_EQ(slopes.thresholdDegrees, 40);
    EXPECT_EQ(aperture.diameter, "5.000");
    EXPECT_EQ(aperture.regionChoice, 0);
}

TEST_F(ExportDialogs, ProfileExportEnablesTheLimitForAReducedExportOnly) {
    // With reduce at 0 the all-points radio starts checked, so the limit field should open
    // disabled.
    ProfileExportDialogData d{"primary.csv", 1001, 1001, "2.000", "µm", 0};
    bool limitEnabledAtFirst = true, focused = false;
    const bool ok = Open(
        [&](QWidget* dialog) {
            EXPECT_EQ(Text(dialog, ids::kProfileExportHeading), "primary.csv");
            EXPECT_EQ(Text(dialog, ids::kProfileExportSourceCount), "1001");
            EXPECT_EQ(Text(dialog, ids::kProfileExportSourceSpacing), "2.000");
            EXPECT_EQ(FindControl<QLabel>(dialog, ids::kProfileExportSpacingUnit)->text(), QStringLiteral("µm"));
            EXPECT_TRUE(Checked(dialog, ids::kProfileExportAllPoints));
            // Read before the Reduced click, because the click is what enables the field.
            limitEnabledAtFirst = Enabled(dialog, ids::kProfileExportLimit);
            Click(dialog, ids::kProfileExportReduced);
            // The widget the dialog gives the keyboard to; the window system need not have made
            // the dialog the active window for that (offscreen it may not).
            focused = dialog->focusWidget() == Field(dialog, ids::kProfileExportLimit);
            EXPECT_TRUE(Enabled(dialog, ids::kProfileExportLimit));
            // A limit of no points cannot divide the profile: the dialog stays open.
            TypeInto(Field(dialog, ids::kProfileExportLimit), QStringLiteral("0"));
            // AnswerMessage answers the message box that the OK click raises and returns its text.
            const std::string message = test::AnswerMessage([&] { Click(dialog, ids::kOk); });
            EXPECT_EQ(message, "Please enter an integer between 1 and 2147483647.");
            // The rejected OK leaves the dialog open, so the same dialog can be corrected and OK
            // clicked again.
            EXPECT_TRUE(dialog->isVisible());
            TypeInto(Field(dialog, ids::kProfileExportLimit), QStringLiteral("300"));
            Click(dialog, ids::kOk);
        },
        [&] { return commands.ProfileExport(d); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(limitEnabledAtFirst);
    EXPECT_TRUE(focused);
    // A reduced export comes back as reduce 1 with the typed limit of 300, not the source count of
    // 1001.
    EXPECT_EQ(d.reduce, 1);
    EXPECT_EQ(d.maximumPoints, 300);

    // Opened with no choice: no radio checked and the limit grey.
    d.reduce = -1;
    // Only the opening state is checked here, so the result of Cancel is ignored.
    Open(
        [&](QWidget* dialog) {
            EXPECT_FALSE(Checked(dialog, ids::kProfileExportAllPoints));
            EXPECT_FALSE(Checked(dialog, ids::kProfileExportReduced));
            EXPECT_FALSE(Enabled(dialog, ids::kProfileExportLimit));
            Click(dialog, ids::kCancel);
        },
        [&] { return commands.ProfileExport(d); });
}

TEST_F(ExportDialogs, AsphereResidualTypeSetsTheExtensionAndBrowseSetsTheType) {
    std::string browsedFilter;
    // Stands in for the save-file browser. It records the filter it is given, checks the default
    // suffix, and returns a name whose extension is upper case.
    files.saveFile = [&](QWidget*, const QString&, const std::string& filter, const std::string&, const QString& suffix) {
        browsedFilter = filter;
        EXPECT_EQ(suffix, QStringLiteral("csv"));
        return std::string("/out/errors.SEF");
    };
    // Rebuilt so the dialogs object is constructed from files with the saveFile hook already set.
    commands = QtCommandDialogs(nullptr, files);
    AsphereResidualExportDialogData d{0, 15, 0.05, 2, 1, 2, "/out/res", "sm_win=.01"};
    const bool ok = Open(
        [&](QWidget* dialog) {
            // Opened with the MOD type: the name gets its extension and the comment is open.
            EXPECT_EQ(Text(dialog, ids::kResidualFileName), "/out/res.mod");
            EXPECT_TRUE(Enabled(dialog, ids::kResidualComment));
            EXPECT_TRUE(Checked(dialog, ids::kResidualPadZeros));
            // Picking another type swaps the extension on the name and disables the comment field.
            Click(dialog, ids::kResidualTypeCmm);
            EXPECT_EQ(Text(dialog, ids::kResidualFileName), "/out/res.cmm");
            EXPECT_FALSE(Enabled(dialog, ids::kResidualComment));
            Click(dialog, ids::kResidualBrowse);
            EXPECT_EQ(Text(dialog, ids::kResidualFileName), "/out/errors.SEF");
            // The browsed "/out/errors.SEF" selects the SEF type even though its extension is
            // upper case. The name itself is kept exactly as returned.
            EXPECT_TRUE(Checked(dialog, ids::kResidualTypeSef));
            EXPECT_FALSE(Enabled(dialog, ids::kResidualComment));
            // A spacing of zero would never end the table.
            TypeInto(Field(dialog, ids::kResidualSpacing), QStringLiteral("0"));
            const std::string message = test::AnswerMessage([&] { Click(dialog, ids::kOk); });
            // Only part of the message is matched, so other wording around it may change.
            EXPECT_NE(message.find("spacing must be greater than zero"), std::string::npos);
            TypeInto(Field(dialog, ids::kResidualSpacing), QStringLiteral("0.25"));
            // Switches the profile choice so that a second radio group is also read back on OK.
            Click(dialog, ids::kResidualPrimary);
            Click(dialog, ids::kOk);
        },
        [&] { return commands.AsphereResidualExport(d); });
    ASSERT_TRUE(ok);
    // The filter is in description|pattern pairs separated by "|" and ends with "||".
    EXPECT_EQ(browsedFilter, "Asphere Residual Files (*.csv, *.sef)|*.csv; *.sef|Comma Separated Values (*.csv)|*.csv|"
                             "Sarquenel Error File (*.sef)|*.sef|All Files (*.*)|*.*||");
    // fileType comes back as 1 for SEF. padding stays 1.
    EXPECT_EQ(d.fileName, "/out/errors.SEF");
    EXPECT_EQ(d.fileType, 1);
    EXPECT_EQ(d.spacingMM, 0.25);
    EXPECT_EQ(d.profile, 1);
    EXPECT_EQ(d.padding, 1);
    // The comment keeps its text even while its field is disabled.
    EXPECT_EQ(d.comment, "sm_win=.01");
}

TEST_F(ExportDialogs, ParameterExportAppendsOrDeletesAndBothAreOk) {
    // Each pass starts append at the opposite of what the button gives, so the result proves the
    // click set it. Append and Delete each close the dialog with true without an OK click.
    for (const auto& [button, append] : {std::pair{ids::kAppend, true}, std::pair{ids::kDelete, false}}) {
        ParameterExportDialogData d{"/out/rows.csv", !append};
        const bool ok = Open(
            [&](QWidget* dialog) {
                EXPECT_EQ(Text(dialog, ids::kParameterExportFile), "/out/rows.csv");
                Click(dialog, button);
            },
            [&] { return commands.ParameterExport(d); });
        EXPECT_TRUE(ok);
        EXPECT_EQ(d.append, append);
    }
}

// Each radio's id is its group's first id plus the choice index. So aChoice 1 checks kMotifAFirst
// + 1, and bChoice 3 checks kMotifBFirst + 3.
TEST_F(ExportDialogs, MotifShowsItsChoicesAsIndexes) {
    MotifConstantsDialogData d{1, 3};
    const bool ok = Open(
        [&](QWidget* dialog) {
            EXPECT_EQ(FindControl<QRadioButton>(dialog, ids::kMotifAFirst + 1)->text(), QStringLiteral("0.10 mm"));
            EXPECT_TRUE(Checked(dialog, ids::kMotifAFirst + 1));
            EXPECT_EQ(FindControl<QRadioButton>(dialog, ids::kMotifBFirst + 3)->text(), QStringLiteral("12.5 mm"));
            EXPECT_TRUE(Checked(dialog, ids::kMotifBFirst + 3));
            Click(dialog, ids::kMotifAFirst);
            Click(dialog, ids::kOk);
        },
        [&] { return commands.MotifConstants(d); });
    EXPECT_TRUE(ok);
    // Only the A group was clicked, so bChoice comes back at 3 unchanged.
    EXPECT_EQ(d.aChoice, 0);
    EXPECT_EQ(d.bChoice, 3);
}

TEST_F(ExportDialogs, ClearApertureLengthsWaitForTheClearApertureChoice) {
    // regionChoice 1 opens the dialog with the clear-aperture choice off, so all six length
    // controls start disabled.
    ClearApertureDialogData d{1, "5.000", "0.500", "in"};
    const int lengthControls[] = {ids::kApertureDiameter, ids::kApertureCentralDiscard, ids::kApertureDiameterUnit,
                                  ids::kApertureDiscardUnit, ids::kApertureDiameterLabel, ids::kApertureDiscardLabel};
    const bool ok = Open(
        [&](QWidget* dialog) {
            // Streaming the id into the failure message shows which control failed.
            for (int id : lengthControls) EXPECT_FALSE(Enabled(dialog, id)) << id;
            EXPECT_EQ(FindControl<QLabel>(dialog, ids::kApertureDiameterUnit)->text(), QStringLiteral("in"));
            Click(dialog, ids::kApertureUseClearAperture);
            for (int id : lengthControls) EXPECT_TRUE(Enabled(dialog, id)) << id;
            TypeInto(Field(dialog, ids::kApertureDiameter), QStringLiteral("7.5"));
            Click(dialog, ids::kOk);
        },
        [&] { return commands.ClearAperture(d); });
    EXPECT_TRUE(ok);
    // Clicking the clear-aperture choice gives regionChoice 0. The lengths come back as text:
    // diameter as typed, and the discard untouched at "0.500".
    EXPECT_EQ(d.regionChoice, 0);
    EXPECT_EQ(d.diameter, "7.5");
    EXPECT_EQ(d.centralDiscard, "0.500");
}

// Lengths that can be edited are typed numbers: a text that is no number keeps the dialog open.
TEST_F(ExportDialogs, ClearApertureRefusesALengthThatIsNoNumber) {
    ClearApertureDialogData d{0, "5.000", "0.500", "mm"};
    const bool ok = Open(
        [&](QWidget* dialog) {
            // A trailing unit makes the text no number, so the OK click is refused with a message.
            TypeInto(Field(dialog, ids::kApertureCentralDiscard), QStringLiteral("0.5mm"));
            EXPECT_EQ(test::AnswerMessage([&] { Click(dialog, ids::kOk); }), "Please enter a number.");
            EXPECT_TRUE(dialog->isVisible());
            TypeInto(Field(dialog, ids::kApertureCentralDiscard), QStringLiteral("0,75"));
            Click(dialog, ids::kOk);
        },
        [&] { return commands.ClearAperture(d); });
    EXPECT_TRUE(ok);
    // "0,75" is accepted and stored exactly as typed, comma included, because the data keeps the
    // length as text.
    EXPECT_EQ(d.centralDiscard, "0,75");
}

TEST_F(ExportDialogs, ExtremeSlopesTakeUpTo89Point9Degrees) {
    ExtremeSlopesDialogData d{40, 0};
    const bool ok = Open(
        [&](QWidget* dialog) {
            // The title is compared exactly, including the double space between the words.
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Extreme Slopes  Display"));
            // 90 lies just past the top of the range, so the OK click is refused. 89.9, the top of
            // the range itself, is then accepted.
            TypeInto(Field(dialog, ids::kSlopeThreshold), QStringLiteral("90"));
            const std::string message = test::AnswerMessage([&] { Click(dialog, ids::kOk); });
            EXPECT_EQ(message, "Please enter a number between 0 and 89.9.");
            TypeInto(Field(dialog, ids::kSlopeThreshold), QStringLiteral("89.9"));
            Click(dialog, ids::kSlopeHighlight);
            Click(dialog, ids::kOk);
        },
        [&] { return commands.ExtremeSlopes(d); });
    EXPECT_TRUE(ok);
    // highlight went from 0 to 1 through the kSlopeHighlight click.
    EXPECT_EQ(d.thresholdDegrees, 89.9);
    EXPECT_EQ(d.highlight, 1);
}

TEST_F(ExportDialogs, NumberDialogsShowTheirUnitsAndReadTheirFields) {
    // The primary value has more digits than the field shows, which tests that an untouched field
    // keeps its full value.
    PeakCountDialogData d{49.2125984251969, 1.0, 2.0, "µin"};
    const bool ok = Open(
        [&](QWidget* dialog) {
            // 1.25 µm in µin, shown without its conversion digits; OK gives the value back whole.
            EXPECT_EQ(Text(dialog, ids::kPrimaryValue), "49.2126");
            for (int unit : {ids::kPrimaryUnit, ids::kRoughnessUnit, ids::kWavinessUnit})
                EXPECT_EQ(FindControl<QLabel>(dialog, unit)->text(), QStringLiteral("µin")) << unit;
            // A text that is no number is refused. The negative value typed next is accepted.
            TypeInto(Field(dialog, ids::kRoughnessValue), QStringLiteral("x"));
            EXPECT_EQ(test::AnswerMessage([&] { Click(dialog, ids::kOk); }), "Please enter a number.");
            TypeInto(Field(dialog, ids::kRoughnessValue), QStringLiteral("-3.5"));
            Click(dialog, ids::kOk);
        },
        [&] { return commands.PeakCount(d); });
    EXPECT_TRUE(ok);
    // The untouched primary comes back as the full double, not the shown 49.2126. Waviness stays
    // at 2.0.
    EXPECT_EQ(d.primary, 49.2125984251969);
    EXPECT_EQ(d.roughness, -3.5);
    EXPECT_EQ(d.waviness, 2.0);
}

} // namespace
} // namespace rg
