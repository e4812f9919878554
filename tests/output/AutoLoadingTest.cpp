// Auto-loading driven tick by tick on temporary folders: which file a tick opens, when a file
// counts as finished, what happens to it afterwards, and the setup dialog's rules.
#include "output/AutoLoading.h"

#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "output/ini/IniFile.h"
#include "platform/core/ScriptedHost.h"
#include "tests/output/SettingsTestSupport.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"
#include "tests/support/WriterProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

// Sets both the access and the modification time of the file to the same seconds and nanoseconds.
// AT_FDCWD makes a relative path resolve from the working directory, and flag 0 follows a symbolic
// link at that path. The ASSERT returns only from this helper, so a failure here does not stop the
// calling test.
void SetModified(const fs::path& file, long long seconds, long nanoseconds = 0) {
    const timespec times[2] = {{static_cast<time_t>(seconds), nanoseconds}, {static_cast<time_t>(seconds), nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A document, its host, the frame's timer and an open road whose "reader" takes every file that
// starts with "ok".
class AutoLoadTest : public ::testing::Test {
protected:
    // Each test starts with group mode in move mode, watched and storage folders in separate
    // temporary folders, the "*.prf" mask and raising the window after a load. The actions record
    // every callback so the tests can count loads, timer restarts and raises.
    AutoLoadTest() {
        doc.SetHost(&host);
        settings.AutoLoadFromGroup = true;
        // Folder settings are kept with a trailing separator, the form the dialog test below also
        // expects after applying a folder.
        settings.AutoLoadFolder = WithTrailingSeparator(watched.path().string());
        settings.StorageFolderAfterAutoLoad = WithTrailingSeparator((hold.path()).string());
        settings.AutoLoadMask = "*.prf";
        settings.TopmostAfterAutoLoad = true;
        // The fake reader records the name, the content and whether the document was in
        // SilentMode. It takes a file only when its text starts with "ok": rfind at position 0
        // tests the prefix alone, so "not ok" is refused.
        actions.open = [this](const std::string& path) {
            opened.push_back(fs::path(path).filename().string());
            // Combined with AND, so a single open outside SilentMode leaves the flag false for the
            // rest of the test.
            silentDuringOpen = silentDuringOpen && doc.SilentMode;
            contents.push_back(test::ReadText(path));
            return contents.back().rfind("ok", 0) == 0;
        };
        // Loads are expected to stop the timer around the open and start it again, and both
        // callbacks are counted so the tests can check they pair up.
        actions.stopTimer = [this] { ++stops; timerRunning = false; };
        actions.startTimer = [this] { ++starts; timerRunning = true; };
        actions.bringToForeground = [this] { ++raised; };
        actions.log = [this](const std::string& text) { logged.push_back(text); };
    }
    // Runs before any member is destroyed, so the document no longer points at the host while doc
    // and then host are torn down.
    ~AutoLoadTest() override { doc.SetHost(nullptr); }

    // One poll, as the frame's timer would run it. In these tests it returns true only on ticks
    // where a reader took a file; a refused file, a skipped tick or an empty folder gives false.
    bool Tick() { return PollAutoLoad(doc, settings, state, actions); }
    void Write(const std::string& name, const std::string& text) { test::WriteText(watched / name, text); }

    test::TempFolder watched;
    test::TempFolder hold;
    ScriptedHost host;
    CRugolithDoc doc;
    FrameSettings settings;
    AutoLoadState state;
    AutoLoadActions actions;
    // What the reader was given, in order: file names, their full text, and every line sent to the
    // log action.
    std::vector<std::string> opened, contents, logged;
    bool silentDuringOpen = true;
    // Starts true because the frame's timer is already running when the first tick arrives.
    bool timerRunning = true;
    int stops = 0, starts = 0, raised = 0;
};

// Runs move mode and then delete mode on the same fixture, so state carries over between the two
// passes. Both passes use files written before the first tick.
TEST_F(AutoLoadTest, ThreeFilesLoadOnePerTickThenLeaveTheFolder) {
    for (bool deleteAfter : {false, true}) {
        SCOPED_TRACE(deleteAfter ? "delete" : "move");
        opened.clear();
        settings.DeleteAfterAutoLoadFromGroup = deleteAfter;
        test::WriteText(hold / "b.prf", "old copy");  // overwritten by the move
        // Written in the order c, a, b, yet loaded a, b, c: the load order follows the names, not
        // the write order, and "b.PRF" matches "*.prf" despite its case.
        Write("c.prf", "ok c");
        Write("a.prf", "ok a");
        Write("b.PRF", "ok b");
        Write("notes.txt", "ok but not matched");

        // Every file is new on the first tick, so none is opened. The next three ticks load one
        // file each, and the fifth finds nothing left that matches.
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

        // The three loaded files are gone in both modes, and notes.txt stays because it does not
        // match the mask.
        for (const char* name : {"a.prf", "b.PRF", "c.prf"}) EXPECT_FALSE(fs::exists(watched / name)) << name;
        EXPECT_TRUE(fs::exists(watched / "notes.txt"));
        if (!deleteAfter) {
            EXPECT_EQ(test::ReadText(hold / "a.prf"), "ok a");
            EXPECT_EQ(test::ReadText(hold / "b.PRF"), "ok b");
            EXPECT_EQ(test::ReadText(hold / "c.prf"), "ok c");
        } else {
            EXPECT_FALSE(fs::exists(hold / "c.prf"));
        }
        // The document keeps the path the last file had in the watched folder, not its path in the
        // storage folder.
        EXPECT_EQ(doc.FilePath, (watched / "c.prf").string());
        // Empties the storage folder for the next pass. In delete mode these files do not exist,
        // and removing them then returns false without throwing.
        fs::remove(hold / "b.PRF");
        fs::remove(hold / "a.prf");
        fs::remove(hold / "c.prf");
    }
    // Three loads in each of two passes give six stops, six starts and six raises. Ticks that open
    // nothing leave the timer and the window alone.
    EXPECT_EQ(stops, 6);
    EXPECT_EQ(starts, 6);
    EXPECT_TRUE(timerRunning);
    EXPECT_EQ(raised, 6);
    EXPECT_TRUE(host.messages.empty());
}

// Two things keep a file waiting: it grew since the previous tick, or another open handle holds an
// exclusive flock on it. The content read at the end proves the open came only after both had
// ended.
TEST_F(AutoLoadTest, AFileStillBeingWrittenWaitsUntilItIsComplete) {
    settings.DeleteAfterAutoLoadFromGroup = true;
    Write("slow.prf", "ok part one");
    EXPECT_FALSE(Tick());
    {
        std::ofstream more(watched / "slow.prf", std::ios::app | std::ios::binary);
        more << ", part two";
    }
    // The append changed the size after the first sighting, so this tick counts as a new first
    // look.
    EXPECT_FALSE(Tick()) << "it grew since the last tick";
    {
        // Finished growing, but its writer still holds it.
        const int fd = ::open((watched / "slow.prf").c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        // No growth since the last tick, but the lock alone holds off both ticks. Closing the
        // descriptor releases the flock.
        EXPECT_FALSE(Tick());
        EXPECT_FALSE(Tick());
        ::close(fd);
    }
    EXPECT_TRUE(Tick());
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0], "ok part one, part two");
    EXPECT_FALSE(fs::exists(watched / "slow.prf"));
}

// A separate writer process keeps the file open with no lock. Its size does not change across the
// first three ticks, so the size test alone would pass, and the file must still be left until the
// writer closes it.
TEST_F(AutoLoadTest, AFileItsWriterStillHoldsOpenIsNotTaken) {
    settings.DeleteAfterAutoLoadFromGroup = true;
    // The writer opened the file before auto-loading looked at the folder, and pauses for longer
    // than a tick with the file open and no lock on it.
    test::WriterProcess writer(watched / "slow.prf", "ok part one");
    ASSERT_TRUE(writer.Started());
    for (int tick = 0; tick < 3; ++tick) EXPECT_FALSE(Tick()) << "tick " << tick;
    ASSERT_TRUE(writer.Write(", part two"));
    // After the second write it still stays, and none of the six ticks opens it.
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(opened.empty());
    writer.Close();
    EXPECT_TRUE(Tick());
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0], "ok part one, part two");
    EXPECT_FALSE(fs::exists(watched / "slow.prf"));
}

