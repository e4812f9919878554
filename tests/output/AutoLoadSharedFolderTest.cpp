// Auto-loading from a folder that other users share, through the real open road (readers,
// analysis, the automatic parameter row): what is analysed is the file auto-loading holds, its
// companions are regular files of its folder, and the storage folder is the program's own. A
// race is played by holding the load at a defined point: before the readers read (the open road
// is entered) or after they read (before the analysis).
#include "analysis/document/RugolithDoc.h"
#include "output/AutoLoading.h"
#include "output/DocumentWiring.h"
#include "platform/core/Numbers.h"
#include "platform/core/ScriptedHost.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace shared_folder_test {

namespace fs = std::filesystem;

// A profile whose identification tells it in the parameter rows; seeds give different lengths.
std::string TwkProfile(const std::string& identification, int seed) {
    std::string text = "Tarnwick_Data 1.0\nIDENTIFICATION: " + identification +
                       "\nDATE: 14 Dec 2026 - 10:30:00\nSPACING_UM: 1.0\n" +
                       FormatC("NUMBER_OF_POINTS: %d\nPROFILE_UM:\n", 400 + seed);
    for (int i = 0; i < 400 + seed; ++i) text += FormatC("%.4f\n", std::sin(i * 0.1 * (seed + 1)));
    return text;
}

class SharedFolderTest : public ::testing::Test {
protected:
    SharedFolderTest() {
        ::chmod(watched.path().c_str(), 01777);
        doc.SetHost(&host);
        importers = MakeImporterState();
        ConnectDocumentServices(doc, *importers);
        doc.AutoExport = true;
        doc.ParameterFile = (results / "rows.csv").string();
        settings.AutoLoadFromGroup = true;
        settings.AutoLoadFolder = WithTrailingSeparator(watched.path().string());
        settings.StorageFolderAfterAutoLoad = WithTrailingSeparator(hold.path().string());
        settings.AutoLoadMask = "*.twk";
        settings.TopmostAfterAutoLoad = false;
        const auto load = doc.services.loadProfileByExtension;
        doc.services.loadProfileByExtension = [this, load](const ProfileLoadRequest& r) {
            const bool read = load(r);
            if (afterRead) std::exchange(afterRead, {})();
            return read;
        };
        actions.open = [this](const std::string& path) {
            if (beforeRead) std::exchange(beforeRead, {})();
            return doc.LoadFile(path, false);
        };
        actions.startTimer = [this] { timerRunning = true; };
        actions.stopTimer = [this] { timerRunning = false; };
        actions.log = [this](const std::string& text) { logged.push_back(text); };
        actions.notice = [this](const std::string& text) { notices.push_back(text); };
    }
    ~SharedFolderTest() override { doc.SetHost(nullptr); }

    bool Tick() { return PollAutoLoad(doc, settings, state, actions); }
    // What auto-loading remembers of the files it saw, for a new round of a table.
    void ForgetFiles() {
        state.lastPath.clear();
        state.lastTimeNs = 0;
        state.seen.clear();
        state.passedOver.clear();
        state.leftAlone.clear();
    }
    // The identifications of the parameter rows, in order.
    std::vector<std::string> Rows() const {
        std::vector<std::string> ids;
        const std::string text = test::ReadText(doc.ParameterFile);
        size_t line = 0;
        for (size_t at = 0, n = 0; at < text.size(); at = line + 1, ++n) {
            line = text.find('\n', at);
            if (line == std::string::npos) line = text.size();
            if (n < 3) continue;  // the two header lines and the empty line
            const std::string row = text.substr(at, line - at);
            const size_t third = row.find("\", \"", row.find("\", \"") + 1);
            if (third == std::string::npos) continue;
            const size_t end = row.find(' ', third + 4);
            ids.push_back(row.substr(third + 4, end - third - 4));
        }
        return ids;
    }
    using Ids = std::vector<std::string>;

    test::TempFolder watched, hold, results, privateFolder;
    ScriptedHost host;
    CRugolithDoc doc;
    std::shared_ptr<ImporterState> importers;
    FrameSettings settings;
    AutoLoadState state;
    AutoLoadActions actions;
    std::function<void()> beforeRead, afterRead;
    std::vector<std::string> logged, notices;
    bool timerRunning = true;
};

