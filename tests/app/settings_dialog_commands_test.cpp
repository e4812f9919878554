// The parameter selection, bearing-ratio, Htp and probability commands with their real dialogs:
// each opens from the places that offer it, holds the document busy while open, changes nothing
// on Cancel (the settings file stays byte for byte the same), and on OK applies what the dialog
// returned and updates the views.
#include "analysis/params/NormalDistribution.h"
#include "app/MainFrame.h"
#include "app/ShellServices.h"
#include "app/views/ParameterCells.h"
#include "app/views/RugolithBRCView.h"
#include "app/views/RugolithParamView.h"
#include "dialogs/BearingRatioSheet.h"
#include "dialogs/HtpSheet.h"
#include "dialogs/ParamSelectDlg.h"
#include "dialogs/ProbabilityDlg.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/ToleranceDlg.h"
#include "dialogs/rules/ProbabilityPlotRules.h"
#include "output/SettingsFile.h"
#include "platform/core/FileIO.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/commands/CommandsTestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QAction>
#include <QListWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace rg {
namespace {

// Each test drives a real main frame whose commands run through the fixture's command set, with
// dialogs supplied by QtCommandDialogs. RunFromMenu and OpensFromView arm a watcher before the
// command starts, because the command blocks in its modal dialog until the watcher's action closes
// it. The Cancel test compares settings files byte for byte through FileText. The OK tests check
// document fields and the host's view-update counter. SinusoidRowsTest loads a synthetic cosine
// profile, so bearing-ratio and Htp results can be checked against closed forms.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SettingsDialogCommandsTest : public test::QtTest {
protected:
    void SetUp() override {
        // The default settings path sits in a private temporary folder, so saves by the frame and
        // by Save stay inside the test's own directory.
        folder = test::MakePrivateDir(dir);
        CMainFrame::Options options;
        options.defaultSettingsPath = folder / "Rugolith.ini";
        // onJob is read when a job arrives, not when the frame is built, so a test may set it
        // after SetUp. While it is empty, jobs are dropped.
        options.jobProcessor = [this](CRugolithDoc& doc, const std::string& line) {
            if (onJob) onJob(doc, line);
        };
        frame = std::make_unique<CMainFrame>(*f.doc, shell, options);
        dialogs = std::make_unique<QtCommandDialogs>(frame.get(), FileDialogs{});
        // The command set needs its dialogs before any menu item can open one.
        f.commands.SetDialogs(dialogs.get());
        frame->SetDocumentCommands({[this](int id) { return f.commands.Execute(id); },
                                    [this](int id, CommandState& s) { return f.commands.Update(id, s); }});
        // Action states are computed once here, so RunFromMenu's isEnabled check sees what
        // f.commands.Update reports for the current document.
        frame->RefreshCommandStates();
    }
    void TearDown() override {
        // Resetting the frame here, rather than in member destruction, destroys it before
        // QtTest::TearDown runs.
        frame.reset();
        QtTest::TearDown();
    }

