// Numbers with a decimal comma read to the same bits on the short path (digits over a power of
// ten) as on the general one (the text copied with a point, then from_chars), and as C's strtod
// reads the text with a point in the comma's place; the texts either path refuses, both refuse.
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace rg {
namespace {

// The reading of C's strtod in the C locale: false unless it takes the whole text.
bool StrtodReading(const std::string& text, double& value) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(c);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    uselocale(previous);
    return !text.empty() && end == text.c_str() + text.size();
}

// The general path of a number with a decimal comma: its sign, then ParseDecimalCommaNumber on
// all of the rest.
bool GeneralCommaReading(std::string_view text, double& value) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    double v = 0.0;
    if (text.empty() || ParseDecimalCommaNumber(text.data(), text.data() + text.size(), v) != text.data() + text.size())
        return false;
    value = negative ? -v : v;
    return true;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Decimal-comma texts of the kinds a file holds and of the kinds that are hard to round: long
// mantissas up to and beyond 2^53 and 19 digits, runs of leading and trailing zeros, exponents,
// subnormals, values halfway between two doubles, and signs.
std::vector<std::string> CommaTexts() {
    std::vector<std::string> texts = {
        "0,0", "-0,0", "+0,5", "0,1", "0,3", "2,675", "74,9999", "1,5e-3", "-2,5E+300", "1,0e400", "1,0e-400",
        "9007199254740992,0", "900719925474099,2", "9,007199254740992", "9007199254740993,0", "900719925474099,3",
        "9,007199254740993", "1234567890123456789,0", "123456789012345678,9", "1,234567890123456789",
        "12345678901234567890,1", "0,0000000000000000001", "0,00000000000000000001", "000000000000000001,5",
        "0000000000000000000001,5", "4503599627370496,5", "4503599627370497,5", "0,1000000000000000055511151231257827",
        "2,2250738585072011e-308", "2,2250738585072014e-308", "4,9406564584124654e-324", "2,4703282292062327e-324",
        "2,4703282292062328e-324", "1,7976931348623157e308", "1,7976931348623158e308", "0,000000004700",
        "-0,001493177", "123,456000000000", "1," + std::string(18, '9'), std::string(19, '9') + ",9",
        "0," + std::string(320, '0') + "49406564584124654", "0," + std::string(330, '0') + "1",
    };
    std::uint64_t state = 11;
    const auto next = [&state](std::uint64_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % n;
    };
    const char* signs[] = {"", "-", "+"};
    for (int i = 0; i < 40000; ++i) {
        std::string t = signs[next(3)];
        // Up to 21 digits, so that the 19 digits and 2^53 of the short path are crossed both ways.
        const int digits = 2 + static_cast<int>(next(20));
        const int before = 1 + static_cast<int>(next(static_cast<std::uint64_t>(digits - 1)));
        const bool leadingZeros = next(4) == 0;
        for (int k = 0; k < digits; ++k) {
            if (k == before) t += ',';
            const bool zero = (leadingZeros && k < before) || next(5) == 0;
            t += static_cast<char>('0' + (zero ? 0 : next(10)));
        }
        if (next(6) == 0) {
            t += next(2) ? "e-" : "E+";
            t += std::to_string(next(330));
        }
        texts.push_back(t);
    }
    return texts;
}

TEST(DecimalCommaNumbers, TheShortPathReadsTheBitsOfTheGeneralPathAndOfStrtod) {
    int short_ = 0;
    for (const std::string& t : CommaTexts()) {
        SCOPED_TRACE(t);
        double general = 0.0;
        ASSERT_TRUE(GeneralCommaReading(t, general));
        std::string pointed = t;
        std::replace(pointed.begin(), pointed.end(), ',', '.');
        double strtodValue = 0.0;
        ASSERT_TRUE(StrtodReading(pointed, strtodValue));
        EXPECT_EQ(Bits(general), Bits(strtodValue));
        double whole = -7.0;
        ASSERT_TRUE(ParseWholeNumber(t, whole, true));
        EXPECT_EQ(Bits(whole), Bits(general));
        // The short path alone, where it takes the text.
        const char* first = t.data() + (t[0] == '-' || t[0] == '+' ? 1 : 0);
        double v = 0.0;
        if (ParseShortDecimal(first, t.data() + t.size(), v, true)) {
            ++short_;
            EXPECT_EQ(Bits(t[0] == '-' ? -v : v), Bits(general));
        }
    }
    EXPECT_GT(short_, 15000);  // the short path took its share of the texts
}

// Texts that are no number with a decimal comma, or leave its meaning open: refused by the whole
// number rule as by the general path, and what the short path stops at is not the whole text.
TEST(DecimalCommaNumbers, TextsTheGeneralPathRefusesAreRefused) {
    const std::vector<std::string> texts = {",5",    "5,",    "1,,5",  "1,2,3", "1,234.5", "1.234,5", "-,5",
                                            "+-1,5", "1,5e",  "1,5e+", "1,5x",  "1,5;2",   "1 ,5",    "1, 5",
                                            ",",     "-",     "",      "1,5,",  "0x1,8",   "1,5.",    "١,٥"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        double v = -7.0;
        EXPECT_FALSE(GeneralCommaReading(t, v));
        EXPECT_FALSE(ParseWholeNumber(t, v, true));
        EXPECT_EQ(v, -7.0);
        EXPECT_FALSE(!t.empty() && ParseShortDecimal(t.data(), t.data() + t.size(), v, true));
    }
}

// Where the comma is no decimal mark, the short path leaves it alone.
TEST(DecimalCommaNumbers, WithoutTheDecimalCommaACommaEndsTheShortDecimal) {
    double v = 0.0;
    const std::string t = "12,5";
    EXPECT_EQ(ScanShortDecimal(t.data(), t.data() + t.size(), v), t.data() + 2);
    EXPECT_EQ(v, 12.0);
    EXPECT_EQ(ScanShortDecimal(t.data(), t.data() + t.size(), v, true), t.data() + t.size());
    EXPECT_EQ(v, 12.5);
    EXPECT_FALSE(ParseWholeNumber(t, v, false));
}

} // namespace
} // namespace rg
