/*
 * Drives the binary instrument readers end to end. Each test writes instrument files into a
 * TempFolder and loads them through a LoadTarget, whose host scripts answers and records prompts,
 * messages, progress and the unattended log. The tests cover locating a .pip file's .MBD
 * companion, the gain and length taken from its range, the PCD text and record paths, the trailer
 * identification of PHeader .dat files, power-of-ten scaling and the fill for STR missing points.
 * They also cover the common refusal of files whose points or scales are not finite numbers.
 */
#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"

#include "importers/binary/BinaryInstrumentReaders.h"

#include <limits>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;
using test::ByteImage;

TEST(PipReader, CompanionIsFoundByCuttingTrailingDigits) {
    // part12 looks for part1, part, par, pa, p; never part12 itself.
    struct Case {
        const char* pip;
        const char* mbd;
        bool found;
    } cases[] = {{"part12.pip", "part1.MBD", true}, {"part12.pip", "P.mbd", true}, {"part12.pip", "part12.MBD", false},
                 {"trace.pip", "trace.MBD", true},  {"trace.pip", "trac.MBD", false}, {"7.pip", "7.MBD", false}};
    // A pip file with trailing digits never uses a companion of its own full name. A name without
    // trailing digits does, but not a shortened one: trace finds trace.MBD but not trac.MBD. A
    // name that is only digits finds nothing. The match also ignores case, so P.mbd is found for
    // part12.
    for (const Case& c : cases) {
        TempFolder dir;
        dir.Write(c.mbd, "8 0 1\n");
        LoadTarget t(10);
        EXPECT_EQ(t.Load(dir.Write(c.pip, test::PipBinary({1, 2}))), c.found) << c.pip << " " << c.mbd;
    }
}

// part1 is tried before part, so its gain of 0.1 applies: the raw 10 becomes 1.0.
TEST(PipReader, FirstCompanionInTheCuttingOrderWins) {
    TempFolder dir;
    dir.Write("part.MBD", "8 0 1\n");     // gain 0.001
    dir.Write("part1.MBD", "800 0 1\n");  // gain 0.1
    LoadTarget t(10);
    ASSERT_TRUE(t.Load(dir.Write("part12.pip", test::PipBinary({10, 20}))));
    EXPECT_DOUBLE_EQ(t.heights[0], 1.0);
}

TEST(PipReader, GainOfAnUnknownRangeIsAsked) {
    TempFolder dir;
    dir.Write("g.MBD", "5 0 1\n");
    const auto path = dir.Write("g.pip", test::PipBinary({10, 20}));
    // Range 5 is not in the table, so the gain is asked. An answer of 0.5 halves the raw 10. A
    // cancel, or an unattended load that asks nothing, keeps the gain at 1.
    struct Case {
        std::optional<std::string> answer;
        bool unattended;
        double first;
        size_t prompts;
    } cases[] = {{std::string("0.5"), false, 5.0, 1}, {std::nullopt, false, 10.0, 1}, {std::string("2"), true, 10.0, 0}};
    for (const Case& c : cases) {
        LoadTarget t(10);
        t.host.promptAnswers = {c.answer};
        if (c.unattended) t.host.SetUnattendedPredicate([] { return true; });
        ASSERT_TRUE(t.Load(path));
        EXPECT_DOUBLE_EQ(t.heights[0], c.first);
        ASSERT_EQ(t.host.prompts.size(), c.prompts);
        if (c.prompts) {
            EXPECT_EQ(t.host.prompts[0], "Unknown Range (5) Enter the gain factor (0.01, 0.1, 1.0, ...):");
        }
    }
}

TEST(PipReader, KnownRangesSetGainAndLength) {
    TempFolder dir;
    const std::tuple<const char*, double, double> ranges[] = {
        {"8", 0.001, 1}, {"80", 0.01, 1}, {"400", 0.05, 1}, {"800", 0.1, 1}, {"8000", 1, 1},
        {"3200", 0.01, 25.4}, {"0.2", 0.001, 1}, {"2", 0.01, 1}, {"20", 0.1, 1}, {"200", 1, 1}};
    for (const auto& [range, gain, lengthFactor] : ranges) {
        dir.Write("k.MBD", std::string(range) + " 0 2\n");
        LoadTarget t(10);
        ASSERT_TRUE(t.Load(dir.Write("k.pip", test::PipBinary({100, -100})))) << range;
        EXPECT_TRUE(t.host.prompts.empty()) << range;
        // Each height is the raw sample times the gain for the range.
        EXPECT_DOUBLE_EQ(t.heights[0], 100 * gain) << range;
        // The spacing is the companion's third field times the length factor, times 1000, over the
        // point count. Here that is 2 x factor x 1000 / 2.
        EXPECT_DOUBLE_EQ(t.spacing, 2 * lengthFactor * 1000.0 / 2) << range;
    }
}

