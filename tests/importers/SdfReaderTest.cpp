/*
 * Tests the SDF profile reader by building SDF text from a header of defaults plus a string of
 * values, writing it to a temporary folder and loading it through a LoadTarget, which holds the
 * heights, count, spacing, names and host messages. Single-profile cases check scales, data types,
 * header parsing and the message each malformed file gives. Area files of several profiles are
 * loaded with scripted host answers: choice 0 chains the profiles in x, 1 chains them in y, 2
 * takes one profile in x and 3 takes one column in y. The last choices are remembered in the
 * target's state between loads.
 */
#include "ImportTestSupport.h"

#include "importers/headers/SdfReader.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// The defaults make a valid file of one profile of three real values (data type 7); Xscale 5e-7 m
// gives a spacing of 0.5 µm, and Zscale 1e-6 leaves values in µm.
struct SdfHeader {
    std::string manufacId = "Probe 12";
    std::string modDate = "050320241407";
    int points = 3;
    int profiles = 1;
    std::string xscale = "Xscale      = 5.000000e-07";
    std::string yscale = "Yscale      = 1.000000";
    std::string zscale = "Zscale      = 1.000000e-06";
    std::string zresolution = "Zresolution = -1";
    int compression = 0;
    int dataType = 7;
};

// The layout of the program's own SDF writer, with the header values open to change.
std::string Sdf(const SdfHeader& h, const std::string& values) {
    std::string s = "aNIST-1.0\n";
    s += "ManufacID   = " + h.manufacId + "\n";
    s += "CreateDate  = 050320241407\n";
    s += "ModDate     = " + h.modDate + "\n";
    s += FormatC("NumPoints   = %d\n", h.points);
    s += FormatC("NumProfiles = %d\n", h.profiles);
    s += h.xscale + "\n" + h.yscale + "\n" + h.zscale + "\n" + h.zresolution + "\n";
    s += FormatC("Compression = %d\n", h.compression);
    s += FormatC("DataType    = %d\n", h.dataType);
    s += "CheckType   = 0\n*\n";
    return s + values;
}

// Reals are metres times Zscale 1e-6, so they read back unchanged in µm; identification and date
// come from ManufacID and ModDate.
TEST(SdfReader, WriterLayoutReadsBack) {
    TempFolder dir;
    LoadTarget t(100);
    SdfHeader h;
    ASSERT_TRUE(t.Load(dir.Write("w.sdf", Sdf(h, "1.500000\n-2.250000\n0.000001\n"))));
    EXPECT_EQ(t.count, 3);
    EXPECT_DOUBLE_EQ(t.spacing, 0.5);
    EXPECT_DOUBLE_EQ(t.heights[0], 1.5);
    EXPECT_DOUBLE_EQ(t.heights[1], -2.25);
    EXPECT_DOUBLE_EQ(t.heights[2], 0.000001);
    EXPECT_EQ(t.identification, "Probe 12");
    EXPECT_EQ(t.date, "050320241407");
}

// Each case is the line, the text expected after the first '=' (or from the first blank on when
// there is no '='), and whether an '=' was seen; leading blanks stay in the text.
TEST(SdfReader, HeaderLineValues) {
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"Xscale      = 5e-7", " 5e-7", true},
        {"Xscale 0.5e-6", " 0.5e-6", false},
        {"a=b=c", "b=c", true},
        {"novalue", "", false},
        {"", "", false},
    };
    for (const auto& [line, text, eq] : cases) {
        const SdfHeaderValue v = ParseSdfHeaderLine(line);
        EXPECT_EQ(v.text, text) << line;
        EXPECT_EQ(v.hasEquals, eq) << line;
    }
}

TEST(SdfReader, ScalesAreMetresWithOrWithoutEquals) {
    TempFolder dir;
    for (const char* line : {"Xscale      = 0.5e-6", "Xscale 0.5e-6"}) {
        LoadTarget t(100);
        SdfHeader h;
        h.xscale = line;
        ASSERT_TRUE(t.Load(dir.Write("x.sdf", Sdf(h, "1 2 3")))) << line;
        EXPECT_DOUBLE_EQ(t.spacing, 0.5) << line;
    }
}

