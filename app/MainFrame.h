#pragma once
// The single top-level window: toolbar, status bar with the analysis read-outs, the two-level
// splitter layout of the four panes, the current settings file, the first activation that reads
// (or writes) the default settings file, and the job command lines that reach the program.
#include "platform/qt/FileDialogs.h"
#include "app/JobQueue.h"
#include "app/PaneLayout.h"
#include "interfaces/AxisDialogs.h"
#include "output/AutoLoading.h"
#include "output/SettingsFile.h"

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QPrinter;
class QTimer;
class QToolBar;

namespace rg {

class CommandDialogs;
class CRugolithDoc;
class CRugolithView;
class CStatusPane;
struct CommandState;
struct ShellServices;

// Handlers of one level of the command route (view, document, frame, application): false when
// the id is not theirs.
struct CommandHandlers {
    std::function<bool(int id)> execute;
    std::function<bool(int id, CommandState& state)> update;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        std::filesystem::path defaultSettingsPath;  // empty: DefaultSettingsFilePath()
        PaneFactory paneFactory;                    // empty: the result views
        FileDialogs dialogs;                        // empty members: DefaultFileDialogs()
        JobQueue::LineProcessor jobProcessor;       // empty: RunJobCommandLine
        AxisDialogs axisDialogs;                    // empty members: the X-axis and Y-axis dialogs
    };

    CMainFrame(CRugolithDoc& doc, ShellServices& shell, Options options, QWidget* parent = nullptr);
    ~CMainFrame() override;

    int m_nUpperRowPercent = 50;
    int m_nParamPanePercent = 50;
    bool m_bFirstActivation = true;
    std::string m_strDefaultSettingsPath;
    // The frame's part of the settings file; SettingsPath is the current settings file.
    FrameSettings settings;

    enum class ShowMode { Hidden, Normal, Minimized };
    // The first activation's work (once), then the window is shown as asked.
    void ActivateFrame(ShowMode mode);

    bool CreateSplitterLayout();
    void TogglePane(bool upperRow);
    void SyncPaneLayout();

    // A job command line handed to the program: minimise, then queue it for the job processor,
    // to run as its caller in the working folder would (empty: the current folder). The job's
    // number in the queue, 0 for an empty line. spoolNumber: its entry in the job spool (0: none).
    std::uint64_t OnCopyData(const std::string& commandLine, const std::filesystem::path& workingFolder = {},
                             std::uint64_t spoolNumber = 0);

    // The command route: the profile view, the document, the frame, the application.
    void ExecuteCommand(int id);
    CommandState QueryCommand(int id) const;
    void RefreshCommandStates();
    void SetDocumentCommands(CommandHandlers handlers) { documentCommands_ = std::move(handlers); }
    void SetApplicationCommands(CommandHandlers handlers) { appCommands_ = std::move(handlers); }

    // Redraws every pane from the document and refreshes the status panes and the title.
    void UpdateAllViews();
    // "Loading <name>..." in the message pane, the window painted at once (empty: cleared).
    void ShowLoadingMessage(const std::string& fileName);

    // Settings commands and their file operations.
    void OnLoadSettings();
    void OnSaveSettings();
    bool LoadSettingsFile(const std::filesystem::path& path);
    bool SaveSettingsFile(const std::filesystem::path& path);
    void OnShowFullIniPath();
    void OpenHelpFile();
    void CopyWindowToClipboard();

    // Auto-loading: its command, the checks before the timer runs, one tick, and the timer
    // (id 1, every 2000 ms; m_nAutoLoadTimer is -1 while none runs). MainFrameAutoLoad.cpp.
    void OnAutoLoading();
    bool StartAutoLoading();
    bool PollAutoLoad();
    void StartAutoLoadTimer();
    void StopAutoLoadTimer();
    void BringToForeground();
    int m_nAutoLoadTimer = -1;
    AutoLoadState autoLoad;
    // The setup dialogs of the frame's commands (null: they answer Cancel).
    void SetSetupDialogs(CommandDialogs* dialogs) { setupDialogs_ = dialogs; }
    // How an auto-loaded file opens (the application's open road); empty: the document's load.
    void SetAutoLoadOpener(std::function<bool(const std::string&)> open) { autoLoadOpen_ = std::move(open); }

