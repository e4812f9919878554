// The status panes show their texts whole (in the pane and in its tool tip), the message pane
// has the room for a load note, and the help box names the files looked for and their folder.
#include "analysis/document/RugolithDoc.h"
#include "app/MainFrame.h"
#include "app/ShellServices.h"
#include "app/StatusPane.h"
#include "platform/core/ScriptedHost.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"

#include <QFontMetrics>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace rg {
namespace {

class StatusBarAndHelp : public test::QtTest {
protected:
    void SetUp() override {
        folder = test::MakePrivateDir(dir);
        doc.SetHost(&host);
        CMainFrame::Options options;
        options.defaultSettingsPath = folder / "Rugolith.ini";
        frame = std::make_unique<CMainFrame>(doc, shell, options);
        // The frame of a 1600 x 1000 screen: 4/5 of it.
        frame->resize(1280, 800);
        frame->show();
    }
    void TearDown() override {
        frame.reset();
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    // Polls until the condition holds (the bar lays itself out after the event loop ran).
    static bool Eventually(const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > 30000) return false;
            QTest::qWait(10);
        }
        return true;
    }
    CStatusPane* Pane(int id) const { return qobject_cast<CStatusPane*>(frame->StatusPane(id)); }
    // The bar's message is drawn left of the first pane.
    int FirstPaneLeft() const {
        int left = frame->statusBar()->width();
        for (int id : {ids::kPaneForm, ids::kPaneFilter, ids::kPaneParameterFile, ids::kPaneAutoLoading,
                       ids::kPaneAutoExport, ids::kPaneCapsLock, ids::kPaneNumLock, ids::kPaneScrollLock})
            if (QLabel* p = frame->StatusPane(id); p && p->isVisible()) left = std::min(left, p->x());
        return left;
    }

    QTemporaryDir dir;
    std::filesystem::path folder;
    ScriptedHost host;
    CRugolithDoc doc;
    ShellServices shell;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(StatusBarAndHelp, EveryFormAndFilterTextShowsWholeWithItsToolTip) {
    struct Case {
        int type;
        bool metric;
    };
    doc.PolynomialOrder = 12;
    doc.FixedRadiusMM = 1234.5678;
    doc.FormFilterCutoffMM = 25.0;
    doc.FilterType = 3;
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, true}, Case{0, true}}) {
        SCOPED_TRACE(c.type);
        doc.FormRemovalType = c.type;
        doc.Metric = c.metric;
        frame->UpdateAllViews();
        for (int id : {ids::kPaneForm, ids::kPaneFilter, ids::kPaneParameterFile}) {
            CStatusPane* pane = Pane(id);
            ASSERT_NE(pane, nullptr);
            ASSERT_FALSE(pane->text().isEmpty());
            EXPECT_TRUE(Eventually([&] { return pane->ShownText() == pane->text(); }))
                << pane->text().toStdString() << " shown as " << pane->ShownText().toStdString();
            EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(pane->text()));
            EXPECT_EQ(pane->toolTip(), pane->text());
        }
    }
    // The two least-squares forms are told apart on the bar.
    doc.FormRemovalType = 1;
    frame->UpdateAllViews();
    const QString line = Pane(ids::kPaneForm)->ShownText();
    doc.FormRemovalType = 2;
    frame->UpdateAllViews();
    EXPECT_TRUE(Eventually([&] { return Pane(ids::kPaneForm)->ShownText() == Pane(ids::kPaneForm)->text(); }));
    EXPECT_NE(Pane(ids::kPaneForm)->ShownText(), line);
}

TEST_F(StatusBarAndHelp, TheMessagePaneHasRoomForALoadNoteAndHoldsItInItsToolTip) {
    const QString note = QStringLiteral("Example.twk: profile cut to its first 750000 of 1500000 points.");
    frame->statusBar()->showMessage(note);
    const int needed = frame->statusBar()->fontMetrics().horizontalAdvance(note) + 12;
    EXPECT_TRUE(Eventually([&] { return FirstPaneLeft() >= needed; })) << FirstPaneLeft() << " < " << needed;
    EXPECT_EQ(frame->statusBar()->toolTip(), note);
    // The indicators that are on still show their texts whole.
    doc.AutoExport = true;
    frame->UpdateAllViews();
    CStatusPane* exporting = Pane(ids::kPaneAutoExport);
    EXPECT_TRUE(Eventually([&] { return exporting->ShownText() == QStringLiteral("AUTO EXPORTING"); }));
    frame->statusBar()->clearMessage();
    EXPECT_TRUE(frame->statusBar()->toolTip().isEmpty());
}

// A refused file's note takes what the panes leave: whole where that is room enough (the panes
// keep their texts whole beside it), else cut with an ellipsis, and whole in its tool tip.
TEST_F(StatusBarAndHelp, ALoadNoteShowsWholeWhereThereIsRoomElseEndsInAnEllipsis) {
    const QString note = QStringLiteral("Auto-loading did not read z9.twk: Unexpected end of file. The profile is "
                                        "incomplete. It was moved to the storage folder.");
    doc.LoadNote = note.toStdString();
    frame->UpdateAllViews();
    CStatusPane* pane = frame->MessagePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), note);
    struct Case {
        int width;
        const char* shownStart;  // nullptr: the whole note shows
    };
    // 1600: a frame as wide as a 1600-pixel screen; 1280: the frame's own size on that screen.
    for (const Case c : {Case{1600, nullptr}, Case{1280, "Auto-loading did not read z9.twk: Unexpected end of file."},
                         Case{900, "Auto-loading"}}) {
        SCOPED_TRACE(c.width);
        frame->resize(c.width, 800);
        // Laid out at the new width: the last pane sits at the bar's right end.
        EXPECT_TRUE(Eventually([&] {
            const int right = Pane(ids::kPaneScrollLock)->geometry().right();
            return frame->statusBar()->width() == c.width && right < c.width && right > c.width - 60;
        }));
        const QString shown = pane->ShownText();
        if (!c.shownStart) {
            EXPECT_EQ(shown, note);
        } else {
            EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.shownStart))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        }
        EXPECT_EQ(pane->toolTip(), note);
        EXPECT_LE(pane->geometry().right(), FirstPaneLeft());
        for (int id : {ids::kPaneForm, ids::kPaneFilter, ids::kPaneParameterFile})
            EXPECT_EQ(Pane(id)->ShownText(), Pane(id)->text()) << id;
    }
}

TEST_F(StatusBarAndHelp, TheHelpBoxNamesEveryFileLookedForAndTheFolder) {
    const std::string text =
        CMainFrame::HelpNotFoundText({"/opt/rugolith/Rugolith.html", "/opt/rugolith/Rugolith.pdf", "/opt/rugolith/Rugolith.chm"});
    EXPECT_EQ(text, "No help file was found. Rugolith looked for Rugolith.html, Rugolith.pdf or Rugolith.chm in "
                    "the folder\n/opt/rugolith");
    // The test program's folder holds no help file: Help says so.
    const std::vector<std::string> candidates = CMainFrame::HelpFileCandidates();
    for (const std::string& c : candidates) ASSERT_FALSE(std::filesystem::exists(c)) << c;
    frame->ExecuteCommand(ids::kHelpTopics);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CMainFrame::HelpNotFoundText(candidates));
    EXPECT_NE(host.messages[0].text.find(".html"), std::string::npos);
    EXPECT_NE(host.messages[0].text.find(".pdf"), std::string::npos);
    EXPECT_NE(host.messages[0].text.find(".chm"), std::string::npos);
}

} // namespace
} // namespace rg
