// One fixture of every PRF, MOD, PR, Ventaro and CSV-family layout through the dispatcher: which
// reader accepted it, and what came back.
#include "ImportTestSupport.h"
#include "ReaderSpies.h"

#include "importers/support/DateTexts.h"
#include "platform/core/FileIO.h"

#include <cmath>
#include <ctime>
#include <utime.h>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

constexpr std::time_t kFileTime = 1700000000;  // 14-Nov-2023 22:13:20 UTC
constexpr const char* kPreviousIdentification = "previous identification";

std::string FixtureBytes(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(RUGOLITH_TEST_DATA) + "/importers/" + name, bytes)) << name;
    return bytes;
}

class FormatTable : public test::LocalTimeUtc {
protected:
    // The fixture copied into a fresh folder with a known modification time.
    std::filesystem::path Place(const std::string& fixture) {
        const std::string name = std::filesystem::path(fixture).filename().string();
        const auto path = dir_.Write(name, FixtureBytes(fixture));
        utimbuf times{kFileTime, kFileTime};
        ::utime(path.c_str(), &times);
        return path;
    }

    TempFolder dir_;
};

struct Row {
    const char* fixture;
    const char* reader;
    int count;
    double spacing;
    double first, last;
    const char* identification;  // nullptr: the previous one stays
    const char* date;            // nullptr: the file's time
    std::vector<int> choices = {};
    std::vector<std::string> prompts = {};
    int recordIndex = -1;
};