    void Load() {
        // An ASSERT inside a helper returns only from the helper, so a failed load still lets the
        // calling test go on.
        ASSERT_TRUE(f.Load());
        frame->UpdateAllViews();
    }
    std::filesystem::path Save(const char* name) {
        const std::filesystem::path path = folder / name;
        // EXPECT rather than ASSERT, so the path is returned even when the save fails and the
        // comparison reports the difference.
        EXPECT_TRUE(SaveSettings(*f.doc, frame->settings, path));
        return path;
    }
    // Runs the command from its menu item with the action inside its dialog.
    void RunFromMenu(int id, const std::function<void(QWidget*)>& action) {
        // The counter is zeroed and the sentinel armed, so the checks after the call see only what
        // this command did.
        f.host.viewUpdates = 0;
        f.ArmAnalysisSentinel();
        // The watcher must exist before trigger(), since trigger() does not return until the
        // dialog is closed. The action must therefore close the dialog itself.
        QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* dialog) {
            EXPECT_TRUE(f.doc->IsBusy());  // nothing from outside may replace the profile now
            action(dialog);
        });
        QAction* item = frame->Action(id);
        ASSERT_NE(item, nullptr);
        // A disabled action would trigger nothing, and the watcher would never fire.
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        // QPointer yields null once the timer is gone, and deleting null does nothing, so this is
        // correct whether or not the watcher has already cleaned up.
        delete watcher.data();
        // The document's busy state must end with the dialog, whether it closed with OK or Cancel.
        EXPECT_FALSE(f.doc->IsBusy());
    }
    // Waits for the posted command of a view to open its dialog and run the action in it.
    bool OpensFromView(const std::function<void()>& gesture, const std::function<void(QWidget*)>& action) {
        bool opened = false;
        QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* dialog) {
            opened = true;
            action(dialog);
        });
        gesture();
        // The view posts its command instead of running it, so events are pumped until the dialog
        // appears. The result is false if PumpUntil stops first.
        test::PumpUntil([&] { return opened; });
        delete watcher.data();
        return opened;
    }
    void SelectWorking(std::initializer_list<const char*> names) { f.SelectWorking(names); }

    test::CommandFixture f;
    QTemporaryDir dir;
    std::filesystem::path folder;
    ShellServices shell;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<QtCommandDialogs> dialogs;
    std::function<void(CRugolithDoc&, const std::string&)> onJob;
};

struct DialogCommand {
    int id;
    int dialogId;  // the dialog, or the first page of a sheet
};

// Each command is paired with the id that IsOrHolds looks for in the dialog it opens.
constexpr DialogCommand kDialogCommands[] = {
    {ids::kParameterSelection, param_select_ids::kDialog},
    {ids::kBearingRatioConfiguration, 111},
    {ids::kHtpConfiguration, 113},
    {ids::kAdjustRxqAnalysis, probability_ids::kDialog},
};

bool IsOrHolds(QWidget* dialog, int id) {
    // A plain dialog is matched by its object name. A sheet is matched by holding a child with the
    // id of its first page.
    return dialog->objectName() == QString::number(id) || FindControl<QWidget>(dialog, id) != nullptr;
}

TEST_F(SettingsDialogCommandsTest, EachCommandOpensItsDialogAndCancelLeavesTheSettingsFileAsItWas) {
    Load();
    SelectWorking({"Ra", "Rq", "Rpq"});
    f.doc->ComputeSelectedParameters();
    // This baseline is saved after the parameters are computed, so every later save of the
    // unchanged document must equal it.
    const std::string before = FileText(Save("before.ini"));
    for (const DialogCommand& c : kDialogCommands) {
        SCOPED_TRACE(c.id);
        bool opened = false;
        RunFromMenu(c.id, [&](QWidget* dialog) {
            opened = IsOrHolds(dialog, c.dialogId);
            // Whatever is changed inside is dropped by Cancel.
            if (auto* list = FindControl<QListWidget>(dialog, param_select_ids::kSelected)) {
                list->item(0)->setSelected(true);
                test::Click(dialog, param_select_ids::kRemoveAll);
            }
            // Every check box in the dialog is toggled, so a leak from any bearing-ratio or Htp
            // row would show in the saved file.
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) box->click();
            test::Click(dialog, probability_ids::kMethodCursors);
            test::Click(dialog, probability_ids::kRecalculate);
            test::Click(dialog, 2);
        });
        EXPECT_TRUE(opened);
        // Cancel must trigger no view update, run no analysis, and leave the saved settings
        // identical to the baseline.
        EXPECT_EQ(f.host.viewUpdates, 0);
        EXPECT_FALSE(f.AnalysisRan());
        EXPECT_EQ(FileText(Save("after.ini")), before);
    }
    // Removing all three parameters inside the dialog must not reach the document.
    EXPECT_EQ(f.doc->WorkingParameterCount, 3);
    EXPECT_FALSE(f.commands.RxqRegionsAdjusted());
}

