// With part of the profile evaluated, the X cursors come to rest on the hatched range's ends
// whenever they are reset (a reopened file, new data), not on thirds of the axis.
#include "analysis/document/RugolithDoc.h"
#include "app/RugolithView.h"
#include "app/commands/DocumentCommands.h"
#include "platform/core/ScriptedHost.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

class RegionCursors : public test::QtTest {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        // 8 mm at 1 µm.
        test::UseSyntheticProfile(doc, 8000, 1.0, [](int i) { return test::Sine(i, 1.0, 800.0); });
        doc.CursorDisplayType = 0;
    }
    void TearDown() override {
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    ScriptedHost host;
    CRugolithDoc doc;
};

TEST_F(RegionCursors, AResetPutsTheXCursorsOnTheEvaluatedRange) {
    ASSERT_TRUE(doc.LoadFile("/data/part.twk"));
    CRugolithView view(doc, nullptr, nullptr);
    view.RenderImage(QSize(900, 450));
    // The whole profile: thirds of the axis.
    const CClickableProfileGraph& g = view.Graph();
    const double third = (g.xMaximum - g.xMinimum) / 3.0;
    EXPECT_NEAR(g.xCursorValue[0], g.xMinimum + third, 1e-9);
    EXPECT_NEAR(g.xCursorValue[1], g.xMinimum + 2 * third, 1e-9);

    // A region from 1.013 mm over 4.992 mm, as a reopened file brings it back.
    doc.RegionType = 1;
    doc.RegionStartMM = 1.013;
    doc.RegionLengthMM = 4.992;
    doc.RegionActive = true;
    doc.RunAnalysis();
    ASSERT_TRUE(doc.RegionActive);
    ASSERT_TRUE(doc.ProfilesFiltered);
    doc.ProfileViewReset = true;
    view.RenderImage(QSize(900, 450));
    EXPECT_DOUBLE_EQ(g.xCursorValue[0], ProfileXOfIndex(doc, doc.EvalFirst));
    EXPECT_DOUBLE_EQ(g.xCursorValue[1], ProfileXOfIndex(doc, doc.EvalLast));
    EXPECT_NEAR(g.xCursorValue[0], 1.013, 0.01);
    EXPECT_NEAR(g.xCursorValue[1], 6.005, 0.01);
    EXPECT_EQ(g.xCursorColumn[0], g.XToPixel(g.xCursorValue[0]));
    EXPECT_EQ(g.xCursorColumn[1], g.XToPixel(g.xCursorValue[1]));

    // Back to the whole profile: thirds again.
    doc.RegionActive = false;
    doc.RunAnalysis();
    doc.ProfileViewReset = true;
    view.RenderImage(QSize(900, 450));
    EXPECT_NEAR(view.Graph().xCursorValue[0], g.xMinimum + (g.xMaximum - g.xMinimum) / 3.0, 1e-9);
}

} // namespace
} // namespace rg
