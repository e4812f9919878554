#pragma once
// Files of one folder picked by a name pattern, as the unattended roads (auto-loading, batch
// processing) take them: patterns match whole names without regard to case, matches come in name
// order, and only regular files count. A file is told apart from one still being written by its
// size and modification time, by the writers that have it open and by the locks other programs
// hold on it.
#include "platform/core/HeldFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

// "*" any run of characters, "?" any one character; letters compare without ASCII case.
bool MatchesNamePattern(std::string_view name, std::string_view pattern);

// A pattern of names only: not empty, no folder separator ("/" or "\"), not "." or "..". Such a
// pattern cannot reach outside the folder it is applied to.
bool IsBareNamePattern(std::string_view pattern);

// The regular files (or links to them) directly in the folder whose names match the pattern,
// sorted by name without regard to case; empty when the folder cannot be read or the pattern is not bare.
std::vector<std::filesystem::path> FilesMatching(const std::filesystem::path& folder, std::string_view pattern);
// The same for every entry but folders: regular files, links of any kind, pipes, sockets, devices.
std::vector<std::filesystem::path> EntriesMatching(const std::filesystem::path& folder, std::string_view pattern);

// Which regular file, with its size and modification time (nanoseconds): a file renamed over
// another one, or changed, has another stamp.
using FileStamp = FileIdentity;
// Of the regular file at the name itself; a link at the name has none.
std::optional<FileStamp> ReadFileStamp(const std::filesystem::path& path);

// True while some process holds the file open for writing (as far as the kernel lets this
// process see, IsOpenForWriting), another open file holds a write lock (fcntl) or, taken by a
// process that may write the file, an exclusive flock on it (IsFlockedByWriter), or an office
// suite keeps its lock file beside it. A file that cannot be opened is not locked.
bool IsFileLocked(const std::filesystem::path& path);

// True when the file opens for reading; a link at the name is not followed (and not opened).
bool FileExists(const std::filesystem::path& path);

// Creates the folder with every folder above it; with pathNamesFile the path names a file and
// its folder is created. True when that folder exists afterwards.
bool CreateFolderPath(const std::filesystem::path& path, bool pathNamesFile);

// The folder of a path with its trailing separator ("/d/a.prf" gives "/d/"); empty when the path
// has no folder part.
std::string FolderOfPath(const std::string& path);

// The text with a trailing "/" (an empty text stays empty).
std::string WithTrailingSeparator(std::string text);

} // namespace rg
