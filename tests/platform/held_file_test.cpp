// What is deleted or moved under a name is the file that was read, whatever took the name since.
#include "platform/core/FileMove.h"
#include "platform/core/HeldFile.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

// What happens at the name between Open and the delete or move.
enum class Meanwhile { Nothing, RenamedOver, ChangedInPlace };

// The expected outcome of one Meanwhile case, both for a delete and for a move.
struct Case {
    const char* name;
    Meanwhile meanwhile;
    DeleteResult deleted;
    MoveResult moved;
    const char* left;    // at the name afterwards ("" for nothing)
    const char* stored;  // at the target after a move ("" for nothing)
};

// Each case runs twice, once deleting and once moving, each time in a fresh folder with a fresh
// hold folder.
TEST(HeldFile, OnlyTheFileThatWasReadIsDeletedOrMoved) {
    const Case cases[] = {
        {"untouched", Meanwhile::Nothing, DeleteResult::Deleted, MoveResult::Moved, "", "first"},
        {"renamed over", Meanwhile::RenamedOver, DeleteResult::Replaced, MoveResult::Stored, "second", "first"},
        {"changed in place", Meanwhile::ChangedInPlace, DeleteResult::Replaced, MoveResult::Changed, "first, longer", ""},
    };
    for (const Case& c : cases) {
        for (bool move : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (move ? ", move" : ", delete"));
            test::TempFolder folder;
            const fs::path name = folder / "meas.twk", target = folder / "hold" / "meas.twk";
            fs::create_directory(folder / "hold");
            test::WriteText(name, "first");
            HeldFile file;
            // From here on, the file opened here is the one a delete or move may act on.
            ASSERT_TRUE(file.Open(name));
            if (c.meanwhile == Meanwhile::RenamedOver) {
                // A different file takes the name through a rename. A delete reports Replaced and
                // leaves "second". A move stores the held "first" and leaves "second" at the name.
                test::WriteText(folder / "next.tmp", "second");
                ASSERT_EQ(::rename((folder / "next.tmp").c_str(), name.c_str()), 0);
            } else if (c.meanwhile == Meanwhile::ChangedInPlace) {
                // The content under the name changes after it was read. A delete reports Replaced,
                // and a move reports Changed, stores nothing and leaves "first, longer".
                test::WriteText(name, "first, longer");
            }
            if (move) {
                StorageFolder storage;
                ASSERT_TRUE(storage.Open(folder / "hold"));
                EXPECT_EQ(MoveHeldFile(file, storage), c.moved);
                // An absent target reads as "" so it can be compared with the stored column.
                EXPECT_EQ(fs::exists(target) ? test::ReadText(target) : "", c.stored);
            } else {
                EXPECT_EQ(DeleteHeldFile(file), c.deleted);
            }
            // The name holds, or lacks, what the case expects, whether or not the delete or move
            // went ahead.
            EXPECT_EQ(fs::exists(name) ? test::ReadText(name) : "", c.left);
        }
    }
}

TEST(HeldFile, OnlyARegularFileOpens) {
    test::TempFolder folder;
    test::WriteText(folder / "real.prf", "x");
    fs::create_symlink(folder / "real.prf", folder / "link.prf");
    ASSERT_EQ(::mkfifo((folder / "pipe.prf").c_str(), 0600), 0);
    // A link to a regular file and a FIFO both fail to open with the same "not a regular file"
    // error. IsSpecialFile reports them, while a regular file and a folder are not reported, and a
    // missing name also fails to open.
    for (const char* special : {"link.prf", "pipe.prf"}) {
        HeldFile file;
        std::string error;
        EXPECT_FALSE(file.Open(folder / special, &error)) << special;
        EXPECT_EQ(error, (folder / special).string() + ": not a regular file");
        EXPECT_TRUE(IsSpecialFile(folder / special));
    }
    HeldFile file;
    EXPECT_TRUE(file.Open(folder / "real.prf"));
    EXPECT_FALSE(IsSpecialFile(folder / "real.prf"));
    EXPECT_FALSE(IsSpecialFile(folder.path()));
    EXPECT_FALSE(file.Open(folder / "missing.prf"));
}

