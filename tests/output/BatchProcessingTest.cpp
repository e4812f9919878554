// Batch processing over temporary folders: which files and records a run visits, the parameter
// rows it leaves in the results file, the names of its bitmaps, the question about an existing
// results file, and the switches it leaves behind.
#include "output/BatchProcessing.h"

#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "output/ParameterCsv.h"
#include "platform/core/ScriptedHost.h"
#include "tests/importers/InstrumentFixtures.h"
#include "tests/output/SettingsTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace rg {
namespace {

namespace fs = std::filesystem;

// PatternListOfFilter takes only the first parenthesised part of the filter, so "All Files (*.*)"
// is never reached, and text without parentheses gives an empty list.
TEST(BatchPatterns, TheListIsTheFiltersFirstParenthesesSplitOnce) {
    EXPECT_EQ(PatternListOfFilter("Profile Files (*.prf;*.txt)|*.prf;*.txt|All Files (*.*)|*.*||"), "*.prf;*.txt");
    EXPECT_EQ(PatternListOfFilter("no patterns"), "");
    // As expected here, one space after each semicolon is dropped, so "  *.dat" keeps one space.
    // Empty entries vanish. Duplicates go only on an exact match, so the second "*.prf" and
    // "*.txt" are dropped but "*.PRF" stays.
    EXPECT_EQ(SplitPatternList("*.prf; *.txt;  *.dat;*.prf;*.PRF;;*.txt"),
              (std::vector<std::string>{"*.prf", "*.txt", " *.dat", "*.PRF"}));
    std::string many;
    // Builds 150 distinct patterns, more than the capacity, so the split must stop at
    // kBatchPatternCapacity entries rather than keep them all.
    for (int i = 0; i < 150; ++i) many += "*.x" + std::to_string(i) + ";";
    EXPECT_EQ(SplitPatternList(many).size(), static_cast<size_t>(kBatchPatternCapacity));
}

// The image is the results folder plus the file's stem. A record index of -1 adds nothing; 0 and
// up add "=" and at least two digits, so 0 gives "=00" and 100 keeps all three. Only the last
// extension goes, so "x.y.txt" keeps "x.y".
TEST(BatchPatterns, ImagesAreNamedByTitleAndRecord) {
    EXPECT_EQ(BatchImagePath("/r/", "/s/a.prf", -1), "/r/a.bmp");
    EXPECT_EQ(BatchImagePath("/r/", "/s/set.dir", 0), "/r/set=00.bmp");
    EXPECT_EQ(BatchImagePath("/r/", "/s/multi.dat", 12), "/r/multi=12.bmp");
    EXPECT_EQ(BatchImagePath("/r/", "/s/x.y.txt", 100), "/r/x.y=100.bmp");
}

// A folder of several formats, read through the real readers.
class BatchRunTest : public ::testing::Test {
protected:
    // The document is given the host and the real importer services before any load. FilePath puts
    // the last document in the source folder, which the first run test expects as the dialog's
    // default source and export folder.
    BatchRunTest() {
        doc.SetHost(&host);
        state = MakeImporterState();
        ConnectDocumentServices(doc, *state);
        doc.FilePath = (source / "last.twk").string();
        WriteSource();
        results = (out / "params.csv").string();
        // Copies what the dialog was offered before changing it, so tests can check the defaults.
        // It then chooses a results file in the out folder, images, primary exports and a
        // 500-point limit. Returning acceptSetup lets a test cancel the dialog.
        env.setup = [this](BatchProcessingDialogData& d) {
            filled = d;
            d.resultsFile = results;
            d.saveImages = true;
            d.exportPrimary = true;
            d.reduce = 1;
            d.maxPoints = 500;
            d.exportFolder = out.path().string() + "/";
            ++setups;
            return acceptSetup;
        };
        // Records which results file the run asked about and answers with the test's chosen
        // ExistingResults.
        env.existingResults = [this](const std::string& path) {
            askedAbout = path;
            return existing;
        };
        // Records each visit as "file#record" before loading. RecordIndex is already set for the
        // record about to be read, -1 for a file of one profile.
        env.open = [this](const std::string& path) {
            visits.push_back(fs::path(path).filename().string() + "#" + std::to_string(doc.RecordIndex));
            // Stays true only if every visit found silent mode, automatic export and the busy
            // state all on; one visit without any of them clears it for good.
            silentDuringRun = silentDuringRun && doc.SilentMode && doc.AutoExport && doc.IsBusy();
            return doc.LoadFile(path);
        };
        // Each image must land in the out folder. Writing a two-byte file makes the image exist on
        // disk as a real run's would.
        env.renderBitmap = [this](const std::string& image, std::string*) {
            images.push_back(fs::path(image).filename().string());
            EXPECT_EQ(fs::path(image).parent_path(), out.path());
            test::WriteText(image, "BM");
            return true;
        };
        // Notes the record at the moment of export and the name suffix by file name. A file of
        // several records keeps the suffix of its last export.
        env.exportProfiles = [this](const std::string& nameSuffix, std::string*) {
            exportedRecords.push_back(doc.RecordIndex);
            exportSuffixes[fs::path(doc.FilePath).filename().string()] = nameSuffix;
            return true;
        };
    }
    // Takes the host back from the document before the members are destroyed.
    ~BatchRunTest() override { doc.SetHost(nullptr); }

