// The files a metrology lab met: each is read as the numbers it holds, or refused with the line
// and the text that does not read, never read as other numbers with success.
#include "TextChainSupport.h"

#include "importers/TextScanner.h"
#include "platform/core/Numbers.h"

#include <cmath>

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

struct LabFile {
    const char* label;
    const char* name;
    std::string text;
    // Empty: read, with count and first and last heights; else the one message of the refusal
    // (after "<name>: "), or "" for a silent refusal.
    const char* refusal;
    int count = 0;
    double first = 0.0, last = 0.0;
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
    };
    for (const LabFile& f : files) {
        SCOPED_TRACE(f.label);
        TempFolder dir;
        LoadTarget t;
        const bool read = test::TracedLoad(t, dir.WriteQuick(f.name, f.text));
        if (!f.refusal) {
            ASSERT_TRUE(read) << t.LastMessage();
            ASSERT_EQ(t.count, f.count);
            EXPECT_NEAR(t.heights[0], f.first, 1e-9);
            EXPECT_NEAR(t.heights[static_cast<size_t>(f.count - 1)], f.last, 1e-9);
            continue;
        }
        EXPECT_FALSE(read) << test::g_acceptedReader << " took it as " << t.count << " points";
        EXPECT_EQ(t.count, 0);
        if (std::string(f.refusal).empty()) {
            EXPECT_TRUE(t.host.messages.empty()) << t.LastMessage();
        } else {
            ASSERT_EQ(t.host.messages.size(), 1u);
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