// Worked number: 3 × 0.001 m = 3e-3 m = 3000 µm, and 3 × 2e-9 m = 6e-9 m = 0.006 µm; the tolerance
// scales with the expected value.
TEST(SdfReader, IntegerHeightsAreValueTimesZscale) {
    TempFolder dir;
    struct Case { const char* zscale; double expected; };
    // z in metres = value × Zscale; shown in µm.
    const Case cases[] = {{"Zscale      = 0.001", 3000.0}, {"Zscale      = 1e-6", 3.0}, {"Zscale      = 2e-9", 0.006}};
    for (const Case& c : cases) {
        LoadTarget t(100);
        SdfHeader h;
        h.dataType = 5;
        h.zscale = c.zscale;
        ASSERT_TRUE(t.Load(dir.Write("i.sdf", Sdf(h, "3 -3 0")))) << c.zscale;
        EXPECT_NEAR(t.heights[0], c.expected, 1e-12 * c.expected) << c.zscale;
        EXPECT_NEAR(t.heights[1], -c.expected, 1e-12 * c.expected);
        EXPECT_EQ(t.heights[2], 0.0);
    }
    // Real values follow the same rule: metres as written in a foreign file become µm.
    LoadTarget t(100);
    SdfHeader h;
    // With Zscale 1 the written values are metres, so 2e-6 m reads as 2 µm.
    h.zscale = "Zscale      = 1";
    ASSERT_TRUE(t.Load(dir.Write("m.sdf", Sdf(h, "1e-6 2e-6 -5e-7"))));
    EXPECT_NEAR(t.heights[1], 2.0, 1e-12);
}

// Every case must be refused with exactly one message and leave the count at 0.
TEST(SdfReader, MalformedFiles) {
    const std::string good = Sdf(SdfHeader{}, "1 2 3\n");
    TempFolder dir;
    struct Case { std::string text; const char* message; };
    SdfHeader type6;
    type6.dataType = 6;
    SdfHeader none;
    none.points = 0;
    SdfHeader negative;
    negative.points = -4;
    SdfHeader zeroZ;
    zeroZ.zscale = "Zscale      = 0";
    SdfHeader type6WithoutPoints = type6;
    type6WithoutPoints.points = 0;
    // UTF-16 text of a valid file: a byte-order mark, then each byte followed by a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : good) utf16 += std::string(1, c) + '\0';
    const Case cases[] = {
        {Sdf(type6, "1 2 3"), "SDF Error: Integer data required."},
        // Data of a type the reader does not take is told before the header values it would use.
        {Sdf(type6WithoutPoints, "1 2 3"), "SDF Error: Integer data required."},
        {utf16, "SDF Error: Integer data required."},
        {"", "Unexpected end of file."},
        {good.substr(0, 60), "Unexpected end of file."},
        {Sdf(SdfHeader{}, "1 2"), "Unexpected end of file."},
        {Sdf(SdfHeader{}, "1 x 3"), "line 15: \"x\" is not a number."},
        // Header values no profile can come from name their field.
        {Sdf(none, "1 2 3"), "line 5: NumPoints \"0\" is not above 0."},
        {Sdf(negative, "1 2 3"), "line 5: NumPoints \"-4\" is not above 0."},
        {Sdf(zeroZ, "1 2 3"), "line 9: Zscale \"0\" is not a usable scale."},
        {Sdf(SdfHeader{}, "1 nan 3"), "Could not load bad.sdf: 1 of its 3 points are not valid numbers (missing points)."},
    };
    for (const Case& c : cases) {
        LoadTarget t(100);
        EXPECT_FALSE(t.Load(dir.Write("bad.sdf", c.text))) << c.text;
        if (c.message) {
            ASSERT_EQ(t.host.messages.size(), 1u) << c.text;
            EXPECT_EQ(t.ReaderText(0), c.message);
        } else {
            EXPECT_TRUE(t.host.messages.empty()) << c.text;
        }
        EXPECT_EQ(t.count, 0);
    }
    std::string garbage;
    // Bytes from a fixed arithmetic pattern, so the run is the same each time; only refusal and a
    // zero count are checked, not the message.
    for (int i = 0; i < 3000; ++i) garbage.push_back(static_cast<char>((i * 197 + 3) & 0xFF));
    {
        LoadTarget g(100);
        EXPECT_FALSE(g.Load(dir.Write("g.sdf", garbage)));
        EXPECT_EQ(g.count, 0);
    }
    // Integers that are not integers.
    SdfHeader ints;
    // Data type 5 needs whole numbers, so the 2.5 refuses the file.
    ints.dataType = 5;
    LoadTarget t(100);
    EXPECT_FALSE(t.Load(dir.Write("f.sdf", Sdf(ints, "1 2.5 3"))));
    EXPECT_EQ(t.LastMessage(), "Invalid file format.");
}