TEST_F(SettingsDialogCommandsTest, OkAppliesWhatTheDialogReturnedAndUpdatesTheViews) {
    Load();
    SelectWorking({"Ra", "Rq"});
    f.doc->ComputeSelectedParameters();

    // Rsk goes from the available list into the selection after Ra and Rq. OK must append it as
    // the third entry and compute it.
    RunFromMenu(ids::kParameterSelection, [](QWidget* dialog) {
        auto* available = FindControl<QListWidget>(dialog, param_select_ids::kAvailable);
        available->clearSelection();
        const auto rsk = available->findItems(QStringLiteral("Rsk"), Qt::MatchExactly);
        ASSERT_EQ(rsk.size(), 1);
        rsk.front()->setSelected(true);
        test::Click(dialog, param_select_ids::kAdd);
        test::Click(dialog, 1);
    });
    ASSERT_EQ(f.doc->WorkingParameterCount, 3);
    EXPECT_EQ(f.doc->WorkingParameters[2].Name, "Rsk");
    EXPECT_TRUE(f.doc->WorkingParameters[2].Computed);
    EXPECT_GT(f.host.viewUpdates, 0);

    RunFromMenu(ids::kBearingRatioConfiguration, [](QWidget* sheet) {
        const BearingRatioPageIds& p = PrimaryBearingRatioPageIds();
        QWidget* page = FindControl<QWidget>(sheet, p.dialog);
        // Row 0 is made active and mean-referenced. After OK the code expects it selected,
        // computed and labelled "Pmr".
        FindControl<QCheckBox>(page, p.rows[0].active)->click();
        FindControl<QCheckBox>(page, p.rows[0].mean)->click();
        test::Click(sheet, 1);
    });
    EXPECT_TRUE(f.doc->PrimaryBearingRatios[0].Selected && f.doc->PrimaryBearingRatios[0].Computed);
    EXPECT_EQ(f.doc->PrimaryBearingRatios[0].Label, "Pmr");
    EXPECT_GT(f.host.viewUpdates, 0);

    RunFromMenu(ids::kHtpConfiguration, [](QWidget* sheet) {
        const HtpPageIds& q = RoughnessHtpPageIds();
        QWidget* page = FindControl<QWidget>(sheet, q.dialog);
        FindControl<QCheckBox>(page, q.rows[0].display)->click();
        test::Click(sheet, 1);
    });
    EXPECT_TRUE(f.doc->RoughnessHtps[0].Selected && f.doc->RoughnessHtps[0].Computed);
    EXPECT_GT(f.host.viewUpdates, 0);

    // User regions with the cursors method and a recalculation. OK must store both method fields
    // as 1 and mark the Rxq regions as adjusted.
    RunFromMenu(ids::kAdjustRxqAnalysis, [](QWidget* dialog) {
        test::Click(dialog, probability_ids::kUserRegions);
        test::Click(dialog, probability_ids::kMethodCursors);
        test::Click(dialog, probability_ids::kRecalculate);
        test::Click(dialog, 1);
    });
    EXPECT_EQ(f.doc->RqFittingMethod, 1);
    EXPECT_EQ(f.doc->RxqMethodUsed, 1);
    EXPECT_TRUE(f.commands.RxqRegionsAdjusted());
    EXPECT_GT(f.host.viewUpdates, 0);
}