// An instrument renames its next measurement over the file after auto-loading opened it and
// before the readers read it: the file that was opened is analysed and stored, the newer one is
// a new candidate with its own row.
TEST_F(SharedFolderTest, ANewerFileRenamedOverBeforeTheReadIsNotReadInItsPlace) {
    for (const bool deleteAfter : {false, true}) {
        SCOPED_TRACE(deleteAfter ? "delete" : "move");
        settings.DeleteAfterAutoLoadFromGroup = deleteAfter;
        const fs::path rows(doc.ParameterFile);
        fs::remove(rows);
        test::WriteText(watched / "meas.twk", TwkProfile("FIRST", 1));
        beforeRead = [&] {
            test::WriteText(watched / "meas.tmp", TwkProfile("SECOND", 2));
            ASSERT_EQ(::rename((watched / "meas.tmp").c_str(), (watched / "meas.twk").c_str()), 0);
        };
        EXPECT_FALSE(Tick());
        EXPECT_TRUE(Tick());
        EXPECT_EQ(Rows(), Ids{"FIRST"});
        EXPECT_NE(test::ReadText(watched / "meas.twk").find("SECOND"), std::string::npos) << "the newer file stays";
        if (!deleteAfter) {
            EXPECT_NE(test::ReadText(hold / "meas.twk").find("FIRST"), std::string::npos);
        }
        EXPECT_FALSE(Tick());
        EXPECT_TRUE(Tick());
        EXPECT_EQ(Rows(), (Ids{"FIRST", "SECOND"}));
        EXPECT_FALSE(fs::exists(watched / "meas.twk"));
        fs::remove(hold / "meas.twk");
    }
    EXPECT_TRUE(host.messages.empty());
}

// Another user drops a profile into the shared folder and, once auto-loading has opened it,
// swaps in a link to a profile only root may read: root analyses the dropped file, and nothing
// of the other one reaches the results. In folder mode and in single-file mode.
TEST_F(SharedFolderTest, AnotherUsersLinkSwappedInIsNeverAnalysed) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    const fs::path secret = privateFolder / "secret.twk";
    test::WriteText(secret, TwkProfile("SECRET", 3));
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const std::string secretBefore = test::ReadText(secret);
    struct Case {
        const char* name;
        bool group, deleteAfter;
    };
    for (const Case c : {Case{"move", true, false}, Case{"delete", true, true}, Case{"single file", false, false}}) {
        SCOPED_TRACE(c.name);
        settings.AutoLoadFromGroup = c.group;
        settings.DeleteAfterAutoLoadFromGroup = c.deleteAfter;
        const fs::path dropped = watched / (c.group ? "meas.twk" : "TEST.twk");
        settings.AutoLoadFile = dropped.string();
        fs::remove(doc.ParameterFile);
        ASSERT_TRUE(test::AsOtherUser([&] {
            test::WriteText(dropped, TwkProfile("DROPPED", 1));
            return fs::exists(dropped);
        }));
        beforeRead = [&] {
            ASSERT_TRUE(test::AsOtherUser([&] {
                const fs::path aside = watched / ".swap";
                return ::symlink(secret.c_str(), aside.c_str()) == 0 && ::rename(aside.c_str(), dropped.c_str()) == 0;
            }));
        };
        EXPECT_FALSE(Tick());
        EXPECT_TRUE(Tick());
        for (int tick = 0; tick < 3; ++tick) EXPECT_FALSE(Tick()) << "the link is left alone";
        EXPECT_EQ(Rows(), Ids{"DROPPED"});
        EXPECT_EQ(test::ReadText(doc.ParameterFile).find("SECRET"), std::string::npos);
        EXPECT_TRUE(fs::is_symlink(dropped)) << "the link is neither moved nor deleted";
        if (c.group && !c.deleteAfter) {
            const fs::path stored = hold / "meas.twk";
            EXPECT_NE(test::ReadText(stored).find("DROPPED"), std::string::npos);
            struct stat st {};
            ASSERT_EQ(::lstat(stored.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_uid, ::geteuid()) << "stored as a copy of the program's user";
            fs::remove(stored);
        }
        fs::remove(dropped);
        ForgetFiles();
    }
    EXPECT_EQ(test::ReadText(secret), secretBefore);
    EXPECT_TRUE(host.messages.empty());
}