// Number of result rows in a parameter file (after its two header lines and the empty line).
int ResultRows(const fs::path& file) {
    // Counts newline characters. Fewer than three gives 0; otherwise the three header lines are
    // subtracted, so a file with two header lines, an empty line and two rows has five newlines
    // and yields 2. It is also called on a results file that was never created and must give 0
    // there.
    const std::string text = test::ReadText(file);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return lines < 3 ? 0 : lines - 3;
}

// A generic text profile the real readers take.
std::string TextProfile(int seed) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "p1 " + std::to_string(i * 0.005) + " " + std::to_string(((i * 7 + seed) % 11) * 0.0004) + " a b c\n";
    return text;
}

// Auto-loading through the real open road: readers, analysis and the automatic parameter row.
class AutoExportTest : public AutoLoadTest {
protected:
    // Uses the real importers and the document's own LoadFile, with AutoExport on so each
    // successful load appends one row to ParameterFile. Delete mode means a file whose row was
    // written leaves the folder.
    AutoExportTest() {
        importers = MakeImporterState();
        ConnectDocumentServices(doc, *importers);
        doc.AutoExport = true;
        settings.AutoLoadMask = "*.txt";
        settings.DeleteAfterAutoLoadFromGroup = true;
        actions.open = [this](const std::string& path) {
            opened.push_back(fs::path(path).filename().string());
            return doc.LoadFile(path, false);
        };
    }
    // Ticks until the folder holds none of the profiles or the ticks run out.
    int TickUntilEmpty(int limit) {
        int ticks = 0;
        while (ticks < limit && !FilesMatching(watched.path(), "*.txt").empty()) {
            Tick();
            ++ticks;
        }
        return ticks;
    }
    std::shared_ptr<ImporterState> importers;
};

