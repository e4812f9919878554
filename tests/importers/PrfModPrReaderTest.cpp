// The Wexmoor PRF and MOD readers and the PR reader: round trips against the layouts the writers
// use, the stylus tip, calibration, decimation, truncated files and the exact messages.
#include "FormatBuilders.h"
#include "ImportTestSupport.h"

#include "importers/support/Decimation.h"
#include "importers/wexmoor/ModReader.h"
#include "importers/headers/PrReader.h"
#include "importers/wexmoor/PrfReader.h"

#include <cmath>
#include <numbers>

namespace rg {
namespace {

using test::BinaryPrf;
using test::LoadTarget;
using test::TempFolder;

// Wraps a LoadTarget and calls ReadPrfFile directly rather than through the extension chain, so
// each test sees only this reader's verdict, its messages and what it wrote into the target; the
// default limit of 4096 points leaves room for every file here except the large ones of the
// decimation test.
struct PrfLoad {
    explicit PrfLoad(int limit = 4096) : t(limit) {}
    // The call points into the target's own buffers and fields, so after Read the count, spacing,
    // heights, identification, tip radius and note can be checked on t; compensate is the only
    // setting a test varies.
    bool Read(const std::filesystem::path& path, bool compensate = false) {
        ProfileReadCall call{path,    t.fileName, t.heights.data(), t.spacing,    t.count, t.identification, t.date,
                             t.limit, compensate, t.tipRadius,      t.tipApplied, -1,      t.context,        {}};
        return ReadPrfFile(call);
    }
    // Only the texts, in the order they came, so a case can compare the whole sequence with
    // EXPECT_EQ and any extra, missing or reordered message fails it.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : t.host.messages) texts.push_back(m.text);
        return texts;
    }
    LoadTarget t;
};

// A round trip through the layout the writer uses: 0.0025 mm written comes back as a spacing of
// 2.5 µm, and each height within 1e-5 of its written value.
TEST(PrfReader, FileAsTheWriterLaysItOutReadsBack) {
    TempFolder dir;
    const std::vector<double> heights = {0.12345, -3.5, 17.25, 0.0, -0.00001, 2.5};
    const auto path = dir.Write("w.prf", test::AsciiPrfAsWritten("my file", 0.0025, heights));
    PrfLoad load;
    ASSERT_TRUE(load.Read(path, true));
    EXPECT_EQ(load.t.count, 6);
    EXPECT_NEAR(load.t.spacing, 2.5, 1e-12);
    for (size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(load.t.heights[i], heights[i], 1e-5) << i;
    // The name "my file" is written into the file and the reader returns it in this form.
    EXPECT_EQ(load.t.identification, "my_fil_0");
    // No radius in the file: nothing was compensated, whatever the setting.
    EXPECT_DOUBLE_EQ(load.t.tipRadius, -0.001);
    EXPECT_FALSE(load.t.tipApplied);
    EXPECT_TRUE(load.t.host.messages.empty());
}

// Each case writes a binary file whose stylus radius is in the given unit and expects it back in
// mm; the unknown unit "xyz" is read as micrometres, so 3.0 gives 0.003.
TEST(PrfReader, BinaryRadiusUnitsAndCompensation) {
    // expectedMM also scales the tolerance, so every unit is checked to about twelve significant
    // digits whatever its size.
    struct Case {
        double radius;
        const char* unit;
        double expectedMM;
    } cases[] = {
        {2.0, "um", 0.002},           {5.0, "nin", 5 * 2.54e-05 * 0.001}, {1.0, "mm", 1.0},
        {0.5, "m", 500.0},            {3.0, "min", 3 * 25.4 * 0.001},     {7.0, "uin", 7 * 0.0254 * 0.001},
        {4.0, "pin", 4 * 2.54e-08 * 0.001}, {9.0, "pm", 9e-9},           {3.0, "xyz", 0.003},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        BinaryPrf f;
        f.radius = c.radius;
        f.radiusUnit = c.unit;
        // Read without compensation, so only the unit conversion is under test and tipApplied must
        // stay false.
        f.samples = {0, 65536, 0, 65536};
        PrfLoad load;
        ASSERT_TRUE(load.Read(dir.Write("r.prf", f.Bytes()))) << c.unit;
        EXPECT_NEAR(load.t.tipRadius, c.expectedMM, 1e-12 * c.expectedMM) << c.unit;
        EXPECT_FALSE(load.t.tipApplied);
    }

    // A sine of 20 µm amplitude: a 50 µm tip cuts its valleys off.
    BinaryPrf f;
    f.radius = 50.0;
    f.radiusUnit = "um";
    // sin(i·π/25) has a period of 50 samples, so 200 samples hold four periods; at this scale
    // 65536 raw counts make 1 µm, as the expected minimum of about −20 shows.
    for (int i = 0; i < 200; ++i)
        f.samples.push_back(static_cast<std::int32_t>(std::lround(20.0 * 65536.0 * std::sin(i * std::numbers::pi / 25))));
    const auto path = dir.Write("sine.prf", f.Bytes());
    // The same file read twice, with and without compensation, so any difference between the two
    // comes from the tip alone.
    PrfLoad plain, compensated;
    ASSERT_TRUE(plain.Read(path, false));
    ASSERT_TRUE(compensated.Read(path, true));
    EXPECT_FALSE(plain.t.tipApplied);
    EXPECT_TRUE(compensated.t.tipApplied);
    EXPECT_DOUBLE_EQ(compensated.t.tipRadius, 0.05);
    ASSERT_EQ(plain.t.count, compensated.t.count);
    // plainMin starts far above any height so that the first point replaces it.
    double plainMin = 1e9, largestChange = 0.0;
    for (int i = 0; i < plain.t.count; ++i) {
        const auto k = static_cast<size_t>(i);
        plainMin = std::min(plainMin, plain.t.heights[k]);
        largestChange = std::max(largestChange, std::fabs(compensated.t.heights[k] - plain.t.heights[k]));
    }
    // The valley at i = 37.5 falls between samples; the nearest, i = 37, gives 20·sin(37π/25) ≈
    // −19.96, inside the 0.05 tolerance.
    EXPECT_NEAR(plainMin, -20.0, 0.05);
    EXPECT_GT(largestChange, 10.0);  // the heights moved by the radius

    // A radius of 0 is none: nothing to compensate.
    f.radius = 0.0;
    PrfLoad zero;
    ASSERT_TRUE(zero.Read(dir.Write("zero.prf", f.Bytes()), true));
    EXPECT_FALSE(zero.t.tipApplied);
}

// With zScale 1e-3 the raw value k becomes k·0.001 mm before the height map is applied.
TEST(PrfReader, CalibrationMapsHeightsAndX) {
    TempFolder dir;
    // height = raw + 0.5 raw²; x = spacing × k + 1.0 × height: a ramp of heights doubles the step.
    BinaryPrf f;
    f.ending = BinaryPrf::Ending::XMap;
    f.heightMap = {1.0, 0.5};
    f.xMap = {1.0, 0.0};
    f.zScale = 1e-3;
    for (int k = 0; k < 11; ++k) f.samples.push_back(k);
    PrfLoad load;
    ASSERT_TRUE(load.Read(dir.Write("cal.prf", f.Bytes())));
    ASSERT_EQ(load.t.count, 11);
    // For k = 10: 0.010 + 0.5·0.010² = 0.01005 mm, that is 10.05 µm.
    const double h10 = 0.010 + 0.5 * 0.010 * 0.010;  // mm
    EXPECT_NEAR(load.t.heights[10], h10 * 1000.0, 1e-9);
    // The last x is 10·0.001 + 0.01005 = 0.02005 mm, spread over ten steps: 2.005 µm.
    EXPECT_NEAR(load.t.spacing, (10 * 0.001 + h10) * 1000.0 / 10, 1e-9);
    // Raw 0 maps to height 0, as neither term of the map has a constant.
    EXPECT_NEAR(load.t.heights[0], 0.0, 1e-12);
}

// The step is the smallest whose kept count fits the limit: 750001 points at step 2 fit in 750000,
// 1500001 at step 2 would not, and 10 points within 3 need step 4, since step 3 would keep four.
TEST(PrfReader, DecimationKeepsTheBufferLimitAndTheProfileLength) {
    struct Case {
        long long n, limit, step;
    } steps[] = {{750000, 750000, 1}, {750001, 750000, 2}, {1500000, 750000, 2},
                 {1500001, 750000, 3}, {1600000, 750000, 3}, {10, 3, 4}};
    for (const Case& c : steps) {
        EXPECT_EQ(DecimationStep(c.n, c.limit), c.step) << c.n;
        EXPECT_LE(DecimatedCount(c.n, c.step), c.limit) << c.n;
    }

    TempFolder dir;
    for (long long n : {1500001LL, 1600000LL}) {
        BinaryPrf f;
        f.samples.assign(static_cast<size_t>(n), 0);
        // A repeating ramp, so the read values are not all the same and a shifted or skipped
        // sample would change them.
        for (size_t i = 0; i < f.samples.size(); ++i) f.samples[i] = static_cast<std::int32_t>(i % 1000) * 65;
        PrfLoad load(kMaxProfilePoints);
        ASSERT_TRUE(load.Read(dir.Write("big.prf", f.Bytes()))) << n;
        const long long step = DecimationStep(n, kMaxProfilePoints);
        EXPECT_EQ(load.t.count, DecimatedCount(n, step)) << n;
        EXPECT_LE(load.t.count, kMaxProfilePoints);
        // Every step-th point of a 1 µm grid: the length runs to the last kept point.
        EXPECT_NEAR(load.t.spacing * (load.t.count - 1), static_cast<double>((n - 1) / step * step), 1e-6) << n;
    }
}

// A load that keeps every step-th point says so, for the log and the status bar.
TEST(PrfReader, DecimatedLoadsSaySo) {
    TempFolder dir;
    BinaryPrf f;
    f.samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Loaded through the full chain with room for 3 points, so the note is the one the load leaves
    // in the context.
    LoadTarget prf(3);
    ASSERT_TRUE(prf.Load(dir.Write("ten.prf", f.Bytes())));
    EXPECT_EQ(prf.count, 3);
    EXPECT_EQ(prf.context.note, "ten.prf: profile decimated to 3 of 10 points (one in 4 kept).");
    std::vector<double> x, z;
    // The same ten points written as MOD, x from 0 to 0.009 mm, so both readers must report the
    // same decimation.
    for (int i = 0; i < 10; ++i) x.push_back(0.001 * i), z.push_back(0.001 * i);
    LoadTarget mod(3);
    ASSERT_TRUE(mod.Load(dir.Write("ten.mod", test::ModAsWritten(x, z))));
    EXPECT_EQ(mod.count, 3);
    EXPECT_EQ(mod.context.note, "ten.mod: profile decimated to 3 of 10 points (one in 4 kept).");
    // Everything fits: nothing to say.
    LoadTarget fits(10);
    ASSERT_TRUE(fits.Load(dir.path() / "ten.prf"));
    EXPECT_EQ(fits.context.note, "");
}

// Replaces the first occurrence only; a missing text records a failure, so a case whose text no
// longer appears in the writer's layout fails instead of silently testing the unchanged file.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Searches for from only after the anchor; with no anchor the search starts at npos, finds nothing
// and fails the same way.
std::string ReplaceAfter(std::string s, const std::string& anchor, const std::string& from, const std::string& to) {
    const size_t at = s.find(from, s.find(anchor));
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Each case breaks one part of a file the writer lays out correctly and expects the exact texts,
// in order, that the reader reports before refusing.
TEST(PrfReader, BrokenRecordsShowTheirMessages) {
    BinaryPrf good;
    good.samples = {1, 2, 3};
    BinaryPrf calibrated = good;
    calibrated.ending = BinaryPrf::Ending::XMap;
    calibrated.heightMap = {1.0};
    calibrated.xMap = {0.0, 0.0};
    // Builds the calibrated file with n height constants and m x constants, for the counts the
    // reader must refuse.
    auto withCounts = [&](int n, int m) {
        BinaryPrf f = calibrated;
        f.heightMap.assign(static_cast<size_t>(n), 1.0);
        f.xMap.assign(static_cast<size_t>(m), 0.0);
        return f.Bytes();
    };
    // Writes a z axis count that differs from the samples the file holds.
    auto withZCount = [&](double n) {
        BinaryPrf f = good;
        f.countOverride = n;
        return f.Bytes();
    };
    // The ASCII cases start from this three-height file, so each one differs from a readable file
    // by one change.
    const std::string ascii = test::AsciiPrfAsWritten("abcdef", 0.001, {1.0, 2.0, 3.0});
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> messages;
    } cases[] = {
        {"binary version 3", Replace(good.Bytes(), "0 2", "0 3"), {"Invalid version.", "Error reading record 1."}},
        {"binary without PRF", Replace(good.Bytes(), "PRF", "PRX"), {"Error reading record 1."}},
        {"binary data type", Replace(good.Bytes(), "CZ M", "CZ Q"), {"GetAxisInfo: Invalid data type.", "Error reading record 1."}},
        {"binary unit too long", Replace(good.Bytes(), " mm ", " mmmm "), {"Could not load X axis info.", "Error reading record 1."}},
        {"binary no z axis", Replace(good.Bytes(), "CZ M", "CY M"), {"Could not find Z info.", "Error reading record 1."}},
        {"binary no radius", Replace(good.Bytes(), "STYLUS_RADIUS", "STYLUS-RADIUS"),
         {"Record2: Could not find stylus radius.", "Error reading record 2."}},
        {"binary no spacing", Replace(good.Bytes(), "SPACING", "SPACINQ"), {"Record2: Could not find spacing.", "Error reading record 2."}},
        {"binary spacing in y", Replace(good.Bytes(), "SPACING CX", "SPACING CY"),
         {"Record2: Spacing not in 'X' direction.", "Error reading record 2."}},
        {"binary no calibration word", ReplaceAfter(good.Bytes(), "SPACING", "\r\nEOR", "\r\nXYZ"),
         {"Record2: Could not find calibration constants.", "Error reading record 2."}},
        {"binary height map axes", Replace(calibrated.Bytes(), "CZ CZ", "CZ CY"),
         {"Record2: Invalid calibration constants.", "Error reading record 2."}},
        {"five height constants", withCounts(5, 2), {"Record2: Invalid number of calibration constants.", "Error reading record 2."}},
        {"no height constants", withCounts(0, 2), {"Record2: Invalid number of calibration constants.", "Error reading record 2."}},
        {"four x constants", withCounts(4, 4), {"Record2: Invalid number of calibration constants.", "Error reading record 2."}},
        {"binary x map axes", Replace(calibrated.Bytes(), "CZ CX", "CZ CY"),
         {"Record2: Could not find X calibration constants.", "Error reading record 2."}},
        {"binary samples missing", good.Bytes().substr(0, good.Bytes().size() - 16),
         {"Record 3: Error reading profile.",
          "Record 3: the z axis count \"3\" needs 22 bytes of samples and end records, the file holds 6 after record 2.",
          "Error reading record 3."}},
        {"binary end of file missing", calibrated.Bytes().substr(0, calibrated.Bytes().size() - 5),
         {"Record 3: Error reading profile.",
          "Record 3: the z axis count \"3\" needs 22 bytes of samples and end records, the file holds 17 after record 2.",
          "Error reading record 3."}},
        {"binary count above its samples", withZCount(4),
         {"Record 3: Error reading profile.", "Record 3: the z axis count \"4\" is not the 3 samples the file holds.",
          "Error reading record 3."}},
        {"binary count below its samples", withZCount(2),
         {"Record 3: Error reading profile.", "Record 3: the z axis count \"2\" is not the 3 samples the file holds.",
          "Error reading record 3."}},
        {"binary cut in record 1", good.Bytes().substr(0, 40), {"Could not load X axis info.", "Error reading record 1."}},
        {"binary cut before the axes", good.Bytes().substr(0, 20), {"Error reading record 1."}},
        {"binary cut in record 2", good.Bytes().substr(0, good.Bytes().find("SPACING") + 4), {"Record2: Could not find spacing.", "Error reading record 2."}},
        {"ascii variant 2", Replace(ascii, "1 2\n", "1x 2\n"), {"Error in File", "Error reading record one."}},
        {"ascii version 4", Replace(ascii, "1 2\n", "1 4\n"), {"Invalid Version", "Error reading record one."}},
        {"ascii not a prf", Replace(ascii, "0.000000 PRF", "0.000000 PRG"), {"Not a true PRF File", "Error reading record one."}},
        {"ascii data type", Replace(ascii, "CZ M", "CZ Q"), {"Error: Invalid Data Type", "Error reading record one."}},
        {"ascii no z axis", Replace(ascii, "CZ M", "CY M"), {"Z-Axis Info not found!!!", "Error reading record one."}},
        {"ascii cut in record 1", ascii.substr(0, ascii.find("EOR")), {"Error in File", "Error reading record one."}},
        {"ascii spacing in y", Replace(ascii, "SPACING CX", "SPACING CY"), {"Spacing not in 'X' direction", "Error reading record 2."}},
        {"ascii five height constants", Replace(ascii, "CZ CZ 1.000000e+000", "CZ CZ 5"),
         {"Too Many Calibration Constants", "Error reading record 2."}},
        {"ascii four x constants", Replace(ascii, "CZ CX 1.000000e+000", "CZ CX 4"),
         {"Too Many Calibration Constants", "Error reading record 2."}},
        {"ascii no height constants", Replace(ascii, "CZ CZ 1.000000e+000", "CZ CZ 0"),
         {"Invalid Calibration Constants", "Error reading record 2."}},
        {"ascii unknown line", Replace(ascii, "STYLUS_RADIUS", "FOO 1\nSTYLUS_RADIUS"),
         {"Unrecognizable Line in Record Two", "Error reading record 2."}},
        {"ascii no spacing", Replace(ascii, "SPACING CX 1.000000e-003 MM\n", ""), {"SPACING Not Found!!", "Error reading record 2."}},
        {"ascii no radius", Replace(ascii, "STYLUS_RADIUS 0.000000e+000 MM\n", ""),
         {"STYLUS RADIUS Not Found!!", "Error reading record 2."}},
        {"ascii no x map", Replace(ascii, "MAP 2.000000e+000 CZ CX 1.000000e+000 0.000000e+000\n", ""),
         {"X Calibration Data Not Found", "Error reading record 2."}},
        {"ascii no height map", Replace(ascii, "MAP 1.000000e+000 CZ CZ 1.000000e+000 1.000000e+000\n", ""),
         {"Z Calibration Data Not Found", "Error reading record 2."}},
        {"ascii cut in record 2", ascii.substr(0, ascii.find("MAP 2")), {"Error in File", "Error reading record 2."}},
        {"ascii cut in record 3", ascii.substr(0, ascii.rfind("300000")), {"Error in File"}},
        {"empty file", "", {"Error Reading File!!"}},
        {"another format", "2 1\n", {}},
        {"zero byte first", std::string("\0 2\r\n", 5), {}},
    };
    // A file that does not exist is not a broken file: the reader returns false without a message,
    // so the next reader of the chain can try it.
    TempFolder dir;
    PrfLoad missing;
    EXPECT_FALSE(missing.Read(dir.path() / "missing.prf"));
    EXPECT_TRUE(missing.t.host.messages.empty());  // not opened: the next reader tries
    // The same path is written over for each case; every PrfLoad is new, so no messages carry over
    // between cases.
    for (const Case& c : cases) {
        const auto path = dir.Write("m.prf", c.bytes);
        PrfLoad load;
        EXPECT_FALSE(load.Read(path)) << c.what;
        EXPECT_EQ(load.Texts(), c.messages) << c.what;
        // A refused file leaves no points behind, whatever the record at which the read stopped.
        EXPECT_EQ(load.t.count, 0) << c.what;
        // The record summaries and the read error are warnings captioned with the path.
        for (const auto& m : load.t.host.messages)
            if (m.text.rfind("Error", 0) == 0 && m.text != "Error in File" && m.text != "Error: Invalid Data Type") {
                EXPECT_EQ(m.caption, path.string()) << c.what;
                EXPECT_EQ(m.icon, Icon::Warning) << c.what;
            }
    }
}

// The four ways record two can end must not shift where the samples start: with zScale 1e-6 and an
// identity height map, 1000 raw reads as 1.0.
TEST(PrfReader, EveryRecordTwoEndingReadsTheSameSamples) {
    TempFolder dir;
    for (auto ending : {BinaryPrf::Ending::EndOfRecord, BinaryPrf::Ending::EarlyEnd, BinaryPrf::Ending::Comment,
                        BinaryPrf::Ending::XMap}) {
        BinaryPrf f;
        f.ending = ending;
        f.heightMap = {1.0};
        f.xMap = {0.0, 0.0, 0.0};
        f.zScale = 1e-6;
        f.samples = {1000, -2000, 3000};
        PrfLoad load;
        ASSERT_TRUE(load.Read(dir.Write("e.prf", f.Bytes()))) << static_cast<int>(ending);
        EXPECT_EQ(load.t.count, 3);
        EXPECT_NEAR(load.t.heights[0], 1.0, 1e-12);
        EXPECT_NEAR(load.t.heights[1], -2.0, 1e-12);
        EXPECT_NEAR(load.t.heights[2], 3.0, 1e-12);
    }
}

// 1000 points with x 1 µm apart and heights of a sine of 2 µm amplitude, written in mm.
TEST(ModReader, SpacingIsTheStepBetweenKeptPoints) {
    TempFolder dir;
    std::vector<double> x, z;
    for (int i = 0; i < 1000; ++i) {
        x.push_back(i * 0.001);
        z.push_back(std::sin(i * 0.01) * 0.002);
    }
    const auto path = dir.Write("w.mod", test::ModAsWritten(x, z));
    LoadTarget t(4096);
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(t.count, 1000);
    // The span of the kept x over the kept count: 1000 points at 0.001 mm give 0.999 µm.
    EXPECT_NEAR(t.spacing, 0.999, 1e-9);
    // Point 500 lies at x 0.5 mm, where the written height is sin(5)·0.002 mm, that is sin(5)·2
    // µm.
    EXPECT_NEAR(t.heights[500], std::sin(5.0) * 2.0, 1e-5);
    EXPECT_EQ(t.identification, "RUGO__0");

    // More points than the buffer: every d-th is kept and the spacing follows.
    LoadTarget small(10);
    std::vector<double> x25(x.begin(), x.begin() + 25), z25(z.begin(), z.begin() + 25);
    ASSERT_TRUE(small.Load(dir.Write("d.mod", test::ModAsWritten(x25, z25))));
    // 25 points within 10: step 3 keeps the indices 0, 3, … 24, nine points, while step 2 would
    // keep thirteen.
    EXPECT_EQ(small.count, 9);
    EXPECT_NEAR(small.spacing, 24.0 / 9.0, 1e-9);  // 24 µm spanned by 9 kept points
    // Kept point 8 is written point 24, as 8 · 3 = 24.
    EXPECT_NEAR(small.heights[8], z25[24] * 1000.0, 1e-6);
}

// Each case differs from a good file by one change: another version, heights in inches, a height
// missing, a stated count of 1 or of 9e99 for three heights, and a tab.
TEST(ModReader, RefusesWhatIsNotItsLayoutSilently) {
    TempFolder dir;
    const std::string good = test::ModAsWritten({0.0, 0.001, 0.002}, {0.0, 0.001, 0.0});
    const std::string cases[] = {
        Replace(good, "1 2\n", "1 3\n"),
        Replace(good, "CZ A 3.000000e+000 MM", "CZ A 3.000000e+000 IN"),
        good.substr(0, good.rfind("1.000000e-003")),  // a height missing
        Replace(good, "NUMBER_MOD_POINTS 3.000000e+000", "NUMBER_MOD_POINTS 1.000000e+000"),
        Replace(good, "NUMBER_MOD_POINTS 3.000000e+000", "NUMBER_MOD_POINTS 9.000000e+099"),
        Replace(good, "FORM 0", "FORM\t0"),  // a tab: not a text file
    };
    for (const std::string& bytes : cases) {
        LoadTarget t(64);
        EXPECT_FALSE(t.Load(dir.Write("r.mod", bytes))) << bytes;
        // Refusals leave no message, so a file of another layout passes on to the next reader
        // without a dialog.
        EXPECT_TRUE(t.host.messages.empty());
    }
}

// The header states 500 points but the file holds 480 values; the count is the 480 values that are
// there.
TEST(PrReader, ReadsWhatTheFileHoldsAndRefusesAZeroResolution) {
    TempFolder dir;
    std::string promised = "Profil p\r\nX-Ma\xDF = 2.00 X-Aufl\xF6sung 250.00 Punkte/Zeile : 500\r\n";
    for (int i = 0; i < 480; ++i) promised += std::to_string(i) + ".000000\r\n";
    LoadTarget t(4096);
    ASSERT_TRUE(t.Load(dir.Write("p.pr", promised)));
    EXPECT_EQ(t.count, 480);
    EXPECT_DOUBLE_EQ(t.spacing, 4.0);
    EXPECT_EQ(t.identification, "p");  // no carriage return or line feed

    LoadTarget zero(64);
    // A header with a resolution of zero is refused even though it is followed by values.
    EXPECT_FALSE(zero.Load(dir.Write("z.pr", "Profil z\nX-Ma\xDF = 0.00 X-Aufl\xF6sung 0.00 Punkte/Zeile : 2\n1\n2\n")));
    LoadTarget none(64);
    // A header with no values after it is refused.
    EXPECT_FALSE(none.Load(dir.Write("n.pr", "Profil n\nX-Ma\xDF = 1.00 X-Aufl\xF6sung 2.00 Punkte/Zeile : 2\n")));
    LoadTarget noCount(64);
    // A stated count of zero is refused even though values follow.
    EXPECT_FALSE(noCount.Load(dir.Write("c.pr", "Profil c\nX-Ma\xDF = 1.00 X-Aufl\xF6sung 2.00 Punkte/Zeile : 0\n1\n2\n")));
}

} // namespace
} // namespace rg
