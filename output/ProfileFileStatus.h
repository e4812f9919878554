#pragma once
// What a path's status alone tells about a profile file, before any reader opens it: no file at
// all (a folder, a pipe, a socket or a device, which a reader would wait for or read without end,
// and whose close can act), or more bytes than any reader reads.
#include <cstdint>
#include <filesystem>
#include <string>

struct stat;

namespace rg {

// No reader reads more: the text and binary readers stop at 384,000,000 bytes, the records
// library at 512 MiB.
inline constexpr std::uintmax_t kLargestProfileFileBytes = std::uintmax_t{512} << 20;

// Why what has this status cannot be a profile file ("it is a pipe (FIFO), not a file.", "it
// holds N bytes, more than any profile file (at most M bytes)."); empty when it may be one.
std::string NotAProfileFileReason(const struct stat& st);
// The same for the path (links followed), which is not opened; empty also when nothing is there.
std::string NotAProfileFileReason(const std::filesystem::path& path);

} // namespace rg
