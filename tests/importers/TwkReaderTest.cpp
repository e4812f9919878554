/*
 * Tests a reader for a single-profile text format, made of a fixed run of designator lines
 * followed by one height per line, and its variant that pairs a header with a tab-separated column
 * file. Each test writes a file into a TempFolder, loads it through a LoadTarget, and checks the
 * heights, the header fields, the notes and the host messages. WriterLayout builds the well-formed
 * text that the malformed cases are edited from. The column-file tests script the host's prompt
 * with queued answers, and the column kept in the target's state carries over between loads on the
 * same target.
 */
#include "ImportTestSupport.h"

#include "importers/headers/TwkReader.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// A file in the layout the program's own writer produces.
std::string WriterLayout(const std::string& identification, double spacing, const std::vector<double>& heights) {
    // The first line holds the magic word and the revision. The malformed cases change each of
    // them separately to reach two different messages.
    std::string s = "Tarnwick_Data 1.0\n";
    s += "IDENTIFICATION: " + identification + "\n";
    s += "DATE: 05 Mar 2024 - 14:07:09\n";
    // %lf prints six decimals, so a spacing of 1.0 is written as "1.000000". The malformed and
    // spacing tests search for exactly that text.
    s += FormatC("SPACING_UM: %lf\n", spacing);
    s += FormatC("NUMBER_OF_POINTS: %d\n", static_cast<int>(heights.size()));
    s += "PROFILE_UM:\n";
    // %12.6lf pads each height to twelve characters, so 2.0 becomes "    2.000000" with four
    // blanks. The malformed cases replace that exact text, and the six decimals set the 5e-7
    // tolerance of the round trip.
    for (double h : heights) s += FormatC("%12.6lf\n", h);
    return s;
}

TEST(TwkReader, WriterLayoutReadsBack) {
    TempFolder dir;
    // The argument is the capacity of the height buffer; 1000 leaves room for all five points.
    LoadTarget t(1000);
    // -0.000001 is the smallest step that six written decimals can keep.
    const std::vector<double> heights = {0.125, -3.5, 1234.567891, 0.0, -0.000001};
    const auto p = dir.Write("round.twk", WriterLayout("Shaft 7, 100% inspected", 0.5, heights));
    ASSERT_TRUE(t.Load(p));
    EXPECT_EQ(t.count, 5);
    EXPECT_EQ(t.spacing, 0.5);
    for (size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(t.heights[i], heights[i], 5e-7);
    EXPECT_EQ(t.identification, "Shaft 7; 100% inspected");  // the comma rule of the load
    EXPECT_EQ(t.date, "05 Mar 2024 - 14:07:09");
    EXPECT_EQ(t.fileName, "file");
    // A clean load posts no host message at all.
    EXPECT_TRUE(t.host.messages.empty());
}

TEST(TwkReader, WindowsLineEndsCaseAndCodePage) {
    TempFolder dir;
    LoadTarget t(10);
    // Designators are matched without regard to case, and the carriage return of each CRLF line is
    // dropped, so the date comes back as "today" with nothing trailing.
    const auto p = dir.Write("mixed.TWK",
                             "tarnwick_data 1.0\r\nIdentification: Probe \xB5 1\r\ndate: today\r\n"
                             "Spacing_um: 2\r\nnumber_of_points: 3\r\nprofile_um:\r\n1\r\n2\r\n3\r\n");
    ASSERT_TRUE(t.Load(p));
    // The single byte above ASCII comes back as a two-byte UTF-8 sequence, converted the same way
    // ReadTextFile converts text.
    EXPECT_EQ(t.identification, "Probe \xC2\xB5 1");
    EXPECT_EQ(t.date, "today");
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.heights[2], 3.0);
}

