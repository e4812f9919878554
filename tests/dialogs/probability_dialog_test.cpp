// The probability dialog on a curve of two straight lines: limits typed or dragged, the
// recalculation by method, the valley settings, and what OK hands back.
#include "dialogs/ProbabilityDlg.h"

#include "analysis/params/NormalDistribution.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/ValleyFitDlg.h"
#include "platform/core/Numbers.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/dialogs/ProbabilityTestData.h"

#include <QLabel>

#include <algorithm>
#include <array>

namespace rg {
namespace {

using namespace probability_ids;

// Lets the dialog take its final size and paints the plot once, which places the cursors.
void Settle(CProbabilityDlg& d) {
    // Fails the test if the window is not exposed within the deadline, since the cursor columns
    // depend on the plot's real size.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, test::kWaitDeadlineMs));
    QCoreApplication::processEvents();
    // Repaints synchronously so the cursors have their columns before a test reads CursorColumn or
    // computes where to press.
    d.Plot().repaint();
}

class ProbabilityDialogTest : public test::QtTest {
protected:
    QtCommandDialogs dialogs{nullptr, {}};
};

TEST_F(ProbabilityDialogTest, OpensOnTheStateAndTypingMovesOnlyTheCursor) {
    // A succeeded fit with set results, so the result fields have numbers to show.
    ProbabilityDialogData data = test::TwoLineProbabilityData();
    data.fit.FitSucceeded = true;
    data.fit.Rpq = 0.25;
    data.fit.Rmq = 63.04;
    CProbabilityDlg dialog;
    dialog.TakeData(data);
    EXPECT_TRUE(data.sortedHeights.empty());  // the curves are the dialog's own now
    test::RunWith<CProbabilityDlg>(dialog, [](CProbabilityDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Probability Analysis"));
        EXPECT_NE(test::Text(&d, kUvl), "0.02") << "not the limit it showed before";
        EXPECT_EQ(test::Text(&d, kLvl), "99.00");
        EXPECT_EQ(test::Text(&d, kRpq), "0.250");
        // Rpq shows three decimals and Rmq one, so 63.04 reads 63.0.
        EXPECT_EQ(test::Text(&d, kRmq), "63.0");
        EXPECT_EQ(test::Text(&d, kMethodText), "Automatic");
        EXPECT_EQ(FindControl<QLabel>(&d, kRpqLabel)->text(), QStringLiteral("Rpq (µm)"));
        // Configure stays off because the dialog opens on the ISO method, not the valley fit.
        EXPECT_FALSE(test::Enabled(&d, kConfigure));
        EXPECT_TRUE(FindControl<QRadioButton>(&d, kIsoRegions)->isChecked());
        EXPECT_TRUE(FindControl<QRadioButton>(&d, kMethodIso)->isChecked());

        Settle(d);
        const FitPlotBox box = d.Plot().PlotBox();
        // Cursor 1 is LPL, opened at 40 %, so it stands at the column of the normal quantile for
        // 0.40.
        EXPECT_EQ(d.Plot().CursorColumn(1), QuantileColumn(box, InverseNormalCdf(0.40)));
        test::TypeInto(test::Field(&d, kUpl), QStringLiteral("2"));
        // Typing sets the percentage and its quantile together and moves only cursor 0, UPL.
        EXPECT_DOUBLE_EQ(d.Fit().UplPercent, 2.0);
        EXPECT_DOUBLE_EQ(d.Fit().UplQuantile, InverseNormalCdf(0.02));
        EXPECT_EQ(d.Plot().CursorColumn(0), QuantileColumn(box, InverseNormalCdf(0.02)));
        EXPECT_EQ(test::Text(&d, kUpl), "2");  // not rewritten while typing
        // A decimal comma reads; a cleared field or a text that is no number moves nothing.
        test::TypeInto(test::Field(&d, kUpl), QStringLiteral("2,5"));
        EXPECT_DOUBLE_EQ(d.Fit().UplPercent, 2.5);
        const int column = d.Plot().CursorColumn(0);
        // An empty text and a text starting with a letter are both ignored, leaving 2.5 and its
        // column.
        for (const QString& text : {QString(), QStringLiteral("x3")}) {
            test::TypeInto(test::Field(&d, kUpl), text);
            EXPECT_DOUBLE_EQ(d.Fit().UplPercent, 2.5);
            EXPECT_EQ(d.Plot().CursorColumn(0), column);
        }
        // OK on it says why and keeps the dialog open.
        EXPECT_EQ(test::AnswerMessage([&] { test::Click(&d, 1); }), "Please enter a number.");
        EXPECT_TRUE(d.isVisible());
        test::Click(&d, 2);
    });
}

TEST_F(ProbabilityDialogTest, ADragMovesTheNearestCursorAndWritesItsLimit) {
    ProbabilityDialogData data = test::TwoLineProbabilityData();
    CProbabilityDlg dialog;
    dialog.TakeData(data);
    test::RunWith<CProbabilityDlg>(dialog, [](CProbabilityDlg& d) {
        CProbabilityFitGraph& plot = d.Plot();
        Settle(d);
        const FitPlotBox box = plot.PlotBox();
        const int upl = plot.CursorColumn(0), lpl = plot.CursorColumn(1);
        // Half the plot box's height, so each press lands inside the plot area.
        const int y = (box.top + box.bottom) / 2;
        // Exactly on a cursor, or halfway between two: nothing moves.
        QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint(lpl, y));
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(lpl, y));
        // An integer halfway column exists only when the distance is even; for an odd distance no
        // column is equally near both cursors, so that press is skipped.
        if ((lpl - upl) % 2 == 0) {
            QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint((upl + lpl) / 2, y));
            QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint((upl + lpl) / 2, y));
        }
        EXPECT_EQ(plot.CursorColumn(0), upl);
        EXPECT_EQ(plot.CursorColumn(1), lpl);
        // LPL's percentage is still the opening 40 %.
        EXPECT_DOUBLE_EQ(d.Fit().LplPercent, 40.0);
        // Just left of LPL: LPL takes the column's percentage; its quantile waits for the fit.
        const int column = lpl - 3;
        QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint(column, y));
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(column, y));
        EXPECT_EQ(plot.CursorColumn(1), column);
        EXPECT_DOUBLE_EQ(d.Fit().LplPercent, PercentAtColumn(box, column));
        EXPECT_DOUBLE_EQ(d.Fit().LplQuantile, InverseNormalCdf(0.40));
        // The field gets the new percentage with two decimals.
        EXPECT_EQ(test::Text(&d, kLpl), FormatC("%.2f", PercentAtColumn(box, column)));
        test::Click(&d, 2);
    });
}