// P = 4 points per profile, N = 3 profiles: value = 10·profile² + point (both one-based), a ramp
// along each profile and a parabola across them.
std::string Area(int points = 4, int profiles = 3, int compression = 0, int dataType = 7) {
    // With the defaults the profiles read 11..14, 41..44 and 91..94; Xscale 2e-6 gives 2 µm
    // between points and Yscale 5e-6 gives 5 µm between profiles.
    SdfHeader h;
    h.points = points;
    h.profiles = profiles;
    h.compression = compression;
    h.dataType = dataType;
    h.xscale = "Xscale      = 2e-6";
    h.yscale = "Yscale      = 5e-6";
    h.manufacId = "Area";
    std::string values;
    for (int k = 1; k <= profiles; ++k)
        for (int j = 1; j <= points; ++j) values += std::to_string(10 * k * k + j) + " ";
    return Sdf(h, values + "\n");
}

// Each profile is detrended on its own, so each pure ramp of slope 1 leaves only zeros.
TEST(SdfMultiProfile, ChainInXDetrendsEachProfile) {
    TempFolder dir;
    LoadTarget t(100);
    t.host.choiceAnswers.push_back(0);
    ASSERT_TRUE(t.Load(dir.Write("area.sdf", Area())));
    ASSERT_EQ(t.host.choices, std::vector<std::string>{"Area to Profile Conversion"});
    EXPECT_EQ(t.count, 12);
    EXPECT_DOUBLE_EQ(t.spacing, 2.0);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(t.heights[i], 0.0, 1e-9) << i;  // each profile is a pure ramp
    EXPECT_EQ(t.identification, "Area (chained in 'x')");
    EXPECT_EQ(t.state.lastSdfMode, 0);
}

// Chained in y, slot 3j + (k-1) holds point j+1 of profile k, and the spacing is the profile
// spacing.
TEST(SdfMultiProfile, ChainInYInterleavesProfiles) {
    TempFolder dir;
    LoadTarget t(1000);
    t.host.choiceAnswers.push_back(1);
    ASSERT_TRUE(t.Load(dir.Write("area.sdf", Area(100, 3))));
    EXPECT_EQ(t.count, 300);
    EXPECT_DOUBLE_EQ(t.spacing, 5.0);
    EXPECT_EQ(t.identification, "Area (chained in 'y')");
    // Column j holds 10k² + j for k = 1..3, i.e. 10, 40, 90 (+ j): detrended 10/3, -20/3, 10/3.
    for (int j = 0; j < 100; ++j) {
        // Worked number: the line fitted through 10, 40, 90 has mean 140/3 and slope 40, so the
        // residuals are 10/3, -20/3 and 10/3.
        EXPECT_NEAR(t.heights[3 * j], 10.0 / 3, 1e-9);
        EXPECT_NEAR(t.heights[3 * j + 1], -20.0 / 3, 1e-9);  // slot 1: first value of profile 2
        EXPECT_NEAR(t.heights[3 * j + 2], 10.0 / 3, 1e-9);
    }
}

