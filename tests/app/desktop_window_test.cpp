// The main window as a user meets it: the commands after a start with a file, the panes and the
// status bar at the sizes a desktop offers, and the heading after Close and New.
#include "app/MainFrame.h"
#include "app/PaneLayout.h"
#include "app/ProfileViewLayout.h"
#include "app/RugolithApp.h"
#include "app/RugolithView.h"
#include "app/StatusPane.h"
#include "app/views/ResultViews.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/PumpUntil.h"

#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace rg {
namespace {

class DesktopWindowTest : public test::QtTest {
protected:
    std::unique_ptr<CRugolithApp> Start(const std::string& commandLine) {
        folder = test::MakePrivateDir(dir);
        return test::StartApp(commandLine, folder);
    }
    static std::string Example() { return std::string(RUGOLITH_EXAMPLES) + "/Example.twk"; }
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(30);
        }
    }
    QTemporaryDir dir;
    std::filesystem::path folder;
};

// What the status bar shows the user left of its panes now, cut to its room: a message of the
// bar's own in the room the panes leave it, else the message pane's text.
QString ShownMessage(const CMainFrame* frame) {
    const QStatusBar* bar = frame->statusBar();
    if (!bar->currentMessage().isEmpty()) {
        int room = bar->width();
        for (const CStatusPane* pane : bar->findChildren<CStatusPane*>())
            if (pane != frame->MessagePane() && pane->isVisible()) room = std::min(room, pane->x());
        room -= 2 * bar->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) + 4;  // the bar's margins
        return bar->fontMetrics().elidedText(bar->currentMessage(), Qt::ElideRight, std::max(0, room));
    }
    const CStatusPane* pane = frame->MessagePane();
    return pane && pane->isVisible() ? pane->ShownText() : QString();
}

TEST_F(DesktopWindowTest, CommandsFollowTheDocumentAfterAStartWithAFile) {
    auto app = Start("\"" + Example() + "\"");
    ASSERT_TRUE(app->Document().DataLoaded);
    Settle();
    CMainFrame* frame = app->MainFrame();
    for (int id : {ids::kDisplayDirect, ids::kDisplayPrimary, ids::kDisplayWaviness, ids::kDisplayRoughness,
                   ids::kFormRemoval, ids::kFiltering, ids::kIncreaseColumns, ids::kComputeOverRegion,
                   ids::kInvertProfile, ids::kFileNew, ids::kCopyDisplay, ids::kParameterSelection,
                   ids::kFileClose, ids::kProperties}) {
        ASSERT_NE(frame->Action(id), nullptr) << id;
        EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
    }
    // Closing takes the states back to an empty document, without anything redrawing first.
    frame->ExecuteCommand(ids::kFileClose);
    Settle();
    EXPECT_FALSE(frame->Action(ids::kInvertProfile)->isEnabled());
    EXPECT_FALSE(frame->Action(ids::kFileClose)->isEnabled());
    frame->hide();
}

TEST_F(DesktopWindowTest, CloseAndNewNameNoFile) {
    auto app = Start("\"" + Example() + "\"");
    CMainFrame* frame = app->MainFrame();
    CRugolithDoc& doc = app->Document();
    ASSERT_NE(HeadingFileLine(doc, &frame->settings).find("Example.twk"), std::string::npos);
    for (int command : {ids::kFileClose, ids::kFileNew}) {
        SCOPED_TRACE(command);
        ASSERT_NE(app->OpenDataFile(Example(), true), nullptr);
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Example.twk - Rugolith"));
        ASSERT_NE(doc.Identification, doc.UserIdentification) << "the file names its part";
        ASSERT_FALSE(doc.DateText.empty());
        EXPECT_TRUE(frame->QueryCommand(ids::kFilePrint).enabled);
        frame->ExecuteCommand(command);
        EXPECT_FALSE(doc.DataLoaded);
        EXPECT_EQ(HeadingFileLine(doc, &frame->settings).find("Example"), std::string::npos);
        EXPECT_EQ(HeadingFileLine(doc, &frame->settings), "(Rugolith.ini)");
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Rugolith"));
        // Nothing of the file stays: the user's identification, no date, and nothing to print.
        EXPECT_EQ(doc.Identification, doc.UserIdentification);
        EXPECT_EQ(doc.DateText, "");
        for (const int print : {ids::kFilePrint, ids::kFilePrintPreview, ids::kFilePrintDirect})
            EXPECT_FALSE(frame->QueryCommand(print).enabled) << print;
        EXPECT_TRUE(frame->QueryCommand(ids::kFilePrintSetup).enabled);
    }
    frame->hide();
}

