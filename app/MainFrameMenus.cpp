// The frame's commands as the user meets them: the actions with their menu texts and shortcuts,
// the menus, the toolbar, and the status bar with its panes.
#include "app/MainFrame.h"

#include "analysis/document/RugolithDoc.h"
#include "app/StatusPane.h"
#include "app/StatusTexts.h"
#include "app/commands/DocumentCommands.h"
#include "resources/CommandIds.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace rg {

namespace {

// One row of kActions: the command id, its menu text (a shortcut may follow a tab), and its
// toolbar label. CreateActions turns each row into one QAction kept under that id, and the menus
// and the toolbar then share that action.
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
// A row without its own text takes the document command table's menu text. Either way the text may
// carry a shortcut after a tab, so MenuText and Shortcut both split at that tab.
const char* ActionText(const ActionEntry& entry) { return entry.text ? entry.text : DocumentCommandMenuText(entry.id); }

// The part before the first tab, which is the text the menu shows: "&Open...\tCtrl+O" gives
// "&Open...". A text with no tab is returned whole.
QString MenuText(const char* text) {
    QString t = QString::fromUtf8(text);
    const int tab = t.indexOf('\t');
    return tab >= 0 ? t.left(tab) : t;
}

// The menu text without its mnemonic marks: "&&" stays a literal "&".
QString PlainText(const QString& menuText) {
    QString plain;
    for (int i = 0; i < menuText.size(); ++i) {
        // An '&' with a character after it is dropped and that character kept: "&X&&Y Axis
        // Cursors" gives "X&Y Axis Cursors". A trailing '&' has nothing after it and is kept.
        if (menuText[i] == '&' && i + 1 < menuText.size()) ++i;
        plain += menuText[i];
    }
    return plain;
}

// The shortcut after the tab. The command texts write "Ctrl-F"; the key sequence wants "Ctrl+F".
QKeySequence Shortcut(const char* text) {
    const QString t = QString::fromUtf8(text);
    const int tab = t.indexOf('\t');
    // With no tab the sequence is empty, and setShortcut then leaves the action without a
    // shortcut.
    if (tab < 0) return QKeySequence();
    QString keys = t.mid(tab + 1);
    // Only a modifier followed by '-' is rewritten: "Ctrl-Shift-F" becomes "Ctrl+Shift+F". A text
    // already written with '+' passes unchanged.
    for (const char* modifier : {"Ctrl", "Shift", "Alt"})
        keys.replace(QString::fromLatin1(modifier) + '-', QString::fromLatin1(modifier) + '+');
    // PortableText reads the English modifier names whatever the locale, which matches how the
    // command texts are written.
    return QKeySequence(keys, QKeySequence::PortableText);
}

} // namespace

// The constructor runs this before CreateMenus and CreateToolBar, because both look the actions up
// by id and skip an id that has none. Each action is a child of the frame.
void CMainFrame::CreateActions() {
    for (const ActionEntry& entry : kActions) {
        const char* text = ActionText(entry);
        auto* action = new QAction(MenuText(text), this);
        // The object name is the command id in decimal.
        action->setObjectName(QString::number(entry.id));
        action->setShortcut(Shortcut(text));
        // New has an accelerator but no shortcut in its menu text.
        if (entry.id == ids::kFileNew) action->setShortcut(QKeySequence(QKeySequence::New));
        // WindowShortcut: the keys work anywhere in the frame's window, not only while a menu or
        // the toolbar has focus.
        action->setShortcutContext(Qt::WindowShortcut);
        if (entry.tool) action->setIconText(QString::fromUtf8(entry.tool));
        // The tool tip drops both the shortcut and the '&' marks: "&Open...\tCtrl+O" becomes
        // "Open...".
        action->setToolTip(PlainText(MenuText(text)));
        const int id = entry.id;
        // Menu, toolbar and shortcut all reach ExecuteCommand. Its UpdateAllViews refreshes the
        // panes and the enabled and checked states of every action.
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        actions_[id] = action;
    }
    // Metric and Imperial are one choice of two: an exclusive group, shown as radio items.
    auto* units = new QActionGroup(this);
    units->setObjectName(QStringLiteral("UnitsGroup"));
    units->setExclusive(true);
    // Action(id) is not checked for null because both ids are rows of kActions. They are made
    // checkable before joining the group, so RefreshCommandStates can set which one is checked
    // from QueryCommand.
    for (int id : {ids::kMetric, ids::kImperial}) {
        QAction* action = Action(id);
        action->setCheckable(true);
        units->addAction(action);
    }
}

// Null for an id that has no row in kActions. CreateMenus and CreateToolBar skip such an id.
QAction* CMainFrame::Action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Null for an id that is not among CreateStatusBar's panes. UpdateStatusPanes' setter then does
// nothing for it.
QLabel* CMainFrame::StatusPane(int id) const {
    const auto it = statusPanes_.find(id);
    return it == statusPanes_.end() ? nullptr : it->second;
}

