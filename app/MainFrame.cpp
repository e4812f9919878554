#include "app/MainFrame.h"

#include "analysis/document/RugolithDoc.h"
#include "app/JobProcessor.h"
#include "app/RugolithView.h"
#include "app/ShellServices.h"
#include "app/StatusPane.h"
#include "app/StatusTexts.h"
#include "app/commands/DocumentCommands.h"
#include "app/views/ResultViews.h"
#include "platform/core/FileIO.h"
#include "resources/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace rg {

namespace {

struct ActionEntry {
    int id;
    const char* text;      // menu text; nullptr: the document command's own
    const char* tool;      // toolbar label (nullptr: not on the toolbar)
};

// Every command of the menus and the toolbar. The document's commands take their texts from the
// command table, so that the menus and the commands cannot drift apart.
const ActionEntry kActions[] = {
    {ids::kFileNew, nullptr, nullptr},
    {ids::kFileOpen, "&Open...\tCtrl+O", "Open"},
    {ids::kFileClose, "&Close", nullptr},
    {ids::kFileSave, "&Save\tCtrl+S", "Save"},
    {ids::kFilePrint, "&Print...\tCtrl+P", "Print"},
    {ids::kFilePrintPreview, "Print Pre&view", nullptr},
    {ids::kFilePrintSetup, "P&rint Setup...", nullptr},
    {ids::kBatchProcessing, "&Batch Processing...", nullptr},
    {ids::kAutoLoading, "Auto &Loading...", nullptr},
    {ids::kLoadSettings, "&Load Settings", "Load Set."},
    {ids::kSaveSettings, "&Save Settings", "Save Set."},
    {ids::kAutoExportAfterLoading, nullptr, nullptr},
    {ids::kProperties, nullptr, nullptr},
    {ids::kExportParameters, nullptr, nullptr},
    {ids::kExportParametersAs, nullptr, nullptr},
    {ids::kExportDirectProfile, nullptr, nullptr},
    {ids::kExportFormSuppressedProfile, nullptr, nullptr},
    {ids::kExportPrimaryProfile, nullptr, nullptr},
    {ids::kExportWavinessProfile, nullptr, nullptr},
    {ids::kExportRoughnessProfile, nullptr, nullptr},
    {ids::kExportClosingProfile, nullptr, nullptr},
    {ids::kExportOpeningProfile, nullptr, nullptr},
    {ids::kExportAsphereResiduals, nullptr, nullptr},
    {ids::kExportPrimaryAdf, nullptr, nullptr},
    {ids::kExportPrimaryBrc, nullptr, nullptr},
    {ids::kExportRoughnessAdf, nullptr, nullptr},
    {ids::kExportRoughnessBrc, nullptr, nullptr},
    {ids::kExportRoughnessProbability, nullptr, nullptr},
    {ids::kExportSpectrum, nullptr, nullptr},
    {ids::kAppExit, "E&xit", nullptr},
    {ids::kEditCopy, "&Copy\tCtrl+C", "Copy"},
    {ids::kCopyDisplay, nullptr, nullptr},
    {ids::kMetric, "&Metric", "mm"},
    {ids::kImperial, "&Imperial", "in"},
    {ids::kXYCursors, "&X&&Y Axis Cursors", "Cursors"},
    {ids::kSelectionBox, "Selection &Box", "Box"},
    {ids::kExpandXAxis, "&Expand X Axis", "X+"},
    {ids::kExpandYAxis, "Expand &Y Axis", "Y+"},
    {ids::kZoomBack, "&Zoom Back", "Back"},
    {ids::kZoomAll, "Zoom A&ll", "All"},
    {ids::kOneToOneYScaling, "1:1 Y-axis Scaling", "1:1"},
    {ids::kProfileYScaling, "Profile Y-axis &Scaling", nullptr},
    {ids::kProfileXScaling, "Profile X-axis Scalin&g", nullptr},
    {ids::kShowXValues, "Show X Values at Gridlines", nullptr},
    // Analysis inputs.
    {ids::kFormRemoval, nullptr, "Form"},
    {ids::kFiltering, nullptr, "Filter"},
    {ids::kComputeAll, nullptr, nullptr},
    {ids::kComputeBetweenCursors, nullptr, nullptr},
    {ids::kComputeOnZoom, nullptr, nullptr},
    {ids::kExcludeBetweenCursors, nullptr, nullptr},
    {ids::kComputeOverRegion, nullptr, nullptr},
    {ids::kComputeOverClearAperture, nullptr, nullptr},
    {ids::kFormOverWholeProfile, nullptr, nullptr},
    {ids::kInvertProfile, nullptr, nullptr},
    {ids::kCompensateTipRadius, nullptr, nullptr},
    // Parameter selection and constants.
    {ids::kParameterSelection, nullptr, nullptr},
    {ids::kBearingRatioConfiguration, nullptr, nullptr},
    {ids::kHtpConfiguration, nullptr, nullptr},
    {ids::kAdjustRxqAnalysis, nullptr, nullptr},
    {ids::kAdjustHscThresholds, nullptr, nullptr},
    {ids::kAdjustVcThresholds, nullptr, nullptr},
    {ids::kAdjustPeakCountLevels, nullptr, nullptr},
    {ids::kAdjustDiscrimination, nullptr, nullptr},
    {ids::kMotifConstants, nullptr, nullptr},
    {ids::kClosingBallRadius, nullptr, nullptr},
    {ids::kOpeningBallRadius, nullptr, nullptr},
    {ids::kWsegWindowWidth, nullptr, nullptr},
    {ids::kWpxEdgeWidth, nullptr, nullptr},
    {ids::kAsphereSlopeWindow, nullptr, nullptr},
    // Display.
    {ids::kDisplayDirect, nullptr, "D"},
    {ids::kDisplayPrimary, nullptr, "P"},
    {ids::kDisplayPrimaryWaviness, nullptr, "P+W"},
    {ids::kDisplayWaviness, nullptr, "W"},
    {ids::kDisplayPrimaryRoughness, nullptr, "P+R"},
    {ids::kDisplayRoughness, nullptr, "R"},
    {ids::kDisplayRoughnessWaviness, nullptr, "R+W"},
    {ids::kShowClosingProfile, nullptr, nullptr},
    {ids::kShowOpeningProfile, nullptr, nullptr},
    {ids::kShowMotifRProfile, nullptr, nullptr},
    {ids::kShowMotifWProfile, nullptr, nullptr},
    {ids::kHighlightExtremeSlopes, nullptr, nullptr},
    {ids::kCurveBearingRatio, nullptr, nullptr},
    {ids::kCurveAmplitudeDistribution, nullptr, nullptr},
    {ids::kCurveAdfAndBrc, nullptr, nullptr},
    {ids::kCurveProbability, nullptr, nullptr},
    {ids::kShowRkLines, nullptr, nullptr},
    {ids::kShowFilterTransmission, nullptr, nullptr},
    {ids::kIncreaseColumns, nullptr, "Col+"},
    {ids::kDecreaseColumns, nullptr, "Col-"},
    // Page heading.
    {ids::kIdentification, nullptr, nullptr},
    {ids::kCompanyName, nullptr, nullptr},
    {ids::kLogoFile, nullptr, nullptr},
    {ids::kHeading, nullptr, nullptr},
    // Frame and help.
    {ids::kToggleUpperPane, "BRC/ADF &Curves", nullptr},
    {ids::kToggleLowerPane, "&Wavelength Content", nullptr},
    {ids::kHideBrcGraph, "&Hide this graph", nullptr},
    {ids::kHideSpectrumGraph, "&Hide this graph", nullptr},
    {ids::kShowFullIniPath, "Show Full &Ini Path", nullptr},
    {ids::kViewToolbar, "&Toolbar", nullptr},
    {ids::kViewStatusBar, "&Status Bar", nullptr},
    {ids::kHelpTopics, "&Help Topics", nullptr},
    {ids::kHelp, "Help\tF1", nullptr},
    {ids::kAppAbout, "&About Rugolith...", "About"},
    {ids::kContextHelp, "What's This?", "?"},
};

// Toolbar order; 0 is a separator.
const int kToolBarOrder[] = {
    ids::kFileOpen, ids::kFileSave, ids::kFilePrint, 0, ids::kLoadSettings, ids::kSaveSettings, 0, ids::kEditCopy, 0,
    ids::kMetric, ids::kImperial, 0, ids::kXYCursors, ids::kSelectionBox, ids::kExpandXAxis, ids::kExpandYAxis,
    ids::kZoomBack, ids::kZoomAll, ids::kOneToOneYScaling, 0, ids::kFormRemoval, ids::kFiltering, 0,
    ids::kDisplayDirect, ids::kDisplayPrimary, ids::kDisplayPrimaryWaviness, ids::kDisplayWaviness,
    ids::kDisplayPrimaryRoughness, ids::kDisplayRoughness, ids::kDisplayRoughnessWaviness, 0, ids::kIncreaseColumns,
    ids::kDecreaseColumns, 0, ids::kAppAbout, ids::kContextHelp,
};

const char* const kSettingsFilter = "Initialization Files (*.ini)|*.ini|All Files (*.*)|*.*||";

const char* ActionText(const ActionEntry& entry) { return entry.text ? entry.text : DocumentCommandMenuText(entry.id); }

QString MenuText(const char* text) {
    QString t = QString::fromUtf8(text);
    const int tab = t.indexOf('\t');
    return tab >= 0 ? t.left(tab) : t;
}

// The menu text without its mnemonic marks: "&&" stays a literal "&".
QString PlainText(const QString& menuText) {
    QString plain;
    for (int i = 0; i < menuText.size(); ++i) {
        if (menuText[i] == '&' && i + 1 < menuText.size()) ++i;
        plain += menuText[i];
    }
    return plain;
}

// The shortcut after the tab. The command texts write "Ctrl-F"; the key sequence wants "Ctrl+F".
QKeySequence Shortcut(const char* text) {
    const QString t = QString::fromUtf8(text);
    const int tab = t.indexOf('\t');
    if (tab < 0) return QKeySequence();
    QString keys = t.mid(tab + 1);
    for (const char* modifier : {"Ctrl", "Shift", "Alt"})
        keys.replace(QString::fromLatin1(modifier) + '-', QString::fromLatin1(modifier) + '+');
    return QKeySequence(keys, QKeySequence::PortableText);
}

} // namespace

