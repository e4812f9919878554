// What is deleted or moved under a name is the file that was read, whatever took the name since.
#include "platform/core/FileMove.h"
#include "platform/core/HeldFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

enum class Meanwhile { Nothing, RenamedOver, ChangedInPlace };

struct Case {
    const char* name;
    Meanwhile meanwhile;
    DeleteResult deleted;
    MoveResult moved;
    const char* left;    // at the name afterwards ("" for nothing)
    const char* stored;  // at the target after a move ("" for nothing)
};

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
            const fs::path name = folder / "meas.twk", target = folder / "hold.twk";
            test::WriteText(name, "first");
            HeldFile file;
            ASSERT_TRUE(file.Open(name));
            if (c.meanwhile == Meanwhile::RenamedOver) {
                test::WriteText(folder / "next.tmp", "second");
                ASSERT_EQ(::rename((folder / "next.tmp").c_str(), name.c_str()), 0);
            } else if (c.meanwhile == Meanwhile::ChangedInPlace) {
                test::WriteText(name, "first, longer");
            }
            if (move) {
                EXPECT_EQ(MoveHeldFile(file, target), c.moved);
                EXPECT_EQ(fs::exists(target) ? test::ReadText(target) : "", c.stored);
            } else {
                EXPECT_EQ(DeleteHeldFile(file), c.deleted);
            }
            EXPECT_EQ(fs::exists(name) ? test::ReadText(name) : "", c.left);
        }
    }
}

TEST(HeldFile, OnlyARegularFileOpens) {
    test::TempFolder folder;
    test::WriteText(folder / "real.prf", "x");
    fs::create_symlink(folder / "real.prf", folder / "link.prf");
    ASSERT_EQ(::mkfifo((folder / "pipe.prf").c_str(), 0600), 0);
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

} // namespace
} // namespace rg
