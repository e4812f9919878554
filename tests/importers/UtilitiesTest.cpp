/*
 * Unit tests for the importers' support helpers. They cover blank trimming and splitting,
 * case-blind search, reading text files with line-end and code-page handling, bounded field and
 * line reads, C-locale number scanning, date texts, path splitting with companion lookup, and
 * little-endian reads with bounds checks. Several tests switch the process locale and then restore
 * it, to show that the helpers ignore it. The date test runs under the LocalTimeUtc fixture so
 * that the expected times stay fixed.
 */
#include "ImportTestSupport.h"

#include "importers/support/ByteReader.h"
#include "importers/support/DateTexts.h"
#include "importers/support/PathUtilities.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/TextCase.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <utime.h>

namespace rg {
namespace {

using test::TempFolder;

TEST(TextUtilities, TrimBufferInItsOrder) {
    // TrimText collapses runs of blanks to one, drops blanks at both ends and cuts at the first
    // line feed. The last case shows that format specifiers pass through as plain text.
    const std::pair<std::string, std::string> cases[] = {
        {"   ", ""},
        {"", ""},
        {"  a  b   c  ", "a b c"},
        {"abc  \n", "abc "},          // trailing blanks go before the cut at the line feed
        {"\tx  y\t", "\tx y\t"},      // tabs stay
        {"one\ntwo", "one"},
        {"  100%s %d  ", "100%s %d"},
    };
    for (const auto& [in, out] : cases) {
        std::string t = in;
        TrimText(t);
        EXPECT_EQ(t, out) << '"' << in << '"';
    }
}

TEST(TextUtilities, TokensAndPieces) {
    // The stale token shows that SplitIntoTokens clears its output. Empty tokens between repeated
    // delimiters are skipped, so ";;a;;b;" gives 2.
    std::vector<std::string> tokens{"stale"};
    EXPECT_EQ(SplitIntoTokens(";;a;;b;", ';', tokens), 2);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitIntoTokens("", ';', tokens), 0);
    EXPECT_TRUE(tokens.empty());
    // Split at the quote character with empties skipped, the text yields "a b", a single blank and
    // "c", which makes 3.
    EXPECT_EQ(SplitTextIntoTokens("\"a b\" \"c\"", '"', tokens), 3);
    std::vector<std::string> pieces{"kept"};
    // SplitAtAnyOf appends to the vector, so "kept" stays first.
    SplitAtAnyOf(",a;;b,c,", ",;", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "b", "c"}));
}

// Found without regard to case exactly where the text made upper case holds the part made upper
// case, over texts of letters of both cases, digits, blanks and bytes above ASCII.
TEST(TextUtilities, ContainsNoCaseAgreesWithTheUpperCaseSearch) {
    // The two bytes above ASCII check that case folding agrees with ToUpperAscii on bytes that are
    // not ASCII letters.
    const char alphabet[] = {'a', 'A', 'b', 'B', 'h', 'H', '1', ' ', '_', '\xC3', '\xA4'};
    std::uint64_t state = 11;
    const auto next = [&state](std::uint64_t n) {
        // A 64-bit linear congruential step. The upper bits are used because the low bits of such
        // a generator repeat quickly. The fixed start state gives the same 20000 cases on every
        // run.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<size_t>((state >> 33) % n);
    };
    const auto make = [&](size_t length) {
        std::string s;
        for (size_t k = 0; k < length; ++k) s += alphabet[next(sizeof(alphabet))];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        // Texts have up to 23 characters and parts up to 3, including the empty part.
        const std::string text = make(next(24)), part = make(next(4));
        EXPECT_EQ(ContainsNoCase(text, part), ToUpperAscii(text).find(ToUpperAscii(part)) != std::string::npos)
                << "\"" << text << "\" \"" << part << "\"";
    }
    EXPECT_TRUE(ContainsNoCase("lt_scan hits,1", "HITS"));
    EXPECT_FALSE(ContainsNoCase("LT_SCAN HIT", "HITS"));
}

