// The text readers' questions, messages, limits and unit rules, one behaviour per test.
#include "TextChainSupport.h"

#include "importers/headers/CompanionHeaderReaders.h"
#include "importers/support/ImporterDialogs.h"
#include "importers/headers/KeywordTextReaders.h"
#include "importers/binary/RstReader.h"
#include "importers/headers/UnitKeywordReaders.h"
#include "platform/core/Numbers.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// The profile pick as the shell shows it: records what it was given, answers from a script.
class TextPickRecorder final : public ImporterDialogs {
public:
    std::vector<std::string> entries;
    int preselect = -99;
    std::optional<int> answer;  // the entry to choose; nullopt: Cancel
    int picks = 0;

    std::optional<std::string> PickProfile(const std::vector<std::string>& e, int p) override {
        ++picks;
        entries = e;
        preselect = p;
        if (!answer) return std::nullopt;
        return e.at(static_cast<size_t>(*answer));
    }
    int SelectDataSet(const std::vector<std::string>&) override { return -1; }
    bool AskProfileLength(ProfileLengthChoice&) override { return false; }
    bool ChooseAreaToProfile(const AreaToProfileRequest&, AreaToProfileChoice&) override { return false; }
};

std::string TenthLines(int n, const char* format) {
    std::string text;
    for (int i = 0; i < n; ++i) text += FormatC(format, i * 0.1, 1.0 + i);
    return text;
}

// --- Multi-profile unit-keyword files -------------------------------------------------------

struct UnitKeywordLayout {
    const char* text;
    int profiles;
    std::vector<double> firstHeights;  // of each profile
};

TEST(UnitKeywordProfiles, CountPickAndIndexAgree) {
    const UnitKeywordLayout layouts[] = {
        // Units of their own for each axis: x in inches, heights in microinches.
        {"mm 2\n0, 0.001\n0.001, 0.002\nmm 2\n0, 0.005\n0.002, 0.006\nin uin 2\n0, -500\n0.001, 500\n", 3,
         {1.0, 5.0, -12.7}},
        // Two unit words per header still make one profile each.
        {"mm um 2\n0, 1\n0.001, 2\nmm um 2\n0, 7\n0.001, 8\n", 2, {1.0, 7.0}},
        // Profiles that begin with "um" are counted like the others.
        {"um 2\n0, 3\n1, 4\num 3\n0, 9\n1, 8\n2, 7\n", 2, {3.0, 9.0}},
    };
    for (const UnitKeywordLayout& layout : layouts) {
        SCOPED_TRACE(layout.text);
        TempFolder dir;
        const auto path = dir.Write("multi.dat", layout.text);
        EXPECT_EQ(CountUnitKeywordProfiles(path), layout.profiles);

        LoadTarget t(100);
        TextPickRecorder pick;
        pick.answer = layout.profiles - 1;
        t.context.dialogs = &pick;
        ASSERT_TRUE(t.Load(path));
        EXPECT_EQ(pick.entries.size(), static_cast<size_t>(layout.profiles));
        EXPECT_DOUBLE_EQ(t.heights[0], layout.firstHeights.back());

        for (int i = 0; i < layout.profiles; ++i) {
            ASSERT_TRUE(t.Load(path, i)) << i;
            EXPECT_NEAR(t.heights[0], layout.firstHeights[static_cast<size_t>(i)], 1e-12) << i;
        }
        EXPECT_FALSE(t.Load(path, layout.profiles));
    }
}

TEST(UnitKeywordProfiles, CountsOfOtherFiles) {
    TempFolder dir;
    // A count equal to the limit is a count, not a unit word.
    LoadTarget full(2);
    ASSERT_TRUE(full.Load(dir.Write("full.dat", "mm 2\n0, 0.001\n0.001, 0.002\n"), 0));
    EXPECT_EQ(full.count, 2);

    EXPECT_EQ(CountUnitKeywordProfiles(dir.Write("pairs.dat", "0.0,1.0\n0.1,2.0\n")), 1);
    EXPECT_EQ(CountUnitKeywordProfiles(dir.Write("binary.dat", std::string("mm 2\n\x01\x02", 7))), 0);
    EXPECT_EQ(CountUnitKeywordProfiles(dir.path() / "missing.dat"), 0);
}