TEST(SdfMultiProfile, ChainInYAtTheLimitDropsTheRest) {
    TempFolder dir;
    // A limit of 10 keeps 10 of the 12 interleaved slots and notes the cut in the context.
    LoadTarget t(10);
    t.host.choiceAnswers.push_back(1);
    ASSERT_TRUE(t.Load(dir.Write("area.sdf", Area(4, 3))));
    EXPECT_EQ(t.count, 10);
    // Columns 0..2 end within the limit and are detrended; the tenth slot is kept as read.
    EXPECT_NEAR(t.heights[6], 10.0 / 3, 1e-9);
    EXPECT_NEAR(t.heights[7], -20.0 / 3, 1e-9);
    // Slot 9 is point 4 of profile 1, read as 10·1² + 4 = 14.
    EXPECT_NEAR(t.heights[9], 14.0, 1e-9);
    EXPECT_EQ(t.context.note, "area.sdf: profile cut to its first 10 of 12 points.");
}

// The profile and point numbers read the whole text as an integer; anything else is asked again.
TEST(SdfMultiProfile, ANumberThatIsNoIntegerIsAskedAgain) {
    // The first prompt answer is refused with one message, so two prompts are shown.
    TempFolder dir;
    LoadTarget t(100);
    const auto p = dir.Write("area.sdf", Area());
    t.host.choiceAnswers.push_back(2);
    t.host.promptAnswers = {std::string("2.5"), std::string("3")};
    ASSERT_TRUE(t.Load(p));
    EXPECT_EQ(t.host.prompts.size(), 2u);
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0].text, "Please enter an integer.");
    EXPECT_EQ(t.identification, "Area (x:3)");
}

// The same target loads twice; state indices are zero-based, so profile 3 is stored as 2 and point
// 2 as 1.
TEST(SdfMultiProfile, SingleRowAndColumnWithClampedNumbers) {
    TempFolder dir;
    LoadTarget t(100);
    const auto p = dir.Write("area.sdf", Area());
    t.host.choiceAnswers.push_back(2);
    t.host.promptAnswers.push_back("5");  // above N = 3: the last profile
    ASSERT_TRUE(t.Load(p));
    EXPECT_EQ(t.count, 4);
    EXPECT_DOUBLE_EQ(t.spacing, 2.0);
    // Profile 3 reads 10·9 + 1 = 91 up to 94.
    EXPECT_EQ(t.heights[0], 91.0);
    EXPECT_EQ(t.heights[3], 94.0);
    EXPECT_EQ(t.identification, "Area (x:3)");
    EXPECT_EQ(t.state.lastSdfProfileIndex, 2);

    t.host.choiceAnswers.push_back(3);
    t.host.promptAnswers.push_back("2");
    ASSERT_TRUE(t.Load(p));
    EXPECT_EQ(t.count, 3);
    EXPECT_DOUBLE_EQ(t.spacing, 5.0);
    // Point 2 of each profile: 10 + 2, 40 + 2, 90 + 2.
    EXPECT_EQ(t.heights[0], 12.0);
    EXPECT_EQ(t.heights[1], 42.0);
    EXPECT_EQ(t.heights[2], 92.0);
    EXPECT_EQ(t.identification, "Area (y:2)");
    EXPECT_EQ(t.state.lastSdfPointIndex, 1);
}

// Replacing the chooser with a recorder that accepts shows the choice the dialog starts from.
TEST(SdfMultiProfile, RememberedChoicesAndAnotherFile) {
    TempFolder dir;
    LoadTarget t(100);
    const auto first = dir.Write("a.sdf", Area());
    const auto second = dir.Write("b.sdf", Area());
    t.host.choiceAnswers.push_back(2);
    t.host.promptAnswers.push_back("2");
    ASSERT_TRUE(t.Load(first));
    // The same file again offers what was chosen: the scripted host takes the initial values.
    std::optional<AreaToProfileChoice> offered;
    t.context.chooseAreaToProfile = [&](Host&, const AreaToProfileRequest& r, AreaToProfileChoice& c) {
        offered = c;
        EXPECT_EQ(r.numberOfPoints, 4);
        EXPECT_EQ(r.numberOfProfiles, 3);
        EXPECT_EQ(r.heading.rfind("Input File: ", 0), 0u);
        return true;
    };
    ASSERT_TRUE(t.Load(first));
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->mode, 2);
    EXPECT_EQ(offered->profileNumber, 2);
    // Another file keeps the mode and starts again at the first profile and point.
    ASSERT_TRUE(t.Load(second));
    EXPECT_EQ(offered->mode, 2);
    EXPECT_EQ(offered->profileNumber, 1);
    EXPECT_EQ(offered->pointNumber, 1);
}