// A file changed in place while auto-loading reads it is not analysed then (what was read may be
// half of each); once it stands still it is analysed once. A file changed after it was read is
// analysed as it was read, and once more as it is now, for it has changed.
TEST_F(SharedFolderTest, AFileChangedInPlaceIsAnalysedOnceForEachContent) {
    struct Case {
        const char* name;
        bool whileRead;
        Ids rows;
    };
    const Case cases[] = {{"while it is read", true, {"SECOND"}}, {"after it was read", false, {"FIRST", "SECOND"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.DeleteAfterAutoLoadFromGroup = true;
        fs::remove(doc.ParameterFile);
        const fs::path file = watched / "meas.twk";
        test::WriteText(file, TwkProfile("FIRST", 1));
        (c.whileRead ? beforeRead : afterRead) = [&] { test::WriteText(file, TwkProfile("SECOND", 2)); };
        for (int tick = 0; tick < 8 && fs::exists(file); ++tick) Tick();
        for (int tick = 0; tick < 3; ++tick) EXPECT_FALSE(Tick());
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(notices.empty()) << notices.front();
    }
}

// A companion of an auto-loaded file that is a link (here to a table only root may read) makes
// the file refused with its cause; a regular companion beside it is read. The same pair opened
// by the user reads its companion as it always has.
TEST_F(SharedFolderTest, ACompanionIsReadOnlyAsARegularFileOfTheFolder) {
    const fs::path data(RUGOLITH_TEST_DATA);
    struct Pair {
        const char* mask;
        fs::path file, companion;
    };
    const Pair pairs[] = {
        {"*.TWKH", data / "importers/twkh/columns.TWKH", data / "importers/twkh/columns.TWKd"},
        {"*.hdr", data / "importers/hdr/text.hdr", data / "importers/hdr/text.dat"},
        {"*.pip", data / "importers/pip/trace.pip", data / "importers/pip/trace.MBD"},
    };
    settings.DeleteAfterAutoLoadFromGroup = true;
    const bool twoUsers = test::CanActAsOtherUser();
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.mask);
        settings.AutoLoadMask = pair.mask;
        notices.clear();
        fs::remove(doc.ParameterFile);
        const fs::path file = watched / pair.file.filename(), companion = watched / pair.companion.filename();
        const fs::path table = privateFolder / pair.companion.filename();
        const std::string fileBytes = test::ReadText(pair.file), companionBytes = test::ReadText(pair.companion);
        test::WriteText(table, companionBytes);
        ASSERT_EQ(::chmod(table.c_str(), 0600), 0);
        // Dropped by another user where one can be played: no race is needed.
        const auto drop = [&] {
            test::WriteText(file, fileBytes);
            return ::symlink(table.c_str(), companion.c_str()) == 0;
        };
        ASSERT_TRUE(twoUsers ? test::AsOtherUser(drop) : drop());
        EXPECT_FALSE(Tick());
        EXPECT_FALSE(Tick());
        EXPECT_EQ(Rows(), Ids{}) << "nothing of the table reaches the results";
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("its companion file \"" + companion.string() + "\" is not a regular file"),
                  std::string::npos)
            << notices[0];
        EXPECT_TRUE(fs::exists(file)) << "a refused file stays in delete mode";

        // The user's own open reads the companion through a link of the user's own, as always.
        fs::remove(companion);
        fs::create_symlink(table, companion);
        EXPECT_TRUE(doc.LoadFile(file.string(), false));
        EXPECT_EQ(Rows().size(), 1u);

        // A regular companion beside it: read and analysed (the file changed, so it is new).
        fs::remove(companion);
        test::WriteText(companion, companionBytes);
        fs::remove(file);
        test::WriteText(file, fileBytes);
        // A new file even where the system gives it the refused one's inode within its clock tick.
        const timespec earlier[2] = {{1600000000, 0}, {1600000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), earlier, 0), 0);
        EXPECT_FALSE(Tick());
        EXPECT_TRUE(Tick());
        EXPECT_EQ(Rows().size(), 2u);
        EXPECT_FALSE(fs::exists(file));
        fs::remove(companion);
        ForgetFiles();
    }
}

// The storage folder's name, taken in advance by another user with a link, is refused when
// auto-loading starts; swapped for a link while files are loaded, it stops auto-loading before
// anything is moved through it.
// A file that no reader takes costs the lab no more than it costs whoever dropped it, and holds
// back nothing after it. Another user drops a small sparse file that is no profile, a sparse file
// of 2 GiB (no block on the disk either) and then a profile: the small one is stored as a copy
// with the same holes; the large one is refused as too large and left where it is, nothing of it
// copied (a copy would take 2 GiB of the lab's disk, written while the window waits); the
// profile is loaded at the next tick.
TEST_F(SharedFolderTest, ARefusedSparseFileCostsTheLabNoMoreThanItsOwner) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    settings.DeleteAfterAutoLoadFromGroup = false;
    const fs::path small = watched / "a-small.twk", large = watched / "b-large.twk", meas = watched / "c-meas.twk";
    const auto sparse = [](const fs::path& file, off_t size) {
        return test::AsOtherUser([&] {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            return fd >= 0 && ::write(fd, "not a profile\n", 14) == 14 && ::ftruncate(fd, size) == 0 && ::close(fd) == 0;
        });
    };
    ASSERT_TRUE(sparse(small, off_t{16} << 20));
    ASSERT_TRUE(sparse(large, off_t{2} << 30));
    ASSERT_TRUE(test::AsOtherUser([&] {
        test::WriteText(meas, TwkProfile("MEAS", 1));
        return true;
    }));
    struct stat dropped {};
    ASSERT_EQ(::stat(small.c_str(), &dropped), 0);
    for (int tick = 0; tick < 8 && Rows().empty(); ++tick) Tick();
    EXPECT_EQ(Rows(), Ids{"MEAS"});
    struct stat stored {};
    ASSERT_EQ(::stat((hold / "a-small.twk").c_str(), &stored), 0);
    EXPECT_EQ(stored.st_size, off_t{16} << 20);
    EXPECT_LE(stored.st_blocks, dropped.st_blocks + 8) << "the holes were copied as data";
    EXPECT_EQ(test::ReadText(hold / "a-small.twk").substr(0, 14), "not a profile\n");
    EXPECT_FALSE(fs::exists(hold / "b-large.twk"));
    EXPECT_TRUE(fs::exists(large));
    EXPECT_FALSE(fs::exists(small));
    EXPECT_FALSE(fs::exists(meas));
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(std::find_if(notices.begin(), notices.end(),
                           [](const std::string& n) { return n.find("b-large.twk") != std::string::npos &&
                                                             n.find("It stays where it is.") != std::string::npos; }),
              notices.end());
}