// The panes keep the layout's shares, never fall below their minimum, and the status panes
// never draw over each other.
TEST_F(DesktopWindowTest, PanesAndStatusBarHoldAtEverySize) {
    auto app = Start("\"" + Example() + "\"");
    CMainFrame* frame = app->MainFrame();
    frame->resize(1000, 700);
    Settle();
    frame->CreateSplitterLayout();  // the layout's rule for this size
    frame->UpdateAllViews();
    Settle();
    const double profileShare = double(frame->ProfileView()->width()) / frame->UpperSplitter()->width();
    const double upperShare = double(frame->UpperSplitter()->height()) / frame->MainSplitter()->height();
    ASSERT_GT(profileShare, 0.5);

    struct Size { int w, h; };
    for (const Size s : {Size{1600, 1000}, Size{800, 500}, Size{1280, 720}, Size{640, 480}, Size{1000, 700}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        frame->resize(s.w, s.h);
        Settle();
        QWidget* profile = frame->ProfileView();
        QWidget* brc = frame->Pane(PaneKind::BearingRatio);
        QWidget* table = frame->Pane(PaneKind::ParameterTable);
        QWidget* spectrum = frame->Pane(PaneKind::Spectrum);
        ASSERT_TRUE(profile && brc && table && spectrum);
        for (QWidget* pane : {profile, brc, table, spectrum}) {
            EXPECT_TRUE(pane->isVisible());
            EXPECT_GE(pane->width(), CLockableSplitterWnd::kMinPaneWidth);
            EXPECT_GE(pane->height(), CLockableSplitterWnd::kMinPaneHeight);
        }
        EXPECT_GT(profile->width(), brc->width());
        EXPECT_NEAR(double(profile->width()) / frame->UpperSplitter()->width(), profileShare, 0.03);
        EXPECT_NEAR(double(frame->UpperSplitter()->height()) / frame->MainSplitter()->height(), upperShare, 0.03);

        std::vector<QRect> panes;
        for (int id : {ids::kPaneForm, ids::kPaneFilter, ids::kPaneParameterFile, ids::kPaneAutoLoading,
                       ids::kPaneAutoExport, ids::kPaneCapsLock, ids::kPaneNumLock, ids::kPaneScrollLock}) {
            QLabel* pane = frame->StatusPane(id);
            ASSERT_NE(pane, nullptr);
            if (pane->isVisible()) panes.push_back(pane->geometry());
        }
        std::sort(panes.begin(), panes.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        for (std::size_t i = 1; i < panes.size(); ++i) EXPECT_LE(panes[i - 1].right(), panes[i].left()) << i;
        if (!panes.empty()) {
            EXPECT_LE(panes.back().right(), frame->statusBar()->width());
        }
    }
    // A pane too narrow for its text shows it cut short, whole in its tool tip.
    auto* filter = qobject_cast<CStatusPane*>(frame->StatusPane(ids::kPaneFilter));
    ASSERT_NE(filter, nullptr);
    filter->resize(40, filter->height());
    EXPECT_NE(filter->ShownText(), filter->text());
    EXPECT_EQ(filter->toolTip(), filter->text());
    frame->hide();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Between the file dialog closing and the results: the window paints before the reader runs (no
// image of the closed dialog stays on it), says what it loads, whole also in a narrow window, and
// the wait cursor is up.
TEST_F(DesktopWindowTest, FileOpenPaintsAndShowsWhatItLoadsBeforeReading) {
    auto app = Start("");
    CMainFrame* frame = app->MainFrame();
    for (const int width : {1000, 640}) {
        SCOPED_TRACE(width);
        frame->resize(width, 700);
        Settle();
        PaintCounter counter;
        frame->ProfileView()->installEventFilter(&counter);
        FileDialogs dialogs = frame->Dialogs();
        dialogs.openFile = [&](QWidget*, const QString&, const std::string&, const std::string&) {
            counter.paints = 0;  // the dialog closes now
            return Example();
        };
        frame->SetDialogs(dialogs);
        CRugolithDoc& doc = app->Document();
        const auto reader = doc.services.loadProfileByExtension;
        int paintsBeforeReading = -1;
        QString message;
        bool waitCursor = false;
        doc.services.loadProfileByExtension = [&](const ProfileLoadRequest& r) {
            paintsBeforeReading = counter.paints;
            message = ShownMessage(frame);
            waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            return reader(r);
        };
        frame->ExecuteCommand(ids::kFileOpen);
        EXPECT_TRUE(doc.DataLoaded);
        EXPECT_GE(paintsBeforeReading, 1);
        EXPECT_EQ(message, QStringLiteral("Loading Example.twk..."));
        EXPECT_TRUE(waitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
        EXPECT_TRUE(ShownMessage(frame).isEmpty());
        frame->ProfileView()->removeEventFilter(&counter);
        doc.services.loadProfileByExtension = reader;
    }
    frame->hide();
}

// Counts the paint events of every widget.
class PaintsByWidget : public QObject {
public:
    std::map<const QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
    int Of(const QObject* widget) const {
        const auto it = paints.find(widget);
        return it == paints.end() ? 0 : it->second;
    }
};

// A start with a file: the frame, its menus, toolbar and empty panes and the status bar's busy
// text are on the screen before the file is read, and a toolbar click and a shortcut that arrive
// while it loads and is analysed wait in the queue and run once the analysis is done.
TEST_F(DesktopWindowTest, TheFirstOpenPaintsTheFrameFirstAndRunsWhatCameMeanwhile) {
    folder = test::MakePrivateDir(dir);
    AppOptions options;
    options.frame.defaultSettingsPath = folder / "Rugolith.ini";
    PaintsByWidget painted;
    QApplication::instance()->installEventFilter(&painted);
    struct AtReading {
        bool read = false, exposed = false;
        int menus = 0, tools = 0, status = 0, panes = 0;
        QString message;
    } at;
    CRugolithApp* started = nullptr;
    std::vector<QWidget*> panes;
    // The frame makes its panes while it is made: after the document's services are wired and
    // before the first activation. There the test wraps the reader.
    options.frame.paneFactory = [&](PaneKind kind, CRugolithDoc& doc, QWidget* parent) -> QWidget* {
        if (panes.empty()) {
            const auto reader = doc.services.loadProfileByExtension;
            doc.services.loadProfileByExtension = [&, reader](const ProfileLoadRequest& r) {
                CMainFrame* frame = started->MainFrame();
                QToolBar* toolBar = frame->findChild<QToolBar*>();
                at.read = true;
                at.exposed = frame->windowHandle() && frame->windowHandle()->isExposed();
                at.menus = painted.Of(frame->menuBar());
                at.tools = painted.Of(toolBar);
                at.status = painted.Of(frame->statusBar());
                for (QWidget* pane : panes) at.panes += std::min(1, painted.Of(pane));
                at.message = ShownMessage(frame);
                // What the user does meanwhile: a click on the Roughness button, then Ctrl+C.
                QWidget* button = toolBar->widgetForAction(frame->Action(ids::kDisplayRoughness));
                const QPointF centre = QRectF(button->rect()).center();
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        button, new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                Qt::NoModifier));
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(frame->ProfileView(), new QKeyEvent(type, Qt::Key_C, Qt::ControlModifier));
                return reader(r);
            };
        }
        QWidget* pane = CreateResultView(kind == PaneKind::Spectrum       ? ResultViewKind::Spectrum
                                         : kind == PaneKind::BearingRatio ? ResultViewKind::BearingRatio
                                                                          : ResultViewKind::Parameters,
                                         doc, parent);
        panes.push_back(pane);
        return pane;
    };
    QGuiApplication::clipboard()->clear();
    CRugolithApp app(PrepareStart("\"" + Example() + "\"", folder / "run"), options);
    started = &app;
    ASSERT_TRUE(app.InitInstance());
    QApplication::instance()->removeEventFilter(&painted);
    CRugolithDoc& doc = app.Document();
    ASSERT_TRUE(doc.DataLoaded);
    ASSERT_TRUE(at.read);
    EXPECT_TRUE(at.exposed);
    EXPECT_GE(at.menus, 1);
    EXPECT_GE(at.tools, 1);
    EXPECT_GE(at.status, 1);
    EXPECT_EQ(at.panes, 3);
    EXPECT_EQ(at.message, QStringLiteral("Loading Example.twk..."));
    EXPECT_NE(doc.ProfileType, 4);
    EXPECT_TRUE(test::PumpUntil([&] { return doc.ProfileType == 4; })) << "the click ran";
    EXPECT_TRUE(test::PumpUntil([&] { return !QGuiApplication::clipboard()->image().isNull(); })) << "Ctrl+C ran";
    app.MainFrame()->hide();
}

// A profile cut to the buffer says so in the message pane until the next load; a prompt that
// passes over the pane gives it back.
TEST_F(DesktopWindowTest, ACutProfileSaysSoInTheStatusBar) {
    auto app = Start("");
    CMainFrame* frame = app->MainFrame();
    FileDialogs dialogs = frame->Dialogs();
    dialogs.openFile = [&](QWidget*, const QString&, const std::string&, const std::string&) { return Example(); };
    frame->SetDialogs(dialogs);
    CRugolithDoc& doc = app->Document();
    const auto reader = doc.services.loadProfileByExtension;
    std::string note = "Example.twk: profile cut to its first 750000 of 1500000 points.";
    doc.services.loadProfileByExtension = [&](const ProfileLoadRequest& r) {
        const bool loaded = reader(r);
        *r.note = note;
        return loaded;
    };
    frame->ExecuteCommand(ids::kFileOpen);
    ASSERT_TRUE(doc.DataLoaded);
    CStatusPane* pane = frame->MessagePane();
    EXPECT_EQ(pane->text().toStdString(), note);
    EXPECT_TRUE(pane->isVisible());
    frame->statusBar()->showMessage(QStringLiteral("a menu prompt"));
    EXPECT_FALSE(pane->isVisible()) << "the prompt covers the note";
    frame->statusBar()->clearMessage();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->text().toStdString(), note);
    note.clear();
    frame->ExecuteCommand(ids::kFileOpen);
    EXPECT_TRUE(pane->text().isEmpty());
    frame->hide();
}

} // namespace
} // namespace rg