    void WriteSource() {
        std::string generic;
        // Forty lines of the form "p1 x z a b c" with x rising by 0.01 and z repeating every seven
        // lines, written twice so that an upper-case extension is found too.
        for (int i = 0; i < 40; ++i) generic += "p1 " + std::to_string(i * 0.01) + " " + std::to_string((i % 7) * 0.001) + " a b c\n";
        test::WriteText(source / "a.txt", generic);
        test::WriteText(source / "b.TXT", generic);
        // A directory set of three data sets.
        for (int i = 0; i < 3; ++i) {
            // Folders D001 to D003, one per data set of set.dir, each with a header and four
            // 16-bit samples whose last differs, so the three records are not identical.
            const fs::path folder = source / ("D00" + std::to_string(i + 1));
            fs::create_directories(folder);
            test::WriteText(folder / "datafpc", test::DataFpc(1, 0.5f, 0.125f, 0.25f, 4));
            test::ByteImage samples;
            for (int v : {100, -50, 25, 75 + i}) samples.Append(static_cast<int16_t>(v));
            test::WriteText(folder / "datafpc.p", samples.bytes());
        }
        // The index names three data sets, so set.dir is visited as records 0, 1 and 2.
        test::WriteText(source / "set.dir", test::DirIndex({"Bore 1", "Bore 2", "Bore 3"}));
        // Three profiles behind unit keywords in one .dat.
        test::WriteText(source / "multi.dat",
                       "mm 4\n0.000, 0.001\n0.001, 0.002\n0.002, -0.001\n0.003, 0.003\n"
                       "mm 3\n0.000, 0.005\n0.002, 0.006\n0.004, 0.007\n"
                       "in uin 3\n0.000, -500\n0.001, 500\n0.002, 1500\n");
        // A header file with its data file: read once, through the header.
        test::WriteText(source / "x.HDR", test::ReadText(std::string(RUGOLITH_TEST_DATA) + "/importers/hdr/text.hdr"));
        // x.dat is never visited by itself, but it is counted in the progress total.
        test::WriteText(source / "x.dat", test::ReadText(std::string(RUGOLITH_TEST_DATA) + "/importers/hdr/text.dat"));
        // No pattern of the filter takes a .doc file, so it is neither visited nor counted.
        test::WriteText(source / "readme.doc", "not a profile");
    }

    // The file names of the rows in the results file.
    std::vector<std::string> RowFiles() const {
        std::vector<std::string> files;
        std::string text = test::ReadText(results);
        size_t pos = 0;
        int line = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            const std::string row = text.substr(pos, end - pos);
            // A final newline moves pos to the end, so no empty row is added after it.
            pos = end + 1;
            if (++line <= 3) continue;  // two header lines and an empty one
            const size_t open = row.find("\", \"");
            const size_t close = row.find("    \"", open);
            files.push_back(open == std::string::npos ? row : row.substr(open + 4, close - open - 4));
        }
        return files;
    }

