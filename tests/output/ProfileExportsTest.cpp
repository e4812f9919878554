// The curve and profile exports: every layout against a golden file for a small profile written
// with a step above 1 and stretches that do not start at index 0, the files read back by the
// program's readers, the point limit, the batch names and the failures.
#include "ExportTestSupport.h"

#include "analysis/document/RugolithDoc.h"
#include "output/ProfileExports.h"
#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace rg {
namespace {

using namespace rg::test;

// Root of the golden files; each LayoutCase names its file here, and the test compares the whole
// text byte for byte.
const std::filesystem::path kGolden = std::filesystem::path(RUGOLITH_TEST_DATA) / "output" / "exports";

// A document in a fixed analysed state: 10 raw points at 1 µm, the evaluated stretch 1..8, the
// primary 2..9, roughness, waviness, closing and opening 3..9, all at 2 µm; each buffer holds
// base + i / 4 at index i. Three-row bearing curves and a two-line spectrum.
void FixedProfileDocument(CRugolithDoc& d) {
    d.FileName = "part7.txt";
    d.FilePath = "/data/part7.txt";
    // The quotes inside the identification are written into every golden header, so the golden
    // files also fix how such quotes come out.
    d.Identification = "Shaft \"A\"";
    d.DataLoaded = d.FormRemoved = d.ProfilesFiltered = d.WavinessAvailable = true;
    d.ClosingEnvelopeValid = d.OpeningEnvelopeValid = true;
    d.PrimaryBearingValid = d.RoughnessBearingValid = d.SpectrumValid = true;
    d.AppliedFormType = 4;
    d.PolynomialOrder = 2;
    d.FilterType = 0;
    d.LcCutoffMM = 0.8;
    d.LsCutoffMM = 0.0025;
    d.StandardLcCutoff = d.StandardLsCutoff = true;
    d.LsFilterApplied = true;
    // Raw exports are positioned at the 1 µm file spacing and the filtered ones at the 2 µm
    // working spacing; the read-back test checks both spacings.
    d.FileSpacingUM = 1.0;
    d.WorkingSpacingUM = 2.0;
    d.PointCount = 10;
    // Each stretch is inclusive, so its count is last − first + 1: 1..8 gives 8.
    d.EvalFirst = 1, d.EvalLast = 8, d.EvalCount = 8;
    d.PrimaryFirst = 2, d.PrimaryLast = 9, d.PrimaryCount = 8;
    d.RoughnessFirst = 3, d.RoughnessLast = 9, d.RoughnessCount = 7;
    d.ClosingRadiusForWvoid = 5000.0;
    d.OpeningRadiusForWcvx = 2500.0;
    // Each buffer has its own base, so a column taken from the wrong buffer differs from its
    // golden by at least 10.
    const std::pair<double*, double> buffers[] = {
        {d.RawProfile, 0},       {d.FormRemovedProfile, 10}, {d.PrimaryProfile, 20}, {d.WavinessProfile, 30},
        {d.RoughnessProfile, 40}, {d.ClosingProfile, 50},    {d.OpeningProfile, 60},
    };
    // Twelve entries are filled, past the 10 points and the last index 9, so a writer reading one
    // past a stretch still gets known values. For example, roughness index 3 is 40 + 3 × 0.25 =
    // 40.75.
    for (const auto& [buffer, base] : buffers)
        for (int i = 0; i < 12; ++i) buffer[i] = base + i * 0.25;
    d.PrimaryBearingCount = 3;
    d.RoughnessBearingCount = 3;
    d.SpectrumCount = 2;
    const double primaryAdf[] = {0.5, 1.25, 0.125}, primaryHeights[] = {1.5, 0, -1.5}, primaryRatios[] = {0, 50, 100};
    const double roughRatios[] = {10, 50, 90}, quantiles[] = {-1.25, 0, 1.25}, roughHeights[] = {0.75, 0, -0.75},
                 roughAdf[] = {0.25, 0.5, 0.25};
    for (int i = 0; i < 3; ++i) {
        d.PrimaryAmplitudeDensity[i] = primaryAdf[i];
        d.PrimaryBearingCurveHeights[i] = primaryHeights[i];
        d.PrimaryBearingCurveRatios[i] = primaryRatios[i];
        d.RoughnessBearingCurveRatios[i] = roughRatios[i];
        d.RoughnessNormalQuantiles[i] = quantiles[i];
        d.RoughnessBearingCurveHeights[i] = roughHeights[i];
        d.RoughnessAmplitudeDensity[i] = roughAdf[i];
    }
    d.SpectrumWavelength[0] = 0.8, d.SpectrumWavelength[1] = 0.08;
    d.SpectrumAmplitude[0] = 0.125, d.SpectrumAmplitude[1] = 0.0625;
}

// One golden file name paired with the call that writes that layout to a path.
struct LayoutCase {
    const char* golden;
    std::function<bool(CRugolithDoc&, const std::string&)> write;
};

TEST(ProfileExports, EveryLayoutMatchesItsGoldenFile) {
    // Binds a step of 3 to every profile writer. The primary stretch 2..9 then exports indices 2,
    // 5 and 8.
    const auto profile = [](bool (*writer)(CRugolithDoc&, const std::string&, int)) {
        return [writer](CRugolithDoc& d, const std::string& path) { return writer(d, path, 3); };
    };
    // Curve exports take no step: they write the document's bearing and spectrum arrays as they
    // stand.
    const auto curve = [](CurveExportKind kind) {
        return [kind](CRugolithDoc& d, const std::string& path) { return WriteCurveExport(d, kind, path); };
    };
    // WriteWavinessFile produces both the .csv and the .mod golden, so the layout it writes
    // follows the extension of the path it is given.
    const LayoutCase cases[] = {
        {"raw.csv", profile(&WriteRawCsv)},
        {"form-suppressed.csv", profile(&WriteFormSuppressedCsv)},
        {"primary.csv", profile(&WritePrimaryCsv)},
        {"roughness.csv", profile(&WriteRoughnessCsv)},
        {"waviness.csv", profile(&WriteWavinessFile)},
        {"waviness.mod", profile(&WriteWavinessFile)},
        {"closing.csv", profile(&WriteClosingCsv)},
        {"opening.csv", profile(&WriteOpeningCsv)},
        {"primary-adf.csv", curve(CurveExportKind::PrimaryAdf)},
        {"primary-brc.csv", curve(CurveExportKind::PrimaryBrc)},
        {"roughness-probability.csv", curve(CurveExportKind::RoughnessProbability)},
        {"roughness-adf.csv", curve(CurveExportKind::RoughnessAdf)},
        {"roughness-brc.csv", curve(CurveExportKind::RoughnessBrc)},
        {"spectrum.csv", curve(CurveExportKind::Spectrum)},
    };
    TempFolder folder;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.golden);
        // A fresh document for each case, so nothing one writer changes can reach the next case.
        CRugolithDoc doc;
        FixedProfileDocument(doc);
        const auto path = folder.path() / c.golden;
        // Stops this case if the write fails, rather than comparing a file that may not exist.
        ASSERT_TRUE(c.write(doc, path.string()));
        EXPECT_EQ(ReadText(path), ReadText(kGolden / c.golden));
    }
}

