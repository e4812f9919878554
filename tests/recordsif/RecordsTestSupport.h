#pragma once
// Records files in a temporary folder, and the thrown text of a call, for the Quillport tests.
#include "tests/support/RecordsFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace rg::test {

class RecordsFolder {
public:
    RecordsFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("rg_records_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~RecordsFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    RecordsFolder(const RecordsFolder&) = delete;
    RecordsFolder& operator=(const RecordsFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = path_ / name;
        // A new file rather than a truncated one: the file system flushes truncated files on close.
        std::error_code ec;
        std::filesystem::remove(p, ec);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good()) << p;
        return p.string();
    }

private:
    std::filesystem::path path_;
};

// The text the call throws; "" when it returns; "not a text" for any other exception.
template <class Call>
std::string ThrownText(Call&& call) {
    try {
        call();
    } catch (const char* text) {
        return text ? text : "(null)";
    } catch (...) {
        return "not a text";
    }
    return "";
}

} // namespace rg::test
