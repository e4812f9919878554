// Auto-loading driven tick by tick on temporary folders: which file a tick opens, when a file
// counts as finished, what happens to it afterwards, and the setup dialog's rules.
#include "output/AutoLoading.h"

#include "analysis/document/RugolithDoc.h"
#include "output/ini/IniFile.h"
#include "platform/core/ScriptedHost.h"
#include "tests/output/SettingsTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

void SetModified(const fs::path& file, long long seconds, long nanoseconds = 0) {
    const timespec times[2] = {{static_cast<time_t>(seconds), nanoseconds}, {static_cast<time_t>(seconds), nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A document, its host, the frame's timer and an open road whose "reader" takes every file that
// starts with "ok".
class AutoLoadTest : public ::testing::Test {
protected:
    AutoLoadTest() {
        doc.SetHost(&host);
        settings.AutoLoadFromGroup = true;
        settings.AutoLoadFolder = WithTrailingSeparator(watched.path().string());
        settings.StorageFolderAfterAutoLoad = WithTrailingSeparator((hold.path()).string());
        settings.AutoLoadMask = "*.prf";
        settings.TopmostAfterAutoLoad = true;
        actions.open = [this](const std::string& path) {
            opened.push_back(fs::path(path).filename().string());
            silentDuringOpen = silentDuringOpen && doc.SilentMode;
            contents.push_back(test::ReadText(path));
            return contents.back().rfind("ok", 0) == 0;
        };
        actions.stopTimer = [this] { ++stops; timerRunning = false; };
        actions.startTimer = [this] { ++starts; timerRunning = true; };
        actions.bringToForeground = [this] { ++raised; };
        actions.log = [this](const std::string& text) { logged.push_back(text); };
    }
    ~AutoLoadTest() override { doc.SetHost(nullptr); }

    bool Tick() { return PollAutoLoad(doc, settings, state, actions); }
    void Write(const std::string& name, const std::string& text) { test::WriteText(watched / name, text); }

    test::TempFolder watched;
    test::TempFolder hold;
    ScriptedHost host;
    CRugolithDoc doc;
    FrameSettings settings;
    AutoLoadState state;
    AutoLoadActions actions;
    std::vector<std::string> opened, contents, logged;
    bool silentDuringOpen = true;
    bool timerRunning = true;
    int stops = 0, starts = 0, raised = 0;
};

TEST_F(AutoLoadTest, ThreeFilesLoadOnePerTickThenLeaveTheFolder) {
    for (bool deleteAfter : {false, true}) {
        SCOPED_TRACE(deleteAfter ? "delete" : "move");
        opened.clear();
        settings.DeleteAfterAutoLoadFromGroup = deleteAfter;
        test::WriteText(hold / "b.prf", "old copy");  // overwritten by the move
        Write("c.prf", "ok c");
        Write("a.prf", "ok a");
        Write("b.PRF", "ok b");
        Write("notes.txt", "ok but not matched");

        EXPECT_FALSE(Tick()) << "a file seen for the first time may still be growing";
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(Tick());
        EXPECT_EQ(opened, std::vector<std::string>{"a.prf"});
        EXPECT_TRUE(Tick());
        EXPECT_TRUE(Tick());
        EXPECT_FALSE(Tick());
        EXPECT_EQ(opened, (std::vector<std::string>{"a.prf", "b.PRF", "c.prf"}));
        EXPECT_TRUE(silentDuringOpen) << "readers must take their default answers";
        EXPECT_FALSE(doc.SilentMode);

        for (const char* name : {"a.prf", "b.PRF", "c.prf"}) EXPECT_FALSE(fs::exists(watched / name)) << name;
        EXPECT_TRUE(fs::exists(watched / "notes.txt"));
        if (!deleteAfter) {
            EXPECT_EQ(test::ReadText(hold / "a.prf"), "ok a");
            EXPECT_EQ(test::ReadText(hold / "b.PRF"), "ok b");
            EXPECT_EQ(test::ReadText(hold / "c.prf"), "ok c");
        } else {
            EXPECT_FALSE(fs::exists(hold / "c.prf"));
        }
        EXPECT_EQ(doc.FilePath, (watched / "c.prf").string());
        fs::remove(hold / "b.PRF");
        fs::remove(hold / "a.prf");
        fs::remove(hold / "c.prf");
    }
    EXPECT_EQ(stops, 6);
    EXPECT_EQ(starts, 6);
    EXPECT_TRUE(timerRunning);
    EXPECT_EQ(raised, 6);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AutoLoadTest, AFileStillBeingWrittenWaitsUntilItIsComplete) {
    settings.DeleteAfterAutoLoadFromGroup = true;
    Write("slow.prf", "ok part one");
    EXPECT_FALSE(Tick());
    {
        std::ofstream more(watched / "slow.prf", std::ios::app | std::ios::binary);
        more << ", part two";
    }
    EXPECT_FALSE(Tick()) << "it grew since the last tick";
    {
        // Finished growing, but its writer still holds it.
        const int fd = ::open((watched / "slow.prf").c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        EXPECT_FALSE(Tick());
        EXPECT_FALSE(Tick());
        ::close(fd);
    }
    EXPECT_TRUE(Tick());
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0], "ok part one, part two");
    EXPECT_FALSE(fs::exists(watched / "slow.prf"));
}

TEST_F(AutoLoadTest, ARefusedFileStaysIsNotRetriedAndDoesNotStallTheNext) {
    settings.DeleteAfterAutoLoadFromGroup = true;
    Write("a.prf", "not a profile");
    Write("b.prf", "ok b");
    fs::create_directory(watched / "0.prf");  // a matching folder is no candidate
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(Tick());  // a is tried and refused
    EXPECT_TRUE(Tick());   // b is next
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(Tick());
    EXPECT_EQ(opened, (std::vector<std::string>{"a.prf", "b.prf"}));
    EXPECT_TRUE(fs::exists(watched / "a.prf")) << "a file no reader took is never deleted";
    EXPECT_FALSE(fs::exists(watched / "b.prf"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("a.prf"), std::string::npos);
    EXPECT_TRUE(timerRunning);

    // Written again, it is a new file and gets its chance.
    Write("a.prf", "ok now");
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(opened.back(), "a.prf");
    EXPECT_FALSE(fs::exists(watched / "a.prf"));
}

TEST_F(AutoLoadTest, AFailedMoveKeepsTheFileAndDoesNotReloadIt) {
    Write("a.prf", "ok a");
    Write("b.prf", "ok b");
    // The storage folder has become a file: nothing can be copied into it.
    const fs::path storage = watched.path().parent_path() / (watched.path().filename().string() + "_hold");
    test::WriteText(storage, "in the way");
    settings.StorageFolderAfterAutoLoad = storage.string() + "/";
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(host.Said(kCouldNotCopyToHoldText));
    EXPECT_TRUE(fs::exists(watched / "a.prf")) << "no copy exists, so the file stays";
    EXPECT_TRUE(Tick());
    EXPECT_FALSE(Tick());
    EXPECT_EQ(opened, (std::vector<std::string>{"a.prf", "b.prf"}));
    EXPECT_TRUE(timerRunning);
    fs::remove(storage);
}

TEST_F(AutoLoadTest, SingleFileReloadsOnlyOnALaterModificationTime) {
    settings.AutoLoadFromGroup = false;
    const fs::path watchedFile = watched / "TEST.prf";
    settings.AutoLoadFile = watchedFile.string();
    EXPECT_FALSE(Tick()) << "no file yet";
    test::WriteText(watchedFile, "ok 1");
    SetModified(watchedFile, 1700000000, 500);
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_FALSE(Tick()) << "unchanged";
    EXPECT_TRUE(fs::exists(watchedFile)) << "single-file mode leaves the file alone";

    SetModified(watchedFile, 1700000000, 400);  // earlier: nothing
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(Tick());
    SetModified(watchedFile, 1700000000, 501);  // a nanosecond later: loaded again
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(state.lastTimeNs, 1700000000LL * 1000000000 + 501);

    // Another path loads without a time test.
    const fs::path other = watched / "other.prf";
    test::WriteText(other, "ok 2");
    SetModified(other, 1600000000);
    settings.AutoLoadFile = other.string();
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(opened.back(), "other.prf");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AutoLoadTest, ABusyDocumentOrAnOpenDialogSkipsTheTick) {
    settings.DeleteAfterAutoLoadFromGroup = true;
    Write("a.prf", "ok a");
    EXPECT_FALSE(Tick());
    {
        const CRugolithDoc::BusyScope busy(doc);
        EXPECT_FALSE(Tick());
        EXPECT_FALSE(Tick());
    }
    bool dialogOpen = true;
    actions.modalDialogOpen = [&dialogOpen] { return dialogOpen; };
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(stops, 0);
    dialogOpen = false;
    EXPECT_TRUE(Tick());
    EXPECT_EQ(opened, std::vector<std::string>{"a.prf"});
}

TEST_F(AutoLoadTest, NothingOutsideTheWatchedFolderIsTouched) {
    settings.DeleteAfterAutoLoadFromGroup = true;
    test::TempFolder elsewhere;
    test::WriteText(elsewhere / "keep.prf", "ok keep");
    const std::string up = "../" + elsewhere.path().filename().string() + "/*.prf";
    for (const std::string& mask : {up, (elsewhere.path() / "*.prf").string(), std::string("..")}) {
        settings.AutoLoadMask = mask;
        EXPECT_FALSE(Tick());
        EXPECT_FALSE(Tick());
        EXPECT_FALSE(StartAutoLoading(settings, host, actions)) << mask;
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(fs::exists(elsewhere / "keep.prf"));
    EXPECT_EQ(starts, 0);
}

TEST_F(AutoLoadTest, StartingChecksWhatTheSettingsPointAt) {
    const std::string blocked = (hold / "file").string();
    test::WriteText(blocked, "x");
    struct Case {
        const char* what;
        bool group, deleteAfter;
        std::string folder, storage, file;
        bool starts;
        std::string says;  // part of the message; empty: none
    };
    const std::string folder = WithTrailingSeparator(watched.path().string());
    const Case cases[] = {
        {"move", true, false, folder, (hold / "new" / "deeper").string() + "/", "", true, ""},
        {"delete needs no storage", true, true, folder, "C:\\Hold\\", "", true, ""},
        {"Windows folder", true, true, "C:\\Program Files\\Brevanta\\Rugolith\\", "", "", false, "A Windows path"},
        {"missing folder", true, true, folder + "missing/", "", "", false, "Invalid folder to auto load from:"},
        {"Windows storage", true, false, folder, "C:\\Program Files\\Brevanta\\Rugolith\\Hold\\", "", false,
         kInvalidStorageFolderText},
        {"storage blocked by a file", true, false, folder, blocked + "/sub/", "", false, kInvalidStorageFolderText},
        {"storage is the watched folder", true, false, folder, folder, "", false, kInvalidStorageFolderText},
        {"single file yet to come", false, false, "", "", (watched / "later.prf").string(), true, ""},
        {"Windows file", false, false, "", "", "C:\\Program Files\\Brevanta\\Rugolith\\Example Data\\TEST.prf", false,
         "Invalid file to auto load:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        starts = 0;
        settings.AutoLoadFromGroup = c.group;
        settings.DeleteAfterAutoLoadFromGroup = c.deleteAfter;
        settings.AutoLoadFolder = c.folder;
        settings.StorageFolderAfterAutoLoad = c.storage;
        settings.AutoLoadFile = c.file;
        EXPECT_EQ(StartAutoLoading(settings, host, actions), c.starts);
        EXPECT_EQ(starts, c.starts ? 1 : 0);
        if (c.says.empty()) {
            EXPECT_TRUE(host.messages.empty());
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_NE(host.messages[0].text.find(c.says), std::string::npos) << host.messages[0].text;
            EXPECT_EQ(host.messages[0].caption, "Rugolith");
        }
    }
    EXPECT_TRUE(fs::is_directory(hold / "new" / "deeper"));
}

TEST(AutoLoadingDialog, ActivationFollowsTheDialogOrTheQuestion) {
    struct Case { bool wasOn, ticked, answer, asked, on; };
    const Case cases[] = {
        {true, true, false, false, true},   {true, false, true, false, false},
        {false, true, false, false, true},  {false, false, true, true, true},
        {false, false, false, true, false},
    };
    for (const Case& c : cases) {
        FrameSettings settings;
        settings.IsAutoLoading = c.wasOn;
        AutoLoadState state;
        state.lastTimeNs = 42;
        AutoLoadingDialogData d = FillAutoLoadingDialog(settings, "Profile Files (*.prf)|*.prf||");
        EXPECT_EQ(d.activate, c.wasOn);
        d.activate = c.ticked;
        bool asked = false;
        const bool on = ApplyAutoLoadingDialog(d, settings, state, [&] { asked = true; return c.answer; });
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(settings.IsAutoLoading, c.on);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(state.lastTimeNs, c.on ? 0 : 42) << "switched on, the watched file loads at the next tick";
    }
}

TEST(AutoLoadingDialog, ChoicesAndFoldersComeBackAndSurviveTheSettingsFile) {
    FrameSettings settings;
    AutoLoadingDialogData d = FillAutoLoadingDialog(settings, "filter");
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.afterLoading, 0);
    EXPECT_TRUE(d.topmost);
    EXPECT_EQ(d.mask, "*.prf");
    EXPECT_EQ(d.folder, DefaultAutoLoadFolder());
    EXPECT_EQ(d.openFilter, "filter");
    d.mode = 1;
    d.afterLoading = 1;
    d.topmost = false;
    d.activate = true;
    d.folder = "/srv/instrument/out";
    d.moveToFolder = "/srv/instrument/kept/";
    d.mask = "*.TWK";
    d.specificFile = "/srv/instrument/last.twk";
    AutoLoadState state;
    ASSERT_TRUE(ApplyAutoLoadingDialog(d, settings, state, {}));
    EXPECT_TRUE(settings.AutoLoadFromGroup);
    EXPECT_TRUE(settings.DeleteAfterAutoLoadFromGroup);
    EXPECT_FALSE(settings.TopmostAfterAutoLoad);
    EXPECT_EQ(settings.AutoLoadFolder, "/srv/instrument/out/");
    EXPECT_EQ(settings.StorageFolderAfterAutoLoad, "/srv/instrument/kept/");
    EXPECT_EQ(settings.AutoLoadMask, "*.TWK");
    EXPECT_EQ(settings.AutoLoadFile, "/srv/instrument/last.twk");

    test::TempFolder dir;
    CRugolithDoc doc;
    ASSERT_TRUE(SaveSettings(doc, settings, dir / "auto.ini"));
    FrameSettings read;
    read.IsAutoLoading = true;
    ASSERT_TRUE(LoadSettings(doc, read, dir / "auto.ini"));
    EXPECT_FALSE(read.IsAutoLoading) << "a settings file never switches auto-loading on";
    EXPECT_TRUE(read.AutoLoadFromGroup);
    EXPECT_TRUE(read.DeleteAfterAutoLoadFromGroup);
    EXPECT_FALSE(read.TopmostAfterAutoLoad);
    EXPECT_EQ(read.AutoLoadFolder, settings.AutoLoadFolder);
    EXPECT_EQ(read.StorageFolderAfterAutoLoad, settings.StorageFolderAfterAutoLoad);
    EXPECT_EQ(read.AutoLoadMask, settings.AutoLoadMask);
    EXPECT_EQ(read.AutoLoadFile, settings.AutoLoadFile);

    // A specific-file choice with no mode (-1) counts as a group.
    d.mode = -1;
    ApplyAutoLoadingDialog(d, settings, state, {});
    EXPECT_TRUE(settings.AutoLoadFromGroup);
}

} // namespace
} // namespace rg
