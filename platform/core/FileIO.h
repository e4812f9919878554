#pragma once
// Files: whole reads, and writes through a temporary file in the same folder renamed over the
// target, so that a failure never leaves half a file.
#include <filesystem>
#include <string>
#include <string_view>

namespace rg {

// Reads the whole file; false (and an error text) when it cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error = nullptr);

// Writes the bytes to a temporary file next to the target and renames it over the target.
// False, target untouched, when anything fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Appends to a file opened without following a symbolic link planted at its name.
bool AppendToFileNoFollow(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// The folder of the running program, with a trailing separator.
std::string GetProgramFolder();

} // namespace rg
