// Behaviour of the bracketed-header, table and axis text readers beyond what the load table shows:
// questions, progress, thinning and the field splitter.
#include "ImportTestSupport.h"

#include "importers/columns/AxisTextReaders.h"
#include "importers/support/TextUtilities.h"

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// MEASINDEXSTART=2 and MEASINDEXEND=3 take the second and third of the four values, 2000 and
// -3000, which load as 2 and -3 at a factor of 0.001.
const char* const kPra = "[EXPORTHEADER]\nMEASSAMPLERATE=0.001\nMEASINDEXSTART=2\nMEASINDEXEND=3\n[PROFIL]\n1000 2000 -3000 4000\n";

TEST(PraReader, InvertQuestion) {
    TempFolder dir;
    const auto path = dir.Write("q.pra", kPra);
    struct Case {
        Answer answer;
        bool unattended;
        double first;
        size_t questions;
    } cases[] = {{Answer::Yes, false, -2.0, 1}, {Answer::No, false, 2.0, 1}, {Answer::Yes, true, 2.0, 0}};
    for (const Case& c : cases) {
        LoadTarget t(10);
        t.host.answers = {c.answer};
        if (c.unattended) t.host.SetUnattendedPredicate([] { return true; });
        ASSERT_TRUE(t.Load(path));
        EXPECT_EQ(t.count, 2);
        EXPECT_DOUBLE_EQ(t.heights[0], c.first);
        EXPECT_DOUBLE_EQ(t.heights[1], -c.first * 1.5);
        ASSERT_EQ(t.host.messages.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(t.host.messages[0].buttons, Buttons::YesNo);
        }
    }
}

// The end index 900 lies far beyond both the values and the buffer of 2. Start 2 keeps the values
// 2 and 3, so the second height is 3 × 0.001 = 0.003.
TEST(PraReader, EndBeyondTheLimitIsCut) {
    TempFolder dir;
    LoadTarget t(2);
    t.host.answers = {Answer::No};
    ASSERT_TRUE(t.Load(dir.Write("l.pra",
                                 "[EXPORTHEADER]\nMEASSAMPLERATE=1\nMEASINDEXSTART=2\nMEASINDEXEND=900\n[PROFIL]\n1 2 3 4\n")));
    EXPECT_EQ(t.count, 2);
    EXPECT_DOUBLE_EQ(t.heights[1], 0.003);
}

// With NO_TOT_POINTS=4, one progress window reports after every row: 25, 50, 75 and 100 percent.
// The identification comes from OBJECT.
TEST(ProfileHeaderReader, ProgressFollowsTheRows) {
    TempFolder dir;
    std::string text = "[PROFILE_HEADER]\nNO_TOT_POINTS=4\nDateTime=d t\nOBJECT=o\n[PROFILE_VALUES]\nhead\n";
    for (int i = 1; i <= 4; ++i) text += "X=" + std::to_string(i) + " Z= 1 F= 0\n";
    LoadTarget t(10);
    ASSERT_TRUE(t.Load(dir.Write("p.txt", text)));
    EXPECT_EQ(t.host.progressWindowsOpened, 1);
    EXPECT_EQ(t.host.progressPositions, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(t.identification, "o");
}

TEST(SplitDelimited, KeepsEmptyMiddlePieces) {
    // A trailing empty piece is dropped, while leading and middle ones are kept. Empty text
    // returns false with no pieces, and ";" gives one empty piece.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a;;b;", {"a", "", "b"}}, {";a", {"", "a"}}, {"abc", {"abc"}}, {"", {}}, {";", {""}}, {"1;2;3", {"1", "2", "3"}}};
    for (const auto& [text, parts] : cases) {
        // Starts with "stale" so that each case shows the output being cleared before splitting.
        std::vector<std::string> out = {"stale"};
        EXPECT_EQ(SplitDelimited(text, ";", out), !parts.empty()) << text;
        EXPECT_EQ(out, parts) << text;
    }
    std::vector<std::string> out;
    EXPECT_TRUE(SplitDelimited("a<>b<>", "<>", out));
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
}

// The heights are 0 … m-1, one to a line; the X channel is incremental with the given step in mm,
// so a step of 0.5 gives a spacing of 500 µm.
std::string SmdWithoutX(long long m, double increment) {
    std::string s = "SMD\nCX I " + std::to_string(m) + " mm 1 D " + std::to_string(increment) + "\nCZ A " +
                    std::to_string(m) + " MM 1 D\nDATE d\nTIME t\n\x03\n";
    for (long long j = 0; j < m; ++j) s += std::to_string(j) + "\n";
    return s;
}

TEST(SmdReader, ThinningKeepsEveryKthPointWithinTheLimit) {
    TempFolder dir;
    struct Case {
        long long m;
        int limit;
        int kept;
        double spacing;
        double last;
    } cases[] = {
        {2500, 1000, 834, 1500.0, 2499.0},  // k = 3
        {2001, 1000, 667, 1500.0, 1998.0},  // every second point would be 1001: one past the buffer
        {2000, 1000, 1000, 1000.0, 1998.0}, // k = 2
        {1000, 1000, 1000, 500.0, 999.0},   // no thinning
    };
    for (const Case& c : cases) {
        LoadTarget t(c.limit);
        ASSERT_TRUE(t.Load(dir.Write("t.smd", SmdWithoutX(c.m, 0.5)))) << c.m;
        EXPECT_EQ(t.count, c.kept) << c.m;
        EXPECT_DOUBLE_EQ(t.spacing, c.spacing) << c.m;
        EXPECT_DOUBLE_EQ(t.heights[static_cast<size_t>(t.count - 1)], c.last) << c.m;
    }
}

TEST(HfmTestPlanReader, CountIsTheLastRowNumber) {
    TempFolder dir;
    const std::string head = "Test plan\tA\nx\nB\tb\ndate\t1.1.2024\ns\ns\n[mm]\n";
    struct Case {
        const char* rows;
        bool loads;
        int count;
    } cases[] = {
        {"1 0 1 1 0\n2 0 2 2 0\n3 0 3 3 0\n", true, 3},
        {"1 0 1 1 0\n2 0 2 2 0\n2 0 3 3 0\n", true, 2},
        {"1 0 1 1 0\n2 0 2 2 0\n9 0 3 3 0\n", true, 3},
        {"1 0 1 1 0\n0 0 2 2 0\n", false, 0},
        {"1 0 1 1 0\n-4 0 2 2 0\n", false, 0},
    };
    for (const Case& c : cases) {
        LoadTarget t(10);
        EXPECT_EQ(t.Load(dir.Write("h.hfm", head + c.rows)), c.loads) << c.rows;
        EXPECT_EQ(t.count, c.count) << c.rows;
    }
}

} // namespace
} // namespace rg