// An empty date is replaced by the file's time, formatted as FormatDateText does. That format is
// an eleven-character date, two blanks at positions 11 and 12, and an eight-character time, 21
// characters in all.
TEST(TwkReader, EmptyDateTakesTheFileTime) {
    TempFolder dir;
    LoadTarget t(10);
    const auto p = dir.Write("nodate.twk",
                             "Tarnwick_Data 1.0\nIDENTIFICATION: x\nDATE: \nSPACING_UM: 1\nNUMBER_OF_POINTS: 2\n"
                             "PROFILE_UM:\n1\n2\n");
    ASSERT_TRUE(t.Load(p));
    EXPECT_EQ(t.date.size(), 21u);
    EXPECT_EQ(t.date.substr(11, 2), "  ");
}

// With room for only four points, six points are cut to the first four. The load still succeeds,
// and the cut is reported as a note rather than a host message.
TEST(TwkReader, CountIsLimitedToTheBuffer) {
    TempFolder dir;
    LoadTarget t(4);
    const auto p = dir.Write("big.twk", WriterLayout("x", 1.0, {1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(t.Load(p));
    EXPECT_EQ(t.count, 4);
    EXPECT_EQ(t.heights[3], 4.0);
    EXPECT_EQ(t.context.note, "big.twk: profile cut to its first 4 of 6 points.");
}

TEST(TwkReader, MoreThanTheProfileLimitReadsTheLimit) {
    TempFolder dir;
    LoadTarget t;  // the document's 750,000
    std::string s = "Tarnwick_Data 1.0\nIDENTIFICATION: x\nDATE: d\nSPACING_UM: 1\nNUMBER_OF_POINTS: 750001\n"
                    "PROFILE_UM:\n";
    // Writes kMaxProfilePoints + 1 values, starting with -1 at i = 0 and alternating. The last
    // kept index, 749999, is odd, so it holds 1.
    for (int i = 0; i <= kMaxProfilePoints; ++i) s += i % 2 ? "1\n" : "-1\n";
    ASSERT_TRUE(t.Load(dir.Write("limit.twk", s)));
    EXPECT_EQ(t.count, kMaxProfilePoints);
    EXPECT_EQ(t.heights[kMaxProfilePoints - 1], 1.0);
    EXPECT_EQ(t.context.note, "limit.twk: profile cut to its first 750000 of 750001 points.");
}

// The identification line is read whole, however long; its first 253 characters are kept (the
// writer's limit), counted as characters, not bytes.
TEST(TwkReader, IdentificationLengths) {
    TempFolder dir;
    const std::string micro = "\xC2\xB5";
    // The lengths sit around the 253 limit, and the long ones are far beyond any small fixed line
    // buffer.
    for (int length : {1, 252, 253, 254, 255, 400, 5000}) {
        // Each length is tried with a one-byte unit and a two-byte unit. A limit counted in bytes
        // would end inside the 127th two-byte unit, since 253 bytes hold only 126.5 of them.
        for (const std::string& unit : {std::string("i"), micro}) {
            SCOPED_TRACE(testing::Message() << length << " x " << unit.size() << " bytes");
            LoadTarget t(10);
            std::string id;
            for (int i = 0; i < length; ++i) id += unit;
            const auto p = dir.Write("id.twk", WriterLayout(id, 1.0, {1, 2}));
            ASSERT_TRUE(t.Load(p)) << t.LastMessage();
            std::string kept;
            for (int i = 0; i < std::min(length, 253); ++i) kept += unit;
            EXPECT_EQ(t.identification, kept);
            // The date still reads correctly after a long identification, which shows the whole
            // identification line was consumed.
            EXPECT_EQ(t.date, "05 Mar 2024 - 14:07:09");
            EXPECT_EQ(t.count, 2);
        }
    }
}

// In every case the load fails, exactly one message is posted, and no points are kept.
TEST(TwkReader, MalformedFilesGetTheirMessages) {
    const std::string good = WriterLayout("x", 1.0, {1, 2, 3});
    // Replaces the first occurrence of from in the good layout.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"", "Invalid file format."},
        {"Tarnwick_Dat 1.0\n", "Invalid file format."},
        {replace("1.0", "1.1"), "Invalid file revision."},
        {replace("IDENTIFICATION:", "IDENT:"), "Invalid 'IDENTIFICATION:' designator."},
        {replace("IDENTIFICATION: x", "IDENTIFICATION:"), "Invalid 'DATE:' designator."},
        {replace("DATE:", "DATUM:"), "Invalid 'DATE:' designator."},
        {replace("SPACING_UM:", "SPACING:"), "Invalid 'SPACING_UM:' designator."},
        {replace("SPACING_UM: 1.000000", "SPACING_UM: abc"), "line 4: SPACING_UM: \"abc\" is not a number."},
        {replace("SPACING_UM: 1.000000", "SPACING_UM: 1,5"), "line 4: SPACING_UM: \"1,5\" is not a number."},
        {replace("NUMBER_OF_POINTS:", "POINTS:"), "Invalid 'NUMBER_OF_POINTS:' designator."},
        {replace("NUMBER_OF_POINTS: 3", "NUMBER_OF_POINTS: 0"), "Invalid number of points."},
        {replace("NUMBER_OF_POINTS: 3", "NUMBER_OF_POINTS: -5"), "Invalid number of points."},
        {replace("NUMBER_OF_POINTS: 3", "NUMBER_OF_POINTS: x"), "Invalid number of points."},
        {replace("PROFILE_UM:", "PROFILE:"), "Invalid 'PROFILE_UM:' designator."},
        {replace("NUMBER_OF_POINTS: 3", "NUMBER_OF_POINTS: 4"), "Unexpected end of file."},
        {replace("NUMBER_OF_POINTS: 3", "NUMBER_OF_POINTS: 2000000000"), "Unexpected end of file."},
        {good.substr(0, good.size() - 10), "Unexpected end of file."},
        {replace("    2.000000", "two"), "line 8: \"two\" is not a number."},
        {replace("    2.000000", "nan"), "Could not load bad.twk: 1 of its 3 points are not valid numbers (missing points)."},
        {replace("    2.000000", "-inf"), "Could not load bad.twk: 1 of its 3 points are not valid numbers (missing points)."},
    };
    TempFolder dir;
    for (const auto& [text, message] : cases) {
        LoadTarget t(10);
        const auto p = dir.Write("bad.twk", text);
        EXPECT_FALSE(t.Load(p)) << text;
        ASSERT_EQ(t.host.messages.size(), 1u) << text;
        EXPECT_EQ(t.ReaderText(0), message) << text;
        // Every message carries the program's caption.
        EXPECT_EQ(t.host.messages[0].caption, "Rugolith");
        EXPECT_EQ(t.count, 0);
    }
}

TEST(TwkReader, AnUnusableSpacingIsRefusedNamingIt) {
    TempFolder dir;
    for (const char* spacing : {"0", "-1", "nan", "inf", "1e999"}) {
        LoadTarget t(10);
        std::string s = WriterLayout("x", 1.0, {1, 2, 3});
        // The first "1.000000\n" in the text is the spacing line, since the heights come after it.
        // Replacing 8 characters keeps its line feed. The value 1e999 overflows to infinity.
        s.replace(s.find("1.000000\n"), 8, spacing);
        EXPECT_FALSE(t.Load(dir.Write("s.twk", s))) << spacing;
        ASSERT_EQ(t.host.messages.size(), 1u) << spacing;
        // The message quotes the spacing exactly as it was written.
        EXPECT_EQ(t.ReaderText(0), FormatC("line 4: SPACING_UM: \"%s\" is not a spacing above 0.", spacing));
    }
}

TEST(TwkReader, BinaryGarbageAndMissingFiles) {
    TempFolder dir;
    LoadTarget t(10);
    std::string garbage;
    // 131 is odd, so i * 131 + 7 modulo 256 visits every byte value once per 256 steps; 4096 bytes
    // make 16 full cycles.
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    EXPECT_FALSE(t.Load(dir.Write("g.twk", garbage)));
    EXPECT_EQ(t.LastMessage(), "Invalid file format.");
    t.host.messages.clear();
    // A missing file fails without posting any message.
    EXPECT_FALSE(t.Load(dir.path() / "missing.twk"));
    EXPECT_TRUE(t.host.messages.empty());
}

// Header file and its tab-separated column file.
struct TwkhFixture {
    TempFolder dir;
    std::filesystem::path header;
    // The header has no PROFILE_UM: line; its heights come from the column file. The default
    // column name differs from the header's extension in case.
    TwkhFixture(int points, const std::string& columns, const char* columnName = "Part.TWKd") {
        header = dir.Write("Part.TWKH", "Tarnwick_Data 1.0\nIDENTIFICATION: column part\nDATE: 1 Jan 2024\n"
                                        "SPACING_UM: 0.25\nNUMBER_OF_POINTS: " + std::to_string(points) + "\n");
        dir.Write(columnName, columns);
    }
};

// Field c of line i holds c * 100 + i. For example, column 2 gives 200 on the first line and 211
// on the twelfth.
std::string Columns(int lines, int fields) {
    std::string s;
    for (int i = 0; i < lines; ++i) {
        for (int c = 1; c <= fields; ++c) s += (c > 1 ? "\t" : "") + std::to_string(c * 100 + i);
        s += "\n";
    }
    return s;
}

TEST(TwkhReader, ChosenColumnThroughThePrompt) {
    TwkhFixture f(12, Columns(12, 3));
    LoadTarget t(100);
    // Each prompt takes the next queued answer.
    t.host.promptAnswers.push_back("2");
    ASSERT_TRUE(t.Load(f.header));
    ASSERT_EQ(t.host.prompts.size(), 1u);
    // The prompt's range runs from 1 to the number of fields in the column file.
    EXPECT_EQ(t.host.prompts[0], "Enter the column number (1:3):");
    EXPECT_EQ(t.count, 12);
    EXPECT_EQ(t.spacing, 0.25);
    EXPECT_EQ(t.heights[0], 200.0);
    EXPECT_EQ(t.heights[11], 211.0);
    EXPECT_EQ(t.identification, "column part");
    // The chosen column is stored in the state for later loads.
    EXPECT_EQ(t.state.lastTwkColumn, 2);
}

// The column number reads the whole text as an integer; anything else is refused and asked again.
TEST(TwkhReader, AColumnNumberThatIsNoIntegerIsAskedAgain) {
    TwkhFixture f(12, Columns(12, 3));
    LoadTarget t(100);
    // "2,0" and "2nd" are refused with a message each, while " 2 " is accepted, so surrounding
    // blanks are allowed. That makes three prompts and two messages.
    t.host.promptAnswers = {std::string("2,0"), std::string("2nd"), std::string(" 2 ")};
    ASSERT_TRUE(t.Load(f.header));
    EXPECT_EQ(t.host.prompts.size(), 3u);
    ASSERT_EQ(t.host.messages.size(), 2u);
    for (const auto& m : t.host.messages) EXPECT_EQ(m.text, "Please enter an integer.");
    EXPECT_EQ(t.heights[0], 200.0);
    EXPECT_EQ(t.state.lastTwkColumn, 2);
}

TEST(TwkhReader, ColumnAboveTheCountAndCancel) {
    TwkhFixture f(10, Columns(10, 3));
    LoadTarget t(100);
    // A column above the three available is held to 3, and 3 is what gets stored.
    t.host.promptAnswers.push_back("7");
    ASSERT_TRUE(t.Load(f.header));
    EXPECT_EQ(t.heights[0], 300.0);
    EXPECT_EQ(t.state.lastTwkColumn, 3);
    // Cancel reads the stored column; a stored column beyond this file's columns is held to it.
    t.host.promptAnswers.push_back(std::nullopt);
    ASSERT_TRUE(t.Load(f.header));
    EXPECT_EQ(t.heights[0], 300.0);
    TwkhFixture narrow(10, Columns(10, 2));
    t.host.promptAnswers.push_back(std::nullopt);
    ASSERT_TRUE(t.Load(narrow.header));
    // The stored 3 is held to this file's two columns for the read, but the stored value itself
    // stays 3.
    EXPECT_EQ(t.heights[0], 200.0);
    EXPECT_EQ(t.state.lastTwkColumn, 3);
}

TEST(TwkhReader, ColumnFileShapeIsCheckedSilently) {
    std::string shortFifth = Columns(4, 3) + "104\t204\n" + Columns(5, 3);  // one field fewer on line 5
    // Each shape is refused before any prompt is shown and without any message, the empty column
    // file included.
    const std::string cases[] = {Columns(9, 3), shortFifth, ""};
    for (const std::string& columns : cases) {
        TwkhFixture f(5, columns);
        LoadTarget t(100);
        EXPECT_FALSE(t.Load(f.header));
        EXPECT_TRUE(t.host.messages.empty());
        EXPECT_TRUE(t.host.prompts.empty());
    }
    TempFolder lonely;
    LoadTarget t(100);
    // A header with no column file beside it also fails silently.
    EXPECT_FALSE(t.Load(lonely.Write("Solo.twkh", "Tarnwick_Data 1.0\nIDENTIFICATION: x\nDATE: d\nSPACING_UM: 1\n"
                                                   "NUMBER_OF_POINTS: 10\n")));
    EXPECT_TRUE(t.host.messages.empty());
}

TEST(TwkhReader, CompanionFoundWithoutRegardToCase) {
    // The column file is found even though both its stem and its extension differ in case from the
    // header.
    TwkhFixture f(10, Columns(10, 1), "PART.twkd");
    LoadTarget t(100);
    t.host.promptAnswers.push_back("1");
    ASSERT_TRUE(t.Load(f.header));
    EXPECT_EQ(t.heights[9], 109.0);
}

TEST(TwkhReader, ShortColumnFileIsNeverReadPast) {
    // The header claims more points than the column file holds; or a line lacks the column.
    {
        // The header's 750000 points far exceed the ten lines, so the read stops with the
        // end-of-file message after the prompt.
        TwkhFixture f(750000, Columns(10, 2));
        LoadTarget t(100000);
        t.host.promptAnswers.push_back("2");
        EXPECT_FALSE(t.Load(f.header));
        EXPECT_EQ(t.LastMessage(), "Unexpected end of file.");
    }
    {
        // The eleventh line has only one field, so column 2 is missing and the file is refused as
        // invalid.
        TwkhFixture f(11, Columns(10, 2) + "5\n");
        LoadTarget t(100);
        t.host.promptAnswers.push_back("2");
        EXPECT_FALSE(t.Load(f.header));
        EXPECT_EQ(t.LastMessage(), "Invalid file format.");
    }
    {
        TwkhFixture f(4, Columns(10, 2));  // fewer points than lines: the first four
        LoadTarget t(100);
        t.host.promptAnswers.push_back("1");
        ASSERT_TRUE(t.Load(f.header));
        EXPECT_EQ(t.count, 4);
    }
}

// A header-only file gives the same header messages as the single profile file.
TEST(TwkhReader, HeaderMessagesAsForTheProfileFile) {
    TempFolder dir;
    LoadTarget t(100);
    EXPECT_FALSE(t.Load(dir.Write("h.twkh", "Tarnwick_Data 1.0\nIDENTIFICATION: x\nDATE: d\nSPACING_UM: 1\n"
                                            "NUMBER_OF_POINTS: 0\n")));
    EXPECT_EQ(t.LastMessage(), "Invalid number of points.");
}

} // namespace
} // namespace rg