TEST_F(SettingsDialogCommandsTest, TheTableAndTheProbabilityPlotOpenTheirDialogsByDoubleClick) {
    Load();
    auto* table = qobject_cast<CRugolithParamView*>(frame->Pane(PaneKind::ParameterTable));
    ASSERT_NE(table, nullptr);
    bool selection = false;
    // A double-click anywhere on the parameter table opens parameter selection. Button 2 then
    // closes it without changes.
    EXPECT_TRUE(OpensFromView([&] { QTest::mouseDClick(table->viewport(), Qt::LeftButton); },
                              [&](QWidget* dialog) {
                                  selection = IsOrHolds(dialog, param_select_ids::kDialog);
                                  test::Click(dialog, 2);
                              }));
    EXPECT_TRUE(selection);

    // These values are set before the views update, so the double-click below targets the
    // probability graph as drawn for them.
    f.doc->BrcAdfType = 3;
    f.doc->ProfileType = 4;
    frame->UpdateAllViews();
    auto* curves = qobject_cast<CRugolithBRCView*>(frame->Pane(PaneKind::BearingRatio));
    ASSERT_NE(curves, nullptr);
    const GraphRect plot = curves->ProbabilityGraph().plotRect;
    bool probability = false;
    EXPECT_TRUE(OpensFromView(
        [&] {
            // The centre of the plot rectangle. For example, left 100 and right 300 give x = 200.
            QTest::mouseDClick(curves, Qt::LeftButton, {}, QPoint((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2));
        },
        [&](QWidget* dialog) {
            probability = IsOrHolds(dialog, probability_ids::kDialog);
            test::Click(dialog, 2);
        }));
    EXPECT_TRUE(probability);
}

TEST_F(SettingsDialogCommandsTest, SelectionOrderAndTolerancesSurviveOkASettingsSaveAndLoad) {
    SelectWorking({"Ra", "Rq", "Rp"});
    // No profile is loaded, so this test only covers how the selection and its tolerances are
    // stored.
    RunFromMenu(ids::kParameterSelection, [](QWidget* dialog) {
        auto* selected = FindControl<QListWidget>(dialog, param_select_ids::kSelected);
        ASSERT_EQ(selected->count(), 3);
        selected->clearSelection();
        // Ra, Rq, Rp becomes Ra, Rp, Rq. The tolerance dialog opened next applies to the selected
        // item, Rp.
        selected->item(2)->setSelected(true);  // Rp up past Rq
        test::Click(dialog, param_select_ids::kUp);
        test::WithNestedModal([&] { test::Click(dialog, param_select_ids::kTolerance); },
                              [](QWidget* tolerance) {
                                  using namespace tolerance_ids;
                                  test::Click(tolerance, kUpperAndLowerRadio);
                                  test::TypeInto(test::Field(tolerance, kLower), QStringLiteral("1"));
                                  test::TypeInto(test::Field(tolerance, kUpper), QStringLiteral("5"));
                                  test::Click(tolerance, 1);
                              });
        // The selected row's text carries its new limits before the dialog closes.
        EXPECT_EQ(selected->item(1)->text(), QStringLiteral("Rp (1.00µm, 5.00µm)"));
        test::Click(dialog, 1);
    });
    const std::filesystem::path path = Save("selection.ini");

    // A fresh document and frame settings read the saved file back. This checks the persisted
    // form, not the in-memory state.
    CRugolithDoc other;
    FrameSettings frameSettings;
    ASSERT_TRUE(LoadSettings(other, frameSettings, path));
    ASSERT_EQ(other.WorkingParameterCount, 3);
    const char* order[] = {"Ra", "Rp", "Rq"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(other.WorkingParameters[i].Name, order[i]) << i;
    const ParameterEntry& rp = other.WorkingParameters[1];
    EXPECT_TRUE(rp.Toleranced && rp.BilateralTol);
    EXPECT_DOUBLE_EQ(rp.MetricLowerTolLimit, 1.0);
    EXPECT_DOUBLE_EQ(rp.MetricUpperTolLimit, 5.0);
    int index = -1;
    // The tolerance must reach the master parameter list as well as the working copy.
    ASSERT_TRUE(other.FindParameter("Rp", index));
    EXPECT_TRUE(other.Parameters[index].Toleranced);
}

// A cosine of amplitude A over whole periods: its heights sorted by material ratio p are
// A cos(pi p / 100).
class SinusoidRowsTest : public SettingsDialogCommandsTest {
protected:
    static constexpr double kAmplitude = 1.0;
    void SetUp() override {
        SettingsDialogCommandsTest::SetUp();
        // 50 periods of 0.1 mm, 4000 points each: the sampled ratios lie within 0.025 % of the
        // closed form, and the filters pass the wave unchanged.
        test::UseSyntheticProfile(*f.doc, 200000, 0.025, [](int i) {
            return kAmplitude * std::cos(2.0 * std::numbers::pi * i / 4000.0);
        });
        // Ra is selected before the load, so the load computes it.
        f.SelectWorking({"Ra"});
        Load();
    }
    // The inverse of the sorted heights. For example, c = 0.5 gives acos 0.5 = π/3, so 33.33 %; c
    // = -0.3 gives 59.7 %; c = 0 gives 50 %.
    static double RatioAt(double c) { return 100.0 * std::acos(c / kAmplitude) / std::numbers::pi; }
    // Cosine falls over 0–100 %, so the result is positive when p1 < p2. For example, 10 and 60
    // give 0.9511 + 0.3090 = 1.260.
    static double HtpBetween(double p1, double p2) {
        return kAmplitude * (std::cos(std::numbers::pi * p1 / 100.0) - std::cos(std::numbers::pi * p2 / 100.0));
    }
};

void SetRowTolerance(QWidget* page, int button, const char* lower, const char* upper) {
    // A row's tolerance button opens its own modal above the sheet. Both limits are set as a
    // bilateral pair, then confirmed with OK.
    test::WithNestedModal([&] { test::Click(page, button); },
                          [&](QWidget* tolerance) {
                              using namespace tolerance_ids;
                              test::Click(tolerance, kUpperAndLowerRadio);
                              test::TypeInto(test::Field(tolerance, kLower), QString::fromUtf8(lower));
                              test::TypeInto(test::Field(tolerance, kUpper), QString::fromUtf8(upper));
                              test::Click(tolerance, 1);
                          });
}

bool OutOfTolerance(const BearingRatioEntry& e) {
    return IsOutOfTolerance(true, e.Computed, e.Toleranced, e.BilateralTol, e.Value, e.MetricUpperTolLimit,
                            e.MetricLowerTolLimit);
}
bool OutOfTolerance(const HtpEntry& e) {
    return IsOutOfTolerance(true, e.Computed, e.Toleranced, e.BilateralTol, e.Value, e.UpperTolLimitUM, e.LowerTolLimitUM);
}

TEST_F(SinusoidRowsTest, MeanReferencedRowsGiveTheArcCosineOfTheirHeight) {
    const double heights[] = {0.5, -0.3, 0.0};
    RunFromMenu(ids::kBearingRatioConfiguration, [&](QWidget* sheet) {
        // Both pages receive the same three rows, so the primary and roughness tables are checked
        // against the same expectations.
        for (const BearingRatioPageIds* ids : {&PrimaryBearingRatioPageIds(), &RoughnessBearingRatioPageIds()}) {
            QWidget* page = FindControl<QWidget>(sheet, ids->dialog);
            for (int r = 0; r < 3; ++r) {
                FindControl<QCheckBox>(page, ids->rows[r].active)->click();
                FindControl<QCheckBox>(page, ids->rows[r].mean)->click();
                test::TypeInto(test::Field(page, ids->rows[r].position), QString::number(heights[r]));
            }
            SetRowTolerance(page, ids->rows[0].tolerance, "30", "35");  // 33.3 % is inside
            SetRowTolerance(page, ids->rows[1].tolerance, "40", "50");  // 59.7 % is above
        }
        test::Click(sheet, 1);
    });
    for (const BearingRatioTable* table : {&f.doc->PrimaryBearingRatios, &f.doc->RoughnessBearingRatios}) {
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            ASSERT_TRUE((*table)[r].Computed);
            // 0.05 percentage points covers the sampling error of the synthetic wave.
            EXPECT_NEAR((*table)[r].Value, RatioAt(heights[r]), 0.05);
        }
        EXPECT_FALSE(OutOfTolerance((*table)[0]));
        EXPECT_TRUE(OutOfTolerance((*table)[1]));
        EXPECT_FALSE(OutOfTolerance((*table)[2]));  // not toleranced
    }
}

TEST_F(SinusoidRowsTest, HtpRowsGiveTheHeightBetweenTheirRatios) {
    struct Row {
        const char* upper;
        const char* lower;
        // p1 and p2 are what the table must hold after OK. The second row's typed pair comes back
        // ascending, and the third row's equal pair comes back as 30 and 20.
        double p1, p2;
    } rows[] = {{"10", "60", 10, 60}, {"50", "20", 20, 50}, {"30", "30", 30, 20}};  // equal: a negative Htp
    RunFromMenu(ids::kHtpConfiguration, [&](QWidget* sheet) {
        for (const HtpPageIds* ids : {&PrimaryHtpPageIds(), &RoughnessHtpPageIds()}) {
            QWidget* page = FindControl<QWidget>(sheet, ids->dialog);
            for (int r = 0; r < 3; ++r) {
                FindControl<QCheckBox>(page, ids->rows[r].display)->click();
                test::TypeInto(test::Field(page, ids->rows[r].upper), QString::fromUtf8(rows[r].upper));
                test::TypeInto(test::Field(page, ids->rows[r].lower), QString::fromUtf8(rows[r].lower));
            }
            SetRowTolerance(page, ids->rows[0].tolerance, "1.2", "1.3");  // 1.260 µm is inside
            SetRowTolerance(page, ids->rows[1].tolerance, "0.1", "0.5");  // 0.588 µm is above
        }
        test::Click(sheet, 1);
    });
    for (const HtpTable* table : {&f.doc->PrimaryHtps, &f.doc->RoughnessHtps}) {
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            ASSERT_TRUE((*table)[r].Computed);
            EXPECT_DOUBLE_EQ((*table)[r].UpperPercent, rows[r].p1);
            EXPECT_DOUBLE_EQ((*table)[r].LowerPercent, rows[r].p2);
            EXPECT_NEAR((*table)[r].Value, HtpBetween(rows[r].p1, rows[r].p2), 2e-3);
            // Because the cosine is decreasing, the sign of the Htp shows the order of the two
            // ratios.
            EXPECT_EQ((*table)[r].Value > 0.0, rows[r].p1 < rows[r].p2);
        }
        EXPECT_FALSE(OutOfTolerance((*table)[0]));
        EXPECT_TRUE(OutOfTolerance((*table)[1]));
    }
}

