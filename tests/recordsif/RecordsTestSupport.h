#pragma once
// Records files in a temporary folder, and the thrown text of a call, for the Quillport tests.
#include "tests/support/TempFolder.h"
#include "tests/support/RecordsFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rg::test {

// A temporary folder for records files.
class RecordsFolder {
public:
    const std::filesystem::path& path() const { return folder_.path(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = folder_ / name;
        // A new file rather than a truncated one: the file system flushes truncated files on close.
        std::error_code ec;
        std::filesystem::remove(p, ec);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good()) << p;
        return p.string();
    }

private:
    TempFolder folder_;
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