TEST(PcdReader, TextPathGoesToTheZTableReader) {
    TempFolder dir;
    const auto path = dir.Write("p.TXT", "X[\xC2\xB5m]\tZ[\xC2\xB5m]\n\n0\t1\n2\t3\n");
    LoadTarget t(10);
    // A text file given to ReadPcdFile is read as an X/Z table; the x values 0 and 2 give a
    // spacing of 2.
    ASSERT_TRUE(t.Read(&ReadPcdFile, path));
    EXPECT_EQ(t.count, 2);
    EXPECT_DOUBLE_EQ(t.spacing, 2.0);
}

TEST(PcdReader, RecordsShowProgress) {
    TempFolder dir;
    LoadTarget t(10);
    ASSERT_TRUE(t.Load(dir.Write("r.pcd", test::Pcd(128, 2, 0, 1.0, 1.0, test::PcdRecords128({{0, 0}, {1, 1}})))));
    // Reading records of type 128 opens a single progress window, whose last position is 100.
    EXPECT_EQ(t.host.progressWindowsOpened, 1);
    ASSERT_FALSE(t.host.progressPositions.empty());
    EXPECT_EQ(t.host.progressPositions.back(), 100);
}

TEST(PHeaderDatReader, TrailerAfterAllStoredSamples) {
    TempFolder dir;
    const std::string samples = test::LittleEndianSamples<int16_t>({1, 2, 3, 4});
    struct Case {
        const char* label;
        int limit;
        std::string trailer;
        const char* identification;
    } cases[] = {
        {"whole file", 10, "xyzword #Gear 4|tail|", "Gear 4"},
        {"limited count", 2, "xyzword #Gear 4|tail|", "Gear 4"},
        {"no identification", 10, "xyzword |", "previous identification"},
    };
    for (const Case& c : cases) {
        LoadTarget t(c.limit);
        ASSERT_TRUE(t.Load(dir.Write("p.dat", test::PHeaderDat("PROF", "1", "1", 4, samples, c.trailer)))) << c.label;
        EXPECT_EQ(t.identification, c.identification) << c.label;
    }
    // The identification must follow the samples: without it the count cannot be told right.
    LoadTarget t(10);
    // Without any trailer the file is refused, and the message names the count field.
    EXPECT_FALSE(t.Load(dir.Write("p.dat", test::PHeaderDat("PROF", "1", "1", 4, samples, ""))));
    EXPECT_EQ(t.LastMessage(), "the count after the spacing \"4\" is followed by no identification ending at \"|\".");
}

TEST(StrReader, PowersOfTen) {
    EXPECT_EQ(ScaleByPowerOfTen(3.0, 0), 3.0);
    EXPECT_EQ(ScaleByPowerOfTen(3.0, -12), 3e-12);
    EXPECT_EQ(ScaleByPowerOfTen(3.0, 12), 3e12);
    // Up to 10^12 the results are exact; beyond that, EXPECT_DOUBLE_EQ allows a few units of
    // rounding.
    EXPECT_DOUBLE_EQ(ScaleByPowerOfTen(3.0, 20), 3e20);
    EXPECT_DOUBLE_EQ(ScaleByPowerOfTen(3.0, -20), 3e-20);
}

TEST(StrReader, MissingPointsLieBelowTheLowestByTheRange) {
    TempFolder dir;
    // INT32_MIN is the value an STR file uses to mark a missing point.
    constexpr int32_t missing = INT32_MIN;
    LoadTarget t(10);
    // f = 10^(8 − 6) = 100: valid 1 and 4 give range 300 and the fill 100 × (2 − 4) = −200.
    ASSERT_TRUE(t.Load(dir.Write("s.str", test::Str(8, 4, 0, 4, 9, {missing, 1, missing, 4}))));
    EXPECT_EQ(t.heights[0], -200.0);
    EXPECT_EQ(t.heights[1], 100.0);
    EXPECT_EQ(t.heights[2], -200.0);
    EXPECT_EQ(t.heights[3], 400.0);
    EXPECT_DOUBLE_EQ(t.spacing, 1000.0);  // positions 0 and 4 mm at 10^(9 − 9)
}