TEST(UnitKeywordProfiles, PickTextsPreselectionAndCancel) {
    TempFolder dir;
    const auto path = test::CopyFixture(dir, "dat/unit_keyword_three.dat");
    LoadTarget t(100);
    TextPickRecorder pick;
    t.context.dialogs = &pick;
    pick.answer = 2;
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(pick.entries, (std::vector<std::string>{"Profile  1: \t  \t  ", "Profile  2: \t  \t  ",
                                                      "Profile  3: \t  \t  "}));
    EXPECT_EQ(pick.preselect, 0);
    EXPECT_EQ(t.count, 3);
    EXPECT_NEAR(t.spacing, 25.4, 1e-9);  // 0.001 in
    EXPECT_NEAR(t.heights[2], 1500 * 0.0254, 1e-9);
    EXPECT_EQ(t.host.progressWindowsOpened, 1);
    EXPECT_EQ(t.host.progressPositions.back(), 100);

    // The same file again preselects the profile read last; Cancel loads the first profile
    // through the chain's own unit-keyword reader and forgets nothing.
    pick.answer.reset();
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(pick.preselect, 2);
    EXPECT_EQ(t.count, 4);
    EXPECT_EQ(t.state.lastUnitKeywordIndex, 2);
    EXPECT_EQ(t.state.lastUnitKeywordPath, path.string());

    // Another file starts at the first entry.
    const auto other = dir.Write("other.dat", "mm 2\n0, 1\n1, 2\nmm 2\n0, 1\n1, 2\n");
    ASSERT_TRUE(t.Load(other));
    EXPECT_EQ(pick.preselect, 0);
}

// --- The dispatcher's text rule ---------------------------------------------------------------

bool LineEndsReader(ProfileReadCall& call) {
    call.identification = "bore\r\n7\nend\n";
    call.date = "2024\r05";
    call.spacing = 1.0;
    call.count = 2;
    call.heights[0] = call.heights[1] = 0.0;
    return true;
}

TEST(DispatcherTexts, LineEndsInIdentificationAndDateBecomeBlanks) {
    const std::vector<ExtensionRoute> routes = {{".TXT", {{"LineEndsReader", &LineEndsReader}}, {}}};
    LoadTarget t(10);
    ASSERT_TRUE(LoadProfileByExtension(routes, "x.txt", t.fileName, t.heights.data(), t.spacing, t.count,
                                       t.identification, t.date, t.limit, t.tipRadius, t.tipApplied, false, -1,
                                       t.context));
    EXPECT_EQ(t.identification, "bore  7 end ");
    EXPECT_EQ(t.date, "2024 05");
}

// --- Stylus tip ------------------------------------------------------------------------------

TEST(StylusTip, SipRadiusIsReportedAndAppliedOnlyWhenCompensating) {
    TempFolder dir;
    const auto path = test::CopyFixture(dir, "sip/tip.sip");
    for (bool compensate : {false, true}) {
        LoadTarget t(100);
        ASSERT_TRUE(test::TracedLoad(t, path, compensate));
        EXPECT_DOUBLE_EQ(t.tipRadius, 0.002);
        EXPECT_EQ(t.tipApplied, compensate);
    }
}

