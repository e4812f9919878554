// The files a metrology lab met: each is read as the numbers it holds, or refused with the line
// and the text that does not read, never read as other numbers with success.
#include "TextChainSupport.h"

#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// The number rule of the files on a whole text, as typed numbers read it too.
TEST(WholeNumbers, TheWholeTextIsOneNumberOrNone) {
    const struct {
        const char* text;
        bool decimalComma;
        bool number;
        double value;
    } cases[] = {
        {"0,5", true, true, 0.5},       {" -1,25e-3 ", true, true, -0.00125}, {"+2", true, true, 2.0},
        {"1.5", true, true, 1.5},       {"1.5", false, true, 1.5},            {"0,5", false, false, 0.0},
        {"1,234.5", true, false, 0.0},  {"1.234,5", true, false, 0.0},        {"1,2,3", true, false, 0.0},
        {"2mm", true, false, 0.0},      {"abc", true, false, 0.0},            {"", true, false, 0.0},
        {"-", true, false, 0.0},        {"n/a", true, false, 0.0},            {"3,", true, false, 0.0},
        {"1.5 2", true, false, 0.0},
        // Beyond the range of a double, as C's strtod reads them.
        {"1e-310", true, true, 1e-310}, {"1e-400", true, true, 0.0},          {"-1e400", false, true, -HUGE_VAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -7.0;
        EXPECT_EQ(ParseWholeNumber(c.text, v, c.decimalComma), c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value);
        } else {
            EXPECT_EQ(v, -7.0);  // left as it was
        }
    }
    double v = 0.0;
    ASSERT_TRUE(ParseWholeNumber("nan", v));  // a missing point, refused by the load as such
    EXPECT_TRUE(std::isnan(v));
    // Too small without an exponent saying so: the digits put the first one 331 places down.
    for (const bool decimalComma : {false, true}) {
        const std::string tiny = std::string("0") + (decimalComma ? "," : ".") + std::string(330, '0') + "1";
        v = -7.0;
        ASSERT_TRUE(ParseWholeNumber(tiny, v, decimalComma)) << decimalComma;
        EXPECT_EQ(v, 0.0);
        TextScanner in(tiny);
        in.ReadDecimalCommas(decimalComma);
        v = -7.0;
        ASSERT_EQ(in.ScanNumber(v), ScanResult::Ok);
        EXPECT_EQ(v, 0.0);
    }
    ASSERT_TRUE(ParseWholeNumber("1" + std::string(330, '0'), v));
    EXPECT_EQ(v, HUGE_VAL);
}

// The value from_chars gives the text, with the sign read first as the files' rule reads it.
double FromCharsReading(std::string_view text) {
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return negative ? -v : v;
}