    test::TempFolder source;
    test::TempFolder out;
    ScriptedHost host;
    CRugolithDoc doc;
    std::shared_ptr<ImporterState> state;
    BatchEnvironment env;
    std::string results;
    BatchProcessingDialogData filled;
    // Each flag and counter below is set by the constructor's callbacks or read back by them; a
    // test changes them before RunBatchProcessing to script its answers.
    bool acceptSetup = true;
    int setups = 0;
    ExistingResults existing = ExistingResults::Append;
    std::string askedAbout;
    std::vector<std::string> visits, images;
    std::vector<int> exportedRecords;
    std::map<std::string, std::string> exportSuffixes;  // by file name
    bool silentDuringRun = true;
};

// Starts with automatic export off to show that the run switches it on while visiting and off
// again at the end.
TEST_F(BatchRunTest, EveryProfileOfTheFolderGivesARowAnImageAndItsExports) {
    const fs::path before = fs::current_path();
    doc.AutoExport = false;
    RunBatchProcessing(doc, env);

    // The defaults the dialog offered: the folder of the last document, export beside the sources,
    // "Rugolith.csv", no reduction and 999999 points.
    EXPECT_EQ(filled.sourceFolder, source.path().string() + "/");
    EXPECT_EQ(filled.exportFolder, filled.sourceFolder);
    EXPECT_EQ(filled.resultsFile, "Rugolith.csv");
    EXPECT_EQ(filled.reduce, 0);
    EXPECT_EQ(filled.maxPoints, 999999);

    // Patterns in the filter's order, each pattern's files in name order, records in order.
    const std::multiset<std::string> expected = {"a.txt#-1", "b.TXT#-1", "set.dir#0", "set.dir#1", "set.dir#2",
                                                 "multi.dat#0", "multi.dat#1", "multi.dat#2", "x.HDR#-1"};
    // The multiset checks which visits happen, whatever their order. The next check fixes only the
    // order within one pattern: a.txt before b.TXT, by name.
    EXPECT_EQ(std::multiset<std::string>(visits.begin(), visits.end()), expected);
    EXPECT_LT(std::find(visits.begin(), visits.end(), "a.txt#-1"), std::find(visits.begin(), visits.end(), "b.TXT#-1"));
    EXPECT_TRUE(silentDuringRun);

    const std::vector<std::string> rows = RowFiles();
    EXPECT_EQ(rows.size(), 9u) << test::ReadText(results);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "a.txt"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "b.TXT"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "set.dir"), 3);

    const std::set<std::string> bitmaps(images.begin(), images.end());
    EXPECT_EQ(bitmaps, (std::set<std::string>{"a.bmp", "b.bmp", "set=00.bmp", "set=01.bmp", "set=02.bmp", "multi=00.bmp",
                                              "multi=01.bmp", "multi=02.bmp", "x.bmp"}));
    std::vector<int> records = exportedRecords;
    std::sort(records.begin(), records.end());
    // Three single profiles (a.txt, b.TXT, x.HDR) give the -1s. The records 0 to 2 of set.dir and
    // multi.dat give each index twice.
    EXPECT_EQ(records, (std::vector<int>{-1, -1, -1, 0, 0, 1, 1, 2, 2})) << "each record's exports know their record";

    // The dialog's choices stay on the document afterwards: the full results path, its bare name
    // and the batch switches.
    EXPECT_EQ(doc.ParameterFile, results);
    EXPECT_EQ(doc.CurrentParameterFile, "params.csv");
    EXPECT_TRUE(doc.BatchSaveImages);
    EXPECT_TRUE(doc.BatchExportPrimary && doc.BatchExportProfiles && !doc.BatchExportRoughness);
    EXPECT_FALSE(doc.BatchAllPoints);
    EXPECT_EQ(doc.BatchMaxPoints, 500);
    EXPECT_EQ(doc.BatchExportFolder, out.path().string() + "/");
    // The run undoes what it switched: automatic export and silent mode are off, the document is
    // not busy, no record is selected and the working folder is as it was.
    EXPECT_FALSE(doc.AutoExport);
    EXPECT_FALSE(doc.SilentMode);
    EXPECT_FALSE(doc.IsBusy());
    EXPECT_EQ(doc.RecordIndex, -1);
    EXPECT_EQ(fs::current_path(), before);

    // The bar: done × 100 / total, where x.dat counts although it is read through x.HDR.
    ASSERT_FALSE(host.progressPositions.empty());
    // Ten units are counted: a.txt, b.TXT, three set.dir records, three multi.dat records, x.HDR
    // and x.dat. Nine are read, so the bar starts at 1×100/10 = 10 and ends at 9×100/10 = 90.
    EXPECT_EQ(host.progressPositions.front(), 10);
    EXPECT_EQ(host.progressPositions.back(), 90);
    EXPECT_TRUE(std::is_sorted(host.progressPositions.begin(), host.progressPositions.end()));
    EXPECT_EQ(host.progressWindowsOpened, 1);
    EXPECT_TRUE(askedAbout.empty()) << "no results file existed";

    // The end of the run says what was written where.
    ASSERT_FALSE(host.messages.empty());
    const std::string& summary = host.messages.back().text;
    // The summary counts profiles read, rows appended, images and exports, and names the results
    // file and export folder.
    EXPECT_EQ(summary, "Batch processing: 9 profiles read; 9 parameter rows appended to " + results + ".\n9 images written to " +
                               out.path().string() + "/.\nThe profile exports of 9 profiles written to " +
                               out.path().string() + "/.");
    EXPECT_EQ(host.messages.back().icon, Icon::Information);
}