TEST_F(ProbabilityDialogTest, ManualLimitsAreSortedAndGiveTheLinesOfTheCurve) {
    ProbabilityDialogData data = test::TwoLineProbabilityData();
    // The callback runs once Probability opens its modal dialog; w is that dialog.
    QPointer<QTimer> watcher = test::WhenModalOpens([](QWidget* w) {
        auto* d = static_cast<CProbabilityDlg*>(w);
        // User regions and the cursors method make Re-Calculate fit from the typed limits.
        test::Click(d, kUserRegions);
        test::Click(d, kMethodCursors);
        const char* typed[] = {"95", "10", "90", "20"};
        // Field ids are consecutive in the order UPL, LPL, UVL, LVL, so typing 95, 10, 90, 20 puts
        // the limits out of order.
        for (int k = 0; k < 4; ++k) test::TypeInto(test::Field(d, kUpl + k), QString::fromUtf8(typed[k]));
        // Re-Calculate sorts them to 10, 20, 90, 95, rewrites each field with two decimals and
        // fits the curve's two lines between them.
        test::Click(d, kRecalculate);
        EXPECT_EQ(test::Text(d, kUpl), "10.00");
        EXPECT_EQ(test::Text(d, kLpl), "20.00");
        EXPECT_EQ(test::Text(d, kUvl), "90.00");
        EXPECT_EQ(test::Text(d, kLvl), "95.00");
        EXPECT_EQ(test::Text(d, kRpq), "0.400");
        EXPECT_EQ(test::Text(d, kRvq), "2.500");
        EXPECT_EQ(test::Text(d, kRmq), "70.0");
        EXPECT_EQ(test::Text(d, kMethodText), "Manual");
        EXPECT_TRUE(d->FitLinesValid());
        // ManualFit reports 1 after a fit by the user's cursors.
        EXPECT_EQ(d->ManualFit(), 1);
        test::Click(d, 1);
    });
    // OK (button 1) makes Probability return true and hand the fit back into data.
    ASSERT_TRUE(dialogs.Probability(data));
    delete watcher.data();
    EXPECT_TRUE(data.fit.FitSucceeded);
    EXPECT_NEAR(data.fit.Rpq, 0.4, 1e-9);
    EXPECT_NEAR(data.fit.Rvq, 2.5, 1e-9);
    EXPECT_NEAR(data.fit.Rmq, 70.0, 1e-6);
    // MethodUsed, fittingSwitch and chosenMethod all record the cursor method picked in the
    // dialog.
    EXPECT_EQ(data.fit.MethodUsed, 1);
    EXPECT_DOUBLE_EQ(data.fit.UplPercent, 10.0);
    EXPECT_EQ(data.fit.SortedHeights, nullptr);  // nothing points into the closed dialog
    EXPECT_TRUE(data.fittingSwitch);
    EXPECT_EQ(data.chosenMethod, 1);

    // Cancel hands nothing back.
    ProbabilityDialogData other = test::TwoLineProbabilityData();
    // A Re-Calculate before Cancel changes nothing: Probability still returns false.
    watcher = test::WhenModalOpens([](QWidget* d) {
        test::Click(d, kMethodCursors);
        test::Click(d, kRecalculate);
        test::Click(d, 2);
    });
    EXPECT_FALSE(dialogs.Probability(other));
    delete watcher.data();
}

