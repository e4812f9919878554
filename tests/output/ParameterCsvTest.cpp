// The parameter results file: header and rows against a golden file, texts that would break a
// row, the in-use check with its one retry, and failures that must not corrupt the file.
#include "JobTestSupport.h"

#include "analysis/document/RugolithDoc.h"
#include "output/ParameterCsv.h"
#include "platform/core/Codec.h"
#include "platform/core/ScriptedHost.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ParameterFileBlocks.h"
#include "tests/support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace rg {
namespace {

using namespace rg::test;

void Select(CRugolithDoc& doc, const std::vector<std::pair<std::string, double>>& values) {
    doc.WorkingParameterCount = 0;
    for (const auto& [name, value] : values) {
        int index = -1;
        ASSERT_TRUE(doc.FindParameter(name, index)) << name;
        ParameterEntry e = doc.Parameters[index];
        e.Selected = true;
        e.Computed = value == value;  // NaN: not computed
        e.Value = e.Computed ? value : 0.0;
        doc.WorkingParameters[doc.WorkingParameterCount++] = e;
    }
}

// A document in a fixed state: Ra, Rsm, AR, Phsc, Rhsc, Wc, Rq (not computed), one
// mean-referenced bearing-ratio row at -0.3 µm, one depth row, one Htp row.
void FixedParameterDocument(CRugolithDoc& doc) {
    Select(doc, {{"Ra", 0.63662}, {"Rsm", 0.1000004}, {"AR", 0.0501}, {"Phsc", 12.0}, {"Rhsc", 7.0}, {"Wc", 1.2345},
                 {"Rq", std::nan("")}, {"Rku", 2.9876}});
    doc.PrimaryHSCHeight = 0.5;
    doc.RoughnessHSCHeight = 0.25;
    for (auto& r : doc.PrimaryBearingRatios) r.Selected = false;
    for (auto& r : doc.RoughnessBearingRatios) r.Selected = false;
    for (auto& r : doc.PrimaryHtps) r.Selected = false;
    for (auto& r : doc.RoughnessHtps) r.Selected = false;
    doc.PrimaryBearingRatios[0] = {true, true, true, false, false, false, "Pmr", 45.678, 0, 0, -0.3, 0.0};
    doc.RoughnessBearingRatios[1] = {false, true, false, false, false, false, "Rmr", 0.0, 0, 0, 1.0, 5.0};
    doc.RoughnessHtps[0] = {true, true, false, false, false, "RHtp", 1.23456, 0, 0, 10.0, 90.0};
    doc.DateText = "14-Dec-2026  10:30:00";
    doc.FileName = "Shaft, \"A\".twk";
    doc.Identification = "=SUM(A1)\nline two";
    doc.PointCount = 8000;
    doc.FileSpacingUM = 1.0;
    doc.EvalCount = 8000;
    doc.WorkingSpacingUM = 1.0;
    doc.DataLoaded = true;
    doc.ProfilesFiltered = true;  // the analysis ran
}

TEST(ParameterCsv, NewFileGetsHeaderThenRowsAppend) {
    const auto folder = FreshFolder("csv");
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);
    const auto path = (folder / "Results.csv").string();
    EXPECT_TRUE(AppendParameterRow(doc, path));
    doc.Metric = false;
    EXPECT_TRUE(AppendParameterRow(doc, path));

    std::string expected = ReadText(std::filesystem::path(RUGOLITH_TEST_DATA) / "output" / "ParameterRows.golden.csv");
    // The Settings field carries the document's filter description, which has its own tests.
    doc.Metric = true;
    doc.DescribeFormAndFilter();
    const std::string metricFilter = doc.FilterText;
    doc.Metric = false;
    doc.DescribeFormAndFilter();
    const std::string imperialFilter = doc.FilterText;
    const auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("<METRIC FILTER>", metricFilter);
    replace("<IMPERIAL FILTER>", imperialFilter);
    EXPECT_EQ(ReadText(path), expected);
    if (ReadText(path) != expected)
        WriteText(std::filesystem::path(RUGOLITH_BUILD_DIR) / "ParameterRows.actual.csv", ReadText(path));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.waitCursorDepth, 0);

    // Every line is one row of the same number of fields once quoted texts are taken apart.
    for (const std::string& line : SplitLines(ReadText(path))) {
        if (line.empty()) continue;
        int fields = 1;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) ++fields;
        }
        EXPECT_FALSE(quoted) << line;
        EXPECT_EQ(fields, 4 + 8 + 2 + 1) << line;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Inch rows keep the file's fixed decimals: LT two, Ln three, Rsm six, the others three; a
