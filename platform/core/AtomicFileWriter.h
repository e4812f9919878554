#pragma once
// A file written in chunks through a temporary file next to the target, renamed over the target
// on commit: readers see the old file or the whole new one, never a part.
#include "platform/core/HeldFile.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace rg {

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter() { Abandon(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    AtomicFileWriter(AtomicFileWriter&& other) noexcept { *this = std::move(other); }
    AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;

    // Creates the temporary file for target (a new name, never an existing file or link), which no
    // other user can open until it takes the target's name; nor is a lock on it ever waited for.
    // At the commit it gets the permissions of a regular file at target only when this program's
    // user owns that file, then without its set-id and sticky bits and without write permission
    // for group or others that the umask withholds; otherwise those of a new file under the
    // umask; and never more than widestMode allows. False (and an error text) when it cannot be
    // created.
    bool Open(const std::filesystem::path& target, std::string* error = nullptr, unsigned widestMode = 0777);
    // The same in a folder held open by the caller for as long as the writer lives: the target's
    // name is taken in that folder, never through a path (target names the file in messages).
    bool OpenIn(int folderFd, const std::filesystem::path& target, std::string* error = nullptr,
                unsigned widestMode = 0777);
    // False when the bytes cannot be written; the temporary file is then removed already.
    bool Append(std::string_view bytes, std::string* error = nullptr);
    // Makes the file `size` bytes long, the bytes after what was written a hole that takes no room
    // on the disk where the file system keeps holes; the next Append writes after them. False
    // (the temporary file removed) when it cannot, or when more than `size` bytes are written.
    bool ExtendTo(off_t size, std::string* error = nullptr);
    // Flushes the bytes to the disk and renames the temporary file over the target; also removes
    // abandoned temporaries of killed writes from the folder. False, no temporary file left and
    // the target untouched, when anything fails or the writer is not open.
    bool Commit(std::string* error = nullptr);
    // The same, but the temporary file takes the target's name only where no file has it yet;
    // taken is set when one had (false returned, the target untouched).
    bool CommitIfAbsent(bool& taken, std::string* error = nullptr);
    // The same, but only over the very file `replaced` names, as it was, looked at just before the
    // rename; another file at the name sets `declined` (false returned, that file untouched).
    bool CommitReplacing(const FileIdentity& replaced, bool& declined, std::string* error = nullptr);
    // Removes the temporary file; the target stays as it was.
    void Abandon();

    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& Target() const { return target_; }

private:
    bool Fail(std::string* error);
    // Commit and CommitIfAbsent: a rename over the target, or a link that never replaces it.
    bool Finish(bool replace, bool* taken, std::string* error, const FileIdentity* replaced = nullptr);
    // The names as the calls in folderFd_ take them: whole paths, or names in a held folder.
    std::string TargetName() const;

    int fd_ = -1;
    int folderFd_ = AT_FDCWD;
    std::filesystem::path target_;
    std::string temporary_;
    mode_t finalMode_ = 0600;  // set at the commit, before the file takes the target's name
};

} // namespace rg
