#pragma once
// Auto-loading: another program (an instrument's control software) drops profiles into a watched
// folder, or rewrites one watched file, and every tick of the main frame's timer opens what is
// new through the normal open road. In folder mode each loaded file is then deleted or moved to
// a storage folder; in single-file mode the file is loaded again whenever its modification time
// moves on.
//
// This side knows no timer and no window: the frame drives PollAutoLoad once per tick and lends
// it its timer, its open road and its window through AutoLoadActions.
//
// How a finished file is told from one still being written: its size and modification time
// (nanoseconds) must be the same as at the previous tick, no process may have it open for
// writing, no write to it may have been seen that no close followed, and no other program may
// hold a lock on it.
//
// Only regular files are taken: a link or any other special file in the watched folder is left
// alone, and the log names it once. A file is opened by its name before its load and held open;
// the load reads it through the held descriptor (HeldFileSource), so that what is analysed, and
// deleted or moved afterwards, is one file: a newer file that another program renamed over it
// meanwhile, or a link put in its place, stays, as a new candidate (a link is never one). Its
// companions are read only as regular files of its own folder; one that is a link makes the file
// refused. A file changed while it was read is read again once it stands still.
//
// The storage folder is entered without following a link at its last component, and refused,
// auto-loading stopping, when it is a link or another user could change what is stored there.
//
// A file is deleted or moved only after a reader accepted it and everything its load was to
// write (the automatic parameter row) is written. A file that no reader accepts is moved to the
// storage folder in move mode and kept in delete mode; the window names it and says why until the
// next load. What has to be copied to be stored (another user's file, or one on another file
// system) is copied with its holes, and only when it holds no more than the largest profile file
// (kLargestProfileFileBytes): a larger one stays where it is, so that nothing dropped costs the lab
// more of its disk than it costs whoever dropped it, nor keeps the window waiting for long. A file that stays (refused, or not moved or deleted) is passed over until it
// changes, so that it neither stalls the files after it nor comes back at every tick. A file whose results could not be written
// stays too and is loaded again every kAutoLoadRetryTicks ticks until they are written, the
// files after it waiting meanwhile so that the results keep their order; the failure is logged
// once for the file and shown once until a write succeeds again.
#include "output/FolderFiles.h"
#include "output/SettingsFile.h"
#include "platform/core/FileWriters.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace rg {

class CRugolithDoc;
class Host;

inline constexpr int kAutoLoadTimerId = 1;
inline constexpr int kAutoLoadPeriodMs = 2000;
// A loaded file whose results could not be written is loaded again every this many ticks (30 s).
inline constexpr int kAutoLoadRetryTicks = 15;
static_assert(kAutoLoadRetryTicks * kAutoLoadPeriodMs == 30000, "the messages say 30 seconds");

inline constexpr const char* kActivateAutoLoadingQuestion = "Do you want to activate auto-loading?";
inline constexpr const char* kInvalidStorageFolderText =
    "Invalid folder for storage after auto-loading.\nAuto-loading not acitvated.";
// Shown when the storage folder is refused while files are moved: head, the folder and why, tail.
inline constexpr const char* kStorageFolderRefusedHead = "Invalid folder for storage after auto-loading:\n";
inline constexpr const char* kStorageFolderRefusedTail = "\nAuto-loading stopped.";
inline constexpr const char* kCouldNotCopyToHoldText = "Couldn't copy to hold.";
inline constexpr const char* kCouldNotDeleteText = "Couldn't delete";
// Shown once when the results of an auto-loaded file cannot be written, as head, the file's
// path, ":\n", the reason and tail.
inline constexpr const char* kResultsNotWrittenHead = "The results of the auto-loaded file\n";
inline constexpr const char* kResultsNotWrittenTail =
    "\n\nThe file stays where it is and is loaded again every 30 seconds until its results are written.";

// The members of the Auto Loading Setup dialog.
struct AutoLoadingDialogData {
    std::string folder;         // watched folder (group mode)
    std::string mask;           // name pattern (group mode)
    std::string moveToFolder;   // storage folder
    std::string specificFile;   // watched file (specific mode)
    int afterLoading = -1;      // 0 move the file, 1 delete it
    int mode = -1;              // 0 specific file, 1 group of files
    bool activate = false;
    bool topmost = false;
    std::string openFilter;     // for the file dialog behind "Select"
};

// A loaded file whose results could not be written, waiting for its next try.
struct UnwrittenFile {
    std::string path;
    FileStamp stamp;     // as it was loaded; a changed file is a new file
    int ticksLeft = 0;   // until the next try
};

// What auto-loading remembers between ticks.
struct AutoLoadState {
    std::string lastPath;         // the file last auto-loaded
    std::int64_t lastTimeNs = 0;  // its modification time when it was loaded
    std::map<std::string, FileStamp> seen;        // the candidates' stamps at the previous tick
    std::map<std::string, FileStamp> passedOver;  // refused or left behind, until they change
    std::set<std::string> leftAlone;              // special files already logged, until they go
    std::optional<UnwrittenFile> unwritten;
    bool unwrittenShown = false;  // the user was told; again only after a write succeeded
    FolderWriteWatch writes;      // the writes seen in the watched folder
};

// What the frame lends a tick.
struct AutoLoadActions {
    std::function<bool()> modalDialogOpen;                 // empty: never
    std::function<bool(const std::string& path)> open;     // the open road; true when a reader took the file
    std::function<void()> stopTimer;
    std::function<void()> startTimer;
    std::function<void()> bringToForeground;
    std::function<void(const std::string& text)> log;      // files passed over or left behind
    // A file that no reader took, with the reason: shown in the window until the next load.
    std::function<void(const std::string& text)> notice;
};

// The dialog's members from the settings.
AutoLoadingDialogData FillAutoLoadingDialog(const FrameSettings& settings, const std::string& openFilter);

// OK of the dialog: copies it back, decides whether auto-loading is on (asking when it was off
// and stays off), restarts the single-file clock when it is on, and ends both folders with a
// separator. True when auto-loading is now on.
bool ApplyAutoLoadingDialog(const AutoLoadingDialogData& dialog, FrameSettings& settings, AutoLoadState& state,
                            const std::function<bool()>& askActivate);

// Checks what the settings point at and starts the timer. A mask with folders, a watched folder
// or file that is no path of this system, and a storage folder that cannot be made, show their
// message and start nothing (auto-loading stays switched on, as the status bar says).
bool StartAutoLoading(const FrameSettings& settings, Host& host, const AutoLoadActions& actions);

// One tick: does nothing while the document is busy or a modal dialog is open; otherwise opens at
// most one file. True when a file was loaded.
bool PollAutoLoad(CRugolithDoc& doc, const FrameSettings& settings, AutoLoadState& state,
                  const AutoLoadActions& actions);

} // namespace rg
