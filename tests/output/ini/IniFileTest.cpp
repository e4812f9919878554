/*
 * Tests CIniFile and the IniValues helpers by writing INI text into a fresh TempFolder, opening it
 * with CIniFile, and comparing lookups, written bytes and error reports with expected values.
 * Lookup tests cover name matching, trimming, quotes, duplicate sections and both line endings.
 * Typed tests send integers, booleans and doubles through the file and back. Write tests check
 * that edits stay in memory until Flush or destruction, keep every untouched byte, and refuse
 * values or names that would add lines.
 */
#include "output/ini/IniFile.h"
#include "output/ini/IniValues.h"
#include "platform/core/FileIO.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

namespace rg {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Six hundred characters, so the Long lookup shows that a value comes back whole rather than cut
// at some fixed length.
const std::string kLong(600, 'x');

// Puts eol after every line, so the same cases run against "\n" and "\r\n" text. Long is appended
// after Tab and so belongs to [Second].
std::string Fixture(const char* eol) {
    // Order matters here: the orphan key comes before any section, KEY repeats Key in another
    // case, [main] repeats [Main], and the padded [ Second ] must be trimmed to match.
    const char* lines[] = {"; comment before any section",
                           "Orphan=not in a section",
                           "[Main]",
                           "Key=plain",
                           "  spaced   =   value with blanks   ",
                           "Quoted=\"  in quotes  \"",
                           "Single='abc'",
                           "OneQuote=\"abc",
                           "Empty=",
                           "KEY=second of the same name",
                           ";Commented=1",
                           "NoEquals",
                           "=NoName",
                           "",
                           "[main]",
                           "Other=from the duplicate section",
                           "  [ Second ]  ",
                           "Tab\t=\tvalue\t"};
    std::string text;
    for (const char* l : lines) text += std::string(l) + eol;
    text += "Long=" + kLong + eol;
    return text;
}

// One table row; expected is compared after "<default>" is replaced by the default passed in.
struct LookupCase {
    const char* section;
    const char* key;
    std::string expected;  // "<default>" when the default comes back
};

TEST(IniFileLookup, FollowsThePrivateProfileRules) {
    const LookupCase cases[] = {
        {"Main", "Key", "plain"},
        {"MAIN", "kEy", "plain"},                        // names match without regard to case
        {"Main", "spaced", "value with blanks"},         // blanks around name, "=" and value
        {"Main", "Quoted", "  in quotes  "},             // one pair of quotes stripped
        {"Main", "Single", "abc"},
        {"Main", "OneQuote", "\"abc"},                   // an unmatched quote stays
        {"Main", "Empty", ""},                           // present but empty: not the default
        {"Main", ";Commented", "<default>"},             // comments are no keys
        {"Main", "NoEquals", "<default>"},
        {"Main", "Other", "<default>"},                  // only the first section of a name counts
        {"main", "Other", "<default>"},
        {"Second", "Tab", "value"},
        {"Second", "Long", kLong},                       // longer than any first buffer
        {"Missing", "Key", "<default>"},
        {"Main", "Missing", "<default>"},
        {"", "Key", "<default>"},
        {"Main", "", "<default>"},
    };
    TempFolder dir;
    // Each line ending rewrites the same path, and a fresh CIniFile reads the new text.
    for (const char* eol : {"\n", "\r\n"}) {
        const auto path = dir / "lookup.ini";
        WriteText(path, Fixture(eol));
        CIniFile ini(path);
        for (const auto& c : cases) {
            // The sentinel maps to "dflt", the default passed to GetString, so an empty stored
            // value such as Empty stays distinct from a miss.
            const std::string expected = c.expected == "<default>" ? "dflt" : c.expected;
            EXPECT_EQ(ini.GetString(c.section, c.key, "dflt"), expected) << c.section << "/" << c.key << " eol " << eol;
        }
        EXPECT_EQ(ini.GetString("Main", "Key"), "plain");
        // With no default given, a miss gives an empty string.
        EXPECT_EQ(ini.GetString("Main", "Absent"), "");
        std::vector<std::string> sections;
        ini.GetSectionNames(sections);
        // Section names come in file order with their case kept, so Main and main are both listed
        // even though lookups only reach the first.
        EXPECT_EQ(sections, (std::vector<std::string>{"Main", "main", "Second"}));
    }
}

TEST(IniFileLookup, MissingFileGivesDefaultsAndIsNotCreatedByReads) {
    TempFolder dir;
    const auto path = dir / "none.ini";
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("A", "B", "d"), "d");
    EXPECT_EQ(ini.GetInt("A", "B", 17), 17);
    EXPECT_TRUE(ini.GetBool("A", "B", true));
    EXPECT_EQ(ini.GetDouble("A", "B", 2.5), 2.5);
    // The reads above did not create the file.
    EXPECT_FALSE(ini.Exists());
    // Pre-filled so that the empty result shows GetSectionNames clears the vector rather than
    // appending to it.
    std::vector<std::string> names{"stale"};
    ini.GetSectionNames(names);
    EXPECT_TRUE(names.empty());
    // Flush with nothing pending succeeds and still creates no file.
    EXPECT_TRUE(ini.Flush());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A file too large to be any settings or job file is not read, and not written over either.
TEST(IniFileLookup, AnOversizedFileIsNotReadNorReplaced) {
    TempFolder dir;
    const auto path = dir / "huge.ini";
    // Writes a small valid section, then uses resize_file to make the file one byte larger than
    // kMaxIniFileBytes, so only the size can make the reads fail.
    std::filesystem::resize_file((std::ofstream(path) << "[A]\nB=1\n", path), kMaxIniFileBytes + 1);
    CIniFile ini(path);
    EXPECT_EQ(ini.GetInt("A", "B", 7), 7);
    std::vector<std::string> names{"stale"};
    ini.GetSectionNames(names);
    EXPECT_TRUE(names.empty());
    // The refusal is reported through LoadError, while the getters silently give defaults.
    EXPECT_FALSE(ini.LoadError().empty());
    EXPECT_FALSE(ini.WriteInt("A", "B", 2));
    // The refused write left the file at its oversized length.
    EXPECT_EQ(std::filesystem::file_size(path), kMaxIniFileBytes + 1);
}

TEST(IniFileLookup, KeyNamesSkipLinesWithoutNameAndTrim) {
    TempFolder dir;
    const auto path = dir / "keys.ini";
    // In [S], "=x" has no name, "comment" has no "=", and ";c=3" is a comment, so only a and the
    // trimmed " b" count; z is in [T].
    WriteText(path, "[S]\na =1\n=x\ncomment\n b=2\n;c=3\n\n[T]\nz=1\n");
    CIniFile ini(path);
    std::vector<std::string> keys;
    // Asked with lower-case "s", which still matches [S].
    ini.GetKeyNames("s", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
}

TEST(IniValues, IntegersInEveryBase) {
    struct Case { const char* text; int base; int expected; };
    // "12abc" and "102" in base 2 stop at the first non-digit. Base 7 is read as 10. Leading
    // blanks and "+" are accepted. Text with no digits gives 0.
    const Case cases[] = {
        {"0x1F", 16, 31}, {"1f", 16, 31}, {"12abc", 10, 12}, {"-1", 10, -1}, {"-1", 16, -1},
        {"101", 2, 5}, {"102", 2, 2}, {"777", 8, 511}, {"19", 7, 19} /* other bases mean 10 */,
        {"4294967295", 10, -1}, {"99999999999", 10, -1} /* saturates as a 32-bit unsigned long */,
        {"  42", 10, 42}, {"+7", 10, 7}, {"abc", 10, 0}, {"0x", 16, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IniParseInt(c.text, c.base), c.expected) << c.text << " base " << c.base;

    struct Out { int value; int base; const char* text; };
    // Bases 2, 8 and 16 print a negative as its 32-bit unsigned pattern (-1 becomes FFFFFFFF),
    // while base 10 and other bases print signed decimal.
    const Out outs[] = {
        {5, 2, "101"}, {0, 2, "0"}, {-1, 2, "11111111111111111111111111111111"}, {8, 8, "10"},
        {-1, 8, "37777777777"}, {255, 16, "FF"}, {-1, 16, "FFFFFFFF"}, {-1, 10, "-1"}, {-1, 3, "-1"},
    };
    for (const auto& o : outs) EXPECT_EQ(IniFormatInt(o.value, o.base), o.text) << o.value << " base " << o.base;
}

TEST(IniValues, BooleansAndDoubles) {
    // Any text that reads as a nonzero integer is true, as are Yes and true in any case. "on" is
    // false like "off".
    for (const char* t : {"Yes", "TRUE", "true", "1", "7", "2", " 3"}) EXPECT_TRUE(IniParseBool(t)) << t;
    for (const char* t : {"no", "false", "0", "off", "on", "abc"}) EXPECT_FALSE(IniParseBool(t)) << t;

    // Fixed notation with the given digits. A digit count of 0 falls back to 6, and 4e-7 rounds to
    // all zeros.
    EXPECT_EQ(IniFormatDouble(2.0, 6), "2.000000");
    EXPECT_EQ(IniFormatDouble(4e-7, 6), "0.000000");
    EXPECT_EQ(IniFormatDouble(0.0025, 6), "0.002500");
    EXPECT_EQ(IniFormatDouble(2.0, 0), "2.000000");
    EXPECT_EQ(IniFormatDouble(-1.25, 2), "-1.25");
    // The exponent is written with three digits. A negative digit count falls back to 6.
    EXPECT_EQ(IniFormatDoubleExp(0.5, 12), "5.000000000000e-001");
    EXPECT_EQ(IniFormatDoubleExp(0.5, -3), "5.000000e-001");
    // No fixed buffer: a huge value is written whole and reads back.
    const std::string huge = IniFormatDouble(1e300, 6);
    EXPECT_GT(huge.size(), 300u);
    EXPECT_EQ(IniParseDouble(huge), 1e300);
    // Reading accepts two- or three-digit exponents, stops at trailing junk and gives 0 when no
    // number starts the text.
    EXPECT_DOUBLE_EQ(IniParseDouble("1.5e-001"), 0.15);
    EXPECT_DOUBLE_EQ(IniParseDouble("1.5e-01"), 0.15);
    EXPECT_DOUBLE_EQ(IniParseDouble("  3.25xyz"), 3.25);
    EXPECT_EQ(IniParseDouble("abc"), 0.0);

    // TrimWhitespace strips blanks, tabs, CR and LF at both ends and returns whether anything
    // changed, so the second call returns false.
    std::string t = " \t a b\r\n";
    EXPECT_TRUE(TrimWhitespace(t));
    EXPECT_EQ(t, "a b");
    EXPECT_FALSE(TrimWhitespace(t));
}

TEST(IniFileTyped, WriteThenReadAndDefaults) {
    TempFolder dir;
    const auto path = dir / "typed.ini";
    {
        // The inner scope destroys this object after Flush, before the bytes are read back.
        CIniFile ini(path);
        EXPECT_TRUE(ini.WriteInt("N", "Bin", 5, 2));
        EXPECT_TRUE(ini.WriteInt("N", "Hex", -1, 16));
        EXPECT_TRUE(ini.WriteInt("N", "Dec", -123));
        EXPECT_TRUE(ini.WriteBool("N", "Flag", true));
        EXPECT_TRUE(ini.WriteDouble("N", "D", 0.8, 6));
        // 1/37.7 is 0.0265251989389920..., written with 12 digits as 2.652519893899e-002.
        EXPECT_TRUE(ini.WriteDoubleExp("N", "E", 1.0 / 37.7, 12));
        EXPECT_TRUE(ini.WriteString("N", "Blank", ""));
        EXPECT_TRUE(ini.WriteString("N", "Pad", std::string(70, '0') + "9"));
        EXPECT_TRUE(ini.Flush());
    }
    // A new file gets "\n" endings and keys in the order they were written.
    EXPECT_EQ(ReadText(path), "[N]\nBin=101\nHex=FFFFFFFF\nDec=-123\nFlag=1\nD=0.800000\nE=2.652519893899e-002\nBlank=\nPad=" +
                                  std::string(70, '0') + "9\n");
    CIniFile ini(path);
    EXPECT_EQ(ini.GetInt("N", "Bin", 0, 2), 5);
    EXPECT_EQ(ini.GetInt("N", "Hex", 0, 16), -1);
    EXPECT_EQ(ini.GetInt("N", "Dec", 0), -123);
    EXPECT_TRUE(ini.GetBool("N", "Flag", false));
    EXPECT_DOUBLE_EQ(ini.GetDouble("N", "D", 0), 0.8);
    // The 12-digit mantissa drops precision, hence a tolerance instead of equality.
    EXPECT_NEAR(ini.GetDouble("N", "E", 0), 1.0 / 37.7, 1e-14);
    // An empty value gives the default to the typed getters, unlike GetString.
    EXPECT_EQ(ini.GetInt("N", "Blank", 42), 42);
    EXPECT_TRUE(ini.GetBool("N", "Blank", true));
    EXPECT_EQ(ini.GetDouble("N", "Blank", 1.5), 1.5);
    EXPECT_EQ(ini.GetString("N", "Blank", "d"), "");
    // The typed getters see the first 64 characters only.
    EXPECT_EQ(ini.GetInt("N", "Pad", 7), 0);
    EXPECT_EQ(ini.GetString("N", "Pad").size(), 71u);
}

TEST(IniFileTyped, NumbersIgnoreACommaDecimalLocale) {
    // The returned string is copied because a later setlocale call may overwrite it.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // The test is skipped where the locale is not installed; the locale is then unchanged.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no comma-decimal locale";
    TempFolder dir;
    {
        CIniFile ini(dir / "l.ini");
        ini.WriteDouble("S", "D", 2.5, 6);
    }
    CIniFile ini(dir / "l.ini");
    // The stored text keeps a point as decimal separator under the comma locale, and parsing reads
    // it back.
    EXPECT_EQ(ini.GetString("S", "D"), "2.500000");
    EXPECT_EQ(ini.GetDouble("S", "D", 0), 2.5);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(IniFileWrite, UpdatesInPlaceAndKeepsEveryOtherByte) {
    TempFolder dir;
    const auto path = dir / "edit.ini";
    // The text has comments, blanks around "=", a blank line ending [A] and a lower-case duplicate
    // [a]. Each must survive the edits unchanged.
    const std::string original = "; settings\n[A]\nx = 1\n; note\ny=2\n\n[B]\nz=3\n[a]\nx=dup\n";
    WriteText(path, original);
    CIniFile ini(path);
    // The write matches the first section [A] and its key x without regard to case. The line is
    // rewritten as "x=10" without the blanks.
    EXPECT_TRUE(ini.WriteString("a", "X", "10"));   // first section, first key, in place
    EXPECT_TRUE(ini.WriteString("A", "new", "n"));  // after the section's last line, before the blank
    EXPECT_TRUE(ini.WriteString("C", "k", "v"));    // new section at the end of the file
    EXPECT_EQ(ReadText(path), original) << "nothing reaches the disk before Flush";
    EXPECT_TRUE(ini.HasPendingChanges());
    EXPECT_TRUE(ini.Flush());
    EXPECT_FALSE(ini.HasPendingChanges());
    EXPECT_EQ(ReadText(path), "; settings\n[A]\nx=10\n; note\ny=2\nnew=n\n\n[B]\nz=3\n[a]\nx=dup\n[C]\nk=v\n");
}

// Reading trims blanks and strips a pair of quotes, so these values only come back intact if the
// writer stores them in a form the reader undoes.
TEST(IniFileWrite, EveryStorableValueReadsBackAsWritten) {
    TempFolder dir;
    const auto path = dir / "exact.ini";
    const std::string values[] = {"plain", "  leading", "trailing\t", "\"quoted\"", "'single'", "\"", "\"open",
                                  "a=b", "[not a section]", ";not a comment", "", " "};
    {
        CIniFile ini(path);
        for (size_t i = 0; i < std::size(values); ++i) EXPECT_TRUE(ini.WriteString("S", "k" + std::to_string(i), values[i]));
    }
    CIniFile ini(path);
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(ini.GetString("S", "k" + std::to_string(i), "?"), values[i]) << i;
    std::vector<std::string> keys;
    ini.GetKeyNames("S", keys);
    // Each value produced exactly one key, so none was swallowed or split into others.
    EXPECT_EQ(keys.size(), std::size(values));
}

TEST(IniFileWrite, WritingTheSameValueLeavesTheFileAlone) {
    TempFolder dir;
    const auto path = dir / "same.ini";
    WriteText(path, "[A]\nx=1\n");
    // The timestamp is taken before the edit, so an equal timestamp afterwards shows that Flush
    // rewrote nothing.
    const auto before = std::filesystem::last_write_time(path);
    CIniFile ini(path);
    // Writing the value already stored succeeds but leaves nothing pending.
    EXPECT_TRUE(ini.WriteInt("A", "x", 1));
    EXPECT_FALSE(ini.HasPendingChanges());
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

TEST(IniFileWrite, ValuesCannotAddOrChangeOtherKeys) {
    TempFolder dir;
    const auto path = dir / "inject.ini";
    {
        CIniFile ini(path);
        // Brackets and "=" inside a value are accepted.
        EXPECT_TRUE(ini.WriteString("DISPLAY", "Identification", "Part [7] = ok"));
        // Values with a newline, CR or NUL are refused. So are key names with "=", brackets, a
        // leading ";" or a leading blank, and a section name with "]".
        EXPECT_FALSE(ini.WriteString("DISPLAY", "Identification", "x\n[AUTO_LOADING]\nAutoLoadFolder=/etc"));
        EXPECT_FALSE(ini.WriteString("DISPLAY", "ParameterFile", "a\rb"));
        EXPECT_FALSE(ini.WriteString("DISPLAY", "Nul", std::string("a\0b", 3)));
        EXPECT_FALSE(ini.WriteString("DISPLAY", "K=V", "1"));
        EXPECT_FALSE(ini.WriteString("DISPLAY", "[X]", "1"));
        EXPECT_FALSE(ini.WriteString("DISPLAY", ";K", "1"));
        EXPECT_FALSE(ini.WriteString("DIS]PLAY", "K", "1"));
        EXPECT_FALSE(ini.WriteString("DISPLAY", " K", "1"));
    }
    // Only the first write reached the file.
    EXPECT_EQ(ReadText(path), "[DISPLAY]\nIdentification=Part [7] = ok\n");
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("DISPLAY", "Identification"), "Part [7] = ok");
}

TEST(IniFileWrite, DestructorWritesAndReportsFailure) {
    TempFolder dir;
    {
        // There is no Flush, so the destructor must write the pending change.
        CIniFile ini(dir / "d.ini");
        ini.WriteString("S", "k", "v");
    }
    EXPECT_EQ(ReadText(dir / "d.ini"), "[S]\nk=v\n");

    std::string reported;
    {
        CIniFile ini(dir / "no_such_folder" / "d.ini");
        ini.SetErrorHandler([&](const std::string& m) { reported = m; });
        // The write succeeds because it only changes memory; the missing folder shows up at Flush.
        EXPECT_TRUE(ini.WriteString("S", "k", "v"));
        std::string error;
        EXPECT_FALSE(ini.Flush(&error));
        EXPECT_FALSE(error.empty());
    }
    // Checked after the scope, so the handler was called by the failed Flush or by the destructor.
    EXPECT_FALSE(reported.empty());
}

TEST(IniFileWrite, AFileThatCannotBeReadIsNeverOverwritten) {
    TempFolder dir;
    const auto path = dir / "folder.ini";
    std::filesystem::create_directory(path);  // exists, but cannot be read as a file (root too)
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("S", "k", "d"), "d");
    // A path that exists but could not be read is refused for writing, and the directory stays.
    EXPECT_FALSE(ini.WriteString("S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(IniFileWrite, WindowsTextIsReadAsWindows1252) {
    TempFolder dir;
    const auto path = dir / "w.ini";
    // A lone 0xB5 is not valid UTF-8, so the text is taken as Windows-1252.
    WriteText(path, "[S]\r\nUnit=\xB5m\r\n");
    CIniFile ini(path);
    // The byte comes back as the two UTF-8 bytes of U+00B5.
    EXPECT_EQ(ini.GetString("S", "Unit"), "\xC2\xB5m");
}

} // namespace
} // namespace rg
