// The profile files Save writes: each format's exact lines for small cases, the files read back
// by the program's own readers, the forced extension, and failures that leave an older file.
#include "ExportTestSupport.h"

#include "output/ProfileFileWriters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rg {
namespace {

using namespace rg::test;

// Keeps the date lines fixed so expected texts never depend on the clock. std::tm counts months
// from zero, so tm_mon = 2 comes out as Mar in the .twk DATE line and as 03 in the SDF dates.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 126;  // 2026
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

// Splits at each '\n' without keeping it. A final newline adds no empty element, because the loop
// ends once start reaches the size, so "a\nb\n" and "a\nb" both give {"a", "b"}, and empty text
// gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// ProfileFileData points into the caller's vector rather than holding the heights, so that vector
// has to outlive the returned value.
ProfileFileData Data(const std::vector<double>& heights, double spacing, std::string fileName = "sample.prf",
                     std::string identification = "Bore 12") {
    ProfileFileData d;
    d.fileName = std::move(fileName);
    d.heights = heights.data();
    d.spacingUM = spacing;
    d.count = static_cast<int>(heights.size());
    d.identification = std::move(identification);
    return d;
}

// The extension picks the format regardless of case, and anything unknown falls to .twk, including
// no extension at all. The written path lower-cases the extension and replaces only the last one,
// so "a.b.prx" keeps its inner dot.
TEST(ProfileFileWriters, TheFormatFollowsTheExtensionAndTheWriterForcesIt) {
    struct Case {
        const char* chosen;
        ProfileFileFormat format;
        const char* written;
    } cases[] = {
        {"/out/DATA.Sdf", ProfileFileFormat::Sdf, "/out/DATA.sdf"},
        {"/out/profile.pr", ProfileFileFormat::Pr, "/out/profile.pr"},
        {"/out/profile.PRF", ProfileFileFormat::Prf, "/out/profile.prf"},
        {"/out/profile.twk", ProfileFileFormat::Tarnwick, "/out/profile.twk"},
        {"/out/profile", ProfileFileFormat::Tarnwick, "/out/profile.twk"},
        {"/out/part.txt", ProfileFileFormat::Tarnwick, "/out/part.twk"},
        {"/out/a.b.prx", ProfileFileFormat::Tarnwick, "/out/a.b.twk"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileFileFormatOf(c.chosen), c.format) << c.chosen;
        EXPECT_EQ(ProfileFilePath(c.chosen, c.format), c.written) << c.chosen;
    }
}

// A 25-character identification is kept whole. With the long text, CR and LF each become one
// blank, and the identification is cut to 253 characters: the ten of "two  lines" plus 243 of the
// 260 'i's.
TEST(ProfileFileWriters, OwnFormatLinesCutTheIdentificationWhereItsReaderStops) {
    const std::vector<double> h = {1.5, -0.25};
    const std::string id25 = "0123456789012345678901234";
    EXPECT_EQ(*TarnwickFileText(Data(h, 0.5, "x.twk", id25), FixedTime()),
              "Tarnwick_Data 1.0\nIDENTIFICATION: 0123456789012345678901234\nDATE: 05 Mar 2026 - 14:07:09\n"
              "SPACING_UM: 0.500000\nNUMBER_OF_POINTS: 2\nPROFILE_UM:\n    1.500000\n   -0.250000\n");
    const std::string long260(260, 'i');
    const auto lines = Lines(*TarnwickFileText(Data(h, 0.5, "x.twk", "two\r\nlines" + long260), FixedTime()));
    EXPECT_EQ(lines[1], "IDENTIFICATION: two  lines" + std::string(253 - 10, 'i'));
}

// Xscale is the 0.5 µm spacing given in metres, 5e-7. Heights go out in µm with six decimals under
// a Zscale of 1e-6.
TEST(ProfileFileWriters, SdfLinesKeepTenCharactersOfTheIdentification) {
    const std::vector<double> h = {0.125, 2.0};
    EXPECT_EQ(*SdfFileText(Data(h, 0.5, "x.sdf", "0123456789012345678901234"), FixedTime()),
              "aNIST-1.0\nManufacID   = 0123456789\nCreateDate  = 050320261407\nModDate     = 050320261407\n"
              "NumPoints   = 2\nNumProfiles = 1\nXscale      = 5.000000e-007\nYscale      = 1.000000\n"
              "Zscale      = 1.000000e-006\nZresolution = -1\nCompression = 0\nDataType    = 7\nCheckType   = 0\n*\n"
              "0.125000\n2.000000\n");
}

// The CZ unit is 1e-8 mm, that is 1e-5 µm. Traced: 0.000026 µm is 2.6 units and is written 3, its
// negative is written -3, and 0.000004 µm, 0.4 units, is written 0.
TEST(ProfileFileWriters, PrfLinesRoundHeightsHalfAwayFromZeroInUnitsOfTenNanometresOfAMillimetre) {
    const std::vector<double> h = {0.000026, -0.000026, 0.000004};
    EXPECT_EQ(*PrfFileText(Data(h, 0.5)),
              "1 2\nsample 0.000000 PRF\nCX M 3.000000e+000 MM 5.000000e-004 D\nCZ M 3.000000e+000 MM 1.000000e-008 D\n"
              "EOR\nSTYLUS_RADIUS 0.000000e+000 MM\nSPACING CX 5.000000e-004 MM\n"
              "MAP 1.000000e+000 CZ CZ 1.000000e+000 1.000000e+000\nMAP 2.000000e+000 CZ CX 1.000000e+000 0.000000e+000\n"
              "EOR\n3\n-3\n0\nEOR\nEOF\n");
}

// The word is the name's first six characters, with dots, blanks and line breaks turned into '_'.
// It is padded with '_' to six, so even an empty name gives six characters.
TEST(ProfileFileWriters, PrfNameWordIsSixCharactersOfTheFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"sample.prf", "sample"}, {"ab.prf", "ab_prf"}, {"a.p", "a_p___"},
        {"my file.prf", "my_fil"}, {"", "______"},    {"x\ny.prf", "x_y_pr"},
    };
    for (const auto& [name, word] : cases) EXPECT_EQ(PrfNameWord(name), word) << name;
}