// The step is the count over the limit, rounded up: 1001 / 300 = 3.34 gives 4, while 1000 / 250 is
// exactly 4. A limit at or above the count, zero or negative gives 1, and 7 points with a limit of
// 1 gives 7.
TEST(ProfileExports, TheStepIsTheLimitRoundedUpAndALimitOfZeroKeepsAllPoints) {
    struct Case {
        long long count, limit;
        int step;
    } cases[] = {{1001, 300, 4}, {1000, 250, 4}, {1000, 1000, 1}, {999, 1000, 1}, {1001, 0, 1}, {1001, -5, 1}, {7, 1, 7}};
    for (const Case& c : cases) EXPECT_EQ(ProfileExportStep(c.count, c.limit), c.step) << c.count << " " << c.limit;
}

// 1001 primary points from index 120 with a limit of 300: every fourth point, 251 lines, the
// first at x = 120 × spacing; read back by the CSV importer with the profile's heights.
TEST(ProfileExports, EveryKindReadsBackThroughTheImporter) {
    TempFolder folder;
    CRugolithDoc doc;
    FixedProfileDocument(doc);
    doc.Identification = "Shaft 7";
    doc.PointCount = 1001;
    // Stretches 120..1120 are 1001 points, so the first exported x is not 0 and an offset mix-up
    // shows.
    doc.EvalFirst = doc.PrimaryFirst = doc.RoughnessFirst = 120;
    doc.EvalLast = doc.PrimaryLast = doc.RoughnessLast = 1120;
    doc.EvalCount = doc.PrimaryCount = doc.RoughnessCount = 1001;
    // In the order of ProfileExportKind; each buffer its own offset, so that a mix-up shows.
    double* buffers[] = {doc.RawProfile,       doc.FormRemovedProfile, doc.PrimaryProfile, doc.WavinessProfile,
                         doc.RoughnessProfile, doc.ClosingProfile,     doc.OpeningProfile};
    // 1200 entries cover index 1120, the last one read. The 0.5 × k offset tells the seven buffers
    // apart.
    for (int k = 0; k < 7; ++k)
        for (int i = 0; i < 1200; ++i) buffers[k][i] = 2.0 * std::sin(i * 0.01) + 0.5 * k;

    const int step = ProfileExportStep(1001, 300);
    // With 1001 points and step 4, indices 0, 4, … 1000 are exported, giving 251 lines.
    ASSERT_EQ(step, 4);
    const ProfileExportKind kinds[] = {ProfileExportKind::Raw,       ProfileExportKind::FormSuppressed,
                                       ProfileExportKind::Primary,   ProfileExportKind::Waviness,
                                       ProfileExportKind::Roughness, ProfileExportKind::Closing,
                                       ProfileExportKind::Opening};
    for (ProfileExportKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto path = folder.path() / "back.csv";
        ASSERT_TRUE(WriteProfileExport(doc, kind, path.string(), step));
        const bool raw = kind == ProfileExportKind::Raw;
        // The raw export starts at index 0 and uses the 1 µm file spacing; every other kind starts
        // at the stretch's first index.
        const int first = raw ? 0 : 120;
        const std::string text = ReadText(path);
        EXPECT_NE(text.find("\"Number of Points\", 251\n"), std::string::npos);
        const double spacing = raw ? 1.0 : 2.0;
        // The first x is in mm: 120 × 2 / 1000 gives "0.240000" for the filtered kinds and 0 for
        // raw.
        EXPECT_NE(text.find(FormatC("\n%.6lf, ", first * spacing / 1000.0)), std::string::npos);

        LoadTarget back;
        ASSERT_TRUE(back.Load(path)) << back.LastMessage();
        ASSERT_EQ(back.count, 251);
        // The read-back spacing covers the skipped points: 2 µm × 4 = 8 µm.
        EXPECT_NEAR(back.spacing, spacing * step, 1e-9);
        EXPECT_EQ(back.identification, "Shaft 7");
        // This indexes by the enum's value, which relies on buffers[] listing the kinds in enum
        // order.
        const double* b = buffers[static_cast<int>(kind)];
        for (int j = 0; j < 251; ++j) ASSERT_NEAR(back.heights[j], b[first + j * step], 1e-6) << j;
    }
}