// Files of the same base name (one in another case among them) each get images and exports of
// their own: the first keeps the plain name, the later ones are named by their whole file names,
// and the end of the run says which.
TEST_F(BatchRunTest, FilesOfTheSameBaseNameGetImagesAndExportsOfTheirOwn) {
    test::WriteText(source / "A.TXT", test::ReadText(source / "a.txt"));
    std::string twk = "Tarnwick_Data 1.0\nIDENTIFICATION: sine\nDATE: 1 Jan 2026 - 00:00:00\nSPACING_UM: 0.5\n"
                      "NUMBER_OF_POINTS: 400\nPROFILE_UM:\n";
    for (int i = 0; i < 400; ++i) twk += FormatC("%12.6lf\n", std::sin(i * 2.0 * M_PI / 100.0));
    test::WriteText(source / "a.twk", twk);
    RunBatchProcessing(doc, env);

    const std::set<std::string> bitmaps(images.begin(), images.end());
    // A set as large as the list means no two images got the same name. Eleven images are the nine
    // of the first test plus one each for A.TXT and a.twk.
    EXPECT_EQ(bitmaps.size(), images.size()) << "no image replaces another: " << ::testing::PrintToString(images);
    EXPECT_EQ(images.size(), 11u);
    int plain = 0;
    std::string summary = host.messages.empty() ? std::string() : host.messages.back().text;
    for (const std::string file : {"a.txt", "A.TXT", "a.twk"}) {
        SCOPED_TRACE(file);
        const std::string stem = fs::path(file).stem().string();
        ASSERT_EQ(exportSuffixes.count(file), 1u);
        const std::string& suffix = exportSuffixes[file];
        if (suffix.empty()) {
            ++plain;
            EXPECT_EQ(bitmaps.count(stem + ".bmp"), 1u);
        } else {
            EXPECT_EQ(suffix, fs::path(file).extension().string()) << "named by the whole file name";
            EXPECT_EQ(bitmaps.count(file + ".bmp"), 1u);
            EXPECT_NE(summary.find("\n" + file + " as \"" + file + "\""), std::string::npos) << summary;
        }
    }
    EXPECT_EQ(plain, 1) << "the first of them keeps the plain name";
    EXPECT_NE(summary.find("\nNamed apart from an earlier file of the same base name:\n"), std::string::npos) << summary;
    // b.TXT has a stem of its own, so its names are unchanged.
    EXPECT_EQ(exportSuffixes["b.TXT"], "");
    EXPECT_EQ(bitmaps.count("b.bmp"), 1u);
}