    // How files dropped on the profile view open (the application's open path).
    void SetOpenDocumentHandler(std::function<void(const std::string&)> open);
    // The printer of the print commands; it outlives the views the layout replaces.
    // Made at the first print command: a job instance never touches the print system.
    QPrinter& Printer();

    CRugolithView* ProfileView() const;
    QWidget* Pane(PaneKind kind) const;
    CLockableSplitterWnd* MainSplitter() const { return mainSplitter_; }
    CLockableSplitterWnd* UpperSplitter() const { return upperSplitter_; }
    CLockableSplitterWnd* LowerSplitter() const { return lowerSplitter_; }
    QAction* Action(int id) const;
    QLabel* StatusPane(int id) const;
    // The message pane's note of the last load (a refused or cut file), left of the panes.
    CStatusPane* MessagePane() const { return messagePane_; }
    JobQueue& Jobs() { return jobs_; }
    const FileDialogs& Dialogs() const { return dialogs_; }
    // The file dialogs; one whose path names no folder starts in ProfileFolder.
    void SetDialogs(FileDialogs dialogs);
    // The folder of the profile last opened or saved (also after Close); empty before any.
    std::string ProfileFolder();
    // The size the layout divides: the area between the bars.
    QSize ClientSize() const;

    // The help files looked for next to the program, in order.
    static std::vector<std::string> HelpFileCandidates();
    // What the user is told when none of them is there: the names looked for and where.
    static std::string HelpNotFoundText(const std::vector<std::string>& candidates);
    // The default settings file: "Rugolith.ini" in the program's folder, or in the user's
    // configuration folder when the program's folder cannot take it.
    static std::filesystem::path DefaultSettingsFilePath();
    // The first activation's reading of the default settings file into the document and the
    // frame's settings, or the writing of one with the defaults when there is none; what cannot
    // be done is said on stderr.
    static StartupSettings ReadStartupSettings(CRugolithDoc& doc, FrameSettings& settings, const std::string& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void UpdateStatusPanes();
    void ShowLoadNote();
    void UpdateTitle();
    bool ExecuteFrameCommand(int id);
    bool UpdateFrameCommand(int id, CommandState& state) const;
    void PostCommand(int id);

    CRugolithDoc& doc_;
    ShellServices& shell_;
    PaneFactory ResultPaneFactory();
    PaneFactory paneFactory_;
    FileDialogs dialogs_;
    std::string profileFolder_;
    AxisDialogs axisDialogs_;
    JobQueue jobs_;
    CommandHandlers documentCommands_;
    CommandHandlers appCommands_;
    std::map<int, QAction*> actions_;
    std::map<int, QLabel*> statusPanes_;
    CStatusPane* messagePane_ = nullptr;  // the document's LoadNote, or what a load in progress loads
    QString loadingMessage_;
    QToolBar* toolBar_ = nullptr;
    QPointer<CLockableSplitterWnd> mainSplitter_;
    QPointer<CLockableSplitterWnd> upperSplitter_;
    QPointer<CLockableSplitterWnd> lowerSplitter_;
    QPointer<CRugolithView> profileView_;
    std::unique_ptr<QPrinter> printer_;
    std::function<void(const std::string&)> openDocument_;
    QPointer<QWidget> panes_[3];
    AutoLoadActions AutoLoadHooks();
    CommandDialogs* setupDialogs_ = nullptr;
    QTimer* autoLoadTimer_ = nullptr;
    std::function<bool(const std::string&)> autoLoadOpen_;
    bool refreshPending_ = false;  // a refresh of the command states waits for the busy document
    static constexpr int kBusyRefreshDelayMs = 20;
    // How long the first show waits for the window system to map the frame, so that it is painted
    // before the first load keeps the event loop from running.
    static constexpr int kFirstShowExposeWaitMs = 500;
};

} // namespace rg