TEST_F(SettingsDialogCommandsTest, TheDialogsAutomaticFitIsTheEnginesAndAManualFitBecomesTheTablesRxq) {
    SelectWorking({"Rpq", "Rvq", "Rmq"});
    Load();
    ASSERT_TRUE(f.doc->RxqValid);
    // These are the engine's fit values at load, kept before any dialog can replace them.
    const double engineRpq = f.doc->RxqRpq, engineRvq = f.doc->RxqRvq, engineRmq = f.doc->RxqRmq;

    RunFromMenu(ids::kAdjustRxqAnalysis, [&](QWidget* w) {
        auto* dialog = static_cast<CProbabilityDlg*>(w);
        EXPECT_EQ(test::Text(dialog, probability_ids::kRpq), FormatRxqHeight(engineRpq, true));
        test::Click(dialog, probability_ids::kMethodIso);
        test::Click(dialog, probability_ids::kRecalculate);
        // Rmq gets a looser bound than Rpq and Rvq.
        EXPECT_NEAR(dialog->Fit().Rpq, engineRpq, 1e-12);
        EXPECT_NEAR(dialog->Fit().Rvq, engineRvq, 1e-12);
        EXPECT_NEAR(dialog->Fit().Rmq, engineRmq, 1e-9);
        EXPECT_EQ(test::Text(dialog, probability_ids::kMethodText), "Automatic");
        // The automatic fit is only compared here. Closing with button 2 keeps it from changing
        // the document.
        test::Click(dialog, 2);
    });

    // The manual fit over typed limits: an independent fit over the document's curves is the oracle.
    ProbabilityFitState oracle;
    oracle.Count = f.doc->RoughnessBearingCount;
    oracle.SortedHeights = f.doc->RoughnessBearingCurveHeights;
    oracle.Quantiles = f.doc->RoughnessNormalQuantiles;
    // The oracle fits over the same four limits the dialog receives, given here in sorted order.
    oracle.UplPercent = 2;
    oracle.LplPercent = 30;
    oracle.UvlPercent = 75;
    oracle.LvlPercent = 98;
    ASSERT_TRUE(FitManual(oracle));
    RunFromMenu(ids::kAdjustRxqAnalysis, [](QWidget* dialog) {
        test::Click(dialog, probability_ids::kUserRegions);
        test::Click(dialog, probability_ids::kMethodCursors);
        const char* typed[] = {"75", "2", "98", "30"};  // sorted by the fit
        // The four limit fields use consecutive ids starting at kUpl.
        for (int k = 0; k < 4; ++k) test::TypeInto(test::Field(dialog, probability_ids::kUpl + k), QString::fromUtf8(typed[k]));
        test::Click(dialog, probability_ids::kRecalculate);
        test::Click(dialog, 1);
    });
    EXPECT_NEAR(f.doc->RxqRpq, oracle.Rpq, 1e-12);
    EXPECT_NEAR(f.doc->RxqRvq, oracle.Rvq, 1e-12);
    EXPECT_NEAR(f.doc->RxqRmq, oracle.Rmq, 1e-9);
    // The manual fit must actually differ from the engine's, otherwise this test could not tell
    // the two apart.
    EXPECT_NE(f.doc->RxqRpq, engineRpq);
    EXPECT_DOUBLE_EQ(f.doc->UPLPercent, 2.0);
    EXPECT_DOUBLE_EQ(f.doc->LVLPercent, 98.0);
    int rpq = -1, rmq = -1;
    ASSERT_TRUE(f.doc->FindWorkingParameter("Rpq", rpq) && f.doc->FindWorkingParameter("Rmq", rmq));
    EXPECT_TRUE(f.doc->WorkingParameters[rpq].Computed);
    EXPECT_NEAR(f.doc->WorkingParameters[rpq].Value, oracle.Rpq, 1e-12);
    EXPECT_NEAR(f.doc->WorkingParameters[rmq].Value, oracle.Rmq, 1e-9);
    // Later profiles use the user's limits.
    EXPECT_EQ(f.doc->RqFittingMethod, 1);
    // A fresh analysis must keep the manual limits rather than go back to the automatic fit.
    f.doc->RunAnalysis();
    EXPECT_NEAR(f.doc->RxqRpq, oracle.Rpq, 1e-12);
}

TEST_F(SettingsDialogCommandsTest, AJobHandedOverWhileADialogIsOpenWaitsForIt) {
    int jobsRun = 0;
    bool ranWhileOpen = false;
    QPointer<QWidget> open;
    onJob = [&](CRugolithDoc&, const std::string&) {
        ++jobsRun;
        // open is a QPointer, so it reads null once the sheet is deleted. This records whether the
        // sheet was still showing when the job ran.
        ranWhileOpen = open && open->isVisible();
    };
    RunFromMenu(ids::kHtpConfiguration, [&](QWidget* sheet) {
        open = sheet;
        frame->Jobs().Enqueue("\"a.ini\" \"b.prf\" \"c\"");
        // The wait gives the event loop time in which a queued job could run if it were not held
        // back.
        QTest::qWait(50);
        EXPECT_EQ(jobsRun, 0);
        test::Click(sheet, 2);
    });
    // Once the sheet closes, the held job runs exactly once.
    test::PumpUntil([&] { return jobsRun > 0; });
    EXPECT_EQ(jobsRun, 1);
    EXPECT_FALSE(ranWhileOpen);
}

} // namespace
} // namespace rg
