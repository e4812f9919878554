// Decimal commas: every reader whose layout does not separate its fields by commas reads the
// same heights written with decimal commas as with decimal points; the comma-separated layouts
// read as they always did.
#include "TextChainSupport.h"

#include "importers/support/TextScanner.h"

#include <regex>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// A point between two digits becomes a comma, as a spreadsheet of much of Europe writes it.
std::string WithDecimalCommas(const std::string& text) {
    static const std::regex point("([0-9])\\.([0-9])");
    std::string out = text;
    // Twice: "1.5.2" style runs share a digit between two matches.
    for (int i = 0; i < 2; ++i) out = std::regex_replace(out, point, "$1,$2");
    return out;
}

struct Written {
    std::string file;
    std::string text;  // with decimal points
};

// Files written from the layouts (or the layouts' fixtures), by the reader that must take them.
struct CommaCase {
    const char* reader;
    std::vector<Written> files;  // the first is loaded; the others lie beside it
};

std::vector<CommaCase> Cases() {
    auto fixture = [](const char* reader, const char* relative, std::vector<const char*> besides = {}) {
        CommaCase c{reader, {{std::filesystem::path(relative).filename().string(), test::FixtureBytes(relative)}}};
        for (const char* b : besides) c.files.push_back({std::filesystem::path(b).filename().string(), test::FixtureBytes(b)});
        return c;
    };
    return {
        // The spreadsheet's semicolon CSV in millimetres, as users meet it.
        {"ImportCsvProfile",
         {{"europe.csv", "0.0000;0.0000314\n0.0005;0.0000271\n0.0010;-0.0000125\n0.0015;0.0000002\n"
                         "0.0020;0.0000433\n"}}},
        fixture("ImportCsvProfile", "csv/semicolon.csv"),
        fixture("ImportCsvProfile", "csv/counted.csv"),
        fixture("ImportCsvProfile", "csv/out1.csv"),
        fixture("ReadRufFile", "ruf/sample.ruf"),
        fixture("ReadHeaderCsvFile", "txt/header_csv.txt"),
        fixture("ReadCellViewFile", "txt/cellview.txt"),
        fixture("ReadPointCountFile", "txt/point_count.txt"),
        {"ReadMmSemicolonFile", {{"semicolon.txt", "X;Y mm;mm\n0.000;0.001\n0.001;0.0025\n0.002;-0.001\n"}}},
        {"ReadZxTextFile", {{"table.txt", "X[\xB5m]\tZ[\xB5m]\n\n1.5\t2.0\n2.5\t-1.25\n3.5\t4.0\n"}}},
        fixture("ReadTxtpdaFile", "txt/txtpda.txt"),
        fixture("ReadXyzuvwrFile", "txt/xyzuvwr.txt"),
        fixture("ReadEvalLengthFile", "txt/eval_length.txt"),
        fixture("ReadProfileHeaderFile", "txt/profile-header.txt"),
        fixture("ReadProfilesOfFileText", "txt/profiles_of_file.txt"),
        fixture("ReadQuendalTextFile", "txt/quendal.txt"),
        fixture("ReadDateTimeMmFile", "txt/date_time_mm.txt"),
        fixture("ReadDistanceUmFile", "txt/distance_um.txt"),
        fixture("ReadXactFile", "txt/xact.txt"),
        fixture("ReadRadiusFile", "txt/radius.txt"),
        fixture("ReadThreeColumnFile", "txt/three_column.txt"),
        fixture("ReadGenericTextFile", "txt/generic.txt"),
        fixture("ReadProfileViewFile", "prf/pvsc.prf"),
        fixture("ReadProfileViewFile", "prf/pvsc2.prf"),
        fixture("ReadProfileViewFile", "prf/profileview.prf"),
        fixture("ReadModFile", "mod/sample.mod"),
        fixture("ReadPrFile", "pr/written.pr"),
        fixture("ReadPrFile", "pr/variant.pr"),
        {"ReadZpxFile", {{"pairs.zpx", "0.0 1.5\n0.5 2.25\n1.0 -1.5\n1.5 3.0\n"}}},
        fixture("ReadIstFile", "ist/heights.ist"),
        fixture("ReadTxLengthFile", "tx1/length.tx1"),
        fixture("ReadYnzFile", "ynz/descending.ynz"),
        fixture("ReadNcFile", "nc/path.nc"),
        {"ReadXyFile", {{"counted.xy", "4\n0.0 1.5\n0.5 2.25\n1.0 -1.5\n1.5 3.0\n"}}},
        fixture("ReadProFallbackFile", "pro/fallback.pro"),
        fixture("ReadProFile", "pro/units.pro"),
        fixture("ReadAscFileFormatFile", "asc/file_format.asc"),
        fixture("ReadAscTwoColumnFile", "asc/two_column.asc"),
        fixture("ReadAscThreeColumnFile", "asc/three_column.asc"),
        fixture("ReadHdrFile", "hdr/text.hdr", {"hdr/text.dat"}),
        fixture("ReadHdrFile", "hdr/decimal.hdr", {"hdr/decimal.dat"}),
        fixture("ReadDatWithHdrFile", "dat/scbada.dat"),
        fixture("ReadPointsSpacingFile", "dat/points.dat"),
        fixture("ReadQr4File", "qr4/profile.qr4"),
        fixture("ReadPraFile", "pra/export.pra"),
        fixture("ReadHfmTestPlanFile", "hfm/test-plan.hfm"),
        fixture("ReadHfmCsvFile", "hfm/table.hfm"),
        fixture("ReadSmdFile", "smd/generic.smd"),
        fixture("ReadSmdFile", "smd/hommelwerke.smd"),
        fixture("ReadSmdAliconaFile", "smd/alicona.smd"),
    };
}