void CMainFrame::CreateMenus() {
    // Adds the listed actions to menu in order, with 0 as a separator, and returns the menu. An id
    // with no action is skipped silently.
    auto add = [this](QMenu* menu, std::initializer_list<int> list) {
        for (int id : list) {
            if (id == 0) menu->addSeparator();
            else if (QAction* a = Action(id)) menu->addAction(a);
        }
        return menu;
    };
    // Adds a submenu to parent at this point. Its items come from the add call that wraps it, so
    // submenus appear in the order of these calls.
    auto menu = [](QMenu* parent, const char* title) { return parent->addMenu(QString::fromUtf8(title)); };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // The trailing 0 puts a separator between Save and the Settings submenu that follows.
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

    // The Help menu lists Help Topics and About. Help (F1) runs the same OpenHelpFile as Help
    // Topics but has no menu entry.
    add(menuBar()->addMenu(QStringLiteral("&Help")), {ids::kHelpTopics, 0, ids::kAppAbout});
    // F1 works without a menu entry of its own.
    addAction(Action(ids::kHelp));
    // Like Help, the two hide-graph commands are in no menu of the bar. Adding them to the frame
    // keeps them among the window's actions.
    addAction(Action(ids::kHideBrcGraph));
    addAction(Action(ids::kHideSpectrumGraph));
}

// Buttons are text only, so each shows the action's iconText, which CreateActions set from the
// row's toolbar label (for example "Load Set.").
void CMainFrame::CreateToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QString::number(ids::kToolBar));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->setMovable(true);
    // Ids in kToolBarOrder are looked up one by one; 0 adds a separator and an id with no action
    // is skipped.
    for (int id : kToolBarOrder) {
        if (id == 0) toolBar_->addSeparator();
        else if (QAction* a = Action(id)) toolBar_->addAction(a);
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(ids::kStatusBar));
    // Each pane starts out showing its sizing text. As the note below says, the blanks in these
    // texts are part of the room the panes leave to the message pane.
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
    // What the last load said of its file (refused, cut) stays in the message pane until the next
    // load: whole where the bar has the room, else cut with an ellipsis, and whole in its tool
    // tip. It takes what the panes leave, and the panes leave it the blanks of their sizing texts
    // and, in a narrow window, the room for its start: the form, filter and file panes are cut
    // first, the indicators that are on stay whole. The loading message takes its place while a
    // file loads; a prompt covers it while it shows (the bar hides its normal widgets then) and
    // gives it back.
    messagePane_ = new CStatusPane(QString(), bar);
    messagePane_->setObjectName(QStringLiteral("MessagePane"));
    messagePane_->setFrameStyle(QFrame::NoFrame);
    // Ignored horizontally, so the message text never widens the bar. The stretch of 1 in
    // addWidget gives it whatever the permanent panes leave.
    messagePane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    messagePane_->SetKeepsStartShown(true);
    bar->addWidget(messagePane_, 1);
    // Permanent widgets sit at the right and stay while a prompt hides the normal ones. Only the
    // auto-loading and auto-export panes keep their text whole; the others can be cut.
    for (const Pane& pane : panes) {
        auto* label = new CStatusPane(QString::fromUtf8(pane.sizing), bar);
        label->setObjectName(QString::number(pane.id));
        label->SetKeepsTextWhole(pane.id == ids::kPaneAutoLoading || pane.id == ids::kPaneAutoExport);
        bar->addPermanentWidget(label);
        // UpdateStatusPanes and ShowLoadNote reach the panes through this map, by id.
        statusPanes_[pane.id] = label;
    }
    // A prompt's text, whole, however little of the bar is left for it.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& text) { statusBar()->setToolTip(text); });
}

// Called from UpdateStatusPanes, ShowLoadingMessage and the auto-load notice. It does nothing
// before CreateStatusBar has made the pane.
void CMainFrame::ShowLoadNote() {
    if (!messagePane_) return;
    // While a file loads, the pane says so; the last load's note comes back after it.
    const QString text = loadingMessage_.isEmpty() ? QString::fromStdString(doc_.LoadNote) : loadingMessage_;
    messagePane_->SetPaneText(text);
    // Every permanent pane is told whether a message shows (true for any non-empty text), so all
    // of them switch together as the message appears or clears.
    for (const auto& [id, pane] : statusPanes_)
        if (auto* status = qobject_cast<CStatusPane*>(pane)) status->SetSizedByText(!text.isEmpty());
}

// Reached from UpdateAllViews after every command. Each pane's text is rebuilt from the document
// and the settings, and an empty string blanks the pane, as AUTO LOADING does when auto-loading is
// off.
void CMainFrame::UpdateStatusPanes() {
    auto set = [this](int id, const std::string& text) {
        if (auto* pane = qobject_cast<CStatusPane*>(StatusPane(id))) pane->SetPaneText(QString::fromStdString(text));
    };
    set(ids::kPaneForm, FormPaneText(doc_));
    set(ids::kPaneFilter, FilterPaneText(doc_));
    set(ids::kPaneParameterFile, std::filesystem::path(doc_.CurrentParameterFile).filename().string());
    set(ids::kPaneAutoLoading, settings.IsAutoLoading ? "AUTO LOADING" : "");
    set(ids::kPaneAutoExport, doc_.AutoExport ? "AUTO EXPORTING" : "");
    // Last, so that the panes' sizing follows the message pane's current text after the texts
    // above have changed.
    ShowLoadNote();
}

// Replaces the constructor's plain "Rugolith" title on every UpdateAllViews. A document with no
// FileName reads "Untitled - Rugolith".
void CMainFrame::UpdateTitle() {
    const std::string title = doc_.FileName.empty() ? std::string("Untitled") : doc_.FileName;
    setWindowTitle(QString::fromStdString(title + " - Rugolith"));
}

} // namespace rg