TEST(TextUtilities, CaseAndCharacters) {
    EXPECT_TRUE(ContainsNoCase("some fdata here", "FDATA"));
    EXPECT_TRUE(ContainsNoCase("abc", ""));
    EXPECT_FALSE(ContainsNoCase("abc", "abcd"));
    EXPECT_TRUE(ContainsNoCaseText("Hybrid_2x", "hybrid_2"));
    EXPECT_TRUE(EqualsNoCase("Tarnwick_Data", "TARNWICK_DATA"));
    std::string t = "a,b,,c";
    // The adjacent pair of commas counts as two, making 3.
    EXPECT_EQ(CountChar(t, ','), 3);
    // ReplaceCharFlag reports whether anything was replaced, so a second call finds nothing and
    // returns false.
    EXPECT_TRUE(ReplaceCharFlag(t, ',', ';'));
    EXPECT_EQ(t, "a;b;;c");
    EXPECT_FALSE(ReplaceCharFlag(t, ',', ';'));
    std::string w = " a\tb\r\nc d ";
    // All blanks, tabs, carriage returns and line feeds are removed, wherever they are.
    StripWhitespace(w);
    EXPECT_EQ(w, "abcd");
}

TEST(TextFile, TextModeRules) {
    // CRLF becomes LF, but a lone CR is kept.
    EXPECT_EQ(ApplyTextMode("a\r\nb\nc\r"), "a\nb\nc\r");
    // The 0x1A byte ends the text; the length is passed explicitly so the bytes after it are
    // really present in the input.
    EXPECT_EQ(ApplyTextMode(std::string("ab\x1A" "cd", 5)), "ab");
    TempFolder dir;
    // Windows-1252 text becomes UTF-8; UTF-8 text stays.
    std::string text;
    // Code-page conversion, CRLF handling and the 0x1A cut all apply in one read.
    ASSERT_TRUE(ReadTextFile(dir.Write("a.txt", "5 \xB5m\r\n\x1Aignored"), text));
    EXPECT_EQ(text, "5 \xC2\xB5m\n");
    ASSERT_TRUE(ReadTextFile(dir.Write("b.txt", "5 \xC2\xB5m"), text));
    EXPECT_EQ(text, "5 \xC2\xB5m");
    EXPECT_FALSE(ReadTextFile(dir.path() / "missing", text));
}

TEST(TextFile, LinesInPieces) {
    TempFolder dir;
    const std::string longLine(40000, 'x');
    const auto p = dir.Write("l.txt", "first\r\n" + longLine + "\nlast");
    // ReadAllLines appends, so "kept" stays at index 0. The 40000-character line arrives as a
    // 35999-character piece followed by the remaining 4001 characters with the line feed.
    std::vector<std::string> lines{"kept"};
    ASSERT_TRUE(ReadAllLines(p, lines));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "first\n");
    EXPECT_EQ(lines[2].size(), 35999u);
    EXPECT_EQ(lines[3], std::string(40000 - 35999, 'x') + "\n");
    EXPECT_EQ(lines[4], "last");
    lines.clear();
    // A count of 0 still yields the first line.
    ASSERT_TRUE(ReadFirstLines(p, lines, 0));
    EXPECT_EQ(lines, std::vector<std::string>{"first\n"});
    lines.clear();
    ASSERT_TRUE(ReadFirstLines(p, lines, 3));
    ASSERT_EQ(lines.size(), 3u);
    // ReadFirstLines cuts long lines into smaller pieces, here of 1022 characters.
    EXPECT_EQ(lines[1].size(), 1022u);
    EXPECT_FALSE(ReadAllLines(dir.path() / "missing", lines));
}

TEST(TextFile, NonTextBytes) {
    TempFolder dir;
    EXPECT_FALSE(IsNonTextFile(dir.path() / "missing"));
    EXPECT_FALSE(IsNonTextFile(dir.Write("empty", "")));
    // The byte above ASCII in "plain" is accepted, while the one in "micro" is not, so the check
    // is specific to each byte rather than a range of values.
    EXPECT_FALSE(IsNonTextFile(dir.Write("plain", "1.0 2.0\r\n3 \xB0\n")));
    EXPECT_TRUE(IsNonTextFile(dir.Write("tab", "1\t2\n")));
    EXPECT_TRUE(IsNonTextFile(dir.Write("micro", "5 \xB5m\n")));
    EXPECT_FALSE(IsNonTextFile(dir.Write("late", std::string(600, 'a') + "\t")));  // only 512 bytes looked at
    // The tab after the 0x1A byte is not looked at.
    EXPECT_FALSE(IsNonTextFile(dir.Write("ctrlz", std::string("ab\x1A\t", 4))));
}