// The comparison ignores case. "sine" is taken first, so sine.sdf and SINE.prf get their whole
// names. sine.sdf.txt has the taken stem "sine.sdf" and gets its whole name. /t/sine.sdf finds
// both its stem and its whole name taken, so it becomes "sine.sdf (2)", and Sine.SDF becomes
// "Sine.SDF (3)".
TEST(BatchTitles, ALaterFileOfATakenNameIsNamedByItsWholeName) {
    BatchTitles titles;
    std::vector<std::string> given;
    for (const char* file : {"/s/sine.twk", "/s/sine.sdf", "/s/SINE.prf", "/s/sine.sdf.txt", "/t/sine.sdf", "/t/Sine.SDF",
                             "/s/other.prf"})
        given.push_back(titles.Take(file));
    EXPECT_EQ(given, (std::vector<std::string>{"sine", "sine.sdf", "SINE.prf", "sine.sdf.txt", "sine.sdf (2)",
                                               "Sine.SDF (3)", "other"}));
}

// A file no reader takes: no picture of the empty view, no exports; its reason goes to the log
// once, with its name; the end of the run says how many were refused, and which.
TEST_F(BatchRunTest, RefusedFilesAreLoggedWithTheirReasonsAndCountedAtTheEnd) {
    // Control bytes at the start of a .txt file, a .csv of pairs with a header and a .dir that
    // lists no data sets: each is taken by a pattern but read by no reader.
    test::WriteText(source / "junk.txt", std::string("\x01\x02 not a profile\n", 18));
    test::WriteText(source / "pairs.csv", "x_mm,z_um\n0,1\n0.001,2\n0.002,1.5\n");
    test::WriteText(source / "empty.dir", "no data sets listed here\n");
    std::vector<std::string> logged;
    host.SetUnattendedLog([&](const std::string& t) { logged.push_back(t); });
    // Without this setting, the host's unattended log would receive no events to collect.
    doc.LogEventsWhenAutoLoading = true;
    RunBatchProcessing(doc, env);

    for (const char* refused : {"junk.bmp", "pairs.bmp", "empty.bmp"})
        EXPECT_EQ(std::count(images.begin(), images.end(), refused), 0) << refused;
    // The nine profiles that were read keep their images, exports and rows, so a refusal does not
    // stop the run.
    EXPECT_EQ(images.size(), 9u) << "the profiles that were read keep theirs";
    EXPECT_EQ(exportedRecords.size(), 9u);
    EXPECT_EQ(RowFiles().size(), 9u);

    std::vector<std::string> refusals;
    for (const std::string& line : logged)
        if (line.rfind("Batch processing did not read ", 0) == 0) refusals.push_back(line);
    ASSERT_EQ(refusals.size(), 3u) << ::testing::PrintToString(logged);
    const std::string pairs = (source / "pairs.csv").string();
    EXPECT_NE(std::find(refusals.begin(), refusals.end(),
                        "Batch processing did not read " + pairs + ": no profile layout was recognised."),
              refusals.end());
    EXPECT_NE(std::find(refusals.begin(), refusals.end(), "Batch processing did not read " +
                                                              (source / "empty.dir").string() +
                                                              ": no profile was found in it."),
              refusals.end());
    // The importer's own message for pairs.csv never reaches the log; only the batch line carrying
    // the same reason does.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), UnreadFileMessage(pairs)), 0)
        << "the reason is logged once, with the file's name";

    // The end of the run, out of silent mode: a box.
    ASSERT_FALSE(host.messages.empty());
    const std::string& summary = host.messages.back().text;
    // Comparing the first match at position 0 checks that the summary begins with the count.
    EXPECT_EQ(summary.rfind("Batch processing: 3 of 12 files could not be read.\n", 0), 0u) << summary;
    EXPECT_NE(summary.find("\npairs.csv: no profile layout was recognised.\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\nempty.dir: no profile was found in it."), std::string::npos) << summary;
    // The summary points to the event log because logging was on for this run.
    EXPECT_NE(summary.find("The event log names every file"), std::string::npos);
    EXPECT_EQ(host.messages.back().icon, Icon::Warning);
}

