// Where the profile, axis and information dialogs open in the running program: the axis label
// bands of the profile graph, the spectrum's and the curves' height bands, the heading, the
// commands (Display scaling, Heading, Properties, Compute over Region), and what OK changes.
#include "app/RugolithApp.h"
#include "app/RugolithView.h"
#include "app/views/ResultViews.h"
#include "dialogs/DialogKit.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "resources/ProfileDialogIds.h"
#include "tests/app/AppTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace rg {
namespace {

class DialogConnectionsTest : public test::QtTest {
protected:
    void SetUp() override {
        folder = test::MakePrivateDir(dir);
        app = test::StartApp("\"" + std::string(RUGOLITH_EXAMPLES) + "/Example.twk\"", folder);
        frame = app->MainFrame();
        frame->resize(1200, 800);
        Settle();
        frame->CreateSplitterLayout();
        frame->UpdateAllViews();
        Settle();
    }
    void TearDown() override {
        frame->hide();
        app.reset();
        QtTest::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }
    // Runs the trigger; the dialog that opens is recorded by its id and closed with the button.
    int DialogOpenedBy(const std::function<void()>& trigger, int button = ids::kCancel,
                       const std::function<void(QWidget*)>& edit = {}) {
        int opened = 0;
        auto watcher = test::WhenModalOpens([&](QWidget* dialog) {
            opened = dialog->objectName().toInt();
            if (edit) edit(dialog);
            if (auto* b = FindControl<QPushButton>(dialog, button)) b->click();
        });
        trigger();
        Settle();
        delete watcher;
        return opened;
    }
    static void DoubleClick(QWidget* widget, const GraphRect& band) {
        const QPoint p((band.left + band.right) / 2, (band.top + band.bottom) / 2);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, p);
    }

    QTemporaryDir dir;
    std::filesystem::path folder;
    std::unique_ptr<CRugolithApp> app;
    CMainFrame* frame = nullptr;
};

// The profile graph's y label band is double-clicked first, while the layout is the one SetUp
// made, so its band position is still current.
TEST_F(DialogConnectionsTest, AxisBandsAndScalingCommandsOpenTheAxisDialogs) {
    CRugolithView* view = frame->ProfileView();
    const CClickableProfileGraph& g = view->Graph();
    EXPECT_EQ(DialogOpenedBy([&] { DoubleClick(view, g.yLabelBand); }), ids::kYAxisDialog);
    // Below the plot, clear of the cursor read-outs: the selection box shows none.
    frame->ExecuteCommand(ids::kSelectionBox);
    Settle();
    // The band is read from Graph() again after the Settle, since the selection box may have moved
    // the bands since the earlier read.
    EXPECT_EQ(DialogOpenedBy([&] { DoubleClick(view, view->Graph().xLabelBand); }), ids::kXAxisDialog);
    // The two scaling commands must open the same dialogs as the label bands.
    EXPECT_EQ(DialogOpenedBy([&] { frame->ExecuteCommand(ids::kProfileYScaling); }), ids::kYAxisDialog);
    EXPECT_EQ(DialogOpenedBy([&] { frame->ExecuteCommand(ids::kProfileXScaling); }), ids::kXAxisDialog);

    // qobject_cast gives null when the pane is not a spectrum view; the ASSERT stops the test
    // before the null is used.
    auto* spectrum = qobject_cast<CRugolithSpectView*>(frame->Pane(PaneKind::Spectrum));
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(DialogOpenedBy([&] { DoubleClick(spectrum, spectrum->Graph().yLabelBand); }), ids::kYAxisDialog);
    auto* curves = qobject_cast<CRugolithBRCView*>(frame->Pane(PaneKind::BearingRatio));
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(DialogOpenedBy([&] { DoubleClick(curves, curves->CurveGraph().yLabelBand); }), ids::kYAxisDialog);
}

