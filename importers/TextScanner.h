#pragma once
// A cursor over text in memory with the reads that C's stdio gives the readers: whitespace
// separated tokens (%s), numbers (%lf, %d) in the C locale whatever the environment, single
// characters and bounded lines (fgets). Reads never go past the text.
#include <cstddef>
#include <string>
#include <string_view>

namespace rg {

enum class ScanResult { Ok, NoMatch, End };

class TextScanner {
public:
    explicit TextScanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    size_t Position() const { return pos_; }
    void SkipSpace();
    // One byte; false at the end.
    bool GetChar(char& c);
    // Skips white space, then takes at most maxChars non-space characters.
    ScanResult ScanToken(std::string& token, size_t maxChars = 255);
    // The same as a view into the text (no copy).
    ScanResult ScanTokenView(std::string_view& token, size_t maxChars = 255);
    // Skips white space, then the longest number at the cursor ("+1.5e3", "-.5", "inf", "nan").
    // NoMatch leaves the cursor at the text that is not a number.
    ScanResult ScanDouble(double& value);
    // Decimal integer with sign; values beyond the range of long long clamp.
    ScanResult ScanInteger(long long& value);
    // As fgets with a buffer of maxChars + 1: up to maxChars characters, stopping after a line
    // feed, which is kept. False when nothing is left.
    bool ReadLine(std::string& line, size_t maxChars);
    // The same as a view into the text (no copy); valid as long as the text is.
    bool ReadLineView(std::string_view& line, size_t maxChars);
    // Back to the start of the text.
    void Rewind() { pos_ = 0; }
    // The text not read yet, and a move past n of its characters (never past the end).
    std::string_view Rest() const { return pos_ < text_.size() ? text_.substr(pos_) : std::string_view(); }
    void Advance(size_t n) { pos_ = n < text_.size() - pos_ ? pos_ + n : text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool IsSpaceChar(char c);

} // namespace rg
