// The text reader chains over constructed fixtures: each file is taken by exactly the reader it
// was written for, with its count, spacing, end heights, identification and date; layouts of
// readers that live elsewhere in the chains are left to them.
#include "TextChainSupport.h"

#include <clocale>
#include <set>

namespace rg {
namespace {

using test::kFixtureTimeText;
using test::LoadTarget;
using test::TempFolder;

constexpr const char* kChainPreviousIdentification = "previous identification";  // LoadTarget's identification
constexpr const char* kChainFileTime = kFixtureTimeText;

struct ChainCase {
    const char* file;  // under tests/data/importers
    std::vector<std::string> besides;
    const char* reader;
    int count = 0;
    double spacing = 0.0;
    double first = 0.0, last = 0.0;
    const char* identification = kChainPreviousIdentification;
    const char* date = kChainFileTime;
    // Where an unattended load ends differently (the profile pick answers Cancel).
    const char* unattendedReader = nullptr;
    const char* unattendedIdentification = nullptr;
};

// The readers of this family: a layout of another family must not be taken by any of them.
const std::set<std::string>& FamilyReaders() {
    static const std::set<std::string> names = {
        "ReadProfileViewFile", "ReadZpxFile", "ReadMesFile", "ReadRstFile", "ReadSipFile", "ReadIstFile",
        "ReadTxLengthFile", "ReadHeaderCsvFile", "ReadCellViewFile", "ReadS1c1File", "ReadPointCountFile",
        "ReadMmSemicolonFile", "ReadFeatureDataFile", "ReadXyzuvwrFile", "ReadEvalLengthFile",
        "ReadProfilesOfFileText", "ReadPaFile", "ReadDateTimeMmFile", "ReadProfilePlotDataFile", "ReadLtScanFile",
        "ReadDistanceUmFile", "ReadCommaPairsFile", "ReadTabPairsFile", "ReadDecimalCommaFile", "ReadXactFile",
        "ReadRadiusFile", "ReadThreeColumnFile", "ReadGenericTextFile", "ReadYnzFile", "ReadNcFile",
        "ReadDatWithHdrFile", "ReadUnitKeywordFile", "ReadProFallbackFile", "ReadAscFileFormatFile",
        "ReadAscTwoColumnFile", "ReadAscThreeColumnFile", "ReadHdrFile", "ReadXyFile"};
    return names;
}

// Heights in the fixtures are chosen so that the resampled ends are the file's own values.
const std::vector<ChainCase>& Cases() {
    static const std::vector<ChainCase> cases = {
        // .TXT, in chain order. From the feature-data reader on (position 6), every file reaches the
        // later readers with the file name up to its first "." as identification.
        {"txt/header_csv.txt", {}, "ReadHeaderCsvFile", 4, 0.5, 1.5, 4.0, kChainPreviousIdentification, "2024-03-04 - 10:20:30"},
        {"txt/header_csv_uin.txt", {}, "ReadHeaderCsvFile", 3, 0.0508, 2.54, 1.27},
        {"txt/cellview.txt", {}, "ReadCellViewFile", 5, 2.115, 0.5, 4.5, "cellview.txt", "2024-03-04 - 10:20:30"},
        {"txt/s1c1.txt", {}, "ReadS1c1File", 5, 1.0, 0.5, 3.0},
        // The carriage return inside line 1 becomes a blank.
        {"txt/point_count.txt", {}, "ReadPointCountFile", 6, 0.25, 1.5, 6.25, "Sample profile A"},
        {"txt/mm_semicolon.txt", {}, "ReadMmSemicolonFile", 4, 1.0, -1.0, -4.0},
        {"txt/mm_semicolon_oem.txt", {}, "ReadMmSemicolonFile", 3, 2.0, -1.0, -5.0},
        {"txt/fdata_probe.txt", {}, "ReadFeatureDataFile", 4, 5.0, 500.0, 700.0, "fdata_probe"},
        {"txt/xyzuvwr.txt", {}, "ReadXyzuvwrFile", 12, 100.0, 1.0, 4.0, "xyzuvwr"},
        {"txt/eval_length.txt", {}, "ReadEvalLengthFile", 4, 2.54, 1.0, 0.5, "eval_length"},
        {"txt/profiles_of_file.txt", {}, "ReadProfilesOfFileText", 4, 1.0, 1.0, 3.0, "profiles_of_file"},
        {"txt/pa.txt", {}, "ReadPaFile", 4, 1.0, 1.0, 3.0, "pa"},
        {"txt/date_time_mm.txt", {}, "ReadDateTimeMmFile", 4, 1.0, 1.0, 0.5, "Surface trace 7", "2024-03-04 - 10:20:30"},
        {"txt/date_in_first_line.txt", {}, "ReadDateTimeMmFile", 2, 1.0, 4.0, -4.0, "Date of trace",
         "2024-03-05 - 11:00:00"},
        {"txt/profile_plot_data.txt", {}, "ReadProfilePlotDataFile", 4, 4.0 / 3.0, 1.0, 3.0, "Bore 12"},
        {"txt/lt_scan.txt", {}, "ReadLtScanFile", 31, 100.0, -1.0, 2.0, "lt_scan"},
        {"txt/distance_um.txt", {}, "ReadDistanceUmFile", 12, 100.0, 1.0, 4.0, "distance_um"},
        {"txt/comma_pairs.txt", {}, "ReadCommaPairsFile", 12, 100.0, 1.0, 4.0, "comma_pairs"},
        {"txt/tab_pairs.txt", {}, "ReadTabPairsFile", 12, 100.0, 1.0, 4.0, "tab_pairs"},
        {"txt/decimal_comma.txt", {}, "ReadDecimalCommaFile", 12, 100.0, 1.0, 4.0, "decimal_comma"},
        {"txt/xact.txt", {}, "ReadXactFile", 12, 100.0, 1.0, 4.0, "xact"},
        {"txt/radius.txt", {}, "ReadRadiusFile", 12, 100.0, 1.0, 4.0, "radius"},
        {"txt/three_column.txt", {}, "ReadThreeColumnFile", 6, 100.0, 1.0, 1.5, "three_column"},
        {"txt/generic.txt", {}, "ReadGenericTextFile", 12, 100.0, 1.0, 4.0, "generic"},
        // The single-extension readers keep the identification, but never the date.
        {"prf/pvsc.prf", {}, "ReadProfileViewFile", 4, 0.5, 1.0, 0.25, "Cylinder bore 3"},
        {"prf/pvsc2.prf", {}, "ReadProfileViewFile", 3, 0.25, 1.0, 3.0, "Ident two"},
        {"prf/profileview.prf", {}, "ReadProfileViewFile", 3, 0.5, 1.0, 3.0, "Gauge block 5", "2024-03-04 10:20:30"},
        {"zpx/pairs.zpx", {}, "ReadZpxFile", 4, 1.0, 1.0, 3.0},
        {"mes/profile.mes", {}, "ReadMesFile", 4, 1.0, 1.0, 3.0},
        {"rst/type11.rst", {}, "ReadRstFile", 4, 1.0, 1.0, 0.5},
        {"rst/unknown_range_arm.rst", {}, "ReadRstFile", 3, 1.0, 5.0, 10.0},
        {"sip/tip.sip", {}, "ReadSipFile", 12, 100.0, 1.0, 4.0},
        {"ist/heights.ist", {}, "ReadIstFile", 4, 0.5, 1.0, 3.0},
        {"tx1/length.tx1", {}, "ReadTxLengthFile", 4, 1.0, 1.0, 0.5},
        {"tx2/length.tx2", {}, "ReadTxLengthFile", 4, 2.0, 1.0, 0.5},
        {"ynz/descending.ynz", {}, "ReadYnzFile", 4, 1.0, -3.0, -1.0},
        {"nc/path.nc", {}, "ReadNcFile", 4, 1.0, 1.0, 3.0},
        {"xy/counted.xy", {}, "ReadXyFile", 4, 1.0, 1.0, 3.0},
        {"pro/fallback.pro", {}, "ReadProFallbackFile", 4, 0.5, 1.0, 0.5},
        {"asc/file_format.asc", {}, "ReadAscFileFormatFile", 4, 1.0, 1.0, 3.0},
        {"asc/two_column.asc", {}, "ReadAscTwoColumnFile", 5, 1.0, 1.0, 0.0},
        {"asc/three_column.asc", {}, "ReadAscThreeColumnFile", 5, 1.0, 1.0, 0.0},
        {"hdr/text.hdr", {"hdr/text.dat"}, "ReadHdrFile", 4, 0.5, 1.0, 3.0, "Bore 7", "2024-03-04 10:20:30"},
        {"hdr/binary.hdr", {"hdr/binary.dat"}, "ReadHdrFile", 4, 0.5, 1.0, 3.0, "Bore 7", "2024-03-04 10:20:30"},
        {"hdr/decimal.hdr", {"hdr/decimal.dat"}, "ReadHdrFile", 4, 0.5, 1.25, 3.0, "Bore 7", "2024-03-04 10:20:30"},
        // .DAT, in chain order; the header beside the data is found whatever its case.
        {"dat/hdr_pair.dat", {"dat/HDR_PAIR.HDR"}, "ReadDatWithHdrFile", 4, 0.5, 1.0, 3.0, "Bore 7",
         "2024-03-04 10:20:30"},
        {"dat/scbada.dat", {}, "ReadDatWithHdrFile", 4, 1.0, 1.0, 3.0},
        {"dat/fdata_direct.dat", {}, "ReadFeatureDataFile", 4, 1.0, 1.0, 3.0, "fdata_direct"},
        // Heights written in mm (0.001 for 1 µm): the .DAT chain reads them with the factor 1000.
        {"dat/comma_pairs_mm.dat", {}, "ReadCommaPairsFile", 12, 100.0, 1.0, 4.0, "comma_pairs_mm"},
        // Several profiles: picked (the first is preselected); unattended the pick takes the first.
        {"dat/unit_keyword_three.dat", {}, "ReadDatWithHdrFile", 4, 1.0, 1.0, 3.0, kChainPreviousIdentification, kChainFileTime},
        {"dat/unit_keyword_um.dat", {}, "ReadDatWithHdrFile", 4, 1.0, 1.0, 3.0},
    };
    return cases;
}

class TextChain : public test::UtcTest {
protected:
    void CheckCases(bool unattended) {
        for (const ChainCase& c : Cases()) {
            SCOPED_TRACE(c.file);
            TempFolder dir;
            const auto path = test::CopyFixture(dir, c.file, c.besides);
            LoadTarget t(1000);
            if (unattended) t.host.SetUnattendedPredicate([] { return true; });
            t.host.answers = {Answer::No};  // "Invert the data?" of the two-sided scan
            const bool ok = test::TracedLoad(t, path);
            ASSERT_TRUE(ok) << "accepted by " << test::g_acceptedReader;
            EXPECT_EQ(test::g_acceptedReader, unattended && c.unattendedReader ? c.unattendedReader : c.reader);
            EXPECT_EQ(t.count, c.count);
            EXPECT_NEAR(t.spacing, c.spacing, 1e-9 * c.spacing);
            EXPECT_NEAR(t.heights[0], c.first, 1e-9);
            EXPECT_NEAR(t.heights[static_cast<size_t>(t.count - 1)], c.last, 1e-9);
            EXPECT_EQ(t.identification,
                      unattended && c.unattendedIdentification ? c.unattendedIdentification : c.identification);
            EXPECT_EQ(t.date, c.date);
            if (unattended) {
                EXPECT_TRUE(t.host.messages.empty()) << t.host.messages.front().text;
                EXPECT_TRUE(t.host.prompts.empty());
                EXPECT_TRUE(t.host.choices.empty());
                EXPECT_EQ(t.host.progressWindowsOpened, 0);
            }
        }
    }
};

TEST_F(TextChain, EachFixtureIsTakenByItsOwnReader) { CheckCases(false); }

// A file of one point more than the buffer holds is taken by the same reader, cut to the limit,
// and the load says so.
TEST_F(TextChain, AFileLongerThanTheLimitIsCutAndSaysSo) {
    for (const ChainCase& c : Cases()) {
        if (c.count < 3) continue;  // a profile needs two points
        // The scan's fillers across its gap give way before any measured point.
        if (std::string(c.reader) == "ReadLtScanFile") continue;
        SCOPED_TRACE(c.file);
        TempFolder dir;
        const auto path = test::CopyFixture(dir, c.file, c.besides);
        LoadTarget t(c.count - 1);
        t.host.answers = {Answer::No};
        ASSERT_TRUE(test::TracedLoad(t, path));
        EXPECT_EQ(test::g_acceptedReader, c.reader);
        EXPECT_EQ(t.count, c.count - 1);
        const std::string cut = path.filename().string() + ": profile cut to its first " + std::to_string(c.count - 1);
        EXPECT_EQ(t.context.note.rfind(cut, 0), 0u) << t.context.note;
    }
}

// Layouts of other reader families in the same chains: left to their own reader (once it is
// built), never taken by one of these.
TEST_F(TextChain, OtherFamiliesLayoutsAreLeftToTheirOwners) {
    const std::pair<const char*, const char*> layouts[] = {
        {"txt/other_linear_contour.txt", "ReadLinearContourFile"}, {"txt/other_zx_layout.txt", "ReadZxTextFile"},
        {"txt/other_txtpda.txt", "ReadTxtpdaFile"},                {"txt/other_profile_header.txt", "ReadProfileHeaderFile"},
        {"txt/other_quendal.txt", "ReadQuendalTextFile"},          {"dat/other_points_spacing.dat", "ReadPointsSpacingFile"},
        {"dat/other_dat_csv.dat", "ReadDatCsvFile"},
    };
    for (const auto& [file, owner] : layouts) {
        SCOPED_TRACE(file);
        TempFolder dir;
        LoadTarget t(1000);
        const bool ok = test::TracedLoad(t, test::CopyFixture(dir, file));
        EXPECT_EQ(FamilyReaders().count(test::g_acceptedReader), 0u) << test::g_acceptedReader;
        if (ok) {
            EXPECT_EQ(test::g_acceptedReader, owner);
        }
    }
}

TEST_F(TextChain, UnattendedLoadsOpenNoDialogAndTakeTheDefaults) { CheckCases(true); }

TEST_F(TextChain, DecimalCommaLocaleChangesNothing) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    CheckCases(false);
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace rg