// Choice -1 cancels without any message; the second block gives no prompt answer, so the prompt is
// cancelled.
TEST(SdfMultiProfile, CancelCompressionAndUnattended) {
    TempFolder dir;
    {
        LoadTarget t(100);
        t.host.choiceAnswers.push_back(-1);
        EXPECT_FALSE(t.Load(dir.Write("a.sdf", Area())));
        EXPECT_TRUE(t.host.messages.empty());
    }
    {
        LoadTarget t(100);
        t.host.choiceAnswers.push_back(2);  // the profile prompt is cancelled
        EXPECT_FALSE(t.Load(dir.Write("a.sdf", Area())));
    }
    {
        LoadTarget t(100);
        // Compression 1 is refused before any choice is asked.
        EXPECT_FALSE(t.Load(dir.Write("c.sdf", Area(4, 3, 1))));
        EXPECT_TRUE(t.host.choices.empty());
    }
    {
        // Unattended: the single profile in x, row 1, whatever was chosen last.
        LoadTarget t(100);
        // The remembered mode 1 is not used when unattended.
        t.state.lastSdfMode = 1;
        t.RunUnattended();
        ASSERT_TRUE(t.Load(dir.Write("a.sdf", Area())));
        EXPECT_TRUE(t.host.choices.empty());
        EXPECT_EQ(t.count, 4);
        EXPECT_EQ(t.heights[0], 11.0);
        EXPECT_EQ(t.identification, "Area (x:1)");
        EXPECT_EQ(t.logged,
                  std::vector<std::string>{"Unattended load: the single profile in X direction, row 1, was taken."});
    }
    {
        // Data type 6 is read as reals by the area reader, without a message.
        LoadTarget t(100);
        t.host.choiceAnswers.push_back(2);
        t.host.promptAnswers.push_back("1");
        ASSERT_TRUE(t.Load(dir.Write("six.sdf", Area(4, 3, 0, 6))));
        EXPECT_EQ(t.heights[0], 11.0);
    }
}

TEST(SdfMultiProfile, TruncatedAreaAndHugeClaims) {
    TempFolder dir;
    // Dropping the last 10 bytes removes "92 93 94 " and the final newline, so profile 3 keeps
    // only 91 and every mode runs out of data.
    std::string area = Area();
    area.resize(area.size() - 10);
    for (int mode : {0, 1, 2, 3}) {
        LoadTarget t(100);
        t.host.choiceAnswers.push_back(mode);
        t.host.promptAnswers.push_back("3");
        EXPECT_FALSE(t.Load(dir.Write("t.sdf", area))) << mode;
        EXPECT_EQ(t.LastMessage(), "Unexpected end of file.") << mode;
    }
    // A count claim whose product overflows 32 bits reads what is there and stops.
    LoadTarget t(100);
    t.host.choiceAnswers.push_back(0);
    std::string huge = Area();
    // The replaced text is 15 characters in both lines; 2e9 × 2e9 = 4e18 does not fit in 32 bits.
    huge.replace(huge.find("NumPoints   = 4"), 15, "NumPoints   = 2000000000");
    huge.replace(huge.find("NumProfiles = 3"), 15, "NumProfiles = 2000000000");
    EXPECT_FALSE(t.Load(dir.Write("h.sdf", huge)));
    EXPECT_EQ(t.LastMessage(), "Unexpected end of file.");
}

} // namespace
} // namespace rg
