#pragma once
// A cursor over text in memory with the reads that C's stdio gives the readers: whitespace
// separated tokens (%s), numbers (%lf, %d) in the C locale whatever the environment, single
// characters and bounded lines (fgets). Reads never go past the text.
#include "platform/core/NumberText.h"

#include <cstddef>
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

} // namespace rg