// Re-Calculate takes the limits as the fields show them: a text that is no number is refused
// there and nothing is fitted; a decimal comma between blanks is a number.
TEST_F(ProbabilityDialogTest, RecalculateReadsEachLimitWholeOrRefusesIt) {
    ProbabilityDialogData data = test::TwoLineProbabilityData();
    // Opens on a succeeded fit with Rvq 3.463, so the loop can see that a refused Re-Calculate
    // leaves the results as they were.
    data.fittingSwitch = true;
    data.chosenMethod = 1;
    data.fit.FitSucceeded = true;
    data.fit.Rvq = 3.463;
    CProbabilityDlg dialog;
    dialog.TakeData(data);
    test::RunWith<CProbabilityDlg>(dialog, [](CProbabilityDlg& d) {
        Settle(d);
        QLineEdit* upl = test::Field(&d, kUpl);
        // A word, digits followed by letters, and a number with a trailing percent sign: each is
        // refused whole, leading digits are not taken.
        for (const QString& text : {QStringLiteral("abc"), QStringLiteral("7abc"), QStringLiteral("5 %")}) {
            test::TypeInto(upl, text);
            EXPECT_EQ(test::AnswerMessage([&] { test::Click(&d, kRecalculate); }), "Please enter a number.") << FromQt(text);
            // Focus goes back to the refused field so the user can correct it.
            EXPECT_EQ(d.focusWidget(), upl);
            EXPECT_EQ(test::Text(&d, kMethodText), "Automatic");
            EXPECT_EQ(test::Text(&d, kRvq), "3.463");
            EXPECT_EQ(d.ManualFit(), 0);
        }
        // Surrounding blanks are trimmed and the comma reads as a decimal point: 3.5 %, quantile
        // of 0.035.
        test::TypeInto(upl, QStringLiteral(" 3,5 "));
        test::Click(&d, kRecalculate);
        EXPECT_EQ(test::Text(&d, kMethodText), "Manual");
        EXPECT_EQ(test::Text(&d, kUpl), "3.50");
        EXPECT_DOUBLE_EQ(d.Fit().UplPercent, 3.5);
        EXPECT_DOUBLE_EQ(d.Fit().UplQuantile, InverseNormalCdf(0.035));
        test::Click(&d, 2);
    });
}

