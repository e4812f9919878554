#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"

#include "importers/BinaryInstrumentReaders.h"

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

TEST(PipReader, CompanionIsFoundByCuttingTrailingDigits) {
    // part12 looks for part1, part, par, pa, p; never part12 itself.
    struct Case {
        const char* pip;
        const char* mbd;
        bool found;
    } cases[] = {{"part12.pip", "part1.MBD", true}, {"part12.pip", "P.mbd", true}, {"part12.pip", "part12.MBD", false},
                 {"trace.pip", "trace.MBD", true},  {"trace.pip", "trac.MBD", false}, {"7.pip", "7.MBD", false}};
    for (const Case& c : cases) {
        TempFolder dir;
        dir.Write(c.mbd, "8 0 1\n");
        LoadTarget t(10);
        EXPECT_EQ(t.Load(dir.Write(c.pip, test::PipBinary({1, 2}))), c.found) << c.pip << " " << c.mbd;
    }
}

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
        EXPECT_DOUBLE_EQ(t.heights[0], 100 * gain) << range;
        EXPECT_DOUBLE_EQ(t.spacing, 2 * lengthFactor * 1000.0 / 2) << range;
    }
}

TEST(PcdReader, TextPathGoesToTheZTableReader) {
    TempFolder dir;
    const auto path = dir.Write("p.TXT", "X[\xC2\xB5m]\tZ[\xC2\xB5m]\n\n0\t1\n2\t3\n");
    LoadTarget t(10);
    ASSERT_TRUE(t.Read(&ReadPcdFile, path));
    EXPECT_EQ(t.count, 2);
    EXPECT_DOUBLE_EQ(t.spacing, 2.0);
}

TEST(PcdReader, RecordsShowProgress) {
    TempFolder dir;
    LoadTarget t(10);
    ASSERT_TRUE(t.Load(dir.Write("r.pcd", test::Pcd(128, 2, 0, 1.0, 1.0, test::PcdRecords128({{0, 0}, {1, 1}})))));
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
        {"no trailer", 10, "", "previous identification"},
    };
    for (const Case& c : cases) {
        LoadTarget t(c.limit);
        ASSERT_TRUE(t.Load(dir.Write("p.dat", test::PHeaderDat("PROF", "1", "1", 4, samples, c.trailer)))) << c.label;
        EXPECT_EQ(t.identification, c.identification) << c.label;
    }
}

TEST(StrReader, PowersOfTen) {
    EXPECT_EQ(ScaleByPowerOfTen(3.0, 0), 3.0);
    EXPECT_EQ(ScaleByPowerOfTen(3.0, -12), 3e-12);
    EXPECT_EQ(ScaleByPowerOfTen(3.0, 12), 3e12);
    EXPECT_DOUBLE_EQ(ScaleByPowerOfTen(3.0, 20), 3e20);
    EXPECT_DOUBLE_EQ(ScaleByPowerOfTen(3.0, -20), 3e-20);
}

TEST(StrReader, MissingPointsLieBelowTheLowestByTheRange) {
    TempFolder dir;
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

} // namespace
} // namespace rg