std::filesystem::path CMainFrame::DefaultSettingsFilePath() {
    const std::filesystem::path beside = GetSettingsFilePath();
    std::error_code ec;
    if (std::filesystem::exists(beside, ec) || ::access(beside.parent_path().c_str(), W_OK) == 0) return beside;
    // An installed program's folder is read-only: the user's configuration folder takes the file.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) return beside;
    QDir().mkpath(config);
    return std::filesystem::path(config.toStdString()) / "Rugolith.ini";
}

std::vector<std::string> CMainFrame::HelpFileCandidates() {
    const std::string folder = GetProgramFolder();
    return {folder + "Rugolith.html", folder + "Rugolith.pdf", folder + "Rugolith.chm"};
}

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

PaneFactory CMainFrame::ResultPaneFactory() {
    return [this](PaneKind kind, CRugolithDoc& doc, QWidget* parent) -> QWidget* {
        ResultViewKind view = ResultViewKind::Parameters;
        if (kind == PaneKind::Spectrum) view = ResultViewKind::Spectrum;
        if (kind == PaneKind::BearingRatio) view = ResultViewKind::BearingRatio;
        // Commands the views raise run after the event that raised them, like menu commands.
        QWidget* pane = CreateResultView(view, doc, parent, [this](int id) { PostCommand(id); },
                                         [this](int id) { return QueryCommand(id); });
        if (auto* spectrum = qobject_cast<CRugolithSpectView*>(pane)) spectrum->SetYAxisDialog(axisDialogs_.yAxis);
        return pane;
    };
}