// Limits the plot cannot show where they are (crossed, as an automatic fit on a nearly straight
// curve may leave them, or beyond the plot's edge) leave their cursors at the start columns or
// the edge; the fields still show the limits, and a fit by the user's cursors and OK take what
// the fields show, never numbers the user cannot see.
TEST_F(ProbabilityDialogTest, LimitsThePlotCannotShowStayInTheFieldsAsTheyAre) {
    // Percentages for UPL, LPL, UVL and LVL, in that order.
    struct Case {
        const char* what;
        double limits[4];
    };
    // The crossed case has LPL at 41.31, above UVL at 40.52.
    const Case cases[] = {
        {"crossed", {0.59, 41.31, 40.52, 99.98}},
        {"beyond the edge", {0.01, 40.0, 80.0, 99.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbabilityDialogData data = test::TwoLineProbabilityData();
        // Pointers let one loop set each limit's percentage and its matching normal quantile.
        double* percents[] = {&data.fit.UplPercent, &data.fit.LplPercent, &data.fit.UvlPercent, &data.fit.LvlPercent};
        double* quantiles[] = {&data.fit.UplQuantile, &data.fit.LplQuantile, &data.fit.UvlQuantile,
                               &data.fit.LvlQuantile};
        for (int k = 0; k < 4; ++k) {
            *percents[k] = c.limits[k];
            *quantiles[k] = InverseNormalCdf(c.limits[k] * 0.01);
        }
        // Each case runs twice: OK at once, and OK after a fit by the user's cursors.
        for (const bool fit : {false, true}) {
            SCOPED_TRACE(fit ? "fitted by the user's cursors" : "OK at once");
            CProbabilityDlg dialog;
            // A fresh copy for each run, since TakeData takes the curves out of what it is given.
            ProbabilityDialogData opened = data;
            dialog.TakeData(opened);
            const bool ok = test::RunWith<CProbabilityDlg>(dialog, [&](CProbabilityDlg& d) {
                Settle(d);
                // The fields show each limit as opened, with two decimals, wherever its cursor
                // could be drawn.
                for (int k = 0; k < 4; ++k) EXPECT_EQ(test::Text(&d, kUpl + k), FormatC("%.2f", c.limits[k])) << k;
                if (fit) {
                    test::Click(&d, kMethodCursors);
                    test::Click(&d, kRecalculate);
                }
                test::Click(&d, 1);
            });
            ASSERT_TRUE(ok);
            ProbabilityDialogData back;
            // GiveData copies the accepted state out after the dialog has closed.
            dialog.GiveData(back);
            std::array<double, 4> expected = {c.limits[0], c.limits[1], c.limits[2], c.limits[3]};
            // Re-Calculate by the cursors puts the limits in order, e.g. 0.59, 40.52, 41.31, 99.98
            // for the crossed case; without it they come back unchanged.
            if (fit) std::sort(expected.begin(), expected.end());
            const std::array<double, 4> given = {back.fit.UplPercent, back.fit.LplPercent, back.fit.UvlPercent,
                                                 back.fit.LvlPercent};
            // Exact equality: the returned percentages are the limits themselves, not values read
            // back from cursor columns.
            EXPECT_EQ(given, expected);
        }
    }
}

// A fit that failed shows no results, and a Re-Calculate whose automatic fit fails shows in the
// fields the limits its cursors were left at, not the ones typed before.
TEST_F(ProbabilityDialogTest, AFailedFitShowsBlanksAndTheLimitsItsCursorsStandAt) {
    ProbabilityDialogData data = test::TwoLineProbabilityData();
    // One straight line: no two regions for the automatic fit to find.
    for (std::size_t j = 0; j < data.quantiles.size(); ++j) data.sortedHeights[j] = -0.5 * data.quantiles[j];
    // The roughness curve gets the same straight line.
    data.roughness = data.sortedHeights;
    data.fit.FitSucceeded = false;
    // Zero results with FitSucceeded false; the fields must show blanks, not zeros.
    data.fit.Rpq = data.fit.Rvq = data.fit.Rmq = 0.0;
    const double opened[4] = {0.02, 4.25, 0.02, 99.98};  // crossed: UVL below LPL
    double* percents[] = {&data.fit.UplPercent, &data.fit.LplPercent, &data.fit.UvlPercent, &data.fit.LvlPercent};
    for (int k = 0; k < 4; ++k) *percents[k] = opened[k];
    CProbabilityDlg dialog;
    dialog.TakeData(data);
    test::RunWith<CProbabilityDlg>(dialog, [](CProbabilityDlg& d) {
        Settle(d);
        for (const int id : {kRpq, kRvq, kRmq}) EXPECT_EQ(test::Text(&d, id), "") << id;
        EXPECT_EQ(test::Text(&d, kUvl), "0.02");
        test::Click(&d, kRecalculate);
        ASSERT_FALSE(d.Fit().FitSucceeded) << "the curve gives the automatic fit nothing to find";
        for (const int id : {kRpq, kRvq, kRmq}) EXPECT_EQ(test::Text(&d, id), "") << id;
        // The quantiles the failed fit left behind; both the fields and the cursors must follow
        // them.
        const double quantiles[4] = {d.Fit().UplQuantile, d.Fit().LplQuantile, d.Fit().UvlQuantile, d.Fit().LvlQuantile};
        const FitPlotBox box = d.Plot().PlotBox();
        // Repaints so the cursors stand at their new columns before they are read.
        d.Plot().repaint();
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            // Each field shows 100 × NormalCdf(quantile) with two decimals; a quantile of 0, for
            // example, shows 50.00.
            EXPECT_EQ(test::Text(&d, kUpl + k), FormatC("%.2f", 100.0 * NormalCdf(quantiles[k])));
            // A quantile beyond the plot puts its cursor at the clamped column, while the field
            // keeps the unclamped percentage.
            EXPECT_EQ(d.Plot().CursorColumn(k), ClampCursorColumn(box, QuantileColumn(box, quantiles[k])));
        }
        EXPECT_NE(test::Text(&d, kUvl), "0.02") << "not the limit it showed before";
        test::Click(&d, 2);
    });
}

// A limit outside 0..100 % is refused, by Re-Calculate and by OK; crossed limits are refused by
// OK for the user's cursors (Re-Calculate puts them in order), and pass for the automatic fit,
// which finds its own.
TEST_F(ProbabilityDialogTest, LimitsOutsideThePercentagesOrCrossedForTheCursorsAreRefused) {
    // One row of the refusal table below.
    struct Case {
        const char* what;
        int method;  // the calculation method clicked: 0 ISO, 1 user cursors
        const char* typed[4];
        bool recalculate;
        const char* says;  // "": taken
    };
    const char* const range = "A limit is a percentage above 0 and below 100.";
    const char* const order = "For the user's cursors no limit may fall below the one before it (UPL, LPL, UVL, LVL); "
                              "Re-Calculate puts them in order.";
    // 0 % and 100 % are refused as limits themselves; crossed limits with the cursors method pass
    // only after Re-Calculate.
    for (const Case& c : {Case{"0 %", 1, {"0", "40", "80", "99"}, false, range},
                          Case{"100 %", 0, {"5", "40", "80", "100"}, false, range},
                          Case{"negative, recalculated", 1, {"5", "-40", "80", "99"}, true, range},
                          Case{"crossed, cursors", 1, {"0.02", "4.25", "0.02", "99.98"}, false, order},
                          Case{"crossed, recalculated first", 1, {"0.02", "4.25", "0.01", "99.98"}, true, ""},
                          Case{"crossed, ISO", 0, {"0.02", "4.25", "0.01", "99.98"}, false, ""},
                          Case{"rising, cursors", 1, {"5", "40", "80", "99"}, false, ""}}) {
        SCOPED_TRACE(c.what);
        ProbabilityDialogData data = test::TwoLineProbabilityData();
        CProbabilityDlg dialog;
        dialog.TakeData(data);
        std::string said;
        bool open = false;
        test::RunWith<CProbabilityDlg>(dialog, [&](CProbabilityDlg& d) {
            Settle(d);
            // The method is picked first because it decides whether crossed limits are refused.
            test::Click(&d, c.method == 1 ? kMethodCursors : kMethodIso);
            for (int k = 0; k < 4; ++k) test::TypeInto(test::Field(&d, kUpl + k), QString::fromUtf8(c.typed[k]));
            if (c.recalculate) {
                // A non-empty expected message means Re-Calculate itself is expected to refuse.
                const bool refused = *c.says != 0;
                if (refused) said = test::AnswerMessage([&] { test::Click(&d, kRecalculate); });
                else test::Click(&d, kRecalculate);
            }
            // If Re-Calculate already refused, OK is not tried, so said keeps Re-Calculate's
            // message.
            if (said.empty()) {
                // OK is expected to refuse exactly when a message is expected.
                if (*c.says) said = test::AnswerMessage([&] { test::Click(&d, 1); });
                else test::Click(&d, 1);
            }
            // A refused OK leaves the dialog visible; it is then cancelled to close it.
            open = d.isVisible();
            if (open) test::Click(&d, 2);
        });
        EXPECT_EQ(said, c.says);
        // The dialog stays open exactly in the refused cases.
        EXPECT_EQ(open, *c.says != 0);
    }
}

// A dragged limit goes back as the cursor set it, not as its rounded text.
TEST_F(ProbabilityDialogTest, OkGivesBackADraggedLimitWhole) {
    ProbabilityDialogData data = test::TwoLineProbabilityData();
    CProbabilityDlg dialog;
    dialog.TakeData(data);
    double dragged = 0.0;
    const bool ok = test::RunWith<CProbabilityDlg>(dialog, [&](CProbabilityDlg& d) {
        CProbabilityFitGraph& plot = d.Plot();
        Settle(d);
        const FitPlotBox box = plot.PlotBox();
        // Three columns left of the LPL cursor, so the press drags LPL.
        const int column = plot.CursorColumn(1) - 3;
        QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint(column, (box.top + box.bottom) / 2));
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(column, (box.top + box.bottom) / 2));
        // The column's percentage at full precision, before any formatting.
        dragged = PercentAtColumn(box, column);
        test::Click(&d, 1);
    });
    ASSERT_TRUE(ok);
    ProbabilityDialogData back;
    dialog.GiveData(back);
    // Exact double equality: the returned limit is the dragged value, not the field's two-decimal
    // text read back.
    EXPECT_EQ(back.fit.LplPercent, dragged);
    EXPECT_NE(FormatC("%.2f", dragged), FormatC("%.17g", dragged));  // the text alone would round it
}

