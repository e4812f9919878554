#include "output/AutoLoading.h"

#include "analysis/document/RugolithDoc.h"
#include "output/LoadWritesWatch.h"
#include "output/ProfileFileStatus.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileMove.h"
#include "platform/core/Host.h"
#include "platform/core/LoadSource.h"

#include <algorithm>
#include <system_error>
#include <unistd.h>

namespace rg {

namespace {

namespace fs = std::filesystem;

// A line for paths that a settings file brought from another system.
std::string ForeignPathHint(const std::string& path) {
    return path.find('\\') != std::string::npos ? "\n(A Windows path: choose a folder of this computer.)" : "";
}

std::string NotActivated(const std::string& what, const std::string& path) {
    return what + "\n" + path + ForeignPathHint(path) + "\nAuto-loading not activated.";
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// Restores the document's silent switch however the load ends.
class SilentLoad {
public:
    explicit SilentLoad(CRugolithDoc& doc) : doc_(doc), before_(doc.SilentMode) { doc_.SilentMode = true; }
    ~SilentLoad() { doc_.SilentMode = before_; }
    SilentLoad(const SilentLoad&) = delete;
    SilentLoad& operator=(const SilentLoad&) = delete;

private:
    CRugolithDoc& doc_;
    bool before_;
};

void Log(const AutoLoadActions& actions, const std::string& text) {
    if (actions.log) actions.log(text);
}

struct Candidate {
    std::string path;
    FileStamp stamp;
};

// Nobody writes the file or holds it, and it can be read.
bool IsReady(const AutoLoadState& state, const std::string& path) {
    return !state.writes.IsBeingWritten(fs::path(path).filename().string()) && !IsFileLocked(path) &&
           FileExists(path);
}

// A file is taken once it has stood still for a whole tick and is ready.
bool IsSettled(const AutoLoadState& state, const std::string& path, const FileStamp& stamp) {
    const auto previous = state.seen.find(path);
    if (previous == state.seen.end() || !(previous->second == stamp)) return false;
    return IsReady(state, path);
}

bool PassedOver(const AutoLoadState& state, const std::string& path, const FileStamp& stamp) {
    const auto it = state.passedOver.find(path);
    return it != state.passedOver.end() && it->second == stamp;
}

// Takes in the writes seen in the folder since the last tick.
void FollowWrites(AutoLoadState& state, const fs::path& folder) {
    if (!folder.empty()) state.writes.Follow(folder);
    state.writes.Update();
}

// A link or another special file at a watched name is never read: the log names each once while
// it stays.
void LeaveAlone(const AutoLoadActions& actions, AutoLoadState& state, const std::string& path) {
    if (state.leftAlone.insert(path).second)
        Log(actions, "Auto-loading: " + path + " is not a regular file (a link, a pipe or a device); it is left alone.");
}

void NoteSpecialFiles(const AutoLoadActions& actions, AutoLoadState& state, const std::set<std::string>& special) {
    std::erase_if(state.leftAlone, [&special](const std::string& path) { return !special.count(path); });
    for (const std::string& path : special) LeaveAlone(actions, state, path);
}

// Folder mode: the first settled match in name order that is not passed over. Every match's stamp
// is noted for the next tick, and what is passed over is forgotten once it is gone or changed.
std::optional<Candidate> ChooseFromFolder(const FrameSettings& settings, AutoLoadState& state,
                                          const AutoLoadActions& actions) {
    FollowWrites(state, settings.AutoLoadFolder);
    std::map<std::string, FileStamp> seen;
    std::set<std::string> special;
    std::optional<Candidate> chosen;
    for (const fs::path& match : EntriesMatching(settings.AutoLoadFolder, settings.AutoLoadMask)) {
        const std::string path = match.string();
        const std::optional<FileStamp> stamp = ReadFileStamp(match);
        if (!stamp) {
            if (IsSpecialFile(match)) special.insert(path);
            continue;
        }
        seen[path] = *stamp;
        if (chosen || PassedOver(state, path, *stamp)) continue;
        if (IsSettled(state, path, *stamp)) chosen = Candidate{path, *stamp};
    }
    for (auto it = state.passedOver.begin(); it != state.passedOver.end();) {
        const auto now = seen.find(it->first);
        if (now == seen.end() || !(now->second == it->second)) it = state.passedOver.erase(it);
        else ++it;
    }
    state.seen = std::move(seen);
    NoteSpecialFiles(actions, state, special);
    return chosen;
}

// Single-file mode: the watched file when it is another than the last one loaded, or when its
// modification time moved past the recorded one.
std::optional<Candidate> ChooseWatchedFile(const FrameSettings& settings, AutoLoadState& state,
                                           const AutoLoadActions& actions) {
    const std::string& path = settings.AutoLoadFile;
    if (!path.empty()) FollowWrites(state, fs::path(path).parent_path());
    const std::optional<FileStamp> stamp = path.empty() ? std::nullopt : ReadFileStamp(path);
    std::set<std::string> special;
    if (!path.empty() && !stamp && IsSpecialFile(path)) special.insert(path);
    NoteSpecialFiles(actions, state, special);
    std::map<std::string, FileStamp> seen;
    if (stamp) seen[path] = *stamp;
    std::optional<Candidate> chosen;
    const bool changed = path != state.lastPath || (stamp && stamp->modifiedNs > state.lastTimeNs);
    if (stamp && changed && IsSettled(state, path, *stamp)) chosen = Candidate{path, *stamp};
    state.seen = std::move(seen);
    return chosen;
}

// The settings still point at the file.
bool IsWatched(const FrameSettings& settings, const fs::path& file) {
    if (!settings.AutoLoadFromGroup) return file == fs::path(settings.AutoLoadFile);
    return SameFolder(file.parent_path(), settings.AutoLoadFolder) &&
           MatchesNamePattern(file.filename().string(), settings.AutoLoadMask);
}

// While a file's results cannot be written, it alone is loaded, every kAutoLoadRetryTicks ticks;
// it is let go once it is gone, changed or no longer watched. The candidate of this tick, and
// whether it is such a retry.
std::optional<Candidate> RetryUnwritten(const FrameSettings& settings, AutoLoadState& state,
                                        std::optional<Candidate> chosen, bool& retry) {
    retry = false;
    if (!state.unwritten) return chosen;
    UnwrittenFile& file = *state.unwritten;
    const std::optional<FileStamp> stamp = ReadFileStamp(file.path);
    if (!stamp || !(*stamp == file.stamp) || !IsWatched(settings, file.path)) {
        state.unwritten.reset();
        return chosen;
    }
    if (file.ticksLeft > 0 && --file.ticksLeft > 0) return std::nullopt;
    // Not ready now: tried again at the next tick.
    if (!IsReady(state, file.path)) return std::nullopt;
    retry = true;
    return Candidate{file.path, file.stamp};
}

// The loaded file stays for a later try; the log hears of it once per file, the user once until a
// write succeeds again.
void KeepUnwritten(Host& host, const AutoLoadActions& actions, AutoLoadState& state, const Candidate& file,
                   const std::string& reason, bool retry) {
    state.unwritten = UnwrittenFile{file.path, file.stamp, kAutoLoadRetryTicks};
    if (!retry)
        Log(actions, "Auto-loading: " + file.path + " was loaded but its results could not be written (" + reason +
                         "); it stays where it is and is loaded again every 30 s.");
    if (state.unwrittenShown) return;
    state.unwrittenShown = true;
    host.Show(kResultsNotWrittenHead + file.path + ":\n" + reason + kResultsNotWrittenTail, Icon::Warning);
}

void LogNameTaken(const AutoLoadActions& actions, const HeldFile& file) {
    Log(actions, "Auto-loading: " + file.Path().string() +
                     " was replaced or changed after it was read; the file now under its name stays for the next tick.");
}

// The storage folder is a link, or another user could change what is stored there: nothing more
// is moved until the user has chosen another one.
void RefuseStorageFolder(Host& host, const AutoLoadActions& actions, const std::string& why) {
    Log(actions, "Auto-loading stopped: the folder for storage after auto-loading is refused (" + why + ").");
    host.Show(std::string(kStorageFolderRefusedHead) + why + kStorageFolderRefusedTail);
}

// The file that was read leaves the watched folder: deleted, or moved to the storage folder. A
// newer file under its name, or the file changed since it was read, stays as a new candidate.
// False (with its message, and the reason for the log) when the file had to stay; changed (when
// given) tells a file that changed since it was read, so that nothing of it left the folder;
// stop tells a storage folder that was refused, so that auto-loading stops.
bool ClearReadFile(const FrameSettings& settings, const HeldFile& file, Host& host, const AutoLoadActions& actions,
                   std::string& reason, bool& stop, bool* changed = nullptr) {
    // Only a file directly in the watched folder is ever removed.
    if (!SameFolder(file.Path().parent_path(), settings.AutoLoadFolder)) {
        reason = "not in the watched folder";
        return false;
    }
    if (settings.DeleteAfterAutoLoadFromGroup) {
        switch (DeleteHeldFile(file, &reason)) {
        case DeleteResult::Deleted: return true;
        case DeleteResult::Replaced: LogNameTaken(actions, file); return true;
        case DeleteResult::Failed: break;
        }
        host.Show(kCouldNotDeleteText);
        return false;
    }
    StorageFolder storage;
    if (!storage.Open(settings.StorageFolderAfterAutoLoad, &reason)) {
        if (storage.Refused()) {
            RefuseStorageFolder(host, actions, reason);
            stop = true;
        } else {
            host.Show(kCouldNotCopyToHoldText);
        }
        return false;
    }
    // No reader takes more than the largest profile file: nor is more copied of what was dropped.
    switch (MoveHeldFile(file, storage, &reason, kLargestProfileFileBytes)) {
    case MoveResult::Moved: return true;
    case MoveResult::TooLarge: return false;  // left as it is, with its reason; nothing to show
    case MoveResult::Changed:
        if (changed) *changed = true;
        [[fallthrough]];
    case MoveResult::Stored: LogNameTaken(actions, file); return true;
    case MoveResult::NotCopied: host.Show(kCouldNotCopyToHoldText); return false;
    case MoveResult::SourceKept: host.Show(kCouldNotDeleteText); return false;
    }
    return false;
}

// A file that no reader took: moved to the storage folder in move mode (nothing is lost by it),
// kept in delete mode; the window names it with the reason until the next load.
void RefuseFile(const FrameSettings& settings, AutoLoadState& state, const HeldFile& file, Host& host,
                const AutoLoadActions& actions, const Candidate& candidate, const std::string& reason, bool& stop) {
    const std::string& path = candidate.path;
    const bool move = settings.AutoLoadFromGroup && !settings.DeleteAfterAutoLoadFromGroup;
    std::string why;
    bool changed = false;
    const bool cleared = move && ClearReadFile(settings, file, host, actions, why, stop, &changed);
    const bool moved = cleared && !changed;
    std::string fate = moved ? "it is moved to the storage folder." : "it is left where it is.";
    if (move && !cleared) fate = "it could not be moved to the storage folder (" + why + ") and is left where it is.";
    if (!moved) state.passedOver[path] = candidate.stamp;
    Log(actions, "Auto-loading: " + path + " could not be read (" + reason + "); " + fate);
    if (!actions.notice) return;
    // One line for the status bar: the file's name, its folder is the watched one (the log has the path).
    std::string text = "Auto-loading did not read " + fs::path(path).filename().string() + ": " + reason;
    text += moved ? " It was moved to the storage folder." : " It stays where it is.";
    std::replace(text.begin(), text.end(), '\n', ' ');
    actions.notice(text);
}

} // namespace

AutoLoadingDialogData FillAutoLoadingDialog(const FrameSettings& s, const std::string& openFilter) {
    AutoLoadingDialogData d;
    d.activate = s.IsAutoLoading;
    d.topmost = s.TopmostAfterAutoLoad;
    d.mode = s.AutoLoadFromGroup ? 1 : 0;
    d.afterLoading = s.DeleteAfterAutoLoadFromGroup ? 1 : 0;
    d.folder = s.AutoLoadFolder;
    d.mask = s.AutoLoadMask;
    d.moveToFolder = s.StorageFolderAfterAutoLoad;
    d.specificFile = s.AutoLoadFile;
    d.openFilter = openFilter;
    return d;
}

bool ApplyAutoLoadingDialog(const AutoLoadingDialogData& d, FrameSettings& s, AutoLoadState& state,
                            const std::function<bool()>& askActivate) {
    s.DeleteAfterAutoLoadFromGroup = d.afterLoading == 1;
    s.AutoLoadFromGroup = d.mode != 0;
    s.TopmostAfterAutoLoad = d.topmost;
    if (s.IsAutoLoading || d.activate) s.IsAutoLoading = d.activate;
    else s.IsAutoLoading = askActivate && askActivate();
    if (s.IsAutoLoading) state.lastTimeNs = 0;
    s.AutoLoadFolder = WithTrailingSeparator(d.folder);
    s.AutoLoadMask = d.mask;
    s.StorageFolderAfterAutoLoad = WithTrailingSeparator(d.moveToFolder);
    s.AutoLoadFile = d.specificFile;
    return s.IsAutoLoading;
}

bool StartAutoLoading(const FrameSettings& s, Host& host, const AutoLoadActions& actions) {
    if (s.AutoLoadFromGroup) {
        if (!IsBareNamePattern(s.AutoLoadMask)) {
            host.Show("Invalid mask for auto-loading (a file name pattern such as *.prf, without folders):\n" +
                      s.AutoLoadMask + "\nAuto-loading not activated.");
            return false;
        }
        std::error_code ec;
        if (!IsAbsolutePath(s.AutoLoadFolder) || !fs::is_directory(s.AutoLoadFolder, ec)) {
            host.Show(NotActivated("Invalid folder to auto load from:", s.AutoLoadFolder));
            return false;
        }
        if (!s.DeleteAfterAutoLoadFromGroup) {
            const std::string& storage = s.StorageFolderAfterAutoLoad;
            // Copying a file onto itself would fail at every load.
            if (!IsAbsolutePath(storage) || !CreateFolderPath(storage, true) || SameFolder(storage, s.AutoLoadFolder)) {
                host.Show(kInvalidStorageFolderText + ForeignPathHint(storage));
                return false;
            }
            std::string why;
            if (StorageFolder folder; !folder.Open(storage, &why)) {
                host.Show(std::string(kInvalidStorageFolderText) + "\n(" + why + ")");
                return false;
            }
        }
    } else if (!IsAbsolutePath(s.AutoLoadFile)) {
        host.Show(NotActivated("Invalid file to auto load:", s.AutoLoadFile));
        return false;
    }
    if (actions.startTimer) actions.startTimer();
    return true;
}

bool PollAutoLoad(CRugolithDoc& doc, const FrameSettings& s, AutoLoadState& state, const AutoLoadActions& actions) {
    // A load now would replace the buffers under whatever runs, or under a dialog's copies.
    if (doc.IsBusy() || (actions.modalDialogOpen && actions.modalDialogOpen())) return false;
    bool retry = false;
    const std::optional<Candidate> candidate = RetryUnwritten(
        s, state, s.AutoLoadFromGroup ? ChooseFromFolder(s, state, actions) : ChooseWatchedFile(s, state, actions),
        retry);
    if (!candidate) return false;
    // Held open from here: what is deleted or moved after the load is this very file.
    HeldFile file;
    if (!file.Open(candidate->path)) {
        if (IsSpecialFile(candidate->path)) LeaveAlone(actions, state, candidate->path);
        return false;
    }
    if (!(file.Identity() == candidate->stamp)) {
        // Changed since the last tick: it has to stand still for a whole tick again.
        state.seen[candidate->path] = file.Identity();
        return false;
    }

    if (actions.stopTimer) actions.stopTimer();
    state.lastPath = candidate->path;
    state.lastTimeNs = candidate->stamp.modifiedNs;
    doc.FilePath = candidate->path;
    doc.RecordIndex = -1;
    bool loaded = false;
    std::string unwritten;
    std::vector<std::string> said;
    {
        // Readers take their default answers: nobody is there to answer them.
        const SilentLoad silent(doc);
        UnattendedTextHold hold(doc.GetHost());
        const LoadWritesWatch writes(doc);
        // The load reads the held file, never its name again.
        const HeldFileSource source(file);
        loaded = actions.open && actions.open(candidate->path);
        unwritten = writes.Failure();
        if (!loaded) said = hold.Take();
    }
    if (!loaded && !file.Unchanged()) {
        // Changed while it was read: what was read may be half the old and half the new file.
        // It is read again once it has stood still for a whole tick.
        if (const std::optional<FileStamp> now = ReadFileStamp(candidate->path)) state.seen[candidate->path] = *now;
        else state.seen.erase(candidate->path);
        state.lastTimeNs = 0;
        if (actions.startTimer) actions.startTimer();
        return false;
    }
    // A retry that fails again leaves the window where it is: the user may be busy making room.
    const bool raise = loaded && !(retry && !unwritten.empty());
    if (raise && s.TopmostAfterAutoLoad && actions.bringToForeground) actions.bringToForeground();

    Host& host = doc.GetHost();
    bool stop = false;  // the storage folder was refused
    if (!loaded) {
        state.unwritten.reset();
        RefuseFile(s, state, file, host, actions, *candidate, LoadRefusalReason(said, candidate->path), stop);
    } else if (!unwritten.empty()) {
        KeepUnwritten(host, actions, state, *candidate, unwritten, retry);
    } else {
        if (retry) Log(actions, "Auto-loading: the results of " + candidate->path + " are written now.");
        state.unwritten.reset();
        state.unwrittenShown = false;
        std::string reason;
        if (s.AutoLoadFromGroup && !ClearReadFile(s, file, host, actions, reason, stop)) {
            state.passedOver[candidate->path] = candidate->stamp;
            Log(actions, "Auto-loading: " + candidate->path + " was loaded but stays in the watched folder (" +
                             reason + ").");
        }
    }
    if (!stop && actions.startTimer) actions.startTimer();
    return loaded;
}

} // namespace rg
