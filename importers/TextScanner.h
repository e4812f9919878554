#pragma once
// A cursor over text in memory with the reads that C's stdio gives the readers: whitespace
// separated tokens (%s), numbers (%lf, %d) in the C locale whatever the environment, single
// characters and bounded lines (fgets). Reads never go past the text.
#include <charconv>
#include <cstddef>
#include <system_error>
#include <string>
#include <string_view>

namespace rg {

enum class ScanResult { Ok, NoMatch, End };

class TextScanner {
public:
    explicit TextScanner(std::string_view text) : text_(text) {}

    // For layouts whose fields are not separated by commas: a comma between digits is then the
    // decimal mark ("0,5" is 0.5), as spreadsheets in much of the world write numbers.
    void ReadDecimalCommas(bool on = true) { decimalComma_ = on; }
    bool DecimalCommas() const { return decimalComma_; }

    bool AtEnd() const { return pos_ >= text_.size(); }
    size_t Position() const { return pos_; }
    void SkipSpace();
    // One byte; false at the end.
    bool GetChar(char& c);
    // Skips white space, then takes at most maxChars non-space characters.
    ScanResult ScanToken(std::string& token, size_t maxChars = 255);
    // The same as a view into the text (no copy).
    ScanResult ScanTokenView(std::string_view& token, size_t maxChars = 255);
    // Skips white space, then the longest number at the cursor ("+1.5e3", "-.5", "inf", "nan";
    // with ReadDecimalCommas also "1,5"). NoMatch leaves the cursor at the text that is not a number.
    ScanResult ScanDouble(double& value);
    // Skips white space, then a number read whole: white space, the end of the text or one of the
    // terminators follows it ("1.5" of "1.5 x", and of "1.5,2" with the terminator ","). NoMatch
    // leaves the cursor at the text that is no number whole ("1.5abc", "1,234.5", "n/a", "-").
    ScanResult ScanNumber(double& value, std::string_view terminators = {});
    // Decimal integer with sign; values beyond the range of long long clamp.
    ScanResult ScanInteger(long long& value);
    // As fgets with a buffer of maxChars + 1: up to maxChars characters, stopping after a line
    // feed, which is kept. False when nothing is left.
    bool ReadLine(std::string& line, size_t maxChars);
    // The same as a view into the text (no copy); valid as long as the text is.
    bool ReadLineView(std::string_view& line, size_t maxChars);
    // The line (from 1) that holds the offset into the text.
    int LineAt(size_t offset) const;
    // Back to the start of the text.
    void Rewind() { pos_ = 0; }
    // The text not read yet, and a move past n of its characters (never past the end).
    std::string_view Rest() const { return pos_ < text_.size() ? text_.substr(pos_) : std::string_view(); }
    void Advance(size_t n) { pos_ = n < text_.size() - pos_ ? pos_ + n : text_.size(); }

private:
    ScanResult ScanNumberHere(double& value, bool whole, std::string_view terminators);

    std::string_view text_;
    size_t pos_ = 0;
    bool decimalComma_ = false;
};

inline bool IsSpaceChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The number written with a decimal comma that starts at first ("12,5", "-0,25e-3"), read as if
// the comma were a point: the end of the number, or nullptr when the text there is not digits, a
// comma and digits, or goes on with a second decimal mark ("1,234.5", "1,2,3") that leaves the
// comma's meaning open.
const char* ParseDecimalCommaNumber(const char* first, const char* last, double& value);

// A number from_chars found out of range, as strtod gives it: infinity for an overflow, zero for
// an underflow (a negative exponent).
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
