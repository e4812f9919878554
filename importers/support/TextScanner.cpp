/*
 * Carries out the cursor reads over a string_view the scanner does not own. Each scan skips white
 * space first, then moves pos_ only past what it accepted, so a NoMatch leaves the cursor where
 * the unreadable text begins. Decimal numbers go through std::from_chars, which does not consult
 * the locale; the sign is taken here, and a decimal-comma reading is tried after it. Integers are
 * built digit by digit. ScanToken and ReadLine copy what the view reads return, so both forms move
 * the cursor alike.
 */
#include "importers/support/TextScanner.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <climits>
#include <cmath>

namespace rg {

// The scans walk a local cursor and store it once: the text's bytes may alias the member, which
// would make every step reload and store it.
void TextScanner::SkipSpace() {
    const char* data = text_.data();
    const size_t size = text_.size();
    size_t p = pos_;
    while (p < size && IsSpaceChar(data[p])) ++p;
    pos_ = p;
}

bool TextScanner::GetChar(char& c) {
    if (pos_ >= text_.size()) return false;
    c = text_[pos_++];
    return true;
}

ScanResult TextScanner::ScanTokenView(std::string_view& token, size_t maxChars) {
    token = {};
    SkipSpace();
    if (AtEnd()) return ScanResult::End;
    const char* data = text_.data();
    const size_t start = pos_;
    // Compares the bytes left with maxChars rather than adding maxChars to start, so a huge
    // maxChars cannot overflow; e.g. 10 bytes, start 3 and maxChars 4 give end 7, and a longer
    // word is split, its rest returned by the next scan.
    const size_t end = text_.size() - start > maxChars ? start + maxChars : text_.size();
    size_t p = start;
    while (p < end && !IsSpaceChar(data[p])) ++p;
    pos_ = p;
    token = text_.substr(start, p - start);
    return ScanResult::Ok;
}

ScanResult TextScanner::ScanToken(std::string& token, size_t maxChars) {
    std::string_view view;
    const ScanResult r = ScanTokenView(view, maxChars);
    // On End the view is empty, so the string is cleared too.
    token.assign(view);
    return r;
}

ScanResult TextScanner::ScanDouble(double& value) { return ScanNumberHere(value, false, {}); }

ScanResult TextScanner::ScanNumber(double& value, std::string_view terminators) {
    return ScanNumberHere(value, true, terminators);
}

ScanResult TextScanner::ScanNumberHere(double& value, bool whole, std::string_view terminators) {
    SkipSpace();
    if (AtEnd()) return ScanResult::End;
    size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-') {
        negative = text_[p] == '-';
        ++p;
    }
    const char* first = text_.data() + p;
    const char* last = text_.data() + text_.size();
    // A lone sign or a second sign ("-", "+-1") is NoMatch with pos_ untouched, so the caller can
    // quote the text from its sign.
    if (first == last || *first == '+' || *first == '-') return ScanResult::NoMatch;
    double v = 0.0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec == std::errc::invalid_argument) return ScanResult::NoMatch;
    // A value beyond the range of double still counts as read, with its value taken from
    // OutOfRangeValue over the matched characters.
    if (r.ec == std::errc::result_out_of_range) v = OutOfRangeValue(first, r.ptr);
    const char* end = r.ptr;
    // The comma reading is tried only where from_chars stopped at a comma; when it gives no end,
    // the value and end found before it stand.
    if (decimalComma_ && end < last && *end == ',') {
        double commaValue = 0.0;
        if (const char* commaEnd = ParseDecimalCommaNumber(first, last, commaValue)) {
            v = commaValue;
            end = commaEnd;
        }
    }
    // Only ScanNumber checks what follows: "1.5abc" stops at 'a' and is NoMatch, while "1.5,2"
    // with terminators "," gives 1.5 and leaves the cursor on the comma.
    if (whole && end < last && !IsSpaceChar(*end) && terminators.find(*end) == std::string_view::npos)
        return ScanResult::NoMatch;
    pos_ = static_cast<size_t>(end - text_.data());
    value = negative ? -v : v;
    return ScanResult::Ok;
}

int TextScanner::LineAt(size_t offset) const {
    const std::string_view before = text_.substr(0, std::min(offset, text_.size()));
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

ScanResult TextScanner::ScanInteger(long long& value) {
    SkipSpace();
    if (AtEnd()) return ScanResult::End;
    size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-') {
        negative = text_[p] == '-';
        ++p;
    }
    if (p >= text_.size() || text_[p] < '0' || text_[p] > '9') return ScanResult::NoMatch;
    long long v = 0;
    bool clamped = false;
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
        const int d = text_[p] - '0';
        // The test runs before v * 10 + d, so that expression never overflows. Once clamped, the
        // remaining digits are still passed over, so the cursor ends after the whole run, and a
        // negative result is -LLONG_MAX.
        if (!clamped && v > (LLONG_MAX - d) / 10) clamped = true;
        if (!clamped) v = v * 10 + d;
        ++p;
    }
    if (clamped) v = LLONG_MAX;
    pos_ = p;
    value = negative ? -v : v;
    return ScanResult::Ok;
}

bool TextScanner::ReadLineView(std::string_view& line, size_t maxChars) {
    line = {};
    // A maxChars of 0 returns false as at the end, so a loop on it stops.
    if (AtEnd() || maxChars == 0) return false;
    const size_t start = pos_;
    const size_t window = std::min(maxChars, text_.size() - start);
    const void* feed = std::memchr(text_.data() + start, '\n', window);
    // With no line feed inside the window, the line is cut at the window and the rest is the next
    // read: "abcdef\n" with maxChars 4 gives "abcd", then "ef\n".
    pos_ = feed ? static_cast<size_t>(static_cast<const char*>(feed) - text_.data()) + 1 : start + window;
    line = text_.substr(start, pos_ - start);
    return true;
}

bool TextScanner::ReadLine(std::string& line, size_t maxChars) {
    std::string_view view;
    const bool got = ReadLineView(view, maxChars);
    line.assign(view);
    return got;
}

} // namespace rg