// Words of two numbers around a separator, read to the bits of from_chars field by field: short
// decimals with and without signs, and, mixed among them, words in the other notations the pairs
// hold (exponents, a lone point, long digit runs, decimal commas where they mark decimals).
TEST(WholeNumbers, WordPairsReadToTheBitsOfFromChars) {
    std::uint64_t state = 5;
    const auto next = [&state](std::uint64_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % n;
    };
    const auto number = [&](bool decimalComma) {
        const char* signs[] = {"", "-", "+"};
        std::string t = signs[next(3)];
        switch (next(6)) {
            case 0: t += std::to_string(next(100000)) + "e-" + std::to_string(next(9)); break;
            case 1: t += "." + std::to_string(next(1000)); break;
            case 2: t += std::to_string(next(1000000000)) + std::to_string(next(1000000000)) + std::to_string(next(100000)); break;
            case 3: t += std::to_string(next(100)) + (decimalComma ? "," : ".") + std::to_string(next(100000)); break;
            default: t += std::to_string(next(1000)) + "." + std::to_string(1000000000 + next(1000000000)).substr(1); break;
        }
        return t;
    };
    const auto reading = [](std::string field) {
        std::replace(field.begin(), field.end(), ',', '.');
        return FromCharsReading(field);
    };
    for (const auto& [separator, decimalComma] : {std::pair{';', true}, std::pair{',', false}}) {
        std::string text;
        std::vector<std::pair<double, double>> expected;
        for (int i = 0; i < 5000; ++i) {
            const std::string x = number(decimalComma), z = number(decimalComma);
            text += x + separator + z + (next(4) == 0 ? " " : next(2) ? "\n" : "\r\n");
            expected.emplace_back(reading(x), reading(z));
        }
        LoadTarget t(10000);
        ProfileReadCall call{"pairs.txt", t.fileName, t.heights.data(), t.spacing,    t.count, t.identification,
                             t.date,      t.limit,    false,            t.tipRadius,  t.tipApplied, -1, t.context, {}};
        TextScanner in(text);
        PointList points(10000);
        ASSERT_TRUE(ReadWordPairs(call, text, in, separator, decimalComma, points, 1.0, -1.0)) << t.LastMessage();
        ASSERT_EQ(points.Count(), static_cast<int>(expected.size()));
        for (int i = 0; i < points.Count(); ++i) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(points.X(i)), std::bit_cast<std::uint64_t>(expected[i].first)) << i;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(points.Z(i)), std::bit_cast<std::uint64_t>(-expected[i].second)) << i;
        }
    }
}

// Decimals as instruments write them, read to the same bits as from_chars reads them: short and
// long digit runs, leading and trailing zeros, integers beyond 2^53, and the forms without digits
// on one side of the point.
TEST(WholeNumbers, DecimalsReadToTheBitsOfFromChars) {
    std::vector<std::string> texts = {"0", "-0", "-0.000000000", "+7", "5.", ".5", "-.25", "0.1", "0.3", "2.675",
                                      "9007199254740992", "9007199254740993", "18446744073709551616",
                                      "0.0000000000000000000001", "1234567890123456789", "12345678901234567890",
                                      "0.001508100", "-0.001493177", "74.9999", "1e5", "1.5E-3"};
    std::uint64_t state = 7;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string t = next() % 3 == 0 ? "-" : "";
        const int before = 1 + static_cast<int>(next() % 12), after = static_cast<int>(next() % 14);
        for (int k = 0; k < before; ++k) t += static_cast<char>('0' + (k == 0 && next() % 2 ? 0 : next() % 10));
        if (after > 0) t += '.';
        for (int k = 0; k < after; ++k) t += static_cast<char>('0' + next() % 10);
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        for (const bool decimalComma : {false, true}) {
            double v = 0.0;
            ASSERT_TRUE(ParseWholeNumber(t, v, decimalComma)) << t;
            const double expected = FromCharsReading(t);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(expected)) << t;
        }
    }
}

struct LabFile {
    const char* label;
    const char* name;
    std::string text;
    // Empty: read, with count and first and last heights; else the one message of the refusal
    // (after "<name>: "), or "" for a silent refusal.
    const char* refusal;
    int count = 0;
    double first = 0.0, last = 0.0;
    // A file beside it (a header's data file).
    const char* besideName = nullptr;
    std::string beside = {};
};

std::string Lines(int n, const char* format, double step = 0.001) {
    std::string out;
    for (int i = 0; i < n; ++i) out += FormatC(format, i * step, std::sin(i * 0.3));
    return out;
}

std::string HeightLines(int n, int first = 0) {
    std::string out;
    for (int i = first; i < n; ++i) out += FormatC("%d\n", i % 7 - 3);
    return out;
}

// The value as Lines writes a height, to six decimals.
double AsWritten(double v) { return std::round(v * 1e6) / 1e6; }

// Line n (from 0) of the text followed by 40,000 blanks.
std::string PaddedLine(std::string text, int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) at = text.find('\n', i == 0 ? 0 : at + 1);
    return text.insert(at, std::string(40000, ' '));
}

// Every line feed a carriage return.
std::string MacLines(std::string text) {
    for (char& c : text)
        if (c == '\n') c = '\r';
    return text;
}