// ---------------------------------------------------------------- actions, menus, bars

void CMainFrame::CreateActions() {
    for (const ActionEntry& entry : kActions) {
        const char* text = ActionText(entry);
        auto* action = new QAction(MenuText(text), this);
        action->setObjectName(QString::number(entry.id));
        action->setShortcut(Shortcut(text));
        // New has an accelerator but no shortcut in its menu text.
        if (entry.id == ids::kFileNew) action->setShortcut(QKeySequence(QKeySequence::New));
        action->setShortcutContext(Qt::WindowShortcut);
        if (entry.tool) action->setIconText(QString::fromUtf8(entry.tool));
        action->setToolTip(PlainText(MenuText(text)));
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        actions_[id] = action;
    }
}

QAction* CMainFrame::Action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QLabel* CMainFrame::StatusPane(int id) const {
    const auto it = statusPanes_.find(id);
    return it == statusPanes_.end() ? nullptr : it->second;
}

void CMainFrame::CreateMenus() {
    auto add = [this](QMenu* menu, std::initializer_list<int> list) {
        for (int id : list) {
            if (id == 0) menu->addSeparator();
            else if (QAction* a = Action(id)) menu->addAction(a);
        }
        return menu;
    };
    auto menu = [](QMenu* parent, const char* title) { return parent->addMenu(QString::fromUtf8(title)); };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, {ids::kFileNew, ids::kFileOpen, ids::kFileClose, ids::kFileSave, 0});
    add(menu(file, "Se&ttings"), {ids::kLoadSettings, ids::kSaveSettings});
    add(menu(file, "Export &Parameters"), {ids::kExportParameters, ids::kExportParametersAs, 0, ids::kAutoExportAfterLoading});
    add(menu(file, "Export Pro&files"),
        {ids::kExportDirectProfile, ids::kExportFormSuppressedProfile, ids::kExportPrimaryProfile,
         ids::kExportWavinessProfile, ids::kExportRoughnessProfile, ids::kExportClosingProfile,
         ids::kExportOpeningProfile, 0, ids::kExportAsphereResiduals});
    add(menu(file, "Export C&urves"),
        {ids::kExportPrimaryAdf, ids::kExportPrimaryBrc, 0, ids::kExportRoughnessAdf, ids::kExportRoughnessBrc,
         ids::kExportRoughnessProbability, 0, ids::kExportSpectrum});
    add(file, {ids::kProperties, 0, ids::kBatchProcessing, ids::kAutoLoading, 0, ids::kFilePrint, ids::kFilePrintPreview,
               ids::kFilePrintSetup, 0, ids::kAppExit});

    add(menuBar()->addMenu(QStringLiteral("&Edit")), {ids::kEditCopy, ids::kCopyDisplay});
    add(menuBar()->addMenu(QStringLiteral("&View")),
        {ids::kViewToolbar, ids::kViewStatusBar, 0, ids::kToggleUpperPane, ids::kToggleLowerPane});

    QMenu* display = menuBar()->addMenu(QStringLiteral("&Display"));
    add(menu(display, "Profile &Graph"),
        {ids::kDisplayDirect, ids::kDisplayPrimary, ids::kDisplayPrimaryWaviness, ids::kDisplayWaviness,
         ids::kDisplayPrimaryRoughness, ids::kDisplayRoughness, ids::kDisplayRoughnessWaviness, 0,
         ids::kShowClosingProfile, ids::kShowOpeningProfile, ids::kShowMotifRProfile, ids::kShowMotifWProfile, 0,
         ids::kHighlightExtremeSlopes});
    add(menu(display, "C&urve Display"),
        {ids::kCurveBearingRatio, ids::kCurveAmplitudeDistribution, ids::kCurveAdfAndBrc, ids::kCurveProbability, 0,
         ids::kShowRkLines});
    add(display, {ids::kShowFilterTransmission, 0, ids::kXYCursors, ids::kSelectionBox, ids::kExpandXAxis,
                  ids::kExpandYAxis, ids::kZoomBack, ids::kZoomAll, 0, ids::kProfileYScaling, ids::kProfileXScaling,
                  ids::kOneToOneYScaling, ids::kShowXValues, 0, ids::kMetric, ids::kImperial, 0});
    add(menu(display, "Parameter Col&umns"), {ids::kIncreaseColumns, ids::kDecreaseColumns});
    add(display, {ids::kParameterSelection, ids::kBearingRatioConfiguration, ids::kHtpConfiguration, 0});
    add(menu(display, "Page Hea&ding"),
        {ids::kIdentification, ids::kCompanyName, ids::kLogoFile, 0, ids::kHeading});
    add(display, {ids::kShowFullIniPath});

    QMenu* analysis = menuBar()->addMenu(QStringLiteral("&Analysis"));
    add(analysis, {ids::kFormRemoval, ids::kFiltering, 0});
    add(menu(analysis, "&Compute"),
        {ids::kComputeAll, ids::kComputeBetweenCursors, ids::kComputeOnZoom, ids::kExcludeBetweenCursors, 0,
         ids::kComputeOverRegion, ids::kComputeOverClearAperture, 0, ids::kFormOverWholeProfile});
    add(analysis, {ids::kInvertProfile, 0, ids::kAdjustRxqAnalysis, ids::kAdjustHscThresholds,
                   ids::kAdjustVcThresholds, ids::kAdjustPeakCountLevels, ids::kAdjustDiscrimination,
                   ids::kMotifConstants, 0, ids::kClosingBallRadius, ids::kOpeningBallRadius, ids::kWsegWindowWidth,
                   ids::kWpxEdgeWidth, ids::kAsphereSlopeWindow, 0});
    add(menu(analysis, "&Tip Compensation"), {ids::kCompensateTipRadius});

    add(menuBar()->addMenu(QStringLiteral("&Help")), {ids::kHelpTopics, 0, ids::kAppAbout});
    // F1 works without a menu entry of its own.
    addAction(Action(ids::kHelp));
    addAction(Action(ids::kHideBrcGraph));
    addAction(Action(ids::kHideSpectrumGraph));
}

