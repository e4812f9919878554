#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it (also what
// a test made read-only), with helpers to put files there.
#include "platform/core/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace rg::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "rg_test_") {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = path_ / name;
        EXPECT_TRUE(WriteFileAtomically(p, bytes)) << p;
        return p;
    }

    // Without the atomic writer's flush to disk: for loops that write thousands of files. The
    // name may hold folders, which are made.
    std::filesystem::path WriteQuick(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good()) << p;
        return p;
    }

private:
    std::filesystem::path path_;
};

} // namespace rg::test