// A disk that fills during the run: every profile whose row, image or exports could not be
// written is logged with the file and the system's reason and named at the end, out of the silent
// run, in a box.
TEST_F(BatchRunTest, ResultsThatCannotBeWrittenAreNamedAtTheEndWithTheirReasons) {
    // Keeps the real writer, so that files other than set.dir and multi.dat still append their
    // rows.
    const auto append = doc.services.appendParameterRow;
    doc.services.appendParameterRow = [&](const std::string& path, std::string* error) {
        const std::string file = fs::path(doc.FilePath).filename().string();
        if (file != "set.dir" && file != "multi.dat") return append(path, error);
        if (error) *error = path + ": No space left on device";
        return false;
    };
    const std::string image = (out / "a.bmp").string();
    env.renderBitmap = [&](const std::string& path, std::string* error) {
        if (path != image) return true;
        *error = path + ": No space left on device";
        return false;
    };
    env.exportProfiles = [&](const std::string&, std::string* error) {
        if (fs::path(doc.FilePath).filename() != "x.HDR") return true;
        *error = "x-Primary.csv: No space left on device";
        return false;
    };
    std::vector<std::string> logged;
    host.SetUnattendedLog([&](const std::string& t) { logged.push_back(t); });
    doc.LogEventsWhenAutoLoading = true;
    RunBatchProcessing(doc, env);

    // The six rows of set.dir and multi.dat fail, so only a.txt, b.TXT and x.HDR leave rows.
    EXPECT_EQ(RowFiles().size(), 3u) << "a.txt, b.TXT and x.HDR";
    const std::string disk = results + ": No space left on device";
    const std::string set = (source / "set.dir").string();
    // Profiles are numbered from one in messages, so "profile 2" is set.dir's record 1.
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Batch processing could not write the results of " + set + " (profile 2): " + disk),
              logged.end())
        << ::testing::PrintToString(logged);
    ASSERT_FALSE(host.messages.empty());
    const std::string& summary = host.messages.back().text;
    // Six profiles lose rows, a.txt loses its image and x.HDR its exports: 8 of 9. Only b.TXT was
    // written in full.
    EXPECT_EQ(summary.rfind("Batch processing: the results of 8 of 9 profiles could not all be written.\n", 0), 0u)
        << summary;
    EXPECT_NE(summary.find("\nset.dir, profile 2: " + disk + "\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\nmulti.dat, profile 3: " + disk), std::string::npos) << summary;
    EXPECT_NE(summary.find("\na.txt: " + image + ": No space left on device"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\nx.HDR: x-Primary.csv: No space left on device"), std::string::npos) << summary;
    EXPECT_NE(summary.find("The event log names every file"), std::string::npos);
    EXPECT_EQ(host.messages.back().icon, Icon::Warning);
}

// Twelve refusals out of 40 files: the first ten, f0 to f9, are listed, then "... and 2 more."
// takes the place of f10 and f11. With the last argument false, the text does not point to an
// event log.
TEST(BatchSummary, ListsTheFirstRefusalsAndCountsTheRest) {
    std::vector<BatchRefusal> refused;
    for (int i = 0; i < 12; ++i) refused.push_back({"f" + std::to_string(i) + ".prf", "why"});
    const std::string text = BatchRunSummary(refused, 40, {}, 0, false);
    EXPECT_EQ(text.rfind("Batch processing: 12 of 40 files could not be read.\n", 0), 0u);
    EXPECT_NE(text.find("\nf9.prf: why\n... and 2 more."), std::string::npos) << text;
    EXPECT_EQ(text.find("f10.prf"), std::string::npos);
    EXPECT_EQ(text.find("event log"), std::string::npos) << "no log is written";
}

TEST_F(BatchRunTest, VentaroFilesAreVisitedRecordByRecord) {
    test::TempFolder ventaro;
    const std::string data = std::string(RUGOLITH_TEST_DATA) + "/importers/";
    test::WriteText(ventaro / "run.STP", test::ReadText(data + "stp/sample.stp"));
    test::WriteText(ventaro / "ten.ten", test::ReadText(data + "ten/sample.ten"));
    // The same counters the run uses tell how many records each file holds; the test needs more
    // than one of each so that record 1 exists.
    const int stp = env.counters.stp(ventaro / "run.STP");
    const int ten = env.counters.ten(ventaro / "ten.ten");
    ASSERT_GT(stp, 1);
    ASSERT_GT(ten, 1);
    // This setup sets no export folder or profile kinds, so only rows and images are made.
    env.setup = [&](BatchProcessingDialogData& d) {
        d.sourceFolder = ventaro.path().string();
        d.resultsFile = results;
        d.saveImages = true;
        return true;
    };
    env.renderBitmap = [this](const std::string& image, std::string*) {
        images.push_back(fs::path(image).filename().string());
        return true;
    };
    RunBatchProcessing(doc, env);
    // Each counted record is visited exactly once, and records 0 and 1 of each file are among the
    // visits.
    ASSERT_EQ(static_cast<int>(visits.size()), stp + ten);
    for (const char* visit : {"run.STP#0", "run.STP#1", "ten.ten#0", "ten.ten#1"})
        EXPECT_EQ(std::count(visits.begin(), visits.end(), visit), 1) << visit;
    EXPECT_EQ(std::count(images.begin(), images.end(), "run=01.bmp"), 1);
    EXPECT_EQ(std::count(images.begin(), images.end(), "ten=01.bmp"), 1);
    // host.choices stays empty, so no record was chosen by asking. Every counted record is
    // visited, so the bar reaches 100.
    EXPECT_EQ(static_cast<int>(RowFiles().size()), stp + ten) << "every record is read without a question";
    EXPECT_TRUE(host.choices.empty());
    EXPECT_EQ(host.progressPositions.back(), 100);
}

TEST_F(BatchRunTest, AnExistingResultsFileIsAppendedToDeletedOrLeftAlone) {
    const std::string old = "old header\nold row\n";
    struct Case { ExistingResults choice; bool runs; bool keepsOld; };
    // For each answer the old file is written again and the recorded visits are cleared. Automatic
    // export is switched on beforehand, so whether it ends off shows whether a run took place.
    for (const Case c : {Case{ExistingResults::Append, true, true}, Case{ExistingResults::Delete, true, false},
                         Case{ExistingResults::Cancel, false, true}}) {
        test::WriteText(results, old);
        visits.clear();
        askedAbout.clear();
        existing = c.choice;
        doc.AutoExport = true;
        RunBatchProcessing(doc, env);
        EXPECT_EQ(askedAbout, results);
        const std::string text = test::ReadText(results);
        // Append keeps the old text as the file's beginning, Delete removes it, and Cancel leaves
        // the file byte for byte as it was.
        EXPECT_EQ(text.rfind(old, 0) == 0, c.keepsOld) << text.substr(0, 40);
        EXPECT_EQ(!visits.empty(), c.runs);
        if (c.runs) {
            EXPECT_GT(text.size(), old.size());
            EXPECT_FALSE(doc.AutoExport) << "a run ends with automatic export off";
        } else {
            EXPECT_EQ(text, old);
            EXPECT_TRUE(doc.AutoExport) << "nothing ran, nothing was switched";
        }
        if (c.choice == ExistingResults::Delete) {
            EXPECT_EQ(text.find("old row"), std::string::npos);
        }
    }
}

// Appending to a file that is no parameter results file is asked once, before the run: No runs
// nothing and leaves it as it was; Yes appends every row without asking again. A results file of
// its own kind asks nothing.
TEST_F(BatchRunTest, AppendingToAFileThatIsNoParameterFileIsAskedOnceBeforeTheRun) {
    // A results file that begins like a profile, not with the parameter header.
    const std::string profile = "Tarnwick_Data 1.0\nIDENTIFICATION: x\n";
    const std::string question =
        results + " does not begin with the header of a parameter results file.\nAppend parameter rows to it anyway?";
    existing = ExistingResults::Append;
    test::WriteText(results, profile);
    // Answers are used in order: No here stops the run before any visit and leaves the file
    // untouched.
    host.answers.push_back(Answer::No);
    RunBatchProcessing(doc, env);
    EXPECT_TRUE(host.Said(question));
    EXPECT_TRUE(visits.empty());
    EXPECT_EQ(test::ReadText(results), profile);

    host.messages.clear();
    host.answers.push_back(Answer::Yes);
    RunBatchProcessing(doc, env);
    // Yes is asked for once, not again for each appended row. The old text stays at the start, and
    // a.txt's row follows.
    EXPECT_EQ(std::count_if(host.messages.begin(), host.messages.end(),
                            [&](const ScriptedHost::Shown& m) { return m.text == question; }),
              1);
    EXPECT_FALSE(visits.empty());
    EXPECT_EQ(test::ReadText(results).rfind(profile, 0), 0u);
    EXPECT_NE(test::ReadText(results).find("a.txt"), std::string::npos);

    // A file that starts with the parameter header raises no question.
    test::WriteText(results, BuildParameterCsvHeader(doc));
    host.messages.clear();
    visits.clear();
    RunBatchProcessing(doc, env);
    EXPECT_FALSE(visits.empty());
    for (const auto& m : host.messages) EXPECT_EQ(m.text.find("does not begin with the header"), std::string::npos);
}

TEST_F(BatchRunTest, CancelledDialogsAndEmptyFoldersRunNothing) {
    // A cancelled dialog leaves the parameter file setting unchanged and visits nothing.
    acceptSetup = false;
    const std::string parameterFile = doc.ParameterFile;
    RunBatchProcessing(doc, env);
    EXPECT_EQ(doc.ParameterFile, parameterFile);
    EXPECT_TRUE(visits.empty());

    acceptSetup = true;
    test::TempFolder empty;
    test::WriteText(empty / "notes.doc", "x");
    env.setup = [&](BatchProcessingDialogData& d) {
        d.sourceFolder = empty.path().string();
        d.resultsFile = results;
        return true;
    };
    // A folder where no pattern matches gives one message naming it and opens no progress window.
    // The results file is not even created.
    RunBatchProcessing(doc, env);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(empty.path().string()), std::string::npos);
    EXPECT_EQ(host.progressWindowsOpened, 0);
    EXPECT_TRUE(visits.empty());
    EXPECT_FALSE(fs::exists(results));

    env.setup = [&](BatchProcessingDialogData& d) {
        // Only the source folder is set, and the run ends with a second message without visiting
        // any file.
        d.sourceFolder = "C:\\Data\\";
        return true;
    };
    RunBatchProcessing(doc, env);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(visits.empty());
}