TEST(TextFile, ReadToDelimiterFields) {
    TextScanner in("12,ab\n,x");
    std::string field;
    // The field stops before the delimiter, and the line feed is kept inside the second field.
    // Reaching the end without a delimiter returns false, with the last field still filled.
    EXPECT_TRUE(ReadToDelimiter(in, field, 100, ',', false, false));
    EXPECT_EQ(field, "12");
    EXPECT_TRUE(ReadToDelimiter(in, field, 100, ',', false, false));
    EXPECT_EQ(field, "ab\n");
    EXPECT_FALSE(ReadToDelimiter(in, field, 100, ',', false, false));
    EXPECT_EQ(field, "x");  // the repeated last byte is what is removed
    EXPECT_FALSE(ReadToDelimiter(in, field, 100, ',', false, false));
    EXPECT_EQ(field, "");
    TextScanner limited("abcdef,");
    // The limit of 3 cuts "abcdef" to "abc", and the call still succeeds.
    EXPECT_TRUE(ReadToDelimiter(limited, field, 3, ',', false, false));
    EXPECT_EQ(field, "abc");
    TextScanner nul(std::string_view("a\0b,", 4));
    // With the last flag set, the NUL byte inside the field comes back as a blank.
    EXPECT_TRUE(ReadToDelimiter(nul, field, 10, ',', false, true));
    EXPECT_EQ(field, "a b");
}

TEST(TextScanner, NumbersInTheCLocaleWhateverTheEnvironment) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The locale name is copied because the pointer returned by setlocale can be overwritten by
    // the next call.
    const std::string saved = previous ? previous : "C";
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    TextScanner in(" +1.5e3 -.25 1,5 inf abc 42 -7 99999999999999999999");
    double v = 0;
    long long n = 0;
    EXPECT_EQ(in.ScanDouble(v), ScanResult::Ok);
    EXPECT_EQ(v, 1500.0);
    EXPECT_EQ(in.ScanDouble(v), ScanResult::Ok);
    EXPECT_EQ(v, -0.25);
    EXPECT_EQ(in.ScanDouble(v), ScanResult::Ok);
    // "1,5" scans as 1, which leaves ",5" to be read as a token.
    EXPECT_EQ(v, 1.0);  // the comma is no decimal separator
    std::string token;
    EXPECT_EQ(in.ScanToken(token), ScanResult::Ok);
    EXPECT_EQ(token, ",5");
    EXPECT_EQ(in.ScanDouble(v), ScanResult::Ok);
    EXPECT_TRUE(std::isinf(v));
    EXPECT_EQ(in.ScanDouble(v), ScanResult::NoMatch);
    EXPECT_EQ(in.ScanToken(token), ScanResult::Ok);
    EXPECT_EQ(token, "abc");
    EXPECT_EQ(in.ScanInteger(n), ScanResult::Ok);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(in.ScanInteger(n), ScanResult::Ok);
    EXPECT_EQ(n, -7);
    // 99999999999999999999 exceeds the range of long long and is clamped to LLONG_MAX.
    EXPECT_EQ(in.ScanInteger(n), ScanResult::Ok);
    EXPECT_EQ(n, LLONG_MAX);
    EXPECT_EQ(in.ScanDouble(v), ScanResult::End);
    std::setlocale(LC_ALL, saved.c_str());
    // The skip comes last, so the C-locale checks have already run when the locale is missing.
    if (!german) GTEST_SKIP() << "de_DE.UTF-8 not installed; scanned in the C locale only";
}

TEST(TextScanner, BoundedLines) {
    TextScanner in("abcdef\ngh");
    std::string line;
    // Each read returns at most 4 characters. The rest of the line comes on the next call,
    // together with its line feed.
    ASSERT_TRUE(in.ReadLine(line, 4));
    EXPECT_EQ(line, "abcd");
    ASSERT_TRUE(in.ReadLine(line, 4));
    EXPECT_EQ(line, "ef\n");
    ASSERT_TRUE(in.ReadLine(line, 4));
    EXPECT_EQ(line, "gh");
    EXPECT_FALSE(in.ReadLine(line, 4));
}

using test::LocalTimeUtc;

