#pragma once
// The number rule of the files, also the rule of what the user types: C-locale numbers read
// whatever the environment, and, where a layout does not part its fields by commas, a comma
// between digits as the decimal mark ("0,5" is 0.5), as spreadsheets in much of the world write.
#include <charconv>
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
