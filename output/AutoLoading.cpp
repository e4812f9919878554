#include "output/AutoLoading.h"

#include "analysis/document/RugolithDoc.h"
#include "platform/core/Host.h"

#include <system_error>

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

// A file is taken once it has stood still for a whole tick and nobody holds it.
bool IsSettled(const AutoLoadState& state, const std::string& path, const FileStamp& stamp) {
    const auto previous = state.seen.find(path);
    if (previous == state.seen.end() || !(previous->second == stamp)) return false;
    return !IsFileLocked(path) && FileExists(path);
}

bool PassedOver(const AutoLoadState& state, const std::string& path, const FileStamp& stamp) {
    const auto it = state.passedOver.find(path);
    return it != state.passedOver.end() && it->second == stamp;
}

// Folder mode: the first settled match in name order that is not passed over. Every match's stamp
// is noted for the next tick, and what is passed over is forgotten once it is gone or changed.
std::optional<Candidate> ChooseFromFolder(const FrameSettings& settings, AutoLoadState& state) {
    std::map<std::string, FileStamp> seen;
    std::optional<Candidate> chosen;
    for (const fs::path& match : FilesMatching(settings.AutoLoadFolder, settings.AutoLoadMask)) {
        const std::optional<FileStamp> stamp = ReadFileStamp(match);
        if (!stamp) continue;
        const std::string path = match.string();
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
    return chosen;
}

// Single-file mode: the watched file when it is another than the last one loaded, or when its
// modification time moved past the recorded one.
std::optional<Candidate> ChooseWatchedFile(const FrameSettings& settings, AutoLoadState& state) {
    const std::string& path = settings.AutoLoadFile;
    const std::optional<FileStamp> stamp = path.empty() ? std::nullopt : ReadFileStamp(path);
    std::map<std::string, FileStamp> seen;
    if (stamp) seen[path] = *stamp;
    std::optional<Candidate> chosen;
    const bool changed = path != state.lastPath || (stamp && stamp->modifiedNs > state.lastTimeNs);
    if (stamp && changed && IsSettled(state, path, *stamp)) chosen = Candidate{path, *stamp};
    state.seen = std::move(seen);
    return chosen;
}

// The loaded file leaves the watched folder: deleted, or copied to the storage folder and then
// deleted. False (with its message) when the file had to stay.
bool ClearLoadedFile(const FrameSettings& settings, const fs::path& file, Host& host) {
    // Only a file directly in the watched folder is ever removed.
    if (!SameFolder(file.parent_path(), settings.AutoLoadFolder)) return false;
    std::error_code ec;
    if (!settings.DeleteAfterAutoLoadFromGroup) {
        const fs::path target = fs::path(settings.StorageFolderAfterAutoLoad) / file.filename();
        if (!fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec) || ec) {
            host.Show(kCouldNotCopyToHoldText);
            return false;
        }
    }
    if (!fs::remove(file, ec) || ec) {
        host.Show(kCouldNotDeleteText);
        return false;
    }
    return true;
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
    const std::optional<Candidate> candidate = s.AutoLoadFromGroup ? ChooseFromFolder(s, state) : ChooseWatchedFile(s, state);
    if (!candidate) return false;

    if (actions.stopTimer) actions.stopTimer();
    state.lastPath = candidate->path;
    state.lastTimeNs = candidate->stamp.modifiedNs;
    doc.FilePath = candidate->path;
    doc.RecordIndex = -1;
    bool loaded = false;
    {
        // Readers take their default answers: nobody is there to answer them.
        const SilentLoad silent(doc);
        loaded = actions.open && actions.open(candidate->path);
    }
    if (!loaded) {
        state.passedOver[candidate->path] = candidate->stamp;
        Log(actions, "Auto-loading: " + candidate->path + " could not be loaded; it is left where it is.");
    } else if (s.AutoLoadFromGroup && !ClearLoadedFile(s, candidate->path, doc.GetHost())) {
        state.passedOver[candidate->path] = candidate->stamp;
        Log(actions, "Auto-loading: " + candidate->path + " was loaded but stays in the watched folder.");
    }
    if (loaded && s.TopmostAfterAutoLoad && actions.bringToForeground) actions.bringToForeground();
    if (actions.startTimer) actions.startTimer();
    return loaded;
}

} // namespace rg