// The results file lives on a small file system that is then filled, so a loaded profile cannot
// get its row written. The file stays, the failure is shown once, and the file is retried every
// kAutoLoadRetryTicks ticks without blocking the queue forever.
TEST_F(AutoExportTest, AFileWhoseResultsCannotBeWrittenStaysAndIsTriedAgainQuietly) {
    test::SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path results = disk / "results.csv";
    doc.ParameterFile = results.string();
    Write("a.txt", TextProfile(1));
    Write("b.txt", TextProfile(2));
    disk.Fill();

    EXPECT_FALSE(Tick());
    // The load counts even though its row could not be written. The log gets the full path and the
    // system's error text, and the host gets one message naming the file.
    EXPECT_TRUE(Tick()) << "a is loaded";
    EXPECT_TRUE(fs::exists(watched / "a.txt")) << "its row was not written, so it stays";
    EXPECT_EQ(ResultRows(results), 0);
    EXPECT_FALSE(fs::exists(results)) << "no empty file is left that would later get no header";
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find((watched / "a.txt").string()), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("No space left on device"), std::string::npos) << logged[0];
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("a.txt"), std::string::npos) << host.messages[0].text;
    EXPECT_NE(host.messages[0].text.find("No space left on device"), std::string::npos);

    // Retried now and then, never shown again, and nothing taken behind it.
    for (int i = 0; i < 3 * kAutoLoadRetryTicks; ++i) Tick();
    // The first open plus one retry in each of the three retry periods makes four opens, all of
    // a.txt: b is not opened while a waits. Retries that fail again add no message, log line or
    // raise.
    EXPECT_EQ(opened, (std::vector<std::string>(4, "a.txt")));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(raised, 1) << "a retry that fails again does not pull the window forward";
    EXPECT_TRUE(fs::exists(watched / "a.txt"));
    EXPECT_TRUE(fs::exists(watched / "b.txt"));
    EXPECT_TRUE(timerRunning);

    // Room again: a is written and deleted at its next try, then b follows.
    disk.RemoveFiller();
    // After the filler is gone, a's retry writes its row and deletes it, and b follows. The second
    // log line reports the late success of a.
    TickUntilEmpty(2 * kAutoLoadRetryTicks);
    EXPECT_TRUE(FilesMatching(watched.path(), "*.txt").empty());
    EXPECT_EQ(ResultRows(results), 2);
    EXPECT_EQ(opened.back(), "b.txt");
    EXPECT_EQ(host.messages.size(), 1u);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("a.txt"), std::string::npos) << logged[1];

    // A new failure after a success is told again.
    disk.Fill();
    Write("c.txt", TextProfile(3));
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(fs::exists(watched / "c.txt"));
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(ResultRows(results), 2);
}