// A thousand heights make 1002 lines: the name line, then the spacing and resolution line, then
// one height per line. The text result tests false when it is refused and dereferences to the text
// otherwise.
TEST(ProfileFileWriters, PrLinesNameTheFileWithoutBlanksAndStateLengthAndResolution) {
    std::vector<double> h(1000, 0.0);
    h[0] = 1.25;
    const auto lines = Lines(*PrFileText(Data(h, 0.5, "my file.pr")));
    ASSERT_EQ(lines.size(), 1002u);
    EXPECT_EQ(lines[0], "Profil myfile.pr");
    EXPECT_EQ(lines[1], "X-Ma\xC3\x9F = 0.50 X-Aufl\xC3\xB6sung 2000.00 Punkte/Zeile : 1000");
    EXPECT_EQ(lines[2], "1.250000");
    // A spacing the resolution cannot be made of is refused.
    EXPECT_FALSE(PrFileText(Data(h, 0.0)));
}

// Each format written and read back through the dispatcher, as File Open reads it.
TEST(ProfileFileWriters, EveryFormatReadsBackThroughItsReader) {
    // Heights are a sine with a small slope, so many digits are exercised. PRF gets the looser
    // tolerance because it stores whole units of 1e-5 µm. PRF and PR read back a name taken from
    // the file name, not the "Bore 12" given to the writer.
    TempFolder folder;
    std::vector<double> h(400);
    for (std::size_t i = 0; i < h.size(); ++i) h[i] = 3.0 * std::sin(i * 0.05) - 0.0000731 * static_cast<double>(i);
    struct Case {
        ProfileFileFormat format;
        const char* name;
        double tolerance;
        const char* identification;
    } cases[] = {
        {ProfileFileFormat::Tarnwick, "back.twk", 1e-6, "Bore 12"},
        {ProfileFileFormat::Sdf, "back.sdf", 1e-6, "Bore 12"},
        {ProfileFileFormat::Prf, "back.prf", 1e-5, "back_p_0"},
        {ProfileFileFormat::Pr, "back.pr", 1e-6, "back.pr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host;
        std::string path = (folder.path() / c.name).string();
        // The path is a mutable string because the writer may change it to the forced extension,
        // as the folder test shows.
        ASSERT_TRUE(WriteProfileFile(host, c.format, path, Data(h, 4.0, c.name)));
        LoadTarget back;
        ASSERT_TRUE(back.Load(path)) << back.LastMessage();
        ASSERT_EQ(back.count, 400);
        EXPECT_NEAR(back.spacing, 4.0, 1e-9);
        EXPECT_EQ(back.identification, c.identification);
        for (int i = 0; i < 400; ++i) ASSERT_NEAR(back.heights[i], h[i], c.tolerance) << i;
    }
}

// 2.5e9 units exceed a 32-bit int (2147483647), so the unit grows a hundredfold to 1e-7 mm and
// 25000 µm is written 250000000 as the first height line. The read-back tolerance of 1e-4 µm is
// that coarser unit.
TEST(ProfileFileWriters, PrfHeightsBeyondThirtyTwoBitsGetACoarserUnitAndReadBack) {
    TempFolder folder;
    const std::vector<double> h = {25000.0, -40000.5, 12.25, 0.0};  // µm: 2.5e9 units of 1e-5 µm
    const std::string text = *PrfFileText(Data(h, 1.0));
    EXPECT_EQ(Lines(text)[3], "CZ M 4.000000e+000 MM 1.000000e-007 D");
    EXPECT_EQ(Lines(text)[10], "250000000");
    ScriptedHost host;
    std::string path = (folder.path() / "sag.prf").string();
    ASSERT_TRUE(WritePrfFile(host, path, Data(h, 1.0, "sag.prf")));
    LoadTarget back;
    ASSERT_TRUE(back.Load(path));
    ASSERT_EQ(back.count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(back.heights[i], h[i], 1e-4) << i;
}

// The path runs through a regular file, so it cannot be opened. The writer still rewrites the path
// to .twk, tells the host, and leaves nothing new in the folder.
TEST(ProfileFileWriters, AFolderThatCannotBeWrittenLeavesNoFileAndSaysSo) {
    TempFolder folder;
    folder.Write("plain", "not a folder");
    const std::vector<double> h = {1.0, 2.0};
    ScriptedHost host;
    std::string path = (folder.path() / "plain" / "profile.txt").string();
    EXPECT_FALSE(WriteTarnwickFile(host, path, Data(h, 1.0)));
    EXPECT_EQ(path, (folder.path() / "plain" / "profile.twk").string());
    EXPECT_TRUE(host.Said("Could not write file."));
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"plain"});
}

// Twenty thousand heights make the text far longer than the 4096 bytes passed to
// WriteFailsPartWay. The lambda returns false only when the write reported failure and the host
// was told.
TEST(ProfileFileWriters, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
    TempFolder folder;
    const auto target = folder.Write("old.twk", "old contents\n");
    std::vector<double> h(20000, 1.0);
    const bool failed = WriteFailsPartWay(
        [&] {
            ScriptedHost host;
            std::string path = target.string();
            return WriteTarnwickFile(host, path, Data(h, 1.0)) || !host.Said("Could not write file.");
        },
        4096);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadText(target), "old contents\n");
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"old.twk"});
}

} // namespace
} // namespace rg
