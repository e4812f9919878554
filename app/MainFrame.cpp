#include "app/MainFrame.h"

#include "analysis/document/RugolithDoc.h"
#include "app/JobProcessor.h"
#include "app/RugolithView.h"
#include "app/views/ResultViews.h"
#include "platform/qt/WindowExposure.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace rg {

CMainFrame::CMainFrame(CRugolithDoc& doc, ShellServices& shell, Options options, QWidget* parent)
    : QMainWindow(parent), doc_(doc), shell_(shell),
      paneFactory_(options.paneFactory ? std::move(options.paneFactory) : ResultPaneFactory()),
      dialogs_(std::move(options.dialogs)), axisDialogs_(std::move(options.axisDialogs)),
      jobs_(doc,
            options.jobProcessor ? JobQueue::FromLineProcessor(std::move(options.jobProcessor))
                                 : JobQueue::Processor(&RunJobCommandLine),
            this) {
    const FileDialogs defaults = DefaultFileDialogs();
    if (!dialogs_.openFile) dialogs_.openFile = defaults.openFile;
    // A caller's own save dialog also serves the files appended to, unless it gave one for those.
    if (!dialogs_.appendFile) dialogs_.appendFile = dialogs_.saveFile ? dialogs_.saveFile : defaults.appendFile;
    if (!dialogs_.saveFile) dialogs_.saveFile = defaults.saveFile;
    if (!dialogs_.chooseFolder) dialogs_.chooseFolder = defaults.chooseFolder;
    dialogs_ = StartingIn(std::move(dialogs_), [this] { return ProfileFolder(); });
    const std::filesystem::path settingsPath =
        options.defaultSettingsPath.empty() ? DefaultSettingsFilePath() : options.defaultSettingsPath;
    m_strDefaultSettingsPath = settingsPath.string();
    settings.SettingsPath = m_strDefaultSettingsPath;
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Rugolith"));

    // 1/10 of the screen from the top-left corner, 4/5 of its size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        setGeometry(s.left() + s.width() / 10, s.top() + s.height() / 10, s.width() * 4 / 5, s.height() * 4 / 5);
    }
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateSplitterLayout();
    UpdateAllViews();
}

CMainFrame::~CMainFrame() = default;

QSize CMainFrame::ClientSize() const {
    if (QWidget* central = centralWidget(); central && isVisible()) return central->size();
    int h = height();
    if (menuBar()) h -= menuBar()->sizeHint().height();
    if (toolBar_ && !toolBar_->isHidden()) h -= toolBar_->sizeHint().height();
    if (statusBar() && !statusBar()->isHidden()) h -= statusBar()->sizeHint().height();
    return QSize(std::max(1, width()), std::max(1, h));
}

CRugolithView* CMainFrame::ProfileView() const { return profileView_; }

QPrinter& CMainFrame::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void CMainFrame::SetOpenDocumentHandler(std::function<void(const std::string&)> open) {
    openDocument_ = std::move(open);
    if (profileView_) profileView_->SetOpenDocumentHandler(openDocument_);
}

void CMainFrame::ActivateFrame(ShowMode mode) {
    if (m_bFirstActivation) {
        m_bFirstActivation = false;
        if (ReadStartupSettings(doc_, settings, m_strDefaultSettingsPath) == StartupSettings::Loaded) SyncPaneLayout();
        if (doc_.PointCount > 0) doc_.RunAnalysis();
        UpdateAllViews();
    }
    switch (mode) {
    case ShowMode::Hidden: break;
    case ShowMode::Normal:
        show();
        // The start's file is read and analysed next, without an event loop: the frame, its menus
        // and its empty panes are on the screen first, not a black window.
        PaintWhenExposed(*this, kFirstShowExposeWaitMs);
        break;
    case ShowMode::Minimized: showMinimized(); break;
    }
}

std::string CMainFrame::ProfileFolder() {
    // Noted whenever the frame shows a document, so that Close and New, which forget the file,
    // leave the dialogs where it was.
    if (!doc_.FilePath.empty()) profileFolder_ = std::filesystem::path(doc_.FilePath).parent_path().string();
    return profileFolder_;
}

void CMainFrame::SetDialogs(FileDialogs dialogs) {
    dialogs_ = StartingIn(std::move(dialogs), [this] { return ProfileFolder(); });
}

void CMainFrame::UpdateAllViews() {
    ProfileFolder();
    if (profileView_) profileView_->OnUpdate();
    for (const auto& pane : panes_)
        if (pane) {
            UpdateResultView(pane);
            pane->update();
        }
    UpdateStatusPanes();
    UpdateTitle();
    RefreshCommandStates();
}

void CMainFrame::ShowLoadingMessage(const std::string& fileName) {
    // In the message pane, as a load's note: a message of the bar's own would get only the room
    // the panes leave, none in a narrow window.
    loadingMessage_ = fileName.empty() ? QString() : QStringLiteral("Loading %1...").arg(QString::fromStdString(fileName));
    ShowLoadNote();
    if (fileName.empty()) return;
    // Painted synchronously, panes and bars too: the load that follows keeps the event loop
    // from running. (A repaint of the frame alone leaves its children as they were.)
    if (!isVisible()) return;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isVisible()) w->update();
    repaint();
}

// A job command line handed to the frame joins its queue; the frame shows itself minimised.

std::uint64_t CMainFrame::OnCopyData(const std::string& commandLine, const std::filesystem::path& workingFolder,
                                     std::uint64_t spoolNumber) {
    if (commandLine.empty()) return 0;
    showMinimized();
    return jobs_.Enqueue(commandLine, workingFolder, spoolNumber);
}

} // namespace rg
