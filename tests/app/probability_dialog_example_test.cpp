// The probability dialog as the user meets it on the bundled example profile, a ground shaft:
// opened from the Analysis menu, ISO 13565 and Re-Calculate give a fit at the first try, the
// engine's own on the same roughness.
#include "analysis/params/ProbabilityFit.h"
#include "app/MainFrame.h"
#include "app/RugolithApp.h"
#include "dialogs/ProbabilityDlg.h"
#include "dialogs/rules/ProbabilityPlotRules.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QAction>
#include <gtest/gtest.h>

namespace rg {
namespace {

class ProbabilityExampleTest : public test::QtTest {
protected:
    QTemporaryDir dir;
};

TEST_F(ProbabilityExampleTest, TheFirstIsoRecalculateOnTheWholeExampleGivesTheFit) {
    const std::filesystem::path folder = test::MakePrivateDir(dir);
    auto app = test::StartApp("\"" + std::string(RUGOLITH_EXAMPLES) + "/Example.twk\"", folder);
    CRugolithDoc& doc = app->Document();
    ASSERT_TRUE(doc.DataLoaded);
    ASSERT_FALSE(doc.RegionActive);  // the whole profile
    // Its probability curve is nearly straight with short tails: the conic over it is no
    // hyperbola, and the knee of the two-line fallback falls on the curve's last point.
    ProbabilityResults engine;
    ProbabilitySettings settings;
    EXPECT_TRUE(ComputeProbabilityParams(engine, settings, doc.RoughnessProfile + doc.RoughnessFirst, doc.RoughnessCount));

    bool opened = false;
    QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* w) {
        auto* dialog = static_cast<CProbabilityDlg*>(w);
        opened = true;
        test::Click(dialog, probability_ids::kMethodIso);
        test::Click(dialog, probability_ids::kRecalculate);
        const ProbabilityFitState& fit = dialog->Fit();
        EXPECT_TRUE(fit.FitSucceeded);
        EXPECT_TRUE(dialog->FitLinesValid());
        EXPECT_EQ(fit.Count, doc.RoughnessCount);
        EXPECT_GT(fit.Rpq, 0.0);
        EXPECT_GT(fit.Rvq, 0.0);
        EXPECT_DOUBLE_EQ(fit.Rpq, engine.Rpq);
        EXPECT_DOUBLE_EQ(fit.Rvq, engine.Rvq);
        EXPECT_DOUBLE_EQ(fit.Rmq, engine.Rmq);
        EXPECT_EQ(test::Text(dialog, probability_ids::kRpq), FormatRxqHeight(engine.Rpq, doc.Metric));
        EXPECT_EQ(test::Text(dialog, probability_ids::kMethodText), "Automatic");
        test::Click(dialog, 2);
    });
    app->MainFrame()->RefreshCommandStates();
    QAction* item = app->MainFrame()->Action(ids::kAdjustRxqAnalysis);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    delete watcher.data();
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace rg