TEST_F(BatchRunTest, ARelativeResultsFileLiesInTheSourceFolder) {
    // The relative name is placed in the default source folder, the one of the last document, and
    // kept there as the parameter file.
    env.setup = [](BatchProcessingDialogData& d) {
        d.resultsFile = "batch.csv";
        return true;
    };
    // With no bitmap renderer no images are made. This dialog chose no profile kind, so nothing is
    // exported either.
    env.renderBitmap = nullptr;  // no profile view: no images
    RunBatchProcessing(doc, env);
    EXPECT_TRUE(fs::exists(source / "batch.csv"));
    EXPECT_EQ(doc.ParameterFile, (source / "batch.csv").string());
    EXPECT_TRUE(images.empty());
    EXPECT_TRUE(exportedRecords.empty()) << "no profile kind was chosen";
}

TEST_F(BatchRunTest, CancelStopsBeforeTheNextFile) {
    host.cancelProgressAfterPumps = 2;  // the pump after opening, then the one after the first profile
    RunBatchProcessing(doc, env);
    EXPECT_EQ(visits.size(), 1u);
    // A cancelled run still switches automatic export and silent mode off.
    EXPECT_FALSE(doc.AutoExport);
    EXPECT_FALSE(doc.SilentMode);
}

TEST_F(BatchRunTest, TheBarStaysWithinItsRangeWhenTheFolderGrows) {
    // The counter saw one record when the run counted, three when it visited.
    int calls = 0;
    // The first call, made while counting, says one record; later calls, made while visiting, say
    // three.
    env.counters.dir = [&calls](const fs::path&) { return ++calls == 1 ? 1 : 3; };
    env.counters.unitKeyword = [](const fs::path&) { return 0; };  // skipped
    // Only set.dir is left among files that a pattern takes, so the total is one unit while three
    // records are visited.
    for (const char* name : {"a.txt", "b.TXT", "x.HDR", "x.dat", "multi.dat"}) fs::remove(source / name);
    env.open = [this](const std::string& path) {
        visits.push_back(path);
        return true;
    };
    RunBatchProcessing(doc, env);
    EXPECT_EQ(visits.size(), 3u);
    // Unclamped, the positions would be 1×100/1 = 100, then 200 and 300. Each is held at 100.
    EXPECT_EQ(host.progressPositions, (std::vector<int>{100, 100, 100}));
}

} // namespace
} // namespace rg