// The edit callback runs while the dialog is open and before OK is clicked, so the document shows
// the dialog's values only after it closes.
TEST_F(DialogConnectionsTest, YAxisOkSetsTheProfileScale) {
    CRugolithDoc& doc = app->Document();
    const int opened = DialogOpenedBy([&] { frame->ExecuteCommand(ids::kProfileYScaling); }, ids::kOk,
                                      [](QWidget* dialog) {
                                          FindControl<QLineEdit>(dialog, ids::kYAxisMaximum)->setText("4");
                                          auto* minimum = FindControl<QLineEdit>(dialog, ids::kYAxisMinimum);
                                          minimum->selectAll();
                                          // The maximum is only set by setText, while the minimum
                                          // is typed key by key; after OK the auto scale must be
                                          // off and both limits taken.
                                          QTest::keyClicks(minimum, "-3");  // typing ends the auto scale
                                      });
    EXPECT_EQ(opened, ids::kYAxisDialog);
    EXPECT_FALSE(doc.ProfileAutoScale);
    EXPECT_DOUBLE_EQ(doc.ProfileYMaxUM, 4.0);
    EXPECT_DOUBLE_EQ(doc.ProfileYMinUM, -3.0);
    // The graph's yMaximum follows the document after OK, so the view was updated as well as the
    // document.
    EXPECT_DOUBLE_EQ(frame->ProfileView()->Graph().yMaximum, 4.0);
}

TEST_F(DialogConnectionsTest, HeadingPropertiesAndRegionOpenTheirDialogs) {
    CRugolithDoc& doc = app->Document();
    CRugolithView* view = frame->ProfileView();
    // The heading rectangle of the profile view answers a double-click, just as the Heading
    // command does below.
    EXPECT_EQ(DialogOpenedBy([&] { DoubleClick(view, view->HeadingRect()); }), ids::kHeadingDialog);
    EXPECT_EQ(DialogOpenedBy([&] { frame->ExecuteCommand(ids::kHeading); }, ids::kOk,
                             [](QWidget* dialog) {
                                 auto* id = FindControl<QLineEdit>(dialog, ids::kHeadingIdentification);
                                 id->setText("Bore 7");
                             }),
              ids::kHeadingDialog);
    EXPECT_EQ(doc.Identification, "Bore 7");
    // The Properties dialog must show the point count with a trailing space, exactly as the field
    // holds it.
    EXPECT_EQ(DialogOpenedBy([&] { frame->ExecuteCommand(ids::kProperties); }, ids::kOk,
                             [](QWidget* dialog) {
                                 EXPECT_EQ(FindControl<QLineEdit>(dialog, ids::kPropertiesPoints)->text(),
                                           QStringLiteral("16000 "));
                             }),
              ids::kPropertiesDialog);
    // Cancel leaves the region alone; OK sets it and analyses again.
    doc.RegionActive = false;
    EXPECT_EQ(DialogOpenedBy([&] { frame->ExecuteCommand(ids::kComputeOverRegion); }), ids::kRegionDialog);
    EXPECT_FALSE(doc.RegionActive);
    EXPECT_EQ(DialogOpenedBy([&] { frame->ExecuteCommand(ids::kComputeOverRegion); }, ids::kOk,
                             [](QWidget* dialog) {
                                 // The second radio button of the region kinds is chosen, which
                                 // the RegionType of 1 below must match.
                                 FindControl<QRadioButton>(dialog, ids::kRegionKindFirst + 1)->click();
                                 FindControl<QLineEdit>(dialog, ids::kRegionLeftDiscard)->setText("1");
                                 FindControl<QLineEdit>(dialog, ids::kRegionValidLength)->setText("4");
                             }),
              ids::kRegionDialog);
    EXPECT_TRUE(doc.RegionActive);
    EXPECT_EQ(doc.RegionType, 1);
    // The start in millimetres is the left discard typed into the dialog, and the length is the
    // valid length.
    EXPECT_DOUBLE_EQ(doc.RegionStartMM, 1.0);
    EXPECT_DOUBLE_EQ(doc.RegionLengthMM, 4.0);
    EXPECT_EQ(doc.EvalFirst, 2000);  // 1 mm at 0.5 µm
}

} // namespace
} // namespace rg