// A storage folder is entered without following a link at its last component, and only one
// that no other user can change is taken.
TEST(StorageFolder, OnlyAFolderNoOtherUserCanChangeIsTaken) {
    test::TempFolder root;
    fs::create_directory(root / "own");
    fs::create_directory(root / "shared");
    fs::create_directory(root / "sticky");
    fs::create_directory(root / "group");
    // 0755 allows only the owner to write. 0777 lets anyone write, 01777 does too but is sticky,
    // and group write in 0775 counts as writable by other users.
    ASSERT_EQ(::chmod((root / "own").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((root / "shared").c_str(), 0777), 0);
    ASSERT_EQ(::chmod((root / "sticky").c_str(), 01777), 0);
    ASSERT_EQ(::chmod((root / "group").c_str(), 0775), 0);
    // A directory link to the acceptable "own" folder, to show that the link itself is refused.
    fs::create_directory_symlink(root / "own", root / "link");
    test::WriteText(root / "file", "x");
    struct Case {
        const char* folder;
        bool taken;
        bool refused;  // there, but refused (rather than out of reach)
        const char* why;
    };
    const Case cases[] = {
        {"own", true, false, ""},
        {"own/", true, false, ""},
        {"sticky/", true, false, ""},
        {"link/", false, true, "is a link."},
        {"shared/", false, true, "can be written by other users and is not sticky."},
        {"group", false, true, "can be written by other users and is not sticky."},
        {"missing/", false, false, "cannot be entered: No such file or directory."},
        {"file/", false, false, "cannot be entered: Not a directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        StorageFolder folder;
        std::string why;
        // Refused separates a folder that exists but is turned down from one that cannot be
        // entered at all.
        EXPECT_EQ(folder.Open((root / c.folder).string(), &why), c.taken);
        EXPECT_EQ(folder.Refused(), c.refused);
        std::string name = c.folder;
        // The message names the folder without its trailing slash, and it is empty when the folder
        // is taken.
        if (name.back() == '/') name.pop_back();
        EXPECT_EQ(why, c.taken ? "" : (root / name).string() + " " + c.why);
    }
}

TEST(StorageFolder, AFolderOfAnotherUserIsRefused) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    test::TempFolder root;
    ASSERT_EQ(::chmod(root.path().c_str(), 01777), 0);
    // The other user creates the folder inside the sticky shared root, so it belongs to them.
    ASSERT_TRUE(test::AsOtherUser([&] { return ::mkdir((root / "theirs").c_str(), 0755) == 0; }));
    StorageFolder folder;
    std::string why;
    EXPECT_FALSE(folder.Open(root / "theirs", &why));
    EXPECT_TRUE(folder.Refused());
    EXPECT_EQ(why, (root / "theirs").string() + " belongs to another user.");
}

// A file that another user dropped is stored as a copy of the program's user: the dropper can
// no longer change what is stored.
TEST(HeldFile, AnotherUsersFileIsStoredAsOurOwnCopy) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    test::TempFolder watched, hold;
    ASSERT_EQ(::chmod(watched.path().c_str(), 01777), 0);
    const fs::path name = watched / "meas.twk";
    // The other user drops a 0664 file into a sticky shared folder watched by the program's user.
    ASSERT_TRUE(test::AsOtherUser([&] {
        test::WriteText(name, "measured");
        return ::chmod(name.c_str(), 0664) == 0;
    }));
    HeldFile file;
    ASSERT_TRUE(file.Open(name));
    StorageFolder storage;
    ASSERT_TRUE(storage.Open(hold.path()));
    // The move reports Moved and the name is gone from the watched folder.
    EXPECT_EQ(MoveHeldFile(file, storage), MoveResult::Moved);
    EXPECT_FALSE(fs::exists(name));
    const fs::path stored = hold / "meas.twk";
    EXPECT_EQ(test::ReadText(stored), "measured");
    struct stat st {};
    ASSERT_EQ(::stat(stored.c_str(), &st), 0);
    // The stored file belongs to the program's user. The dropped 0664 comes out as 0644, so the
    // other user can no longer open it for writing.
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "no wider than the dropped file";
    EXPECT_FALSE(test::AsOtherUser([&] { return ::open(stored.c_str(), O_WRONLY) >= 0; }));
}

} // namespace
} // namespace rg
