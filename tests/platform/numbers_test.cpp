/*
 * Tests the locale-free number helpers against fixed tables and against the C library. ParseDouble
 * and ParseInt must accept a whole text holding exactly one number. AtoF must read the longest
 * prefix, as strtod does, and AtoI must read leading digits and clamp them to the int range.
 * FormatC follows printf but widens exponents to three digits and checks each argument's kind. The
 * round-trip test ties writers to readers: what FormatC or ShortestDouble writes, ParseDouble or
 * AtoF reads back as the same double.
 */
#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace rg {
namespace {

TEST(ParseDouble, WholeTextMustBeOneNumber) {
    struct Case { const char* text; bool ok; double value; };
    // Blanks around the number are accepted, but a blank inside it is not. An overflowing "1e400"
    // and hex "0x10" are refused even though strtod would read something from them.
    const Case cases[] = {
        {"1.5", true, 1.5},     {"  2.5\t", true, 2.5}, {"+3", true, 3.0},    {"-0.25", true, -0.25},
        {"1e3", true, 1000.0},  {"1E-3", true, 0.001},  {".5", true, 0.5},    {"7", true, 7.0},
        {"", false, 0},         {"   ", false, 0},      {"abc", false, 0},    {"1,5", false, 0},
        {"1.5x", false, 0},     {"+-1", false, 0},      {"--1", false, 0},    {"1 2", false, 0},
        {"1e400", false, 0},    {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The seed is a value no case parses to, so the check below can tell a written value from
        // an untouched one.
        double v = -123.0;
        EXPECT_EQ(ParseDouble(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -123.0);  // untouched on failure
    }
}

TEST(ParseInt, WholeTextMustBeOneInteger) {
    struct Case { const char* text; bool ok; long long value; };
    const Case cases[] = {
        {"42", true, 42}, {" -7 ", true, -7}, {"+8", true, 8}, {"4.2", false, 0}, {"", false, 0},
        {"+-8", false, 0}, {"9223372036854775807", true, LLONG_MAX}, {"9223372036854775808", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        long long v = -1;
        EXPECT_EQ(ParseInt(c.text, v), c.ok);
        // Only successes are checked for their value, so a failed ParseInt may leave anything in
        // v.
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(AtoF, ReadsTheLongestPrefixLikeTheCLibrary) {
    // The C library's strtod (the process runs in the C locale here) is the oracle.
    const char* texts[] = {"3.25xyz", "  -2e2", "abc", "", "+.5", "1,5", "1e", "1e+", "--1", "-+1", ".", "-.e1",
                           "  42  ", "6.02e23mol", "1e-5", "\t-0", "0.000001234"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        // The comparison is exact, so the helper must match strtod's rounding bit for bit. For
        // texts with no number, such as "abc" and "", both give 0.
        EXPECT_EQ(AtoF(t), std::strtod(t, nullptr));
    }
}

TEST(AtoF, OverflowAndUnderflow) {
    // The result saturates to infinity with the text's sign instead of failing. "1e-400" is below
    // the smallest subnormal, so it reads as zero.
    EXPECT_EQ(AtoF("1e400"), HUGE_VAL);
    EXPECT_EQ(AtoF("-1e400"), -HUGE_VAL);
    EXPECT_EQ(AtoF("1e-400"), 0.0);
    // Text after the number does not decide the direction of the overflow.
    EXPECT_EQ(AtoF("1e400 e-3"), HUGE_VAL);
}

TEST(AtoF, NumbersOutOfRangeGoWhereTheCLibrarySendsThem) {
    // Out of range by their digits alone, by their exponent, or by both pulling apart.
    const std::string zeros(330, '0');
    // Each "zeros" is 330 digits. "1" followed by those zeros is 1e330, above the largest double
    // near 1.8e308, so it reads as HUGE_VAL. "0." followed by the zeros and then "1e5" is 1e-326,
    // below the smallest subnormal near 4.9e-324, so it reads as 0.
    const std::string texts[] = {"0." + zeros + "1",      "-0." + zeros + "1",  "0." + zeros + "1e5",
                                 "1" + zeros,             "-1" + zeros + ".5",  "0." + zeros + "1e-5",
                                 "1" + zeros + "e-20",    "0." + zeros + "1 e400", "1e-400x",
                                 "0.0000" + zeros + "7E+2"};
    for (const std::string& t : texts) {
        // Only the head of each text is traced, because the texts run past 330 characters.
        SCOPED_TRACE(t.substr(0, 40));
        EXPECT_EQ(AtoF(t), std::strtod(t.c_str(), nullptr));
    }
}

TEST(AtoI, DigitsAfterBlanksAndSign) {
    struct Case { const char* text; int value; };
    // AtoI saturates rather than wraps: "2147483648" gives INT_MAX and "-99999999999" gives
    // INT_MIN. A blank between sign and digit, as in "- 3", reads nothing and gives 0.
    const Case cases[] = {
        {"42abc", 42}, {"  -17", -17}, {"+5", 5}, {"abc", 0}, {"", 0}, {"3.9", 3}, {"- 3", 0}, {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX}, {"-99999999999", INT_MIN}, {"99999999999999999999999", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AtoI(c.text), c.value);
    }
}

TEST(FormatC, PrintfTableWithThreeDigitExponents) {
    // Passed to %n below; the final check proves FormatC never wrote through it.
    int untouched = 5;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row holds the already formatted string, so every FormatC call runs while the array is
    // built.
    struct Case { std::string got; const char* expected; };
    // The %d rows show a double converted by truncation: 2.9 gives 2, NaN gives 0, and 1e300
    // clamps to the long long maximum. With the three-digit exponent, "%e" of 1.0 is 13
    // characters, so width 14 pads one blank and width 13 pads none.
    const Case cases[] = {
        {FormatC("%e", 1.0), "1.000000e+000"},
        {FormatC("%E", 12345.678), "1.234568E+004"},
        {FormatC("%e", 0.0), "0.000000e+000"},
        {FormatC("%.3e", -1.5e-10), "-1.500e-010"},
        {FormatC("%e", 1e100), "1.000000e+100"},
        {FormatC("%e", 1e-300), "1.000000e-300"},
        {FormatC("%le", 2.5), "2.500000e+000"},
        {FormatC("%g", 1e-5), "1e-005"},
        {FormatC("%g", 123456789.0), "1.23457e+008"},
        {FormatC("%g", 100000.0), "100000"},
        {FormatC("%g", 1000000.0), "1e+006"},
        {FormatC("%g", 0.5), "0.5"},
        {FormatC("%G", 1e20), "1E+020"},
        {FormatC("%+e", 1.0), "+1.000000e+000"},
        // The field width counts the widened exponent.
        {FormatC("%14e|", 1.0), " 1.000000e+000|"},
        {FormatC("%13e|", 1.0), "1.000000e+000|"},
        {FormatC("%-15e|", 1.0), "1.000000e+000  |"},
        {FormatC("%015e", -1.0), "-01.000000e+000"},
        {FormatC("%12g|", 1e-5), "      1e-005|"},
        {FormatC("%e", inf), "inf"},
        {FormatC("%010e", inf), "       inf"},
        {FormatC("%f", 1e-5), "0.000010"},
        {FormatC("%lf", 1.5), "1.500000"},
        {FormatC("%.3lf", 1234.5678), "1234.568"},
        {FormatC("%.*lf", 3, 3.14159), "3.142"},
        {FormatC("%.*lf", 0, 2.75), "3"},
        {FormatC("%.*f", -1, 1.5), "1.500000"},  // a negative precision counts as none
        {FormatC("%*d|", 5, 42), "   42|"},
        {FormatC("%*d|", -5, 42), "42   |"},     // a negative width left-justifies
        {FormatC("%*.*f", 8, 2, 3.14159), "    3.14"},
        {FormatC("%.f", 2.25), "2"},
        {FormatC("%d", 1234567890123LL), "1234567890123"},
        {FormatC("%lld", -5LL), "-5"},
        {FormatC("%ld", 7L), "7"},
        {FormatC("%u", 3000000000u), "3000000000"},
        {FormatC("%x %X %o", 255, 255, 8), "ff FF 10"},
        {FormatC("%05d", -42), "-0042"},
        {FormatC("%c%c", 'O', 'K'), "OK"},
        {FormatC("%d", 2.9), "2"},
        {FormatC("%d", nan), "0"},
        {FormatC("%d", 1e300), "9223372036854775807"},
        {FormatC("%f", 3), "3.000000"},
        {FormatC("%5.1f%%", 12.34), " 12.3%"},
        {FormatC("%s=%d", "Ra", 3), "Ra=3"},
        {FormatC("%s", std::string("\u00B5m")), "\u00B5m"},
        {FormatC("%-6s|", "ab"), "ab    |"},
        {FormatC("%.2s", "abcdef"), "ab"},
        {FormatC("%s", 42), ""},                 // the argument kind is checked
        {FormatC("%d %d|", 1), "1 |"},           // a conversion without an argument prints nothing
        {FormatC("a%sb"), "ab"},
        {FormatC("%%"), "%"},
        {FormatC("100%%"), "100%"},
        {FormatC("%5%"), "%"},
        {FormatC("%n|", &untouched), "|"},
        {FormatC("abc%5"), "abc%5"},
        {FormatC("Loading %s...", "a%s%n.prf"), "Loading a%s%n.prf..."},  // text is never a format
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(untouched, 5);
}

TEST(FormatC, WritesWhatParseDoubleReadsBack) {
    // The set covers the smallest subnormal 5e-324, the largest double, and a repeating third.
    // %.17g and %.16e both give 17 significant digits, enough to round-trip any double.
    const double values[] = {0.1, -1.0 / 3.0, 6.02214076e23, 5e-324, 1.7976931348623157e308, 123456.789, -0.0};
    for (double v : values) {
        SCOPED_TRACE(v);
        double back = 0.0;
        ASSERT_TRUE(ParseDouble(FormatC("%.17g", v), back));
        EXPECT_EQ(back, v);
        ASSERT_TRUE(ParseDouble(ShortestDouble(v), back));
        EXPECT_EQ(back, v);
        EXPECT_EQ(AtoF(FormatC("%.16e", v)), v);
    }
    EXPECT_EQ(ShortestDouble(0.1), "0.1");
    // ShortestDouble keeps the C library's two-digit exponent; it is not widened.
    EXPECT_EQ(ShortestDouble(1e-7), "1e-07");
}

TEST(WidenExponents, OnlyNumberExponentsOfOneOrTwoDigits) {
    // One- and two-digit exponents after a mantissa are padded, and a three-digit one is left
    // alone. In "Type-2 e-mail" the sign after the e has no digits, so nothing changes; "1.e+5"
    // shows that a mantissa ending in a point still counts.
    EXPECT_EQ(WidenExponents("1e+00 2.5E-07 3e+100"), "1e+000 2.5E-007 3e+100");
    EXPECT_EQ(WidenExponents("Type-2 e-mail"), "Type-2 e-mail");
    EXPECT_EQ(WidenExponents("1.e+5"), "1.e+005");
}

} // namespace
} // namespace rg
