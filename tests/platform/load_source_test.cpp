// What a load reads while auto-loading holds its file: the held file whatever took its name, and
// beside it only regular files of its own folder, reached without following a link.
#include "platform/core/FileIO.h"
#include "platform/core/LoadSource.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

std::string ReadThroughSource(const fs::path& path, bool* ok = nullptr) {
    std::string bytes;
    const bool read = ReadFileBytes(path, bytes);
    if (ok) *ok = read;
    return bytes;
}

class LoadSourceTest : public ::testing::Test {
protected:
    LoadSourceTest() {
        test::WriteText(secret, "root only");
        ::chmod(secret.c_str(), 0600);
        test::WriteText(name, "dropped");
    }
    test::TempFolder privateFolder;
    test::TempFolder watched;
    const fs::path secret = privateFolder / "table.TWKd";
    const fs::path name = watched / "meas.TWKH";
};

// The name is read once, when it is opened: a newer file renamed over it, or a link put in its
// place, is not what the load reads, however often it opens the file.
TEST_F(LoadSourceTest, TheHeldFileIsReadWhateverTookItsName) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a newer file");
        test::WriteText(name, "dropped");
        HeldFile file;
        ASSERT_TRUE(file.Open(name));
        fs::remove(name);
        if (link) fs::create_symlink(secret, name);
        else test::WriteText(name, "newer");
        const HeldFileSource source(file);
        EXPECT_EQ(ReadThroughSource(name), "dropped");
        EXPECT_EQ(ReadThroughSource(name), "dropped") << "every read starts at the beginning";
        std::string head;
        ASSERT_TRUE(ReadFileHead(name, head, 3));
        EXPECT_EQ(head, "dro");
        EXPECT_EQ(test::ReadText(PathForLibraryOpen(name)), "dropped") << "a library's own open too";
        EXPECT_TRUE(source.Refusal().empty());
    }
    EXPECT_EQ(PathForLibraryOpen(name), name.string()) << "without a source, the name itself";
    EXPECT_EQ(ReadThroughSource(name), "root only") << "by name again once the source is gone";
}

// Companions: a regular file beside the held one is read; a link, a FIFO or a data-set folder
// that is a link is refused with its cause, without blocking. Files elsewhere read as always.
TEST_F(LoadSourceTest, ACompanionIsARegularFileOfTheFolderOrRefused) {
    test::WriteText(watched / "meas.TWKd", "heights");
    fs::create_symlink(secret, watched / "link.TWKd");
    ASSERT_EQ(::mkfifo((watched / "pipe.TWKd").c_str(), 0666), 0);
    fs::create_directory(watched / "D001");
    test::WriteText(watched / "D001" / "datafpc", "set 1");
    fs::create_directory_symlink(privateFolder.path(), watched / "D002");
    test::TempFolder elsewhere;
    test::WriteText(elsewhere / "settings.ini", "elsewhere");

    HeldFile file;
    ASSERT_TRUE(file.Open(name));
    const HeldFileSource source(file);
    EXPECT_EQ(ReadThroughSource(watched / "meas.TWKd"), "heights");
    EXPECT_EQ(ReadThroughSource(watched / "D001" / "datafpc"), "set 1");
    EXPECT_EQ(ReadThroughSource(watched / "D001" / ".." / "meas.TWKd"), "heights");
    EXPECT_EQ(ReadThroughSource(elsewhere / "settings.ini"), "elsewhere");
    bool ok = true;
    ReadThroughSource(watched / "missing.TWKd", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(source.Refusal().empty()) << "a missing companion is the readers' to tell";

    for (const char* refused : {"link.TWKd", "pipe.TWKd", "D002/table.TWKd"}) {
        SCOPED_TRACE(refused);
        ok = true;
        EXPECT_EQ(ReadThroughSource(watched / refused, &ok), "");
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(source.Refusal(), "its companion file \"" + (watched / "link.TWKd").string() +
                                    "\" is not a regular file of its folder (a link, a pipe or a device), and "
                                    "auto-loading does not follow it.")
        << "the first refusal is kept";
}

// Another user swaps a link to a root-only file in at the held file's name while the load runs:
// root reads the file that user dropped, never the file the link points at.
TEST_F(LoadSourceTest, AnotherUsersLinkSwappedInIsNotFollowed) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    ASSERT_EQ(::chmod(watched.path().c_str(), 01777), 0);
    fs::remove(name);
    ASSERT_TRUE(test::AsOtherUser([&] {
        test::WriteText(name, "dropped");
        return fs::exists(name);
    }));
    HeldFile file;
    ASSERT_TRUE(file.Open(name));
    ASSERT_TRUE(test::AsOtherUser([&] {
        const fs::path aside = watched / ".swap";
        return ::symlink(secret.c_str(), aside.c_str()) == 0 && ::rename(aside.c_str(), name.c_str()) == 0;
    }));
    ASSERT_TRUE(fs::is_symlink(name));
    const HeldFileSource source(file);
    EXPECT_EQ(ReadThroughSource(name), "dropped");
}

} // namespace
} // namespace rg