void CMainFrame::CreateToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QString::number(ids::kToolBar));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->setMovable(true);
    for (int id : kToolBarOrder) {
        if (id == 0) toolBar_->addSeparator();
        else if (QAction* a = Action(id)) toolBar_->addAction(a);
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(ids::kStatusBar));
    struct Pane { int id; const char* sizing; };
    const Pane panes[] = {
        {ids::kPaneForm, "Least Square Line      "},
        {ids::kPaneFilter, "Filter:   Robust Gaussian (Coef: 150.0) :  0.8 mm (1000:1)      "},
        {ids::kPaneParameterFile, "   Rugolith.csv    "},
        {ids::kPaneAutoLoading, " AUTO LOADING "},
        {ids::kPaneAutoExport, "AUTO EXPORTING"},
        // The lock-key indicators have no portable source on Linux; their panes stay empty.
        {ids::kPaneCapsLock, "CAP"},
        {ids::kPaneNumLock, "NUM"},
        {ids::kPaneScrollLock, "SCRL"},
    };
    for (const Pane& pane : panes) {
        auto* label = new CStatusPane(QString::fromUtf8(pane.sizing), bar);
        label->setObjectName(QString::number(pane.id));
        bar->addPermanentWidget(label);
        statusPanes_[pane.id] = label;
    }
    // What the last load changed of its file stays in the message pane: a prompt or the loading
    // message that takes its place gives it back when it goes.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty() && !loadNote_.isEmpty()) statusBar()->showMessage(loadNote_);
    });
}

