#pragma once
// Whole files as bytes, for tests that write fixtures and compare what the code wrote.
#include "platform/core/FileIO.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace rg::test {

// The file's bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& p) {
    std::string bytes;
    ReadFileBytes(p, bytes);
    return bytes;
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

} // namespace rg::test