TEST(ProfileExports, TheWavinessAsModReadsBackWithItsSpacing) {
    TempFolder folder;
    CRugolithDoc doc;
    FixedProfileDocument(doc);
    // The waviness export follows the roughness stretch: 40..439 with step 2 gives 200 points
    // starting at index 40.
    doc.RoughnessFirst = 40, doc.RoughnessLast = 439, doc.RoughnessCount = 400;
    for (int i = 0; i < 500; ++i) doc.WavinessProfile[i] = std::cos(i * 0.02) - 0.5;
    const auto path = folder.path() / "PROFILE.MOD";
    ASSERT_TRUE(WriteWavinessFile(doc, path.string(), 2));
    LoadTarget back;
    ASSERT_TRUE(back.Load(path));
    ASSERT_EQ(back.count, 200);
    // For example, 2 × 1 × 199 / 200 = 1.99 µm. The .mod positions use the file spacing, not the 2
    // µm working spacing.
    EXPECT_NEAR(back.spacing, 2.0 * doc.FileSpacingUM * 199 / 200, 1e-6);  // the span of x over the count
    for (int j = 0; j < 200; ++j) ASSERT_NEAR(back.heights[j], doc.WavinessProfile[40 + 2 * j], 1e-6) << j;
}

TEST(ProfileExports, TheArcCentreComesOffTheModPositionsOnlyWhenTheArcWasApplied) {
    CRugolithDoc doc;
    FixedProfileDocument(doc);
    // 0.005 mm is a 5 µm arc centre.
    doc.ArcCentreXMM = 0.005;
    doc.FormRemovalType = 2;
    doc.AppliedFormType = 2;
    // This builds the text without writing a file; with step 3 the first point is roughness index
    // 3.
    std::string text = ProfileExportText(doc, ProfileExportKind::Waviness, "w.mod", 3);
    EXPECT_NE(text.find("FORM LS_ARC\n"), std::string::npos);
    // 3 µm − 5 µm = −2 µm, written in mm as −2e-3.
    EXPECT_NE(text.find("EOR\n-2.000000e-003\n"), std::string::npos);  // index 3 at 1 µm, less the 5 µm centre
    // An arc that fell back to the mean line: its centre is stale and stays out.
    doc.AppliedFormType = 0;
    text = ProfileExportText(doc, ProfileExportKind::Waviness, "w.mod", 3);
    EXPECT_NE(text.find("FORM LS_LINE\n"), std::string::npos);
    // The first position is unshifted: 3 µm, or 3e-3 mm.
    EXPECT_NE(text.find("EOR\n3.000000e-003\n"), std::string::npos);
}