struct Loaded {
    bool ok = false;
    std::string reader;
    int count = 0;
    double spacing = 0.0;
    std::vector<double> heights;
};

Loaded LoadWritten(const std::vector<Written>& files, bool decimalCommas) {
    TempFolder dir;
    std::filesystem::path first;
    for (const Written& w : files) {
        const auto path = dir.WriteQuick(w.file, decimalCommas ? WithDecimalCommas(w.text) : w.text);
        if (first.empty()) first = path;
    }
    LoadTarget t(1000);
    t.host.answers = {Answer::No, Answer::No};        // no inversion asked by the scan readers
    t.host.promptAnswers = {std::string("4.8"), std::string("10")};  // trace length, point spacing
    Loaded out;
    out.ok = test::TracedLoad(t, first);
    out.reader = test::g_acceptedReader;
    out.count = t.count;
    out.spacing = t.spacing;
    out.heights.assign(t.heights.begin(), t.heights.begin() + std::max(t.count, 0));
    return out;
}

TEST(DecimalCommas, TheSameHeightsWithCommasGiveTheSameProfile) {
    for (const CommaCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.reader) + " " + c.files[0].file);
        EXPECT_NE(WithDecimalCommas(c.files[0].text), c.files[0].text) << "no decimal point in the fixture";
        const Loaded points = LoadWritten(c.files, false);
        EXPECT_TRUE(points.ok);
        EXPECT_EQ(points.reader, c.reader);
        const Loaded commas = LoadWritten(c.files, true);
        EXPECT_TRUE(commas.ok);
        EXPECT_EQ(commas.reader, points.reader);
        EXPECT_EQ(commas.count, points.count);
        EXPECT_EQ(commas.spacing, points.spacing);
        EXPECT_EQ(commas.heights, points.heights);
    }
}

