#pragma once
// Moving a file over another one without ever leaving less than a whole file at the target: the
// file there is at every moment either the one that was there or the whole moved file. What is
// moved is the held file that was read, never a newer file that took its name meanwhile.
#include "platform/core/HeldFile.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace rg {

// A folder that files are moved into, entered by its name without following a link at its last
// component and held open from then on. Refused when it is no folder, or when another user could
// change what is stored in it: it must belong to this program's user or to root, and only a
// sticky folder may be writable by group or others.
class StorageFolder {
public:
    StorageFolder() = default;
    ~StorageFolder();
    StorageFolder(const StorageFolder&) = delete;
    StorageFolder& operator=(const StorageFolder&) = delete;

    // False, with why ("<folder> <reason>"), when the folder cannot be entered or is refused.
    bool Open(const std::filesystem::path& folder, std::string* why = nullptr);
    // After a failed Open: the folder is there but refused (a link, or open to other users),
    // rather than missing or out of reach.
    bool Refused() const { return refused_; }
    int Descriptor() const { return fd_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    int fd_ = -1;
    bool refused_ = false;
    std::filesystem::path path_;
};

enum class MoveResult {
    Moved,       // the target is the whole file that was read, its name is gone
    Stored,      // the target is the whole file that was read; its name refers to a newer file,
                 // which stays
    Changed,     // the file changed since it was read: nothing is stored, the name stays
    NotCopied,   // the source stays; the target is as it was (or, when only the flush of its
                 // folder failed, already the whole file)
    SourceKept,  // the target is the whole file, but the source could not be removed
    TooLarge,    // a copy was needed and the file holds more than it may: nothing is stored, the
                 // name stays
};

// Stores the held file in the storage folder under its own name. While the name still refers to
// the held file, and the file belongs to this program's user, within one file system a rename.
// Otherwise a copy of the held file to a temporary file in the storage folder, flushed to the
// disk and renamed over the target, and the storage folder flushed too; only then is the name
// removed (when it still refers to the held file). So a stored file always belongs to this
// program's user: the user who dropped it cannot change it there. A copy never has wider
// permissions than the file it copies, keeps its holes (so that it takes no more of the disk than
// the file does) and is made only of a file of at most largestCopy bytes. error (when given) gets
// "<path>: <the system's reason>" for NotCopied and SourceKept, and the size for TooLarge.
MoveResult MoveHeldFile(const HeldFile& source, const StorageFolder& storage, std::string* error = nullptr,
                        std::uintmax_t largestCopy = UINTMAX_MAX);

} // namespace rg