TEST_F(LocalTimeUtc, DateTextsUseEnglishMonthsAndTwoBlanks) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Month names stay English under a German locale, and two blanks separate the date from the
    // time.
    EXPECT_EQ(FormatDateText(static_cast<std::time_t>(1709283845)), "01-Mar-2024  09:04:05");
    EXPECT_EQ(FormatDateText(static_cast<std::time_t>(0)), "01-Jan-1970  00:00:00");
    std::setlocale(LC_ALL, saved.c_str());

    TempFolder dir;
    const auto p = dir.Write("dated.twk", "x");
    // utime sets both the access and the modification time, and FileDateText formats the latter.
    utimbuf times{1700000000, 1700000000};
    ASSERT_EQ(utime(p.c_str(), &times), 0);
    std::string date = "stale";
    EXPECT_TRUE(FileDateText(p, date));
    EXPECT_EQ(date, "14-Nov-2023  22:13:20");
    date = "stale";
    // On failure the date is cleared to empty.
    EXPECT_FALSE(FileDateText(dir.path() / "missing", date));
    EXPECT_EQ(date, "");
    EXPECT_TRUE(CurrentDateText(date));
    EXPECT_EQ(date.size(), 21u);
    // A null handle fails and also clears the date.
    EXPECT_FALSE(FileDateTextFromHandle(nullptr, date));
    EXPECT_EQ(date, "");
}

TEST(PathUtilities, SplitAndCompanions) {
    // The extension starts at the last dot of the final component only. The folder keeps its
    // trailing slash, and a name made only of an extension has an empty stem.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"/a/b/name.twkh", "/a/b/", "name", ".twkh"},
        {"/a/b.c/name", "/a/b.c/", "name", ""},
        {"/a/.twk", "/a/", "", ".twk"},
        {"x.tar.gz", "", "x.tar", ".gz"},
        {"/a/b/", "/a/b/", "", ""},
    };
    for (const auto& [path, folder, name, ext] : cases) {
        const PathParts parts = SplitPath(path);
        EXPECT_EQ(parts.folder, folder) << path;
        EXPECT_EQ(parts.name, name) << path;
        EXPECT_EQ(parts.extension, ext) << path;
    }
    TempFolder dir;
    dir.Write("Data.twkD", "1");
    // The lookup matches the stem and the extension without regard to case.
    const auto found = FindCompanionNoCase(dir.path() / "Data.TWKH", ".TWKd");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filename(), "Data.twkD");
    EXPECT_FALSE(FindCompanionNoCase(dir.path() / "Other.TWKH", ".TWKd").has_value());
}

TEST(ByteReader, LittleEndianWithBounds) {
    const std::string bytes("\x01\x02\x03\x04\x00\x00\x80\x3F\xFF", 9);
    ByteReader r(bytes);
    uint16_t u16 = 0;
    int32_t i32 = 0;
    float f = 0;
    ASSERT_TRUE(r.Read(u16));
    EXPECT_EQ(u16, 0x0201);
    ASSERT_TRUE(r.Seek(4));
    // Bytes 4 to 7 form the little-endian IEEE 754 encoding of 1.0f.
    ASSERT_TRUE(r.Read(f));
    EXPECT_EQ(f, 1.0f);
    // A failed read leaves the position at 8, just where it was.
    EXPECT_FALSE(r.Read(i32));  // one byte left
    EXPECT_EQ(r.Position(), 8u);
    // Seeking past the 9 bytes, skipping 2, or reading 2 bytes when only one remains all fail.
    EXPECT_FALSE(r.Seek(10));
    EXPECT_FALSE(r.Skip(2));
    std::string_view raw;
    EXPECT_FALSE(r.ReadBytes(2, raw));
    ASSERT_TRUE(r.ReadBytes(1, raw));
    EXPECT_EQ(raw, "\xFF");
    // An offset of size_t(-1) is refused instead of wrapping around when the value's size is
    // added.
    EXPECT_FALSE(ReadLittleEndian(bytes, static_cast<size_t>(-1), i32));
    ASSERT_TRUE(ReadLittleEndian(bytes, 0, i32));
    // Bytes 01 02 03 04 read as 0x04030201.
    EXPECT_EQ(i32, 0x04030201);
}

} // namespace
} // namespace rg
