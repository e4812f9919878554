#pragma once
// Fields of the CSV family's files: characters up to the delimiter, a line feed or the end of
// the text, neither terminator kept, so that successive reads walk the items of a file across
// its line ends. A field longer than its limit is cut there: the character after the limit is
// dropped and the rest of the field is read as the next one, so that a long header line never
// stops a reader; only a cut field that a reader takes as a number refuses the file.
#include "importers/support/TextScanner.h"

#include <string>
#include <string_view>
#include <vector>

namespace rg {

inline constexpr size_t kCsvFieldLength = 254;

enum class FieldEnd { Delimiter, LineEnd, EndOfText, Cut };

// One field from the cursor; Cut when it ended at the limit (inside its line).
FieldEnd ReadCsvField(TextScanner& in, std::string& field, char delimiter = ',', size_t maxLength = kCsvFieldLength);
// The same as a view into the text.
FieldEnd ReadCsvFieldView(TextScanner& in, std::string_view& field, char delimiter = ',',
                          size_t maxLength = kCsvFieldLength);

// Pieces between occurrences of the delimiter text, in order; empty pieces only when keepEmpty.
// An empty delimiter gives the whole text.
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter, bool keepEmpty);
int CountCommas(std::string_view text);

// A cursor that mixes field reads with the word and line reads the readers make on the same
// file, and knows whether the last field ended its line.
class CsvCursor {
public:
    explicit CsvCursor(std::string_view text, char delimiter = ',') : in_(text), delimiter_(delimiter) {}

    void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
    // The next field (cut at the limit); false at the end of the text before any character of
    // it. A last field that ends with the text counts.
    bool Next(std::string& field);
    bool NextView(std::string_view& field);
    // The next field as a number's text: false also when it was cut.
    bool Value(std::string_view& field) { return NextView(field) && last_ != FieldEnd::Cut; }
    FieldEnd LastEnd() const { return last_; }
    // The last field ended inside its line (at a delimiter or cut at the limit).
    bool InLine() const { return last_ == FieldEnd::Delimiter || last_ == FieldEnd::Cut; }
    bool AtEnd() const { return in_.AtEnd(); }
    // The offset of the cursor in the text.
    size_t Position() const { return in_.Position(); }

    // Fields until one equals the word (or, with contains, holds it); false at the end first.
    bool SkipToField(std::string_view word, bool contains = false, int* fieldsInLine = nullptr);
    // The rest of the current line, line end removed; empty when the last field ended its line.
    std::string RestOfLine();
    // Reads to the end of the current line; false when nothing was left.
    bool SkipLine();
    // The same, keeping what was read (line end removed).
    bool Line(std::string& line);
    // The next blank-separated word.
    bool Word(std::string& word);
    // The next number (C locale); false when there is none.
    bool Number(double& value);

private:
    TextScanner in_;
    char delimiter_;
    FieldEnd last_ = FieldEnd::LineEnd;  // the text starts at a line start
};

} // namespace rg
