#pragma once
// Temporary folders and small file helpers for the settings tests.
#include "platform/core/FileIO.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace rg::test {

class SettingsFolder {
public:
    SettingsFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("rg_settings_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~SettingsFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::string bytes;
    ReadFileBytes(p, bytes);
    return bytes;
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

} // namespace rg::test