TEST_F(SharedFolderTest, AStorageFolderThatIsALinkReceivesNothing) {
    test::TempFolder shared, theirs;
    ASSERT_EQ(::chmod(shared.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(theirs.path().c_str(), 0777), 0);
    const bool twoUsers = test::CanActAsOtherUser();
    const auto asAttacker = [&](const std::function<bool()>& what) {
        return twoUsers ? test::AsOtherUser(what) : what();
    };
    const fs::path storage = shared / "hold";
    settings.StorageFolderAfterAutoLoad = storage.string() + "/";
    settings.DeleteAfterAutoLoadFromGroup = false;
    ASSERT_TRUE(asAttacker([&] { return ::symlink(theirs.path().c_str(), storage.c_str()) == 0; }));
    int starts = 0;
    actions.startTimer = [&] { ++starts; };
    EXPECT_FALSE(StartAutoLoading(settings, host, actions));
    EXPECT_EQ(starts, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              std::string(kInvalidStorageFolderText) + "\n(" + storage.string() + " is a link.)");

    // The program's own folder at the start; a link in its place by the time of the move.
    ASSERT_TRUE(asAttacker([&] { return ::unlink(storage.c_str()) == 0; }));
    host.messages.clear();
    EXPECT_TRUE(StartAutoLoading(settings, host, actions));
    EXPECT_TRUE(fs::is_directory(storage) && !fs::is_symlink(storage));
    test::WriteText(watched / "meas.twk", TwkProfile("FIRST", 1));
    afterRead = [&] {
        // The folder it is in lets everybody rename the program's folder away.
        ASSERT_TRUE(asAttacker([&] {
            return ::rename(storage.c_str(), (shared / "away").c_str()) == 0 &&
                   ::symlink(theirs.path().c_str(), storage.c_str()) == 0;
        }));
    };
    actions.startTimer = [this] { timerRunning = true; };
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(fs::is_empty(theirs.path())) << "nothing is moved through the link";
    EXPECT_TRUE(fs::exists(watched / "meas.twk"));
    EXPECT_FALSE(timerRunning) << "auto-loading stops";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, std::string(kStorageFolderRefusedHead) + storage.string() + " is a link." +
                                         kStorageFolderRefusedTail);
}

// A storage folder that another user owns, or that others may write to and is not sticky, is
// refused when auto-loading starts.
TEST_F(SharedFolderTest, AStorageFolderOthersCanChangeIsRefused) {
    test::TempFolder parent;
    ASSERT_EQ(::chmod(parent.path().c_str(), 01777), 0);
    fs::create_directory(parent / "open");
    ASSERT_EQ(::chmod((parent / "open").c_str(), 0777), 0);
    fs::create_directory(parent / "sticky");
    ASSERT_EQ(::chmod((parent / "sticky").c_str(), 01777), 0);
    struct Case {
        const char* folder;
        bool starts;
        const char* why;
    };
    std::vector<Case> cases = {{"open", false, "can be written by other users and is not sticky."},
                               {"sticky", true, ""}};
    if (test::CanActAsOtherUser()) {
        ASSERT_TRUE(test::AsOtherUser([&] { return ::mkdir((parent / "theirs").c_str(), 0755) == 0; }));
        cases.push_back({"theirs", false, "belongs to another user."});
    }
    settings.DeleteAfterAutoLoadFromGroup = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        host.messages.clear();
        settings.StorageFolderAfterAutoLoad = (parent / c.folder).string() + "/";
        EXPECT_EQ(StartAutoLoading(settings, host, actions), c.starts);
        if (c.starts) {
            EXPECT_TRUE(host.messages.empty());
            continue;
        }
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  std::string(kInvalidStorageFolderText) + "\n(" + (parent / c.folder).string() + " " + c.why + ")");
    }
}

} // namespace shared_folder_test
} // namespace rg
