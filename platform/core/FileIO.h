#pragma once
// Files: whole reads, and writes through a temporary file in the same folder renamed over the
// target, so that a failure never leaves half a file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

struct stat;

struct stat;

namespace rg {

// Opens a regular file for reading: non-blocking, so that a FIFO at the name cannot hang the
// program; a device or folder is refused (a device could deliver bytes without end). While
// auto-loading loads a file it holds, through its HeldFileSource (LoadSource.h). -1 (errno set, and
// "<path>: <reason>" in error) on failure; st is the open file's status.
int OpenFileForReading(const std::filesystem::path& path, struct stat& st, std::string* error = nullptr);

// What the status says the path is when it is no regular file: "it is a folder, not a file.",
// "it is a pipe (FIFO), not a file.", "it is a socket, not a file." or "it is a device, not a
// file."; empty for a regular file.
std::string NotAFileReason(const struct stat& st);
// The same for the path (links followed), told without opening it; empty also when nothing is there.
std::string NotAFileReason(const std::filesystem::path& path);

// Reads the whole file; false (and an error text) when it cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error = nullptr);
// The same, but a file larger than maxBytes is refused before anything is read (and one that
// grows past it while being read is refused too): the memory it costs is bounded.
bool ReadFileBytesUpTo(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes,
                       std::string* error = nullptr);
// At most the first maxBytes bytes of the file (all of a shorter one).
bool ReadFileHead(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes,
                  std::string* error = nullptr);
// Asks the system to read a regular file into its cache ahead of a read, on another thread while
// this one does other work; the file is left as it is. False when it is no regular file or
// cannot be opened (the later read then reports what is wrong).
bool PrefetchFile(const std::filesystem::path& path);

// When error is given: "<what>: <the text of errno>".
void SetErrnoError(std::string* error, const std::string& what);

// Writes all the bytes to an open descriptor (again after an interrupting signal); false on an error.
bool WriteAllBytes(int fd, std::string_view bytes);

// Writes the bytes to a temporary file next to the target and renames it over the target.
// False, target untouched, when anything fails. Temporary files of earlier writes that were
// killed half-way are removed from the folder at the same time (RemoveAbandonedTemporaries).
// AtomicFileWriter (AtomicFileWriter.h) does the same in chunks.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
// The same in a folder held open (AT_FDCWD: by the path); path names the file in messages.
bool WriteFileAtomicallyIn(int folderFd, const std::filesystem::path& path, std::string_view bytes,
                           std::string* error = nullptr);

// The temporary file of a write to targetName: ".<target name>.<number below 10^6>.rugolith.tmp"
// (the target name cut to 200 bytes), and whether a file name has that form.
std::string AtomicWriteTemporaryName(std::string_view targetName, unsigned number);
bool IsAtomicWriteTemporaryName(std::string_view name);
// Removes our temporary files in the folder that no live writer holds, whatever their age: a
// writer keeps an advisory lock on its temporary until it has its final name, and the kernel
// drops the lock of a writer that was killed. Only regular files of this user with one name and
// our temporary's name are taken; the number removed.
int RemoveAbandonedTemporaries(const std::filesystem::path& folder);
// The same in a folder held open.
int RemoveAbandonedTemporariesIn(int folderFd);

// Why an open file at one of the program's names is not the program's to write, append to,
// truncate or chmod: "the file belongs to another user", or "the file has a second name (a hard
// link)", which another user could have given it to lead the writes into a file elsewhere. Empty
// for a file of this program's user with one name.
inline constexpr const char* kAnotherUsersFileReason = "the file belongs to another user";
inline constexpr const char* kSecondNameReason = "the file has a second name (a hard link)";
std::string NotOwnSoleFileReason(const struct stat& st);

// Appends to a file opened without following a symbolic link planted at its name; only a regular
// file of this program's user with one name is appended to (else error says why).
bool AppendToFileNoFollow(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// The path without separators at its end ("/d/out/" gives "/d/out"; the root stays), so that
// its last component is the folder's own name rather than the empty name after it.
std::filesystem::path WithoutTrailingSeparators(std::filesystem::path path);

// The folder of the running program, with a trailing separator.
std::string GetProgramFolder();

} // namespace rg