void CMainFrame::ShowLoadNote() {
    const QString note = QString::fromStdString(doc_.LoadNote);
    if (note == loadNote_) return;
    const bool shown = !loadNote_.isEmpty() && statusBar()->currentMessage() == loadNote_;
    loadNote_ = note;
    if (!note.isEmpty()) statusBar()->showMessage(note);
    else if (shown) statusBar()->clearMessage();
}

void CMainFrame::UpdateStatusPanes() {
    auto set = [this](int id, const std::string& text) {
        if (auto* pane = qobject_cast<CStatusPane*>(StatusPane(id))) pane->SetPaneText(QString::fromStdString(text));
    };
    set(ids::kPaneForm, FormPaneText(doc_));
    set(ids::kPaneFilter, FilterPaneText(doc_));
    set(ids::kPaneParameterFile, std::filesystem::path(doc_.CurrentParameterFile).filename().string());
    set(ids::kPaneAutoLoading, settings.IsAutoLoading ? "AUTO LOADING" : "");
    set(ids::kPaneAutoExport, doc_.AutoExport ? "AUTO EXPORTING" : "");
    ShowLoadNote();
}

void CMainFrame::UpdateTitle() {
    const std::string title = doc_.FileName.empty() ? std::string("Untitled") : doc_.FileName;
    setWindowTitle(QString::fromStdString(title + " - Rugolith"));
}

// ---------------------------------------------------------------- layout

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

QWidget* CMainFrame::Pane(PaneKind kind) const { return panes_[static_cast<int>(kind)]; }