// mean-referenced bearing-ratio height none.
TEST(ParameterCsv, ImperialRowsCarryTheFilesDecimals) {
    CRugolithDoc doc;
    FixedParameterDocument(doc);
    Select(doc, {{"Rsm", 0.27315}, {"Ra", 0.63662}});
    doc.PointCount = 8000;  // 8 mm: 0.315 in
    doc.FileSpacingUM = 1.0;
    doc.EvalCount = 3101;  // 3.101 mm: 0.1221 in
    doc.Metric = false;
    doc.FilterText = "F";
    const std::string row = BuildParameterCsvRow(doc);
    EXPECT_NE(row.find("\"LT 0.31 in / Ln 0.122 in / F      \", 0.010754, 25.064, "), std::string::npos) << row;
    EXPECT_NE(BuildParameterCsvHeader(doc).find(", (Mean - 12 \xC2\xB5in), "), std::string::npos)
        << BuildParameterCsvHeader(doc);
}

// A row whose columns are not those of the file's last header (another selection, the other
// units, another bearing-ratio depth in the units line) gets a header of its own before it; a row
// that fits the last header gets none. Every value stands under its own name and unit, as a
// spreadsheet reads the file; an empty file gets the header as a new one does.
TEST(ParameterCsv, ARowUnderAnotherHeaderGetsAHeaderOfItsOwn) {
    struct Step {
        const char* what;
        std::function<void(CRugolithDoc&)> change;
        std::size_t blocks;  // header blocks in the file after the row
    };
    const auto none = [](CRugolithDoc&) {};
    const Step steps[] = {
        {"an empty file", none, 1},
        {"the same columns", none, 1},
        {"Rsm no longer selected", [](CRugolithDoc& d) { Select(d, {{"Ra", 0.63662}, {"Rq", std::nan("")}, {"Rku", 2.9876}}); }, 2},
        {"inch units", [](CRugolithDoc& d) { d.Metric = false; }, 3},
        {"inch units again", none, 3},
        {"metric units again", [](CRugolithDoc& d) { d.Metric = true; }, 4},
        {"another bearing-ratio depth", [](CRugolithDoc& d) { d.PrimaryBearingRatios[0].DepthUM = -0.5; }, 5},
        {"the first selection again", [](CRugolithDoc& d) { FixedParameterDocument(d); }, 6},
    };
    const auto folder = FreshFolder("blocks");
    const auto path = (folder / "Rows.csv").string();
    WriteText(path, "");
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);
    std::size_t rows = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(doc);
        ASSERT_TRUE(AppendParameterRow(doc, path));
        ++rows;
        const std::vector<ParameterFileBlock> blocks = ReadParameterFileBlocks(ReadText(path));
        ASSERT_EQ(blocks.size(), step.blocks);
        std::size_t inFile = 0;
        for (const ParameterFileBlock& block : blocks) {
            EXPECT_FALSE(block.names.empty()) << "no row stands under no header";
            EXPECT_EQ(block.units.size(), block.names.size());
            for (const auto& row : block.rows) EXPECT_EQ(row.size(), block.names.size());
            inFile += block.rows.size();
        }
        EXPECT_EQ(inFile, rows);
        const ParameterFileBlock& last = blocks.back();
        ASSERT_FALSE(last.rows.empty());
        const std::vector<std::string>& row = last.rows.back();
        EXPECT_EQ(FieldUnder(last, row, "Ra"), doc.Metric ? "0.637" : "25.064");
        EXPECT_EQ(UnitUnder(last, "Ra"), doc.Metric ? "\xB5m" : "\xB5in");
        EXPECT_EQ(FieldUnder(last, row, "Rku"), "2.988");
        EXPECT_EQ(FieldUnder(last, row, "Rq"), " ");
        EXPECT_EQ(FieldUnder(last, row, "Pmr"), "45.68");
        EXPECT_EQ(UnitUnder(last, "Pmr"), doc.PrimaryBearingRatios[0].DepthUM == -0.5 ? "(Mean - 0.50 \xB5m)"
                                          : doc.Metric                              ? "(Mean - 0.30 \xB5m)"
                                                                                    : "(Mean - 12 \xB5in)");
    }
    EXPECT_TRUE(host.messages.empty());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// The file's last header decides, wherever it stands: behind rows of other columns, and however
