#pragma once
// A regular file opened by its name and held open, so that what is later done under the name (a
// read, a delete, a move) can be kept to the very file that was opened: another program may
// meanwhile have renamed a newer file over it, put a link in its place or changed it in place.
// Its folder is held too, so that the name is looked up again only there.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rg {

// Which file, and its state: device and inode tell the file, size and modification time
// (nanoseconds) whether it changed.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Of the regular file at the name itself (a link at the name is not followed); nullopt for
// anything else or nothing.
std::optional<FileIdentity> RegularFileIdentity(const std::filesystem::path& path);
// The same for a name in a folder held open (AT_FDCWD: a path).
std::optional<FileIdentity> RegularFileIdentityAt(int folderFd, const char* name);

// The name exists but is neither a regular file nor a folder: a link of any kind, a pipe, a
// socket or a device.
bool IsSpecialFile(const std::filesystem::path& path);

class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile() { Close(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Opens the regular file at the name for reading, a link at the name not followed, and holds
    // its folder. False (and "<path>: <reason>") for anything else.
    bool Open(const std::filesystem::path& path, std::string* error = nullptr);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // The folder the file was opened in, and the file's name there.
    int FolderDescriptor() const { return folderFd_; }
    std::string Name() const { return path_.filename().string(); }
    const std::filesystem::path& Path() const { return path_; }
    // As it was opened.
    const FileIdentity& Identity() const { return identity_; }
    // The file is still as it was opened (it may have lost its name).
    bool Unchanged() const;
    // The name still refers to this file, unchanged.
    bool NameStillRefersToIt() const;

private:
    int fd_ = -1;
    int folderFd_ = -1;
    std::filesystem::path path_;
    FileIdentity identity_;
};

enum class DeleteResult {
    Deleted,   // the name referred to the held file, unchanged, and is gone
    Replaced,  // the name refers to another file now, or the file changed: it stays
    Failed,    // the system refused the delete
};

// Deletes the held file's name only while it still refers to the held file as it was opened.
// error (when given) gets "<path>: <the system's reason>" on Failed.
DeleteResult DeleteHeldFile(const HeldFile& file, std::string* error = nullptr);

} // namespace rg