bool CMainFrame::CreateSplitterLayout() {
    const QSize client = ClientSize();
    const int w = client.width(), h = client.height();
    const PaneLayoutPlan plan =
        PlanPaneLayout(w, h, m_nUpperRowPercent, m_nParamPanePercent, settings.UpperIsSplit, settings.LowerIsSplit);
    auto clientSize = [this] { return ClientSize(); };

    auto* main = new CLockableSplitterWnd(false, clientSize);
    main->setObjectName(QString::number(ids::kMainSplitter));
    main->m_nRestorePercent = plan.mainRestorePercent;

    auto* view = new CRugolithView(doc_, &settings, &shell_.logo);
    view->SetCommandPoster([this](int id) { PostCommand(id); });
    view->SetContextCommandSink([this](int id) { ExecuteCommand(id); });
    view->SetCommandStateQuery([this](int id) { return QueryCommand(id); });
    view->SetPrinterSource([this]() -> QPrinter& { return Printer(); });
    view->SetAxisDialogs(axisDialogs_);
    if (openDocument_) view->SetOpenDocumentHandler(openDocument_);
    for (auto& pane : panes_) pane = nullptr;

    CLockableSplitterWnd* upper = nullptr;
    if (settings.UpperIsSplit) {
        upper = new CLockableSplitterWnd(true, clientSize, main);
        upper->setObjectName(QStringLiteral("UpperSplitter"));
        upper->m_nRestorePercent = plan.upperRestorePercent;
        upper->addWidget(view);
        QWidget* brc = paneFactory_(PaneKind::BearingRatio, doc_, upper);
        panes_[static_cast<int>(PaneKind::BearingRatio)] = brc;
        upper->addWidget(brc);
        upper->SetFirstPaneSize(plan.profileWidth, w);
        main->addWidget(upper);
    } else {
        main->addWidget(view);
    }

    CLockableSplitterWnd* lower = nullptr;
    QWidget* param = nullptr;
    if (settings.LowerIsSplit) {
        lower = new CLockableSplitterWnd(true, clientSize, main);
        lower->setObjectName(QStringLiteral("LowerSplitter"));
        lower->m_nRestorePercent = plan.lowerRestorePercent;
        param = paneFactory_(PaneKind::ParameterTable, doc_, lower);
        QWidget* spectrum = paneFactory_(PaneKind::Spectrum, doc_, lower);
        panes_[static_cast<int>(PaneKind::Spectrum)] = spectrum;
        lower->addWidget(param);
        lower->addWidget(spectrum);
        lower->SetFirstPaneSize(plan.parameterWidth, w);
        main->addWidget(lower);
    } else {
        param = paneFactory_(PaneKind::ParameterTable, doc_, main);
        main->addWidget(param);
    }
    panes_[static_cast<int>(PaneKind::ParameterTable)] = param;
    main->SetFirstPaneSize(plan.upperRowHeight, h);
    // Every pane keeps a usable size however small the window becomes.
    for (QWidget* pane : {static_cast<QWidget*>(view), panes_[0].data(), panes_[1].data(), panes_[2].data()})
        if (pane) pane->setMinimumSize(CLockableSplitterWnd::kMinPaneWidth, CLockableSplitterWnd::kMinPaneHeight);

    // The old layout (and every view in it) goes; the document stays.
    setCentralWidget(main);
    mainSplitter_ = main;
    upperSplitter_ = upper;
    lowerSplitter_ = lower;
    profileView_ = view;
    view->setFocus();
    return true;
}

void CMainFrame::TogglePane(bool upperRow) {
    if (upperRow) settings.UpperIsSplit = !settings.UpperIsSplit;
    else settings.LowerIsSplit = !settings.LowerIsSplit;
    CreateSplitterLayout();
    UpdateAllViews();
}

void CMainFrame::SyncPaneLayout() {
    // The toggle flips the flag back, so the layout ends as the settings say.
    if (settings.UpperIsSplit != (upperSplitter_ != nullptr)) {
        settings.UpperIsSplit = !settings.UpperIsSplit;
        TogglePane(true);
    }
    if (settings.LowerIsSplit != (lowerSplitter_ != nullptr)) {
        settings.LowerIsSplit = !settings.LowerIsSplit;
        TogglePane(false);
    }
}