TEST_F(FormatTable, EveryLayoutLoadsThroughTheDispatcher) {
    const std::string fileTime = FormatDateText(kFileTime);
    ASSERT_EQ(fileTime, "14-Nov-2023  22:13:20");
    const std::vector<Row> rows = {
        // PRF: ASCII as written and version 3; binary without calibration, with MAP 1 ending one
        // byte early, with MAP 1 and MAP 2 (inch), with a comment ending and no x axis.
        {"prf/ascii_v2.prf", "ReadPrfFile", 5, 1.0, 1.0, 0.0, "sample_0", nullptr},
        {"prf/ascii_v3.prf", "ReadPrfFile", 4, 0.5, 1.0005, 4.008, "Bore_12", nullptr},
        {"prf/binary_nomap.prf", "ReadPrfFile", 4, 1.0, 1.0, 2.0, "bprf01_7", nullptr},
        {"prf/binary_map1_early.prf", "ReadPrfFile", 5, 1.0, 1.0, 1.5, "early__3", nullptr},
        {"prf/binary_map12_inch.prf", "ReadPrfFile", 4, 2.54, 25.4, 50.8, "inch___12", nullptr},
        {"prf/binary_comment.prf", "ReadPrfFile", 3, 1.0, 1.0, 3.0, "cmt____1", nullptr},
        // MOD: 6 points 0.001 mm apart are 1 µm apart.
        {"mod/sample.mod", "ReadModFile", 6, 5.0 / 6.0, 1.0, -1.0, "RUGO__0", nullptr},  // 5 µm over 6 points
        // PR: the writer's layout, its word in other case, the variant form.
        {"pr/written.pr", "ReadPrFile", 5, 4.0, 1.0, -1.0, "shaft.pr", nullptr},
        {"pr/lowercase.pr", "ReadPrFile", 3, 1000.0 / 300.0, 0.1, 0.3, "ring", nullptr},
        {"pr/variant.pr", "ReadPrFile", 3, 2.0, 0.5, 2.5, nullptr, nullptr},
        // Ventaro: the second listed entry is slot 2 (slot 1 is deleted), in inch units.
        {"stp/sample.stp", "ReadVentaroProfile", 3, 12700.0, 100.0, 0.0, "Shaft B", "02.03.2024", {1}},
        {"stp/sample.stp", "ReadVentaroProfile", 5, 250.0, 1.0, 3.0, "Shaft A", "01.03.2024", {}, {}, 0},
        {"ten/sample.ten", "ReadVentaroTenProfile", 4, 1000.0 / 3.0, 1.0, -1.0, "Ring 1 trace", "05.04.2024", {0}},
        {"ten/sample.ten", "ReadVentaroTenProfileAt", 3, 500.0, 10.0, 30.0, "Ring 2 trace", "05.04.2024", {}, {}, 1},
        {"six/sample.six", "ReadVentaroTenProfile", 3, 500.0, 10.0, 30.0, "Ring 2 trace", "05.04.2024", {0}},
        // CSV, one row per sniff rule, then the trial row in its order.
        {"csv/xzd_comma.csv", "ReadXzdCsv", 5, 2.0, 1.5, 3.25, "Gear flank", "2024-03-05 10:11:12"},
        {"csv/xzd_semicolon.csv", "ReadXzdCsv", 4, 500.0, 1.25, 0.0, "Bore; decimal comma", nullptr},
        {"csv/halvemark.csv", "ReadHalvemarkAreaCsv", 4, 2.5, 5.0, 20.0, nullptr, nullptr, {2}, {"2"}},
        {"csv/ldbele.csv", "ReadLdbeleCsv", 6, 10.0, 1.0, 1.0, nullptr, nullptr, {0}},
        {"csv/tarnwick.csv", "ReadTwkProfile", 3, 0.5, 1.0, 0.5, "own data in a csv", "1 Feb 2024 - 09:30:00"},
        {"csv/timedate.csv", "ReadTimeDateCsv", 4, 4.0, 1.5, 4.0, "Shaft 7: Smith", "2024-01-02 10:00:00"},
        {"csv/own.csv", "ReadProfileCsv", 5, 1.0, 1.0, -1.0, "Ground shaft", nullptr},
        {"csv/unitpair.csv", "ReadUnitPairCsv", 4, 500.0, 0.5, 0.0, nullptr, nullptr},
        {"csv/unitpair_micro.csv", "ReadUnitPairCsv", 3, 2.0, 1.0, 3.0, nullptr, nullptr},
        {"csv/xzunits.csv", "ReadXzUnitsCsv", 4, 2.0, 1.0, 1.0, nullptr, nullptr},
        {"csv/mitutoyo.csv", "ReadMitutoyoCsv", 4, 500.0, 1.0, 4.0, "Crank pin", nullptr, {0}, {"2"}},
        {"csv/mitutoyo_x.csv", "ReadMitutoyoCsv", 3, 2.54, 2.54, 7.62, "Mitutoyo CSV data", nullptr},
        {"csv/timetostrg.csv", "ReadTimeToStrgCsv", 3, 10.0, 1.0, 3.0, nullptr, nullptr},
        {"csv/out1.csv", "ReadOut1Csv", 4, 2.5, 1.2, 3.0, nullptr, "2024-02-03 - 08:09:10", {}, {"2.5"}},
        {"csv/sevencol.csv", "ReadSevenColumnCsv", 4, 1.0, 1.0, 0.5, nullptr, nullptr},
        {"csv/counted.csv", "ReadCountedColumnCsv", 4, 200.0, 1.5, 0.5, nullptr, nullptr, {}, {"0.8"}},
        {"csv/semicolon.csv", "ReadSemicolonPairsCsv", 4, 2.0, 1.0, 0.0, "semicolon.csv", nullptr},
        {"ruf/sample.ruf", "ReadRufFile", 4, 1.0, 0.5, 0.0, nullptr, nullptr},
        {"txt/linear_contour.txt", "ReadLinearContourFile", 4, 5.0, 1.0, 0.5, "Cam lobe", nullptr},
    };
    test::ReaderSpies spies;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        const auto path = Place(row.fixture);
        LoadTarget t(4096);
        t.fileName = path.filename().string();
        t.host.choiceAnswers.assign(row.choices.begin(), row.choices.end());
        for (const std::string& p : row.prompts) t.host.promptAnswers.push_back(p);
        test::ReaderSpies::Accepted().clear();
        const bool ok = LoadProfileByExtension(spies.Routes(), path, t.fileName, t.heights.data(), t.spacing, t.count,
                                               t.identification, t.date, t.limit, t.tipRadius, t.tipApplied, false,
                                               row.recordIndex, t.context);
        ASSERT_TRUE(ok);
        EXPECT_EQ(test::ReaderSpies::Accepted(), row.reader);
        EXPECT_EQ(t.count, row.count);
        EXPECT_NEAR(t.spacing, row.spacing, 1e-9 * row.spacing);
        EXPECT_NEAR(t.heights[0], row.first, 1e-9);
        EXPECT_NEAR(t.heights[static_cast<size_t>(t.count - 1)], row.last, 1e-9);
        EXPECT_EQ(t.identification, row.identification ? row.identification : kPreviousIdentification);
        EXPECT_EQ(t.date, row.date ? row.date : fileTime);
        EXPECT_TRUE(t.host.messages.empty()) << t.LastMessage();
        if (row.recordIndex >= 0) {
            EXPECT_TRUE(t.host.choices.empty());  // a given record asks nothing
        }
    }
}

} // namespace
} // namespace rg
