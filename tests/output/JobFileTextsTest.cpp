// What a file says, and only what it says, in jobs and batch runs: decimal commas give the same
// results as decimal points, and a file without an identification never carries the previous
// file's in its row.
#include "JobDocumentFixture.h"

#include "output/BatchProcessing.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace rg {
namespace {

using namespace rg::test;

// A semicolon CSV in millimetres as a spreadsheet writes it: x;z per line.
std::string SemicolonCsv(int count, bool decimalCommas) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const double x = i * 0.0005;
        const double z = 0.001 * std::sin(2 * 3.14159265358979 * x / 0.1) + 0.004 * std::sin(2 * 3.14159265358979 * x / 1.5);
        std::string line = FormatC("%.4lf;%.7lf\n", x, z);
        if (decimalCommas)
            for (char& c : line)
                if (c == '.') c = ',';
        text += line;
    }
    return text;
}

// The results file without its first line (the date of the run).
std::string ResultsBody(const std::filesystem::path& out) {
    for (const auto& e : std::filesystem::directory_iterator(out))
        if (e.path().filename().string().rfind("RESULTS.", 0) == 0) {
            std::string text = ReadText(e.path());
            return text.erase(0, text.find('\n'));
        }
    return {};
}

TEST(JobFileTexts, DecimalCommasGiveTheSameResultsAsDecimalPoints) {
    std::string bodies[2];
    double rq[2] = {0.0, 0.0};
    for (int commas = 0; commas < 2; ++commas) {
        JobDocumentFixture f("commas");
        f.data = f.folder / "europe.csv";
        WriteText(f.job, "[Parameters]\nRa_Checked=1\nRq_Checked=1\nRoughCutOffLength=2\n");
        WriteText(f.data, SemicolonCsv(3000, commas == 1));
        ASSERT_TRUE(ProcessCommandLine(f.doc, f.CommandLine()));
        EXPECT_EQ(ReadText(JobWorkingFolder() / kCommandLineStatusFileName), "File processed.  Results written.");
        bodies[commas] = ResultsBody(f.out);
        const size_t at = bodies[commas].find("Rq = ");
        ASSERT_NE(at, std::string::npos) << bodies[commas];
        rq[commas] = AtoF(bodies[commas].substr(at + 5));
    }
    EXPECT_GT(rq[0], 0.5);  // µm: the heights, not zeros
    EXPECT_EQ(rq[1], rq[0]);
    EXPECT_FALSE(bodies[0].empty());
    EXPECT_EQ(bodies[1], bodies[0]);
}

// The identification column of each row of a parameter results file, by the row's file name.
std::map<std::string, std::string> RowIdentifications(const std::string& path) {
    std::map<std::string, std::string> out;
    const std::vector<std::string> lines = SplitLines(ReadText(path));
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::string& row = lines[i];
        const size_t fileAt = row.find("\", \"");
        if (fileAt == std::string::npos) continue;
        const size_t fileEnd = row.find("    \", \"", fileAt + 4);
        const size_t identEnd = row.find("            \", \"", fileEnd + 8);
        if (fileEnd == std::string::npos || identEnd == std::string::npos) continue;
        out[row.substr(fileAt + 4, fileEnd - fileAt - 4)] = row.substr(fileEnd + 8, identEnd - fileEnd - 8);
    }
    return out;
}

std::string UnitPairCsv(int count) {
    std::string text = "mm,um\n";
    for (int i = 0; i < count; ++i)
        text += FormatC("%.4lf,%.5lf\n", i * 0.0005, std::sin(i * 0.05) + 0.2 * std::sin(i * 0.7));
    return text;
}

// One job instance with automatic export: a file that names its part, then one that names none.
TEST(JobFileTexts, AFileWithoutIdentificationDoesNotCarryThePreviousOnesInItsRow) {
    JobDocumentFixture f("identification");
    const std::string params = (f.folder / "params.csv").string();
    f.doc.AutoExport = true;
    f.doc.ParameterFile = params;
    WriteText(f.job, "[Parameters]\nRa_Checked=1\nRoughCutOffLength=2\n");
    WriteText(f.data, "Tarnwick_Data 1.0\nIDENTIFICATION: FIRST-PART\nDATE: 14 Dec 2026 - 10:30:00\nSPACING_UM: 0.5\n"
                      "NUMBER_OF_POINTS: 3000\nPROFILE_UM:\n" +
                          [] {
                              std::string h;
                              for (int i = 0; i < 3000; ++i) h += FormatC("%.6lf\n", std::sin(i * 0.05));
                              return h;
                          }());
    ASSERT_TRUE(ProcessCommandLine(f.doc, f.CommandLine()));
    EXPECT_EQ(f.doc.Identification, "FIRST-PART");
    f.data = f.folder / "second.csv";
    WriteText(f.data, UnitPairCsv(3000));
    ASSERT_TRUE(ProcessCommandLine(f.doc, f.CommandLine()));
    // Its reader gives none and the file's name is not one: the settings' text.
    EXPECT_EQ(f.doc.Identification, "Rugolith");

    const auto rows = RowIdentifications(params);
    ASSERT_EQ(rows.size(), 2u) << ReadText(params);
    EXPECT_EQ(rows.at("Shaft7.twk"), "FIRST-PART");
    EXPECT_EQ(rows.at("second.csv"), "Rugolith");
}

// The same sequence in a batch run: each row names its own file's part, or the user's text.
TEST(JobFileTexts, BatchRowsNameOnlyTheirOwnFilesPart) {
    JobDocumentFixture f("batch");
    const std::filesystem::path source = f.folder / "source";
    std::filesystem::create_directories(source);
    WriteText(source / "first.twk", "Tarnwick_Data 1.0\nIDENTIFICATION: FIRST-PART\nDATE: 14 Dec 2026 - 10:30:00\n"
                                    "SPACING_UM: 0.5\nNUMBER_OF_POINTS: 400\nPROFILE_UM:\n" +
                                        [] {
                                            std::string h;
                                            for (int i = 0; i < 400; ++i) h += FormatC("%.6lf\n", std::sin(i * 0.05));
                                            return h;
                                        }());
    WriteText(source / "second.csv", UnitPairCsv(400));
    f.doc.FilePath = (source / "first.twk").string();
    f.doc.Identification = f.doc.UserIdentification = "typed by the user";
    const std::string results = (f.folder / "rows.csv").string();
    BatchEnvironment env;
    env.setup = [&](BatchProcessingDialogData& d) {
        d.resultsFile = results;
        return true;
    };
    env.open = [&](const std::string& path) { return f.doc.LoadFile(path); };
    RunBatchProcessing(f.doc, env);

    const auto rows = RowIdentifications(results);
    ASSERT_EQ(rows.size(), 2u) << ReadText(results);
    EXPECT_EQ(rows.at("first.twk"), "FIRST-PART");
    EXPECT_EQ(rows.at("second.csv"), "typed by the user");
}

} // namespace
} // namespace rg