// far from the end (across the blocks in which the end of the file is read).
TEST(ParameterCsv, TheLastHeaderDecidesWhereverItStands) {
    const auto folder = FreshFolder("last header");
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);
    doc.DescribeFormAndFilter();
    const std::string own = Utf8ToWindows1252(BuildParameterCsvHeader(doc));
    const std::string row = Utf8ToWindows1252(BuildParameterCsvRow(doc));
    const std::string other = "\"Time\", \"Source\", \"Identification\", \"Settings\", \"Rt\"\n\"   \", \"     \", "
                              "\"             \", \"       \", \"\xB5m\"\n\n";
    const auto path = folder / "Rows.csv";
    for (const std::size_t fromEnd : {own.size() + 1, std::size_t{65535}, std::size_t{65536}, std::size_t{65537},
                                      std::size_t{65536} + own.size(), std::size_t{200000}}) {
        SCOPED_TRACE(fromEnd);
        // The own header begins fromEnd bytes before the end, after rows under another header.
        const std::string rows = other + std::string(70000, 'o') + "\n";
        const std::string tail = own + std::string(fromEnd - own.size() - 1, 'r') + "\n";
        WriteText(path, rows + tail);
        ASSERT_TRUE(AppendParameterRow(doc, path.string()));
        EXPECT_EQ(ReadText(path), rows + tail + row) << "no second header";
        WriteText(path, own + row + tail.substr(own.size()) + other + "r\n");
        ASSERT_TRUE(AppendParameterRow(doc, path.string()));
        EXPECT_EQ(ReadText(path).substr(ReadText(path).size() - own.size() - row.size() - 1), "\n" + own + row)
            << "the other header is the last";
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Ln is the length the roughness was evaluated over: the roughness stretch once the profiles are
// filtered (the filter's and the user's end discards left out), the evaluation range before.
TEST(ParameterCsv, LnIsTheLengthTheRoughnessWasEvaluatedOver) {
    CRugolithDoc doc;
    FixedParameterDocument(doc);
    doc.PointCount = 4000;
    doc.EvalCount = 4000;
    doc.FilterText = "F";
    doc.ProfilesFiltered = false;
    EXPECT_EQ(BuildParameterSettingsText(doc), "LT 4.0 mm / Ln 4.00 mm / F");
    doc.ProfilesFiltered = true;
    doc.RoughnessCount = 3200;
    EXPECT_EQ(BuildParameterSettingsText(doc), "LT 4.0 mm / Ln 3.20 mm / F");
    doc.Metric = false;
    EXPECT_EQ(BuildParameterSettingsText(doc), "LT 0.16 in / Ln 0.126 in / F");
}

// A profile whose analysis stopped before it computed anything (a region of too few points)
// gives no row of blanks: the file stays as it was and the user is told why.
TEST(ParameterCsv, NoRowForAnAnalysisThatComputedNothing) {
    const auto folder = FreshFolder("nothing");
    const auto path = (folder / "Rows.csv").string();
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);
    ASSERT_TRUE(AppendParameterRow(doc, path));
    const std::string before = ReadText(path);
    doc.ProfilesFiltered = false;
    std::string error;
    EXPECT_FALSE(AppendParameterRow(doc, path, {}, &error));
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(error, path + ": the analysis computed no results; no row appended");
    EXPECT_TRUE(host.Said("Rows.csv:  No analysis results - parameters not written."));
    doc.ParameterFile = path;
    OnExportParameters(doc);
    EXPECT_EQ(ReadText(path), before);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(ParameterCsv, NothingSelectedGivesTheFixedColumns) {
    CRugolithDoc doc;
    doc.WorkingParameterCount = 0;
    for (auto& r : doc.PrimaryBearingRatios) r.Selected = false;
    for (auto& r : doc.RoughnessBearingRatios) r.Selected = false;
    for (auto& r : doc.PrimaryHtps) r.Selected = false;
    for (auto& r : doc.RoughnessHtps) r.Selected = false;
    EXPECT_EQ(BuildParameterCsvHeader(doc),
              "\"Time\", \"Source\", \"Identification\", \"Settings\"\n\"   \", \"     \", \"             \", \"       \"\n\n");
}

TEST(ParameterCsv, TextsAreQuotedAndDefused) {
    EXPECT_EQ(CsvText("plain"), "plain");
    EXPECT_EQ(CsvText("a \"b\""), "a \"\"b\"\"");
    EXPECT_EQ(CsvText("one\r\ntwo"), "one  two");
    EXPECT_EQ(CsvText("=1+2"), "'=1+2");
    EXPECT_EQ(CsvText("+x"), "'+x");
    EXPECT_EQ(CsvText("-x"), "'-x");
    EXPECT_EQ(CsvText("@x"), "'@x");
    EXPECT_EQ(CsvText("x=1"), "x=1");
}

TEST(ParameterCsv, FileInUseIsReportedAfterOneRetry) {
    const auto folder = FreshFolder("inuse");
    const auto path = folder / "Held.csv";
    WriteText(path, "existing\n");
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);

    // Another open file description holding a write lock stands for a program that has the file open.
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    int waits = 0;
    const WaitFunction wait = [&](std::chrono::milliseconds ms) {
        EXPECT_EQ(ms.count(), 1500);
        ++waits;
    };
    EXPECT_TRUE(IsFileInUse(path.string(), false, wait));
    EXPECT_EQ(waits, 0);
    doc.AutoExport = true;
    std::string error;
    EXPECT_FALSE(AppendParameterRow(doc, path.string(), wait, &error));
    EXPECT_EQ(error, path.string() + ": in use by another program");
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Held.csv:  File is in use - parameters not written.");
    EXPECT_EQ(ReadText(path), "existing\n");

    ::close(fd);
    EXPECT_FALSE(IsFileInUse(path.string(), true, wait));
    EXPECT_FALSE(IsFileInUse((folder / "missing.csv").string(), true, wait));
    WriteText(folder / ".~lock.Held.csv#", "office");
    EXPECT_TRUE(IsFileInUse(path.string(), false, wait));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Only who may write the file can hold it: a reader's lock (any user who may read the file can
// take one) and an office lock file that another user put beside it in a shared folder neither
// delay the row nor keep it out.
TEST(ParameterCsv, AReadersLockOrAnotherUsersOfficeLockFileHoldsNoRow) {
    struct Case {
        const char* holder;
        bool otherUser;  // needs a second user
        std::function<int(const std::filesystem::path& file)> hold;  // a descriptor to close after, or -1
    };
    const std::vector<Case> cases = {
        {"a reader's lock", false,
         [](const std::filesystem::path& file) {
             const int fd = ::open(file.c_str(), O_RDONLY);
             struct flock lock {};
             lock.l_type = F_RDLCK;
             lock.l_whence = SEEK_SET;
             EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
             return fd;
         }},
        {"another user's office lock file", true,
         [](const std::filesystem::path& file) {
             const std::filesystem::path office = file.parent_path() / (".~lock." + file.filename().string() + "#");
             EXPECT_TRUE(AsOtherUser([&] {
                 const int fd = ::open(office.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                 return fd >= 0 && ::close(fd) == 0;
             }));
             return -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        if (c.otherUser && !CanActAsOtherUser()) {
            GTEST_SKIP() << kNeedsOtherUser;
        }
        const auto folder = FreshFolder("held by a reader");
        ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);  // a folder that others share
        const auto path = folder / "Rows.csv";
        CRugolithDoc doc;
        ScriptedHost host;
        doc.SetHost(&host);
        FixedParameterDocument(doc);
        doc.AutoExport = true;
        ASSERT_TRUE(AppendParameterRow(doc, path.string()));
        const std::string before = ReadText(path);
        const int fd = c.hold(path);
        int waits = 0;
        EXPECT_FALSE(IsFileInUse(path.string(), true, [&](std::chrono::milliseconds) { ++waits; }));
        EXPECT_TRUE(AppendParameterRow(doc, path.string(), [&](std::chrono::milliseconds) { ++waits; }));
        EXPECT_EQ(waits, 0);
        EXPECT_GT(ReadText(path).size(), before.size()) << "the row is in the file";
        EXPECT_TRUE(host.messages.empty());
        if (fd >= 0) ::close(fd);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
}

TEST(ParameterCsv, UnwritableTargetIsReportedAndLinksAreNotFollowed) {
    const auto folder = FreshFolder("csvfail");
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);
    std::filesystem::create_directory(folder / "Dir.csv");
    std::string error;
    EXPECT_FALSE(AppendParameterRow(doc, (folder / "Dir.csv").string(), {}, &error));
    EXPECT_EQ(error, (folder / "Dir.csv").string() + ": Is a directory");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Dir.csv:  File could not be opened - parameters not written.");

    WriteText(folder / "target.txt", "keep");
    std::filesystem::create_symlink(folder / "target.txt", folder / "Link.csv");
    AppendParameterRow(doc, (folder / "Link.csv").string());
    EXPECT_EQ(ReadText(folder / "target.txt"), "keep");
    EXPECT_EQ(host.messages.size(), 2u);

    // Unattended, nothing is shown.
    doc.SilentMode = true;
    AppendParameterRow(doc, (folder / "Dir.csv").string());
    EXPECT_EQ(host.messages.size(), 2u);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// With the default relative results file "Rugolith.csv" and a shared current folder, another user
// can put a file of theirs at its name (open to all, empty or with the header), or, where the
// system lets anybody make hard links (fs.protected_hardlinks=0), give a file of the program's user
// a second name there. No row goes into either: the user is told why, and the file stays as it was.
// Run as root and as a lab's account, each in its own process working in the shared folder.
TEST(ParameterCsv, NoRowGoesToAnotherUsersFileOrOneWithASecondName) {
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedsOtherUser;
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);
    const std::string header = BuildParameterCsvHeader(doc);
    struct Case {
        const char* name;
        uid_t program;
        bool secondName;  // else another user's file holding `planted`
        std::string planted;
    };
    const Case cases[] = {
        {"root, another user's empty file", 0, false, ""},
        {"root, another user's file with the header", 0, false, header},
        {"root, a second name of root's file", 0, true, header},
        {"the lab, another user's empty file", kLabUser, false, ""},
        {"the lab, a second name of the lab's file", kLabUser, true, header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shared = FreshFolder("csvshared"), own = FreshFolder("csvown");
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const auto target = shared / "Rugolith.csv";
        const auto plant = [&](const std::filesystem::path& where) {
            const int fd = ::open(where.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            return fd >= 0 && ::write(fd, c.planted.data(), c.planted.size()) == static_cast<ssize_t>(c.planted.size()) &&
                   ::fchmod(fd, 0666) == 0 && ::close(fd) == 0;
        };
        if (c.secondName) {
            ASSERT_EQ(::chown(own.c_str(), c.program, c.program), 0);
            const auto file = own / "rows.csv";
            ASSERT_TRUE(AsOtherUser([&] { return plant(file) && ::link(file.c_str(), target.c_str()) == 0; }, c.program));
        } else {
            ASSERT_TRUE(AsOtherUser([&] { return plant(target); }));
        }
        const std::string said = c.secondName ? "Rugolith.csv:  File has a second name (a hard link) - parameters not written."
                                              : "Rugolith.csv:  File belongs to another user - parameters not written.";
        const std::string why = c.secondName ? "Rugolith.csv: the file has a second name (a hard link)"
                                             : "Rugolith.csv: the file belongs to another user";
        EXPECT_TRUE(AsOtherUser(
            [&] {
                std::string error;
                return ::chdir(shared.c_str()) == 0 && !AppendParameterRow(doc, "Rugolith.csv", {}, &error) &&
                       error == why && host.messages.size() == 1 && host.messages[0].text == said;
            },
            c.program));
        EXPECT_EQ(ReadText(target), c.planted);
        std::error_code ec;
        std::filesystem::remove_all(shared, ec);
        std::filesystem::remove_all(own, ec);
    }
    doc.SetHost(nullptr);
}

TEST(ParameterCsv, ARowThatDoesNotFitOnTheDiskLeavesTheFileAsItWas) {
    SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);
    const std::string path = (disk / "Results.csv").string();
    ASSERT_TRUE(AppendParameterRow(doc, path));
    disk.Fill();
    // Rows go into what is left of the file's last block until it is full; the one that does not
    // fit must not leave a part of itself.
    std::string before = ReadText(path), error;
    int written = 0;
    while (written < 1000 && AppendParameterRow(doc, path, {}, &error)) {
        before = ReadText(path);
        ++written;
    }
    ASSERT_LT(written, 1000);
    EXPECT_EQ(error, path + ": No space left on device");
    EXPECT_TRUE(ReadText(path) == before) << "the file has " << ReadText(path).size() << " bytes, not " << before.size();
    EXPECT_TRUE(host.Said("Results.csv:  File could not be written - parameters not written."));
}

// Rows go without a question to a new or empty file and to one that begins with the parameter
// header (after a byte-order mark, as a spreadsheet may save it). Any other file is asked about
// once: No leaves it as it was, Yes is remembered for that file, whose rows then follow under a
// header of their own. Unattended nobody is asked: the file is left alone and the log says why.
TEST(ParameterCsv, RowsGoToAnotherKindOfFileOnlyWhenTheUserAgrees) {
    const auto folder = FreshFolder("foreign");
    CRugolithDoc doc;
    ScriptedHost host;
    std::vector<std::string> logged;
    doc.SetHost(&host);
    host.SetUnattendedLog([&](const std::string& t) { logged.push_back(t); });
    FixedParameterDocument(doc);
    const std::string header = BuildParameterCsvHeader(doc);
    for (const std::string& own : {std::string(), header, "\xEF\xBB\xBF" + header,
                                   std::string("\"Time\", \"Source\", \"Identification\", \"Settings\"\r\n")}) {
        const auto path = (folder / "own.csv").string();
        WriteText(path, own);
        EXPECT_TRUE(AppendParameterRow(doc, path)) << own;
        EXPECT_TRUE(host.messages.empty()) << own;
        EXPECT_GT(ReadText(path).size(), own.size());
    }

    const std::string profile = "Tarnwick_Data 1.0\nIDENTIFICATION: x\n";
    const auto path = (folder / "part.twk").string();
    const std::string question =
        path + " does not begin with the header of a parameter results file.\nAppend parameter rows to it anyway?";
    WriteText(path, profile);
    host.answers.push_back(Answer::No);
    std::string error;
    EXPECT_FALSE(AppendParameterRow(doc, path, {}, &error));
    EXPECT_TRUE(host.Said(question));
    EXPECT_EQ(ReadText(path), profile);
    EXPECT_EQ(error, path + ": no parameter results file; no row appended");

    doc.SilentMode = true;  // an automatic load: nobody to ask
    host.messages.clear();
    EXPECT_FALSE(AppendParameterRow(doc, path, {}, &error));
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], path + " does not begin with the header of a parameter results file: no parameter row was "
                                "appended to it.");
    EXPECT_EQ(ReadText(path), profile);

    doc.SilentMode = false;
    host.answers.push_back(Answer::Yes);
    EXPECT_TRUE(AppendParameterRow(doc, path));
    EXPECT_TRUE(host.Said(question));
    host.messages.clear();
    doc.SilentMode = true;  // agreed once: later loads append to it
    EXPECT_TRUE(AppendParameterRow(doc, path));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadText(path).rfind(profile, 0), 0u);
    // The file's own lines stay as they were; the rows follow under a header of their own.
    const std::vector<ParameterFileBlock> blocks = ReadParameterFileBlocks(ReadText(path));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_TRUE(blocks[0].names.empty());
    EXPECT_EQ(blocks[0].rows.size(), 2u) << "the profile's two lines";
    ASSERT_EQ(blocks[1].rows.size(), 2u);
    EXPECT_EQ(blocks[1].rows[1].size(), blocks[1].names.size());
    doc.SetHost(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(ParameterCsv, ExportCommands) {
    const auto folder = FreshFolder("export");
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    FixedParameterDocument(doc);
    const std::string chosen = (folder / "Chosen.csv").string();
    host.answers.push_back(Answer::Yes);
    std::string proposed;
    OnExportParametersAs(doc, [&](const std::string& p) -> std::optional<std::string> {
        proposed = p;
        return chosen;
    });
    EXPECT_EQ(proposed, "Rugolith.csv");
    EXPECT_EQ(doc.ParameterFile, chosen);
    EXPECT_EQ(doc.CurrentParameterFile, "Chosen.csv");
    EXPECT_EQ(SplitLines(ReadText(chosen)).size(), 4u);  // two header lines, empty line, one row

    OnExportParameters(doc);
    EXPECT_EQ(SplitLines(ReadText(chosen)).size(), 5u);
    doc.DataLoaded = false;
    OnExportParameters(doc);
    EXPECT_EQ(SplitLines(ReadText(chosen)).size(), 5u);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
} // namespace rg