TEST_F(ProbabilityDialogTest, ValleySettingsAreOrderedAndAPositiveThresholdMayBeNegated) {
    ProbabilityDialogData data = test::TwoLineProbabilityData();
    // Inch units, so the labels and the threshold are shown in µin.
    data.metric = false;
    // Method 2 with fitting switched on opens on the valley fit, so Configure starts enabled.
    data.chosenMethod = 2;
    data.fittingSwitch = true;
    CProbabilityDlg dialog;
    dialog.TakeData(data);
    test::RunWith<CProbabilityDlg>(dialog, [](CProbabilityDlg& d) {
        EXPECT_EQ(FindControl<QLabel>(&d, kRpqLabel)->text(), QStringLiteral("Rpq (µin)"));
        EXPECT_TRUE(test::Enabled(&d, kConfigure));
        test::Click(&d, kMethodIso);
        EXPECT_FALSE(test::Enabled(&d, kConfigure));
        test::Click(&d, kMethodValley);
        ASSERT_TRUE(test::Enabled(&d, kConfigure));

        // Answers Yes to the question asked about a positive threshold, so the typed 100 µin is
        // taken as -100 µin.
        QPointer<QTimer> question = test::WhenModalOfTypeOpens<QMessageBox>([](QMessageBox* box) {
            EXPECT_EQ(box->text(), QStringLiteral("Convert threshold to negative (below meanline)?"));
            box->button(QMessageBox::Yes)->click();
        });
        test::WithNestedModal([&] { test::Click(&d, kConfigure); },
                              [](QWidget* valley) {
                                  using namespace valley_fit_ids;
                                  EXPECT_EQ(test::Text(valley, kThreshold), "-39.3701");  // -1 µm in µin
                                  EXPECT_EQ(FindControl<QLabel>(valley, kThresholdUnit)->text(), QStringLiteral("µin"));
                                  test::TypeInto(test::Field(valley, kThreshold), QStringLiteral("100"));
                                  test::TypeInto(test::Field(valley, kUpperPercent), QStringLiteral("20"));
                                  test::TypeInto(test::Field(valley, kLowerPercent), QStringLiteral("30"));
                                  test::TypeInto(test::Field(valley, kMinimumValleys), QStringLiteral("15"));
                                  test::Click(valley, 1);
                              });
        delete question.data();
        // -100 µin in µm is -100 / 39.37… = -2.54.
        EXPECT_NEAR(d.Fit().ValleyCountHeight, -2.54, 1e-12);
        EXPECT_EQ(d.Fit().MinValleyCount, 15);
        EXPECT_DOUBLE_EQ(d.Fit().UpperValleyCountPercent, 20.0);
        EXPECT_DOUBLE_EQ(d.Fit().LowerValleyCountPercent, 20.0);  // pulled down to the upper, no more

        // A percentage outside 0..100 keeps the valley dialog open.
        std::string message;
        test::WithNestedModal([&] { test::Click(&d, kConfigure); },
                              [&](QWidget* valley) {
                                  test::TypeInto(test::Field(valley, valley_fit_ids::kUpperPercent), QStringLiteral("150"));
                                  message = test::AnswerMessage([&] { test::Click(valley, 1); });
                                  EXPECT_TRUE(valley->isVisible());
                                  test::Click(valley, 2);
                              });
        // The valley dialog was cancelled, so the Fit keeps the 20 set before.
        EXPECT_EQ(message, "Please enter a number between 0 and 100.");
        EXPECT_DOUBLE_EQ(d.Fit().UpperValleyCountPercent, 20.0);
        test::Click(&d, 2);
    });
}

} // namespace
} // namespace rg
