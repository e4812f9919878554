// The document's commands see the frame's real profile view: its mode, cursors and zoom.
#include "app/FrameProfileViewLink.h"
#include "app/MainFrame.h"
#include "app/RugolithView.h"
#include "app/ShellServices.h"
#include "app/commands/DocumentCommands.h"
#include "platform/core/ScriptedHost.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

class ViewLinkTest : public test::QtTest {
protected:
    void SetUp() override {
        folder = test::MakePrivateDir(dir);
        doc.SetHost(&host);
        test::UseSyntheticProfile(doc, 4000, 1.0, [](int i) { return test::Sine(i, 2.0, 400.0); });
        ASSERT_TRUE(doc.LoadFile("/synthetic/profile.prf"));
        CMainFrame::Options options;
        options.defaultSettingsPath = folder / "Rugolith.ini";
        frame = std::make_unique<CMainFrame>(doc, shell, options);
        frame->resize(1000, 800);
        link = std::make_unique<FrameProfileViewLink>(*frame);
        commands = std::make_unique<DocumentCommands>(doc, nullptr, link.get());
        view()->RenderImage(QSize(800, 400));
    }
    void TearDown() override {
        commands.reset();
        link.reset();
        frame.reset();
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    CRugolithView* view() const { return frame->ProfileView(); }
    bool Enabled(int id) const { return commands->Update(id).enabled; }

    QTemporaryDir dir;
    std::filesystem::path folder;
    ScriptedHost host;
    CRugolithDoc doc;
    ShellServices shell;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<FrameProfileViewLink> link;
    std::unique_ptr<DocumentCommands> commands;
};

TEST_F(ViewLinkTest, CursorAndZoomCommandsFollowTheProfileView) {
    view()->OnSelectionBox();
    EXPECT_FALSE(Enabled(ids::kComputeBetweenCursors));
    EXPECT_FALSE(Enabled(ids::kExcludeBetweenCursors));
    EXPECT_FALSE(Enabled(ids::kComputeOnZoom));

    // A zoom by the selection box.
    view()->RenderImage(QSize(800, 400));
    const GraphRect p = view()->Graph().plotRect;
    view()->ZoomToBox(p.left + p.Width() / 4, p.top + 5, p.left + p.Width() / 2, p.bottom - 5);
    ASSERT_TRUE(link->ProfileGraph()->zoomed);
    EXPECT_TRUE(Enabled(ids::kComputeOnZoom));
    const double lo = view()->Graph().xMinimum, hi = view()->Graph().xMaximum;
    ASSERT_TRUE(commands->Execute(ids::kComputeOnZoom));
    EXPECT_TRUE(doc.RegionActive);
    EXPECT_NEAR(doc.RegionLengthMM, hi - lo, 1e-9);

    view()->OnXYCursors();
    EXPECT_EQ(link->ProfileGraph()->interactionMode, 0);
    EXPECT_TRUE(Enabled(ids::kComputeBetweenCursors));
    EXPECT_TRUE(Enabled(ids::kExcludeBetweenCursors));
}

TEST_F(ViewLinkTest, TheCentralDiscardCursorsOutliveThePendingViewReset) {
    doc.AsphereClearApertureCentralDiscardMM = 1.0;
    doc.ProfileViewReset = true;  // as a load leaves it
    commands->ShowCentralDiscard();
    view()->RenderImage(QSize(800, 400));  // the next paint
    EXPECT_EQ(doc.CursorDisplayType, 0);
    EXPECT_DOUBLE_EQ(view()->Graph().xCursorValue[0], -0.5);
    EXPECT_DOUBLE_EQ(view()->Graph().xCursorValue[1], 0.5);
    EXPECT_EQ(link->ProfileGraph()->interactionMode, 0);
}

// The cursors mark the range the user computed over: the view's reset after the new analysis
// does not move them back to the thirds of the plot.
TEST_F(ViewLinkTest, TheCursorsStayOnTheRangeComputedBetweenThem) {
    view()->resize(800, 400);  // the pictures below are drawn at the window's size, as its paint does
    view()->OnXYCursors();
    view()->RenderImage(QSize(800, 400));
    CClickableProfileGraph& g = view()->Graph();
    g.xCursorValue[0] = 1.0;
    g.xCursorValue[1] = 2.5;
    g.UpdateXCursorPixels();
    commands->Execute(ids::kComputeBetweenCursors);
    ASSERT_TRUE(doc.RegionActive);
    ASSERT_TRUE(doc.ProfilesFiltered);
    view()->RenderImage(QSize(800, 400));  // the next paint
    view()->RenderImage(QSize(800, 400));  // and the one after it
    EXPECT_NEAR(g.xCursorValue[0], doc.EvalFirst * doc.WorkingSpacingUM * 0.001, 1e-9);
    EXPECT_NEAR(g.xCursorValue[1], doc.EvalLast * doc.WorkingSpacingUM * 0.001, 1e-9);
    EXPECT_NEAR(g.xCursorValue[0], 1.0, 0.0011);
    EXPECT_NEAR(g.xCursorValue[1], 2.5, 0.0011);
    EXPECT_EQ(g.interactionMode, CClickableProfileGraph::kCursorMode);
    // Their pixels follow the values in the new picture (the full profile again).
    EXPECT_EQ(g.xCursorColumn[0], g.XToPixel(g.xCursorValue[0]));
    EXPECT_EQ(g.xCursorColumn[1], g.XToPixel(g.xCursorValue[1]));

    // A region the analysis refuses (cursors crossed) leaves the cursors where the user put them.
    g.xCursorValue[0] = 3.0;
    g.xCursorValue[1] = 1.5;
    commands->Execute(ids::kComputeBetweenCursors);
    view()->RenderImage(QSize(800, 400));
    EXPECT_DOUBLE_EQ(g.xCursorValue[0], 3.0);
    EXPECT_DOUBLE_EQ(g.xCursorValue[1], 1.5);
}

TEST_F(ViewLinkTest, ANewLayoutIsFollowed) {
    frame->ExecuteCommand(ids::kToggleUpperPane);  // the profile view is made anew
    ASSERT_NE(view(), nullptr);
    view()->OnXYCursors();
    EXPECT_EQ(link->ProfileGraph()->interactionMode, 0);
}

} // namespace
} // namespace rg