// Tab-separated pairs in decimal commas, as a spreadsheet writes them, are the decimal-comma
// reader's with heights in millimetres, as they were before commas counted as decimal marks:
// the tab-pairs reader keeps C's numbers, with a trailing tab, a byte-order mark or Windows line
// ends alike.
TEST(DecimalCommas, TabPairsInDecimalCommasAreTheDecimalCommaReadersInEveryVariant) {
    std::string pairs;
    for (int i = 0; i < 12; ++i) pairs += FormatC("%d,%d\t%d,%03d\n", i / 10, i % 10, i % 3, 125 * (i % 7));
    const std::pair<const char*, std::string> variants[] = {
        {"plain", pairs},
        {"trailing tab", std::regex_replace(pairs, std::regex("\n"), "\t\n")},
        {"byte-order mark", "\xEF\xBB\xBF" + pairs},
        {"Windows line ends", std::regex_replace(pairs, std::regex("\n"), "\r\n")},
    };
    for (const auto& [variant, text] : variants) {
        SCOPED_TRACE(variant);
        const Loaded l = LoadWritten({{"tabs.txt", text}}, false);
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(l.reader, "ReadDecimalCommaFile");
        ASSERT_EQ(l.count, 12);
        EXPECT_DOUBLE_EQ(l.spacing, 100.0);
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(l.heights[static_cast<size_t>(i)], 1000.0 * (i % 3 + 0.125 * (i % 7)), 1e-9);
    }
}

// In the layouts that separate their fields by commas, a comma stays a separator.
TEST(DecimalCommas, CommaSeparatedLayoutsReadAsBefore) {
    const std::vector<Written> unitPair = {{"pairs.csv", "mm,um\nX,Z\n0.0,1\n0.1,2\n0.2,3\n"}};
    const Loaded csv = LoadWritten(unitPair, false);
    ASSERT_TRUE(csv.ok);
    EXPECT_EQ(csv.reader, "ImportCsvProfile");
    EXPECT_EQ(csv.count, 3);
    EXPECT_DOUBLE_EQ(csv.spacing, 100.0);
    EXPECT_EQ(csv.heights, (std::vector<double>{1.0, 2.0, 3.0}));

    std::string pairs;
    for (int i = 0; i < 12; ++i) pairs += FormatC("%d.%d,%d\n", i / 10, i % 10, i % 3);
    const Loaded commaPairs = LoadWritten({{"pairs.txt", pairs}}, false);
    ASSERT_TRUE(commaPairs.ok);
    EXPECT_EQ(commaPairs.reader, "ReadCommaPairsFile");
    EXPECT_EQ(commaPairs.count, 12);
    EXPECT_DOUBLE_EQ(commaPairs.spacing, 100.0);
    EXPECT_EQ(commaPairs.heights[2], 2.0);
}

// The number rule of the scanner: a comma between digits is the decimal mark; a number that goes
// on with a second mark leaves the comma's meaning open and reads up to it (whole numbers,
// which the readers take, refuse it: WholeNumbers.TheWholeTextIsOneNumberOrNone).
TEST(DecimalCommas, ACommaBetweenDigitsIsTheDecimalMark) {
    const std::pair<const char*, double> cases[] = {
        {"0,5", 0.5},        {"-1,25e-3", -0.00125}, {" +12,5 ", 12.5}, {"3,", 3.0},   {",5", 0.0},
        {"1,234.5", 1.0},    {"1,2,3", 1.0},         {"1.5", 1.5},      {"12, 5", 12.0}, {"7", 7.0},
        {"0,0000314", 0.0000314},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        TextScanner in(text);
        in.ReadDecimalCommas();
        double scanned = 0.0;
        if (in.ScanDouble(scanned) == ScanResult::Ok) {
            EXPECT_DOUBLE_EQ(scanned, value);
        }
    }
    // Without the layout's leave the scanner reads up to the comma, as before.
    TextScanner plain("0,5");
    double v = 1.0;
    ASSERT_EQ(plain.ScanDouble(v), ScanResult::Ok);
    EXPECT_EQ(v, 0.0);
}

} // namespace
} // namespace rg
