#pragma once
// The number rule of the files, also the rule of what the user types: C-locale numbers read
// whatever the environment, and, where a layout does not part its fields by commas, a comma
// between digits as the decimal mark ("0,5" is 0.5), as spreadsheets in much of the world write.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace rg {

inline bool IsSpaceChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The number written with a decimal comma that starts at first ("12,5", "-0,25e-3"), read as if
// the comma were a point: the end of the number, or nullptr when the text there is not digits, a
// comma and digits, or goes on with a second decimal mark ("1,234.5", "1,2,3") that leaves the
// comma's meaning open.
const char* ParseDecimalCommaNumber(const char* first, const char* last, double& value);

// A number from_chars found out of range, as strtod gives it: infinity for an overflow, zero for
// an underflow (its first digit that is not 0 below the ones, by its place or by its exponent).
double OutOfRangeValue(const char* first, const char* end);

// The digits, with or without a point between them, of a decimal short enough that the integer of
// its digits (at most 2^53) and the power of ten below the point are exact doubles: their quotient
// is the correctly rounded value, bit for bit the one from_chars gives, at a fraction of its cost.
// With decimalComma a comma between digits marks the decimals too: the value is then the one of
// the text with a point in its place, as ParseDecimalCommaNumber reads it. The end of those
// digits, or nullptr where the text at first is no such decimal (more digits, a mark without
// digits on both sides); what follows the end (an exponent, a second mark) is the caller's.
inline const char* ScanShortDecimal(const char* first, const char* last, double& value, bool decimalComma = false) {
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
    constexpr int kMostDigits = 19;  // below 10^19 the integer fits 64 bits
    // The digits are counted once at the end: more than 64 bits hold wrap the integer (unsigned,
    // so defined), and such a decimal is no short one.
    std::uint64_t digits = 0;
    const char* p = first;
    for (; p < last && static_cast<unsigned char>(*p - '0') < 10; ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p == first) return nullptr;
    const std::ptrdiff_t whole = p - first;
    std::ptrdiff_t below = 0;
    if (p < last && (*p == '.' || (decimalComma && *p == ','))) {
        const char* fraction = ++p;
        for (; p < last && static_cast<unsigned char>(*p - '0') < 10; ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        below = p - fraction;
        if (below == 0) return nullptr;
    }
    if (whole + below > kMostDigits || digits > kExact) return nullptr;
    value = static_cast<double>(digits) / kTens[below];
    return p;
}

// The whole text [first, last) as a short decimal (above); false for every other text, which
// from_chars (or ParseDecimalCommaNumber) reads.
inline bool ParseShortDecimal(const char* first, const char* last, double& value, bool decimalComma = false) {
    double v = 0.0;
    if (ScanShortDecimal(first, last, v, decimalComma) != last) return false;
    value = v;
    return true;
}

// The number rule of the files on a whole text (blanks around it allowed): a decimal point, or
// with decimalComma a comma between digits as the decimal mark ("0,5"); "nan" and "inf" are read
// as what they say. False when anything is left over ("1,234.5", "2mm", "abc", ""). Inline: the
// fields of a record are read by the million.
inline bool ParseWholeNumber(std::string_view text, double& value, bool decimalComma = true) {
    // As ScanDouble reads it, without a cursor.
    while (!text.empty() && IsSpaceChar(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpaceChar(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const char* first = text.data();
    const char* last = first + text.size();
    double v = 0.0;
    if (ParseShortDecimal(first, last, v, decimalComma)) {
        value = negative ? -v : v;
        return true;
    }
    if (decimalComma && text.find(',') != std::string_view::npos) {
        if (ParseDecimalCommaNumber(first, last, v) != last) return false;
        value = negative ? -v : v;
        return true;
    }
    const auto r = std::from_chars(first, last, v);
    if (r.ec == std::errc::invalid_argument) return false;
    if (r.ec == std::errc::result_out_of_range) v = OutOfRangeValue(first, r.ptr);
    if (r.ptr != last) return false;
    value = negative ? -v : v;
    return true;
}

} // namespace rg