std::string InUtf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) out += std::string(1, c) + '\0';
    return out;
}

std::string Twk(const char* count, const char* spacing = "0.5") {
    return std::string("Tarnwick_Data 1.0\nIDENTIFICATION: a\nDATE: d\nSPACING_UM: ") + spacing + "\nNUMBER_OF_POINTS: " + count +
           "\nPROFILE_UM:\n";
}

// n heights on one line (i % 7 - 3), each after its x i and the separator when there is one, the
// one at index at replaced by odd.
std::string OneLine(int n, const char* separator = nullptr, int at = -1, const char* odd = "") {
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += ' ';
        if (i == at) out += odd;
        else out += (separator ? FormatC("%d%s", i, separator) : std::string()) + FormatC("%d", i % 7 - 3);
    }
    return out + "\n";
}

std::string Out1(const char* count) {
    return std::string("Data logger OUT1 export version 2\nstation A\nchannel Z\n") + count +
           "\ngain 1\noffset 0\nfilter none\nunits length\nRecorded 2024-02-03 08:09:10\ntrigger manual\nOUT1:OUT1\n"
           "values follow\n\n";
}

std::string Sdf(const char* points, const char* xscale, const char* zscale = "1e-6") {
    return std::string("aNIST-1.0\nManufacID   = lab\nCreateDate  = 050320241407\nModDate     = 050320241407\n") +
           "NumPoints   = " + points + "\nNumProfiles = 1\nXscale      = " + xscale + "\nYscale      = 1\nZscale      = " +
           zscale + "\nZresolution = -1\nCompression = 0\nDataType    = 7\nCheckType   = 0\n*\n";
}

std::string Pra(const char* rate, const std::string& heights) {
    return std::string("[EXPORTHEADER]\nMEASSAMPLERATE=") + rate + "\nMEASINDEXSTART=1\nMEASINDEXEND=4\n[PROFIL]\n" + heights;
}