TEST(ProfileExports, AProfileWithoutPointsMakesNoFile) {
    TempFolder folder;
    CRugolithDoc doc;
    FixedProfileDocument(doc);
    doc.RoughnessCount = 0;
    // A last index below the first gives an empty stretch.
    doc.RoughnessFirst = 0, doc.RoughnessLast = -1;
    EXPECT_FALSE(WriteRoughnessCsv(doc, (folder.path() / "r.csv").string(), 1));
    // A stretch outside the buffer is not exported either.
    doc.RoughnessCount = 5;
    // The stretch runs two points past the buffer's end.
    doc.RoughnessFirst = kMaxProfilePoints - 2, doc.RoughnessLast = kMaxProfilePoints + 2;
    EXPECT_FALSE(WriteRoughnessCsv(doc, (folder.path() / "r.csv").string(), 1));
    // Neither refused export leaves a file behind.
    EXPECT_TRUE(FolderNames(folder.path()).empty());
}

TEST(ProfileExports, BatchNamesCarryTheRecordSuffixAndTheWavinessStaysCsv) {
    TempFolder folder;
    CRugolithDoc doc;
    FixedProfileDocument(doc);
    ScriptedHost host;
    // The host collects the messages the document sends; it is detached at the end because it goes
    // out of scope before the document does.
    doc.SetHost(&host);
    doc.FilePath = "/data/part7.txt";
    doc.BatchExportFolder = folder.path().string();
    doc.BatchExportDirect = doc.BatchExportRoughness = doc.BatchExportWaviness = true;
    doc.BatchExportProfiles = true;
    doc.BatchAllPoints = false;
    // The limit of 5 over 10 raw points gives step 2, so the raw file has 5 lines (checked below).
    doc.BatchMaxPoints = 5;  // 10 raw points: every second
    // The three files are the direct raw export, roughness and waviness.
    EXPECT_EQ(ExportBatchProfiles(doc), 3);
    // The record suffix goes right after the base name, before "-Roughness" or "_DirectRaw".
    EXPECT_EQ(ExportBatchProfiles(doc, "=01"), 3);
    EXPECT_EQ(FolderNames(folder.path()),
              (std::vector<std::string>{"part7-Roughness.csv", "part7-Waviness.csv", "part7=01-Roughness.csv",
                                        "part7=01-Waviness.csv", "part7=01_DirectRaw.csv", "part7_DirectRaw.csv"}));
    EXPECT_NE(ReadText(folder.path() / "part7_DirectRaw.csv").find("\"Number of Points\", 5\n"), std::string::npos);
    // The batch waviness starts with the CSV header, not the .mod layout.
    EXPECT_EQ(ReadText(folder.path() / "part7-Waviness.csv").rfind("\"File:\"", 0), 0u);
    doc.BatchExportProfiles = false;
    // With the profile flag off, nothing is written, even though the other flags stay on.
    EXPECT_EQ(ExportBatchProfiles(doc, "=02"), 0);

    // A folder that is gone: the first file that could not be written, with the system's reason.
    doc.BatchExportProfiles = true;
    doc.BatchExportFolder = (folder.path() / "gone").string();
    std::string error;
    EXPECT_EQ(ExportBatchProfiles(doc, "", &error), 0);
    // The error names the DirectRaw file, so that file is the first one tried. The reason is the
    // system's error text.
    EXPECT_EQ(error, (folder.path() / "gone" / "part7_DirectRaw.csv").string() + ": No such file or directory");
    doc.SetHost(nullptr);
}

TEST(ProfileExports, AFailedWriteSaysSoAndKeepsTheOldFile) {
    TempFolder folder;
    const auto target = folder.Write("old.csv", "old rows\n");
    CRugolithDoc doc;
    FixedProfileDocument(doc);
    doc.RawProfile[0] = 0;
    // 20000 points make a file far larger than the 4096 passed to WriteFailsPartWay.
    doc.PointCount = 20000;
    const bool failed = WriteFailsPartWay(
        [&] {
            ScriptedHost host;
            doc.SetHost(&host);
            const bool ok = WriteRawCsv(doc, target.string(), 1);
            doc.SetHost(nullptr);
            // Gives false only when the write failed and the host was told "Could not write
            // file.".
            return ok || !host.Said("Could not write file.");
        },
        4096);
    EXPECT_TRUE(failed);
    // The target keeps its old bytes, and no other file is left in the folder.
    EXPECT_EQ(ReadText(target), "old rows\n");
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"old.csv"});

    ScriptedHost host;
    doc.SetHost(&host);
    // A path under a regular file cannot be opened, so the spectrum export fails and reports it to
    // the host.
    EXPECT_FALSE(WriteCurveExport(doc, CurveExportKind::Spectrum, (target / "inside").string()));
    EXPECT_TRUE(host.Said("Could not write file."));
    doc.SetHost(nullptr);
}

} // namespace
} // namespace rg