void CMainFrame::ActivateFrame(ShowMode mode) {
    if (m_bFirstActivation) {
        m_bFirstActivation = false;
        std::string error;
        switch (LoadOrWriteDefaultSettings(doc_, settings, m_strDefaultSettingsPath, &error)) {
        case StartupSettings::Loaded: SyncPaneLayout(); break;
        case StartupSettings::DefaultWritten: break;
        case StartupSettings::WriteFailed:
            std::fprintf(stderr, "Rugolith: could not write the default settings file %s: %s\n",
                         m_strDefaultSettingsPath.c_str(), error.c_str());
            break;
        case StartupSettings::Unreadable:
            std::fprintf(stderr, "Rugolith: the settings file %s cannot be read; it is left as it is\n",
                         m_strDefaultSettingsPath.c_str());
            break;
        }
        if (doc_.PointCount > 0) doc_.RunAnalysis();
        UpdateAllViews();
    }
    switch (mode) {
    case ShowMode::Hidden: break;
    case ShowMode::Normal: show(); break;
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
    if (fileName.empty()) {
        statusBar()->clearMessage();
        return;
    }
    statusBar()->showMessage(QStringLiteral("Loading %1...").arg(QString::fromStdString(fileName)));
    // Painted synchronously, panes and bars too: the load that follows keeps the event loop
    // from running. (A repaint of the frame alone leaves its children as they were.)
    if (!isVisible()) return;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isVisible()) w->update();
    repaint();
}

// ---------------------------------------------------------------- job command lines

std::uint64_t CMainFrame::OnCopyData(const std::string& commandLine, const std::filesystem::path& workingFolder,
                                     std::uint64_t spoolNumber) {
    if (commandLine.empty()) return 0;
    showMinimized();
    return jobs_.Enqueue(commandLine, workingFolder, spoolNumber);
}

// ---------------------------------------------------------------- command route

void CMainFrame::PostCommand(int id) {
    QTimer::singleShot(0, this, [this, id] { ExecuteCommand(id); });
}

void CMainFrame::ExecuteCommand(int id) {
    bool handled = false;
    // Print commands reach the profile view whichever pane is active.
    if (profileView_ && profileView_->OnCommand(id)) handled = true;
    else if (documentCommands_.execute && documentCommands_.execute(id)) handled = true;
    else if (id == ids::kMetric) { doc_.OnMetric(); handled = true; }
    else if (id == ids::kImperial) { doc_.OnImperial(); handled = true; }
    else if (ExecuteFrameCommand(id)) handled = true;
    else if (appCommands_.execute) handled = appCommands_.execute(id);
    (void)handled;
    UpdateAllViews();
}

CommandState CMainFrame::QueryCommand(int id) const {
    CommandState state;
    if (profileView_ && profileView_->OnUpdateCommand(id, state)) return state;
    if (documentCommands_.update && documentCommands_.update(id, state)) return state;
    if (id == ids::kMetric) return doc_.OnUpdateMetric();
    if (id == ids::kImperial) return doc_.OnUpdateImperial();
    if (UpdateFrameCommand(id, state)) return state;
    if (appCommands_.update && appCommands_.update(id, state)) return state;
    // A command nobody handles yet is shown disabled.
    return CommandState{false, false};
}

void CMainFrame::RefreshCommandStates() {
    // While a load or an analysis runs every document command is greyed; whatever started it
    // (a command, the command line, a drop, a job), the states are taken again once it is over.
    if (doc_.IsBusy() && !refreshPending_) {
        refreshPending_ = true;
        QTimer::singleShot(kBusyRefreshDelayMs, this, [this] {
            refreshPending_ = false;
            RefreshCommandStates();
        });
    }
    for (const auto& [id, action] : actions_) {
        const CommandState state = QueryCommand(id);
        action->setEnabled(state.enabled);
        if (state.checked) action->setCheckable(true);
        if (action->isCheckable()) action->setChecked(state.checked);
    }
}