TEST(WholeRecords, WhatTheLabFoundIsReadAsWrittenOrRefusedForItsCause) {
    const std::string xact = "XACT YACT ZACT\n" + Lines(20, "%.4f 0 %.6f\n");
    std::string xactNan = xact;
    xactNan.replace(xactNan.find("0.0100 0 ") + 9, 8, "nan");
    std::string pairsNan = Lines(20, "%.4f,%.6f\n");
    pairsNan.replace(pairsNan.find("0.0100,") + 7, 8, "nan");
    const LabFile files[] = {
        // A comma between two numbers of a blank-separated layout stays what it was: no decimal.
        {"length and count parted by a comma", "l.tx1", "6,1200\n" + HeightLines(40), "line 1: \"6,1200\" is not a number."},
        {"pairs parted by commas", "p.zpx", HeightLines(48).replace(0, 0, "12,34\n"), ""},
        // A thousands separator is no decimal mark.
        {"resolution with thousands", "r.pr", "Profil r\nX-Ma\xDF = 0.02 X-Aufl\xF6sung 2.000,00 Punkte/Zeile : 40\n" + HeightLines(40),
         "line 2: \"2.000,00\" is not a number."},
        {"resolution with thousands the other way", "s.pr",
         "Profil s\nX-Ma\xDF = 0.02 X-Aufl\xF6sung 2,000.00 Punkte/Zeile : 40\n" + HeightLines(40),
         "line 2: \"2,000.00\" is not a number."},
        {"height with thousands", "h.tx1", "0.02 40\n" + HeightLines(10) + "1,234.5\n" + HeightLines(40, 11),
         "line 12: \"1,234.5\" is not a number."},
        // A word among the heights, and words after the last of them.
        {"word among the heights", "w.tx1", "0.02 40\n" + HeightLines(10) + "n/a\n" + HeightLines(40, 11),
         "line 12: \"n/a\" is not a number."},
        {"dash among the pairs", "d.zpx", "0 1\n1 2\n2 -\n3 4\n", "line 3: \"-\" is not a number."},
        {"err among the heights to the end", "e.ist", "0.5\n1\n2\nerr\n3\n", "line 4: \"err\" is not a number."},
        {"footer after the heights", "f.ist", "0.5\n1\n2\n3\nEnd of data\nOperator: J. Smith\n", nullptr, 3, 1.0, 3.0},
        {"footer after the pairs", "g.zpx", "0 1\n1 2\n2 3\nend of trace\n", nullptr, 3, 1.0, 3.0},
        // "nan" refuses the file for its missing point and ends the search of the chain.
        {"XACT with one nan", "x.txt", xactNan, "Could not load x.txt: 1 of its 20 points are not valid numbers (missing points)."},
        {"comma pairs with one nan", "c.txt", pairsNan,
         "Could not load c.txt: 1 of its 20 points are not valid numbers (missing points)."},
        // A reader takes lines of its own shape only.
        {"three columns in decimal commas", "t.txt", "0,000 1,5 7\n0,001 2,5 7\n0,002 -1,5 7\n0,003 3,0 7\n0,004 0,5 7\n", nullptr, 5,
         1500.0, 500.0},
        {"comma pairs under a header x,z", "h.txt", "x,z\n" + Lines(20, "%.4f,%.6f\n"), ""},
        {"plot data in decimal commas", "p.txt", "\"Bore 12\"\nProfile Plot Data\n0,000 1,5\n0,001 2,5\n0,002 -1,5\n", nullptr, 3,
         1.5, -1.5},
        // More values than the file states, and a blank thousands separator that makes them so.
        {"more heights than stated", "m.twk", Twk("10") + HeightLines(12),
         "line 17: \"0\" is point 11 of 12, more than the 10 the file states."},
        {"a blank thousands separator", "b.tx1", "0.02 4\n1.5\n1 177.0\n-2.5\n3.0\n",
         "line 5: \"3.0\" is point 5 of 5, more than the 4 the file states."},
        {"a blank thousands separator among heights to the end", "t.ist", "0.5\n1\n1 177.0\n3\n",
         "line 3: \"1 177.0\" is not a number."},
        // A word among the values of one line does not end them, whatever the reader.
        {"a word among pairs on one line", "o.txt", "X;Y um;um\n" + OneLine(2000, ";", 1000, "1000;n/a"),
         "line 2: \"1000;n/a\" is not a number."},
        {"a word among comma pairs on one line", "s.txt", "x,s1c1\n" + OneLine(2000, ",", 1000, "1000,n/a"),
         "line 2: \"1000,n/a\" is not a number."},
        {"a word among heights on one line", "o.ist", "0.5\n" + OneLine(1999, nullptr, 1000, "n/a"),
         "line 2: \"n/a\" is not a number."},
        {"a word among heights on the spacing's line", "p.ist", "0.5 " + OneLine(1999, nullptr, 1000, "n/a"),
         "line 1: \"n/a\" is not a number."},
        {"words after the heights of one line", "q.ist", "0.5\n" + OneLine(4) + "end of data 2024\n", nullptr, 4,
         -3.0, 0.0},
        {"a word among 8,000 heights", "f.twk", Twk("8000") + HeightLines(4000) + "foo\n" + HeightLines(8000, 4001),
         "line 4007: \"foo\" is not a number."},
        // A blank line between the stated values and more of them hides none, in every counted reader.
        {"more heights than stated after a blank line", "b.twk", Twk("2000") + HeightLines(2000) + "\n" + HeightLines(500),
         "line 2008: \"-3\" is point 2001 of 2500, more than the 2000 the file states."},
        {"more values than stated after a blank line", "b.csv", Out1("2000") + HeightLines(2000) + "\n" + HeightLines(500),
         "line 2015: \"-3\" is point 2001 of 2500, more than the 2000 the file states."},
        {"more points than stated after a blank line", "b.dat", "points = 2000\nspacing = 0.5\n" + HeightLines(2000) + "\n" +
         HeightLines(500), "line 2004: \"-3\" is point 2001 of 2500, more than the 2000 the file states."},
        {"blank lines after the stated points", "c.dat", "points = 4\nspacing = 0.5\n1\n2\n3\n4\n\n\nend\n", nullptr, 4, 1.0,
         4.0},
        // A spacing that is no number names its field.
        {"TWK spacing a word", "w.twk", Twk("4", "abc") + "1\n2\n3\n4\n", "line 4: SPACING_UM: \"abc\" is not a number."},
        // An empty line ends the two columns: records after it are no silent cut; the blank tail
        // of a long line is no empty line.
        {"records after the empty line", "e.asc", "mm um\n" + Lines(10, "%.4f %.6f\n") + "\n" + Lines(10, "%.4f %.6f\n", 0.002),
         "line 13: \"0.0000 0.000000\" follows the empty line that ends the data."},
        {"a long line among the columns", "l.asc", "mm um\n" + PaddedLine(Lines(21, "%.4f %.6f\n"), 10), nullptr, 21, 0.0,
         AsWritten(std::sin(20 * 0.3))},
        // A text the readers do not read is no binary data.
        {"a header's data in UTF-16", "u.hdr", "IDENT\nBore 7\nx\n2024-03-04 10:20:30\nx\nx\nx\n2\nx\n0.5\nx\n4\n",
         "u.dat: the text is in UTF-16, which the readers do not read.", 0, 0.0, 0.0, "u.dat", InUtf16("2.5\n4.5\n-2.0\n6.0\n")},
        // Header values that do not read name their field.
        {"SDF scale in decimal commas", "c.sdf", Sdf("4", "5,0e-07") + "1\n2\n3\n4\n",
         "line 7: Xscale \"5,0e-07\" is not a number."},
        {"SDF count with a thousands point", "k.sdf", Sdf("1.200", "5e-07") + HeightLines(1200),
         "line 5: NumPoints \"1.200\" is not written as a whole number."},
        {"SDF spacing 0", "z.sdf", Sdf("4", "0") + "1\n2\n3\n4\n", "line 7: Xscale \"0\" is not above 0."},
        {"SMD increment 0", "z.smd", "ISO 5436-2 SMD\nCX I 4 MM 1 D 0\nCZ A 4 MM 1 D\nDATE 05.03.2024\nTIME 14:07\n\x03\n1\n2\n3\n4\n",
         "line 2: the CX increment \"0\" is not above 0."},
        // The export is refused before its question, which only a profile that loads is asked.
        {"PRA sample rate 0", "r.pra", Pra("0", "1\n2\n3\n4\n"), "line 2: MEASSAMPLERATE \"0\" is not above 0."},
        {"PRA height nan", "n.pra", Pra("0.5", "1\nnan\n3\n4\n"),
         "Could not load n.pra: 1 of its 4 points are not valid numbers (missing points)."},
        // Leading zeros are numbers in the comma-separated layouts too.
        {"seven columns with leading zeros", "z.csv", Lines(12, "%09.4f,1,2,3,4,5,%09.6f\n"), nullptr, 12, 0.0,
         1000.0 * AsWritten(std::sin(11 * 0.3))},
        // Read as their layouts give them.
        {"length in a decimal comma above the count", "d.tx1", "0,6000\n4\n1\n2\n3\n4\n", nullptr, 4, 1.0, 4.0},
        {"counted pairs in Mac line ends", "m.xy", MacLines("3\n0 1\n1 2\n2 3\n"), nullptr, 3, 1.0, 3.0},
        {"pairs in Mac line ends", "m.zpx", MacLines("0 1\n1 2\n2 3\n"), nullptr, 3, 1.0, 3.0},
        {"distances in Mac line ends", "m.txt", MacLines("Distance(um) Height\n" + Lines(12, "%.1f %.6f\n", 1.0)), nullptr, 12,
         0.0, AsWritten(std::sin(11 * 0.3))},
        {"a comment line in a Z table", "z.txt", "X [\xC2\xB5m]\tZ [\xC2\xB5m]\nunits\n0\t1\n1\t2\nrecalibrated\n2\t3\n", nullptr, 3,
         1.0, 3.0},
        {"an underflow without an exponent", "u.ist", "0.5\n1\n2\n0." + std::string(330, '0') + "1\n", nullptr, 3, 1.0, 0.0},
        {"a units row with a comma above plot data in comma pairs", "p.txt",
         "\"Bore 12\"\nProfile Plot Data\nX [mm],Z [\xC2\xB5m]\n0.000,1.5\n0.001,2.5\n0.002,-1.5\n", nullptr, 3, 1.5, -1.5},
        {"a unit word's count with a thousands comma", "k.dat", "mm 1,200\n0.0000, 1.0\n0.0005, 2.0\n",
         "line 1: the count \"1,200\" is not written as a whole number."},
    };
    for (const LabFile& f : files) {
        SCOPED_TRACE(f.label);
        TempFolder dir;
        LoadTarget t;
        if (f.besideName) dir.WriteQuick(f.besideName, f.beside);
        const bool read = test::TracedLoad(t, dir.WriteQuick(f.name, f.text));
        // Every case is told, not only the first that fails.
        if (!f.refusal) {
            EXPECT_TRUE(read) << t.LastMessage();
            EXPECT_EQ(t.count, f.count);
            if (!read || t.count != f.count) continue;
            EXPECT_NEAR(t.heights[0], f.first, 1e-9);
            EXPECT_NEAR(t.heights[static_cast<size_t>(f.count - 1)], f.last, 1e-9);
            continue;
        }
        EXPECT_FALSE(read) << test::g_acceptedReader << " took it as " << t.count << " points";
        EXPECT_EQ(t.count, 0);
        if (std::string(f.refusal).empty()) {
            EXPECT_TRUE(t.host.messages.empty()) << t.LastMessage();
        } else {
            EXPECT_EQ(t.host.messages.size(), 1u);
            EXPECT_EQ(t.LastMessage(), f.refusal);
        }
    }
}