// Instruments write a dropout as a number that is not one. No reader here has a marker for it,
// so the file is refused with the reason, shown to the user or, unattended, logged; a scale that
// is no number is named with its field.
TEST(BinaryDropouts, PointsThatAreNotNumbersRefuseTheFileAndSaySo) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Infinity counts as invalid just as NaN does, as the pairs.pcd case shows.
    const float inf = std::numeric_limits<float>::infinity();
    using test::LittleEndianSamples;
    ByteImage hwpPoints;
    const double hwp[] = {1.0, 0.5, 2.0, std::numeric_limits<double>::quiet_NaN(), 3.0, 2.0};
    // The six doubles form three points, and one of them holds the NaN.
    for (double v : hwp) hwpPoints.Append(v);
    test::VxfLayout vxf;
    // Only the samples of the default layout are replaced; one of the four is NaN.
    vxf.samples = {1.0f, nan, 2.0f, 3.0f};
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"z.pcd", test::Pcd(7, 4, 0, 0.5, 0.004, LittleEndianSamples<float>({2.0f, nan, nan, 6.0f})),
         "Could not load z.pcd: 2 of its 4 points are not valid numbers (missing points)."},
        {"pairs.pcd", test::Pcd(20, 3, 0, 2.0, 1.0, LittleEndianSamples<float>({1000, 3, 2000, inf, 3000, 7})),
         "Could not load pairs.pcd: 1 of its 3 points are not valid numbers (missing points)."},
        {"r.pcd", test::Pcd(128, 3, 0, 9.0, 1.0, test::PcdRecords128({{0.5f, 0.25f}, {1.5f, nan}, {1.0f, 1.0f}})),
         "Could not load r.pcd: 1 of its 3 points are not valid numbers (missing points)."},
        {"h.hwp", test::Hwp("CX A 3 mm 1\nCZ A 3 mm 1\n", "DATE d\n", hwpPoints.bytes()),
         "Could not load h.hwp: 1 of its 3 points are not valid numbers (missing points)."},
        {"v.vxf", test::Vxf(vxf), "Could not load v.vxf: 1 of its 4 points are not valid numbers (missing points)."},
        {"s.pro", test::SurfaceProfile("DIGITAL SURF", 16, 3, 1.0f, nan, 0, 0, LittleEndianSamples<int16_t>({1, 2, 3})),
         "s.pro: the height step at byte 128 \"nan\" is not a finite number."},
        {"t.pdi", test::Pdi("3", "0.001", "nan", LittleEndianSamples<int16_t>({1, 2, 3})),
         "t.pdi: line 7: Factor \"nan\" is not a finite number."},
        // A .STR file marks its missing points itself; with only those there is nothing to fill
        // them from.
        {"s.str", test::Str(6, 2, 0, 10, 9, {INT32_MIN, INT32_MIN}),
         "Could not load s.str: 2 of its 2 points are not valid numbers (missing points)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto path = dir.Write(c.name, c.bytes);
        LoadTarget t(100);
        EXPECT_FALSE(t.Load(path));
        // A refused load keeps no points and shows exactly one message.
        EXPECT_EQ(t.count, 0);
        ASSERT_EQ(t.host.messages.size(), 1u);
        EXPECT_EQ(t.host.messages[0].text, c.message);
        LoadTarget quiet(100);
        // Unattended, the same text goes to the log and nothing is shown.
        quiet.RunUnattended();
        EXPECT_FALSE(quiet.Load(path));
        EXPECT_TRUE(quiet.host.messages.empty());
        EXPECT_EQ(quiet.logged, std::vector<std::string>{c.message});
    }
}

TEST(BinaryDropouts, ADirectorySetWithAHeightFactorThatIsNoNumberSaysSo) {
    TempFolder dir;
    // The set's D001 folder holds the datafpc header and its datafpc.p samples. A NaN height
    // factor in the header is reported with the relative path and byte offset 100.
    std::filesystem::create_directories(dir.path() / "D001");
    dir.Write("D001/datafpc", test::DataFpc(1, 1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(), 2));
    dir.Write("D001/datafpc.p", test::LittleEndianSamples<int16_t>({1, 2}));
    LoadTarget t(10);
    EXPECT_FALSE(t.Load(dir.Write("set.dir", test::DirIndex({"one"})), 0));
    EXPECT_EQ(t.LastMessage(), "D001/datafpc: the height per count at byte 100 \"nan\" is not a finite number.");
}

} // namespace
} // namespace rg