bool CMainFrame::ExecuteFrameCommand(int id) {
    switch (id) {
    case ids::kToggleUpperPane: TogglePane(true); return true;
    case ids::kToggleLowerPane: TogglePane(false); return true;
    case ids::kHideBrcGraph:
        TogglePane(true);
        doc_.GetHost().Show("Use the 'view' menu to restore the BRC/ADF curve display.");
        return true;
    case ids::kHideSpectrumGraph:
        TogglePane(false);
        doc_.GetHost().Show("Use the 'view' menu to restore the wavelength content graph.");
        return true;
    case ids::kLoadSettings: OnLoadSettings(); return true;
    case ids::kAutoLoading: OnAutoLoading(); return true;
    case ids::kSaveSettings: OnSaveSettings(); return true;
    case ids::kShowFullIniPath: OnShowFullIniPath(); return true;
    case ids::kHelp:
    case ids::kHelpTopics: OpenHelpFile(); return true;
    case ids::kCopyDisplay: CopyWindowToClipboard(); return true;
    case ids::kViewToolbar: toolBar_->setVisible(toolBar_->isHidden()); return true;
    case ids::kViewStatusBar: statusBar()->setVisible(statusBar()->isHidden()); return true;
    case ids::kAppExit: close(); return true;
    default: return false;
    }
}

bool CMainFrame::UpdateFrameCommand(int id, CommandState& state) const {
    state = CommandState{};
    switch (id) {
    case ids::kToggleUpperPane: state.checked = settings.UpperIsSplit; return true;
    case ids::kToggleLowerPane: state.checked = settings.LowerIsSplit; return true;
    case ids::kShowFullIniPath: state.checked = settings.ShowINIPathInHeading; return true;
    case ids::kViewToolbar: state.checked = toolBar_ && !toolBar_->isHidden(); return true;
    case ids::kViewStatusBar: state.checked = !statusBar()->isHidden(); return true;
    case ids::kHideBrcGraph:
    case ids::kHideSpectrumGraph:
    case ids::kLoadSettings:
    case ids::kAutoLoading:
    case ids::kSaveSettings:
    case ids::kHelp:
    case ids::kHelpTopics:
    case ids::kCopyDisplay:
    case ids::kAppExit: return true;
    default: return false;
    }
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
    if (const int id = DisplayCommandForKey(event->text())) PostCommand(id);
    QMainWindow::keyPressEvent(event);
}

// ---------------------------------------------------------------- settings, help, clipboard

bool CMainFrame::LoadSettingsFile(const std::filesystem::path& path) {
    if (!LoadSettings(doc_, settings, path)) return false;
    // A settings file switches auto-loading off: no file is taken while the status bar says so.
    StopAutoLoadTimer();
    // Only a file whose settings are now in force becomes the one the heading names.
    settings.SettingsPath = path.string();
    SyncPaneLayout();
    return true;
}

bool CMainFrame::SaveSettingsFile(const std::filesystem::path& path) {
    std::string error;
    if (!SaveSettings(doc_, settings, path, &error)) {
        doc_.GetHost().Show("Could not write file.", Icon::Warning);
        return false;
    }
    settings.SettingsPath = path.string();
    return true;
}

void CMainFrame::OnLoadSettings() {
    const std::string path = dialogs_.openFile(this, QStringLiteral("Load Settings"), kSettingsFilter, settings.SettingsPath);
    if (path.empty()) return;
    if (!LoadSettingsFile(path))
        doc_.GetHost().Show("The settings file could not be read:\n" + path, Icon::Warning);
    if (doc_.DataLoaded) doc_.RunAnalysis();
    UpdateAllViews();
}

void CMainFrame::OnSaveSettings() {
    const std::string path =
        dialogs_.saveFile(this, QStringLiteral("Save Settings"), kSettingsFilter, settings.SettingsPath, QStringLiteral("ini"));
    if (path.empty()) return;
    SaveSettingsFile(path);
    UpdateAllViews();
}

void CMainFrame::OnShowFullIniPath() {
    settings.ShowINIPathInHeading = !settings.ShowINIPathInHeading;
    UpdateAllViews();
}

void CMainFrame::OpenHelpFile() {
    // No help viewer for the original's compiled help on Linux: the first of an HTML, PDF or
    // compiled help file next to the program opens in the desktop's viewer.
    for (const std::string& candidate : HelpFileCandidates()) {
        if (QFileInfo(QString::fromStdString(candidate)).isFile()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(candidate)));
            return;
        }
    }
    doc_.GetHost().Show("The help file could not be found:\n" + HelpFileCandidates().back(), Icon::Warning);
}

void CMainFrame::CopyWindowToClipboard() {
    const QImage image = grab().toImage();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image);
}

} // namespace rg
