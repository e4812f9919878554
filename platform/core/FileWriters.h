#pragma once
// Whether a file is still being written, asked of the kernel rather than guessed from its size
// and time: a writer may keep a file open and pause for as long as it likes.
//
// Two answers that complement each other:
// - IsOpenForWriting lists the open files of every process under /proc. It sees a writer however
//   long it pauses, but only in the processes whose descriptors this process may read: all of
//   them as root, otherwise only this user's.
// - FolderWriteWatch follows one folder with inotify and remembers the files that were written to
//   and not closed since. It sees the writes of every user's processes, but only those made while
//   it watches.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace rg {

// True while some process holds the file open for writing (write-only or read-write), this
// process included. The open file is recognised by device and inode, so a file that was renamed
// since it was opened is still found. Processes whose descriptors cannot be read are passed
// over; processesNotSeen (when given) gets their number.
bool IsOpenForWriting(const std::filesystem::path& file, int* processesNotSeen = nullptr);

// True while another open file holds an exclusive flock on the open file fd, and a holder that may
// write the file is known to hold it. A flock needs no write permission: any user who may read a
// file can take one, and one who may not write it is no writer. The holders are told from
// /proc/locks; where the process named there is gone (its child kept the lock), from the
// descriptors that own the lock, as far as this process may see them. A lock whose holder cannot
// be told (no such list, no process in sight) holds nothing back: anybody could make one.
bool IsFlockedByWriter(int fd);

class FolderWriteWatch {
public:
    FolderWriteWatch() = default;
    ~FolderWriteWatch() { Stop(); }
    FolderWriteWatch(const FolderWriteWatch&) = delete;
    FolderWriteWatch& operator=(const FolderWriteWatch&) = delete;

    // Watches the folder from now on (again from nothing when it is another folder than before).
    // False when inotify cannot be had for it; IsBeingWritten then always says false.
    bool Follow(const std::filesystem::path& folder);
    void Stop();
    // Takes in what happened in the folder since the last call.
    void Update();
    // A file of the folder (by name) that was written to since the watch began and has not been
    // closed by a writer, deleted or renamed since.
    bool IsBeingWritten(const std::string& name) const { return written_.count(name) != 0; }
    bool IsWatching() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    int watch_ = -1;
    std::filesystem::path folder_;
    std::set<std::string> written_;
};

} // namespace rg