// Single-file mode never deletes the watched file, so a pending unwritten row is what triggers the
// retry. Once that row is written, later ticks must not open the unchanged file again.
TEST_F(AutoExportTest, UnwrittenResultsOfTheWatchedFileAreTriedAgainUntilItChanges) {
    test::SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path results = disk / "results.csv";
    doc.ParameterFile = results.string();
    settings.AutoLoadFromGroup = false;
    settings.AutoLoadFile = (watched / "TEST.txt").string();
    Write("TEST.txt", TextProfile(1));
    disk.Fill();
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(host.messages.size(), 1u);
    disk.RemoveFiller();
    // One retry period is enough for the second open, which writes the row now that the disk has
    // room.
    for (int i = 0; i < kAutoLoadRetryTicks; ++i) Tick();
    EXPECT_EQ(ResultRows(results), 1) << "its row is written once there is room";
    for (int i = 0; i < 2 * kAutoLoadRetryTicks; ++i) Tick();
    EXPECT_EQ(ResultRows(results), 1) << "and only once";
    // Two opens in all: the one whose export failed and the single retry.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(fs::exists(watched / "TEST.txt"));
}

// The storage folder is on a separate, filled file system, so the copy of a 200000-byte file must
// fail. A 20000-byte copy of a.prf stored earlier must survive intact, and no partial copy may
// remain under any name.
TEST_F(AutoLoadTest, AMoveToAFullStorageDiskKeepsTheStoredFileWhole) {
    test::SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    settings.StorageFolderAfterAutoLoad = WithTrailingSeparator(disk.path().string());
    const std::string stored = "ok stored earlier " + std::string(20000, 's');
    test::WriteText(disk / "a.prf", stored);
    const std::string newer = "ok measured again " + std::string(200000, 'n');
    Write("a.prf", newer);
    Write("b.prf", "ok b " + std::string(200000, 'b'));
    disk.Fill();

    EXPECT_FALSE(Tick());
    // a is loaded but its copy fails, which gives the could-not-copy message. The next tick still
    // loads b, whose copy also fails, so both sources stay in the watched folder.
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(host.Said(kCouldNotCopyToHoldText));
    const std::string kept = test::ReadText(disk / "a.prf");
    EXPECT_TRUE(kept == stored) << "the stored file is the old one, whole; it has " << kept.size() << " bytes";
    std::vector<std::string> names;
    // Sorted for a fixed comparison. Only the filler file and the old a.prf may be on that disk.
    for (const auto& entry : fs::directory_iterator(disk.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".filler", "a.prf"})) << "no part copy under any name";
    EXPECT_TRUE(test::ReadText(watched / "a.prf") == newer) << "the source stays while no whole copy exists";
    EXPECT_TRUE(fs::exists(watched / "b.prf"));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("No space left on device"), std::string::npos) << logged.back();

    // With room, a file is copied whole across file systems and only then leaves the folder.
    disk.RemoveFiller();
    Write("c.prf", newer);
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(test::ReadText(disk / "c.prf") == newer);
    EXPECT_FALSE(fs::exists(watched / "c.prf"));
}