TEST(StylusTip, ThreeColumnAsksForTheRadiusAndReportsNone) {
    TempFolder dir;
    const auto path = test::CopyFixture(dir, "txt/three_column.txt");
    for (std::optional<std::string> answer : {std::optional<std::string>("0.002"), std::optional<std::string>()}) {
        LoadTarget t(100);
        t.host.promptAnswers = {answer};
        ASSERT_TRUE(test::TracedLoad(t, path, true));
        EXPECT_EQ(t.host.prompts, std::vector<std::string>{"Enter the tip radius to suppress (mm).  (0.0 is none)"});
        EXPECT_EQ(t.tipRadius, 0.0);
        EXPECT_TRUE(t.tipApplied);  // after Cancel too
    }
    LoadTarget t(100);
    ASSERT_TRUE(test::TracedLoad(t, path, false));
    EXPECT_TRUE(t.host.prompts.empty());
    EXPECT_FALSE(t.tipApplied);
}

TEST(StylusTip, FeatureDataProbeDirectionTieAndCompensation) {
    // Direction (1, 1, 0): neither i nor j dominates, so the heights come from z; the position
    // follows the x-y path (3-4-5 steps of 5 µm).
    std::string text = "FDATA\nN,3\n";
    for (int i = 0; i < 3; ++i)
        text += FormatC("P,%d,0,%.3f,%.3f,%.4f,0.002,1,1,0\n", i, 0.003 * i, 0.004 * i, 0.001 * (i + 1));
    TempFolder dir;
    const auto path = dir.Write("hits.rsf", text);
    LoadTarget t(100);
    ASSERT_TRUE(test::TracedLoad(t, path, true));
    EXPECT_EQ(t.count, 3);
    EXPECT_NEAR(t.spacing, 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(t.tipRadius, 0.002);
    EXPECT_TRUE(t.tipApplied);
}

TEST(FeatureData, RefusedFileHasAlreadySetItsIdentification) {
    TempFolder dir;
    const auto path = dir.Write("part1.ab.out", "FDATA\nN,0\n");
    LoadTarget t(100);
    EXPECT_FALSE(t.Load(path));
    EXPECT_EQ(t.identification, "part1");
}

// --- Counts and limits -----------------------------------------------------------------------

TEST(PvscFiles, SpacingAndCountLimits) {
    auto pvsc = [](const char* spacing, int count, int heights) {
        std::string text = FormatC("PVSC 1\nid\ns\ns\n1 2 3 %s\n7 3\n8 9 10\n%d\n", spacing, count);
        for (int i = 0; i < heights; ++i) text += "1.5\n";
        return text;
    };
    TempFolder dir;
    LoadTarget t(100);
    EXPECT_FALSE(t.Load(dir.Write("a.prf", pvsc("2000000", 10, 10))));
    EXPECT_FALSE(t.Load(dir.Write("b.prf", pvsc("0.5", 201, 201))));  // more than twice the limit
    ASSERT_TRUE(t.Load(dir.Write("c.prf", pvsc("0.5", 150, 150))));
    EXPECT_EQ(t.count, 100);
    EXPECT_FALSE(t.Load(dir.Write("d.prf", pvsc("0.5", 50, 49))));  // the file ends first
}

TEST(CountedFiles, StatedCountsAreCheckedAgainstTheFile) {
    std::string xy = "100\n";
    for (int i = 0; i < 99; ++i) xy += FormatC("%d 1.0\n", i);
    TempFolder dir;
    LoadTarget t(1000);
    EXPECT_FALSE(t.Load(dir.Write("short.xy", xy)));
    EXPECT_FALSE(t.Load(dir.Write("none.tx1", "4.0 0\n")));
    EXPECT_FALSE(t.Load(dir.Write("negative.tx1", "4.0 -5\n1 2\n")));
    EXPECT_FALSE(t.Load(dir.Write("only.ist", "0.5\n")));
    EXPECT_FALSE(t.Load(dir.Write("garbage.pro", "a\nb\nc\nd\nnot a profile\n")));
    // 4 mm over 4000 points: 1 µm (the length divides by N, not N − 1).
    std::string tx1 = "4 4000\n";
    for (int i = 0; i < 4000; ++i) tx1 += "1 ";
    ASSERT_TRUE(t.Load(dir.Write("length.tx1", tx1)));
    EXPECT_NEAR(t.spacing, 1.0, 1e-12);
}

TEST(CountedFiles, LongProfileKeepsTheSpacingOfItsStatedCount) {
    // 0.0004 in over 4 points is 2.54 µm, also when only the first 3 heights fit.
    TempFolder dir;
    const auto path = test::CopyFixture(dir, "txt/eval_length.txt");
    LoadTarget t(3);
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(t.count, 3);
    EXPECT_NEAR(t.spacing, 2.54, 1e-12);
}

TEST(PairReaders, TooFewRecordsFallingXAndMicrometreX) {
    TempFolder dir;
    LoadTarget t(100);
    EXPECT_FALSE(t.Load(dir.Write("nine.txt", TenthLines(9, "%.1f,%.1f\n"))));
    std::string falling;
    for (int i = 11; i >= 0; --i) falling += FormatC("%.1f,1.0\n", i * 0.1);
    EXPECT_FALSE(t.Load(dir.Write("falling.txt", falling)));  // the order test refuses it
    EXPECT_FALSE(t.Load(dir.Write("comma.txt", TenthLines(12, "%.1f 1,5\n"))));  // a word without a comma
    // x written in µm in a tab file: 12 × 200 m would be 2.4 km, so the spacing is taken / 1000.
    std::string tab;
    for (int i = 0; i < 12; ++i) tab += FormatC("%d\t1.5\n", i * 200000);
    ASSERT_TRUE(t.Load(dir.Write("tab.txt", tab)));
    EXPECT_NEAR(t.spacing, 200000.0, 1e-6);
}

// --- Two-sided scans -------------------------------------------------------------------------

TEST(TwoSidedScan, FillersAcrossTheGapAndInversion) {
    TempFolder dir;
    const auto path = test::CopyFixture(dir, "txt/lt_scan.txt");
    LoadTarget t(100);
    t.host.answers = {Answer::Yes};
    ASSERT_TRUE(t.Load(path));
    ASSERT_TRUE(t.host.Said("Invert the data?"));
    // Left +1, right -2 once inverted: the nine fillers at 1.1 … 1.9 mm sit at
    // min − 100 (max − min) = −2 − 300.
    ASSERT_EQ(t.count, 31);
    EXPECT_NEAR(t.heights[0], 1.0, 1e-9);
    for (int i = 11; i <= 19; ++i) EXPECT_NEAR(t.heights[static_cast<size_t>(i)], -302.0, 1e-9) << i;
    EXPECT_NEAR(t.heights[30], -2.0, 1e-9);

    // A left side without length gets no fillers (and the loop ends).
    LoadTarget still(100);
    ASSERT_TRUE(still.Load(dir.Write("still.txt", "LT_SCAN HITS,1,0\nLT_SCAN HITS,1,0\nLT_SCAN HITS,1,0\n"
                                                  "RT_SCAN HITS,2,1\nRT_SCAN HITS,3,1\n")));
    EXPECT_EQ(still.count, 5);
}

// A reader that looks for its key through the whole text finds it after any number of lines of
// another layout (the search gives up at once only where the text holds no such key at all), and
// a text without it goes on down the chain to the reader it belongs to.
TEST(KeySearchingReaders, AKeyFarDownIsFoundAndATextWithoutItIsPassedOn) {
    std::string otherLines;
    for (int i = 0; i < 3000; ++i) otherLines += "1,2,3\n";
    TempFolder dir;
    const struct {
        const char* file;
        std::string text;
        const char* reader;  // empty: no reader takes it
        int count;
    } cases[] = {
        {"date_far_down.txt",
         "Surface trace 7\n" + otherLines + "date 2024-03-04\nTime 10:20:30\nMM header line\nsecond line\n"
                                              "MM R 0.004 4\n1.0 2.0 -1.0 0.5\n",
         "ReadDateTimeMmFile", 4},
        {"sides_far_down.txt",
         otherLines + "lt_scan hits,0.0,0.001\nLt_Scan Hits,0.1,0.001\nLT_SCAN HITS,0.2,0.001\n"
                      "rt_scan hits,0.3,0.002\nRT_SCAN HITS,0.4,0.002\n",
         "ReadLtScanFile", 5},
        // Neither key anywhere: the comma pairs' own reader (x, then the height) takes the text.
        {"no_keys.txt", "0.0,1\n0.1,2\n0.2,-1\n0.3,3\n0.4,0.5\n0.5,1.5\n0.6,2.5\n0.7,-0.5\n0.8,0\n0.9,1\n1.0,2\n1.1,4\n",
         "ReadCommaPairsFile", 12},
        // "X;Y" without the unit pair that starts its layout: no reader's file.
        {"semicolons.txt", "0.0;1.0\n0.1;2.0\n0.2;3.0\n", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LoadTarget t(10000);
        t.host.answers = {Answer::No};  // "Invert the data?" of the two-sided scan
        const bool ok = test::TracedLoad(t, dir.Write(c.file, c.text));
        EXPECT_EQ(ok, *c.reader != 0);
        EXPECT_EQ(test::g_acceptedReader, c.reader);
        if (ok) {
            EXPECT_EQ(t.count, c.count);
        }
    }
}

// --- Messages --------------------------------------------------------------------------------

TEST(RangeCodedFiles, DivisorTable) {
    struct Row { int type, range; double divisor; };
    const Row rows[] = {{0, 0, 50},    {0, 200, 50},   {0, 1, 100},    {0, 1000, 100}, {0, 5000, 250},
                        {0, 4, 1000},  {0, 50000, 1000}, {1, 200, 25}, {1, 1000, 50},  {1, 3, 250},
                        {5, 0, 10000}, {17, 0, 10000}, {15, 12345, 10000}, {11, 3, 500}, {11, 7, 10000},
                        {12, 2, 125},  {12, 4, 500},   {0, 3, -1},     {1, 0, -1},     {5, 1, -1},
                        {11, 8, -1},   {12, 5, -1},    {9, 0, 0},      {2, 0, 0}};
    for (const Row& r : rows) EXPECT_EQ(RstDivisor(r.type, r.range), r.divisor) << r.type << " " << r.range;
}

TEST(RangeCodedFiles, MessagesOfUnknownCodesAndTheArm) {
    TempFolder dir;
    LoadTarget t(100);
    ASSERT_TRUE(t.Load(test::CopyFixture(dir, "rst/unknown_range_arm.rst")));
    EXPECT_EQ(t.host.messages.size(), 2u);
    EXPECT_TRUE(t.host.Said("Unknown range. Please contact Brevanta"));
    EXPECT_TRUE(t.host.Said("Arm length = 2."));

    std::string unknownType = "R,1,2,0.002,0,0,9,a,b,c,d,e,2,0,0,0,0,0,0,";
    for (int32_t s : {7, -7}) unknownType.append(reinterpret_cast<const char*>(&s), 4);
    t.host.messages.clear();
    ASSERT_TRUE(t.Load(dir.Write("type9.rst", unknownType)));
    EXPECT_TRUE(t.host.Said("Unknown type: 9.    Please contact Brevanta."));
    EXPECT_EQ(t.heights[1], -7.0);

    t.host.messages.clear();
    EXPECT_FALSE(t.Load(dir.Write("short.rst", unknownType.substr(0, unknownType.size() - 2))));
}

TEST(HeaderFiles, FilteredDataIsWarnedOnceAndMicroinchesScale) {
    TempFolder dir;
    LoadTarget t(100);
    const auto path = dir.Write("h.txt", "// Header\nProfile;R\nProfile;W\nPitch;2;uin\n// calcdata\n2 x\n1 -1\n");
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(t.host.messages.size(), 1u);
    EXPECT_TRUE(t.host.Said("WARNING: Filtered data found!"));
    EXPECT_NEAR(t.spacing, 0.0508, 1e-12);
    EXPECT_NEAR(t.heights[1], -0.0254, 1e-12);
    EXPECT_FALSE(t.Load(dir.Write("open.txt", "// Header\nPitch;2;um\n3 x\n1 2 3\n")));  // no end of header
}

TEST(HeaderFiles, AsciiExportRequired) {
    TempFolder dir;
    LoadTarget t(100);
    EXPECT_FALSE(t.Load(dir.Write("b.asc", "# File Format = binary\n")));
    EXPECT_TRUE(t.host.Said("ASCII data required."));
}

// --- Companion headers -----------------------------------------------------------------------

TEST(CompanionHeaders, SpacingUnitsDataFormsAndMessages) {
    const std::string header = "IDENT\nid\n\n2024\n\n\n\n%s\n\n%s\n\n%d\n";
    TempFolder dir;
    LoadTarget t(100);
    dir.Write("um.hdr", FormatC(header, "1", "2.5", 3));
    dir.Write("um.dat", "1 2 3\n");
    ASSERT_TRUE(t.Load(dir.path() / "um.hdr"));
    EXPECT_DOUBLE_EQ(t.spacing, 2.5);  // 0.01 or more: micrometres

    dir.Write("short.hdr", FormatC(header, "1", "0.005", 4));
    dir.Write("short.dat", std::string("\x01\x00\x02\x00\x03", 5));
    t.host.messages.clear();
    EXPECT_FALSE(t.Load(dir.path() / "short.hdr"));
    EXPECT_TRUE(t.host.Said("Unexpected end of file."));
    EXPECT_EQ(t.LastMessage(), "line 12: the count \"4\" is not the 2 samples the file holds.");

    dir.Write("alone.hdr", FormatC(header, "1", "0.005", 4));
    EXPECT_FALSE(t.Load(dir.path() / "alone.hdr"));
    EXPECT_EQ(t.LastMessage(), "Could not find alone.dat");

    dir.Write("zero.hdr", FormatC(header, "0", "0.005", 3));
    dir.Write("zero.dat", "1 2 3\n");
    EXPECT_FALSE(t.Load(dir.path() / "zero.hdr"));
    EXPECT_EQ(t.LastMessage(), "line 8: \"0\" cannot divide the heights.");

    dir.Write("bad.hdr", "NAME\n");
    EXPECT_FALSE(t.Load(dir.path() / "bad.hdr"));
    EXPECT_EQ(t.LastMessage(), "Invalid file format.");

    // A data file without a header beside it passes silently to the next readers.
    t.host.messages.clear();
    EXPECT_TRUE(t.Load(test::CopyFixture(dir, "dat/comma_pairs_mm.dat")));
    EXPECT_TRUE(t.host.messages.empty());
}

TEST(CompanionHeaders, DecimalNumbersAreText) {
    TempFolder dir;
    EXPECT_FALSE(IsBinaryDataFile(dir.Write("a.dat", "12.5 -3.0e-1\r\n4\t5\n")));
    EXPECT_TRUE(IsBinaryDataFile(dir.Write("b.dat", std::string("\x0c\x00\x10\x00", 4))));
    EXPECT_FALSE(IsBinaryDataFile(dir.path() / "missing.dat"));
}

TEST(ProfileViewFiles, DateLineFirstKeepsTheIdentification) {
    TempFolder dir;
    LoadTarget t(100);
    ASSERT_TRUE(t.Load(dir.Write("d.prf", "profileView a b\nDATE: 2024-01-02\nP 1 S 0.5 N 2 H\n1 2\n")));
    EXPECT_EQ(t.identification, "previous identification");
    EXPECT_EQ(t.date, "2024-01-02");
    EXPECT_FALSE(t.Load(dir.Write("e.prf", "profileView a b\nname\nno date here\n")));
}

} // namespace
} // namespace rg