// A byte-order mark before the text is no part of it: not of a first record, not of an
// identification, and it does not make a text binary.
TEST(WholeRecords, AByteOrderMarkIsNoPartOfTheText) {
    const std::string bom = "\xEF\xBB\xBF";
    TempFolder dir;
    {
        LoadTarget t;
        ASSERT_TRUE(t.Load(dir.WriteQuick("c.txt", bom + "Sample A\nNumber of points 3\nPoint spacing 0.5\n1\n2\n3\n")));
        EXPECT_EQ(t.identification, "Sample A");
    }
    {
        LoadTarget t;
        ASSERT_TRUE(t.Load(dir.WriteQuick("p.nc", bom + "X0.000 Z0.001\nX0.001 Z0.002\nX0.002 Z0.003\n")));
        ASSERT_EQ(t.count, 3);
        EXPECT_NEAR(t.heights[0], 1.0, 1e-9);
    }
    {
        // The data beside a header, with its own mark, is read as text.
        dir.WriteQuick("b.hdr", "IDENT\nBore 7\nx\n2024-03-04 10:20:30\nx\nx\nx\n2\nx\n0.5\nx\n4\n");
        LoadTarget t;
        ASSERT_TRUE(t.Load(dir.WriteQuick("b.dat", bom + "2.5 4.5 -2.0 6.0\n")));
        ASSERT_EQ(t.count, 4);
        EXPECT_DOUBLE_EQ(t.heights[0], 1.25);
    }
    {
        LoadTarget t;
        ASSERT_TRUE(t.Load(dir.WriteQuick("m.mod", bom + test::FixtureBytes("mod/sample.mod"))));
        EXPECT_EQ(t.count, 6);
    }
}

} // namespace
} // namespace rg