// A file the reader refuses stays in delete mode and is not tried again. The next file is loaded
// on the very next tick, and a matching folder name such as "0.prf" is skipped even though it
// sorts first.
TEST_F(AutoLoadTest, ARefusedFileStaysIsNotRetriedAndDoesNotStallTheNext) {
    settings.DeleteAfterAutoLoadFromGroup = true;
    Write("a.prf", "not a profile");
    Write("b.prf", "ok b");
    fs::create_directory(watched / "0.prf");  // a matching folder is no candidate
    EXPECT_FALSE(Tick());
    // a is opened and refused, which returns false and writes one log line naming it.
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

// An instrument writes its next measurement aside and renames it over the first while the first
// is still being analysed: the first is deleted or stored as it was read, the second stays and
// gets its own load.
TEST_F(AutoLoadTest, AFileRenamedOverTheOneBeingAnalysedIsANewCandidate) {
    // Three passes share one fixture: delete mode, move mode within the same file system, and move
    // mode to a separate small file system where storing means copying.
    struct Case {
        const char* name;
        bool deleteAfter;
        bool otherDisk;  // the storage folder on another file system: a copy, not a rename
    };
    test::SmallFileSystem disk("2m");
    for (const Case c : {Case{"delete", true, false}, Case{"move", false, false}, Case{"move across", false, true}}) {
        SCOPED_TRACE(c.name);
        // The cross-file-system pass is skipped when the small file system is not there, and the
        // skip is reported at the end so the other passes still run.
        if (c.otherDisk && !disk.Mounted()) continue;  // said at the end
        const fs::path storage = c.otherDisk ? disk.path() : hold.path();
        settings.StorageFolderAfterAutoLoad = WithTrailingSeparator(storage.string());
        settings.DeleteAfterAutoLoadFromGroup = c.deleteAfter;
        opened.clear();
        contents.clear();
        Write("meas.prf", "ok first");
        bool replaced = false;
        // Keeps the fixture's reader so the wrapper can delegate to it, and puts it back at the
        // end of each pass. The wrapper refers to this pass's locals, so it must not be left in
        // actions after the pass.
        const auto open = actions.open;
        actions.open = [&](const std::string& path) {
            const bool took = open(path);
            // Only the first open swaps in the second measurement. rename replaces the directory
            // entry with another file while the first one is being read.
            if (!replaced) {
                // The next measurement arrives during the analysis.
                replaced = true;
                Write("meas.tmp", "ok second");
                EXPECT_EQ(::rename((watched / "meas.tmp").c_str(), (watched / "meas.prf").c_str()), 0);
            }
            return took;
        };
        EXPECT_FALSE(Tick());
        EXPECT_TRUE(Tick());
        // After the load, the path in the watched folder names another file, so neither deleting
        // nor storing may act on that path. The second measurement stays in place, and in move
        // mode the storage folder holds the text that was read.
        EXPECT_EQ(test::ReadText(watched / "meas.prf"), "ok second") << "the newer file is not touched";
        if (!c.deleteAfter) {
            EXPECT_EQ(test::ReadText(storage / "meas.prf"), "ok first") << "what was read is stored";
        }
        // The replacement counts as a file seen for the first time, so it waits one tick before
        // its own load.
        EXPECT_FALSE(Tick()) << "the newer file is seen for the first time";
        EXPECT_TRUE(Tick());
        EXPECT_EQ(contents, (std::vector<std::string>{"ok first", "ok second"}));
        EXPECT_FALSE(fs::exists(watched / "meas.prf"));
        if (!c.deleteAfter) {
            EXPECT_EQ(test::ReadText(storage / "meas.prf"), "ok second");
        }
        fs::remove(storage / "meas.prf");
        actions.open = open;
    }
    EXPECT_TRUE(host.messages.empty());
    if (!disk.Mounted()) GTEST_SKIP() << "the move across file systems did not run: " << disk.Why();
}

// Links and other special files at watched names are never read, moved or deleted; the log names
// each once.
TEST_F(AutoLoadTest, LinksAndSpecialFilesAreLeftAloneAndLogged) {
    // A private file outside the watched folder is reached through a symbolic link, and a FIFO
    // sits beside it. Opening the FIFO for reading would block with no writer, so a read attempt
    // would hang the test.
    test::TempFolder privateFolder;
    const fs::path secret = privateFolder / "secret.prf";
    test::WriteText(secret, "ok secret");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    for (bool deleteAfter : {false, true}) {
        SCOPED_TRACE(deleteAfter ? "delete" : "move");
        settings.DeleteAfterAutoLoadFromGroup = deleteAfter;
        logged.clear();
        // leftAlone evidently records names already logged, so clearing it makes the second pass
        // log both names again.
        state.leftAlone.clear();
        fs::create_symlink(secret, watched / "steal.prf");
        ASSERT_EQ(::mkfifo((watched / "pipe.prf").c_str(), 0644), 0);
        // Four ticks and nothing opened. The link is still a link, its target is unchanged, and
        // the storage folder stays empty in both modes.
        for (int tick = 0; tick < 4; ++tick) EXPECT_FALSE(Tick());
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(fs::is_symlink(watched / "steal.prf"));
        EXPECT_EQ(test::ReadText(secret), "ok secret");
        EXPECT_TRUE(fs::is_empty(hold.path())) << "nothing is stored";
        // Two log lines across four ticks, pipe.prf before steal.prf, in name order.
        ASSERT_EQ(logged.size(), 2u) << "each named once";
        EXPECT_NE(logged[0].find("pipe.prf"), std::string::npos) << logged[0];
        EXPECT_NE(logged[1].find("steal.prf"), std::string::npos) << logged[1];
        fs::remove(watched / "steal.prf");
        fs::remove(watched / "pipe.prf");
    }
    // The watched file of single-file mode too.
    settings.AutoLoadFromGroup = false;
    settings.AutoLoadFile = (watched / "TEST.prf").string();
    fs::create_symlink(secret, watched / "TEST.prf");
    logged.clear();
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(logged.size(), 1u);
}

// A stored copy (across file systems) has no wider permissions than its source, whatever the file
// it replaces had.
TEST_F(AutoLoadTest, AStoredCopyIsNoMoreOpenThanItsSource) {
    // The old stored file is world-writable (0666) and the source is 0600. After the copy across
    // file systems the stored file must carry 0600; masking with 07777 also catches setuid, setgid
    // or sticky bits.
    test::SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    settings.StorageFolderAfterAutoLoad = WithTrailingSeparator(disk.path().string());
    test::WriteText(disk / "a.prf", "stored earlier");
    ASSERT_EQ(::chmod((disk / "a.prf").c_str(), 0666), 0);
    Write("a.prf", "ok private");
    ASSERT_EQ(::chmod((watched / "a.prf").c_str(), 0600), 0);
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(test::ReadText(disk / "a.prf"), "ok private");
    struct stat st {};
    ASSERT_EQ(::stat((disk / "a.prf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A file no reader takes is moved to the storage folder in move mode and kept in delete mode; the
// window names it with the reader's reason, the log records it, and it is not read again.
TEST_F(AutoLoadTest, ARefusedFileIsNamedWithItsReasonAndMovedOnlyInMoveMode) {
    // The notice action collects what the window would show about a refused file.
    std::vector<std::string> notices;
    actions.notice = [&notices](const std::string& text) { notices.push_back(text); };
    const auto open = actions.open;
    // Makes a refusal come with the reason a reader would show. That message must end up in the
    // notice and not in host.messages.
    actions.open = [&](const std::string& path) {
        const bool took = open(path);
        if (!took) host.Show("Unexpected end of file.\nThe profile is incomplete.");
        return took;
    };
    for (bool deleteAfter : {false, true}) {
        SCOPED_TRACE(deleteAfter ? "delete" : "move");
        settings.DeleteAfterAutoLoadFromGroup = deleteAfter;
        opened.clear();
        logged.clear();
        notices.clear();
        Write("bad.prf", "not a profile");
        // First sight, then one refused read, then three ticks that must not read the file again.
        EXPECT_FALSE(Tick());
        EXPECT_FALSE(Tick());
        for (int tick = 0; tick < 3; ++tick) EXPECT_FALSE(Tick());
        EXPECT_EQ(opened, std::vector<std::string>{"bad.prf"}) << "read once";
        // In delete mode the refused file stays where it is; in move mode it is moved to the
        // storage folder.
        EXPECT_EQ(fs::exists(watched / "bad.prf"), deleteAfter);
        EXPECT_EQ(fs::exists(hold / "bad.prf"), !deleteAfter);
        const std::string path = (watched / "bad.prf").string();
        ASSERT_EQ(notices.size(), 1u);
        // The reader's two lines are joined with a space, and a sentence about where the file is
        // now is added.
        EXPECT_EQ(notices[0], std::string("Auto-loading did not read bad.prf: Unexpected end of file. The profile is incomplete.") +
                                  (deleteAfter ? " It stays where it is." : " It was moved to the storage folder."));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(path), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("Unexpected end of file."), std::string::npos) << logged[0];
        fs::remove(watched / "bad.prf");
        fs::remove(hold / "bad.prf");
    }
    EXPECT_TRUE(host.messages.empty()) << "nothing blocks the next file";
}

TEST_F(AutoLoadTest, AFailedMoveKeepsTheFileAndDoesNotReloadIt) {
    // The storage path is a regular file placed next to the temporary watched folder, so no copy
    // into it can succeed. It is removed by hand at the end because no TempFolder owns it.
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
    // b still loads after a's failed move, and the fourth tick returns false: a, whose copy
    // failed, is not loaded again.
    EXPECT_TRUE(Tick());
    EXPECT_FALSE(Tick());
    EXPECT_EQ(opened, (std::vector<std::string>{"a.prf", "b.prf"}));
    EXPECT_TRUE(timerRunning);
    fs::remove(storage);
}

// Single-file mode reloads only when the modification time is later than the last load, compared
// to the nanosecond. The file is never deleted.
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

    // 400 ns is earlier than the 500 ns already loaded, so two ticks open nothing.
    SetModified(watchedFile, 1700000000, 400);  // earlier: nothing
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(Tick());
    // 501 ns is later, so after one tick to check the file it is loaded again.
    SetModified(watchedFile, 1700000000, 501);  // a nanosecond later: loaded again
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(opened.size(), 2u);
    // The time is kept as one nanosecond count, seconds times 10^9 plus nanoseconds, which stays
    // well within a 64-bit signed range.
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

// Ticks during a BusyScope or while a modal dialog is open do nothing and do not stop the timer.
// The file seen before them is loaded on the first free tick.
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
    // A skipped tick leaves the timer alone.
    EXPECT_EQ(stops, 0);
    dialogOpen = false;
    EXPECT_TRUE(Tick());
    EXPECT_EQ(opened, std::vector<std::string>{"a.prf"});
}

// Masks that leave the watched folder, through "..", an absolute path or ".." alone, match nothing
// on a tick, and StartAutoLoading refuses them without starting the timer.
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
    // A regular file that later stands where a folder on the storage path would be, blocking that
    // path.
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
    // Each case gives the mode, the folders and the file, whether starting succeeds, and part of
    // the expected message. Windows paths, a missing watched folder, a blocked storage folder and
    // a storage folder equal to the watched one are refused. In delete mode the storage setting is
    // not checked, and a watched single file may not exist yet.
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
        // A successful start starts the timer exactly once; a refusal starts nothing and shows one
        // message with the application caption.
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
    // The first case created the missing storage folder, nested levels included.
    EXPECT_TRUE(fs::is_directory(hold / "new" / "deeper"));
}

// Columns: auto-loading was on, the box is ticked, the answer to the question, whether the
// question was asked, and the result. Only switching off from off, by leaving the box unticked
// while it was already off, asks the question, and the answer decides. Whenever the result is on,
// lastTimeNs is reset to 0.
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
    // Defaults from empty settings: mode 0, afterLoading 0, window raised, mask "*.prf" and the
    // default folder. The open filter is passed through unchanged.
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
    // activate is true, so no question is asked and the empty callback is never called. The folder
    // gets a trailing separator, and mode 1 and afterLoading 1 turn into group mode and delete
    // mode.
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
    // Starts true so the load must actively switch it off: the saved file carries every choice
    // except activation.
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
