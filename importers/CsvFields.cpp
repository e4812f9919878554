/*
 * Reads delimited text field by field and line by line. ReadCsvField is the base: it takes
 * characters up to a delimiter or line end and reports which one ended the field. CsvCursor wraps
 * a TextScanner and remembers in last_ how its latest read ended; SkipToField relies on that to
 * restart its field count at each new line, and RestOfLine relies on it to tell whether a line is
 * still open. SplitString and CountCommas work on whole strings instead.
 */
#include "importers/CsvFields.h"

#include "importers/TextUtilities.h"

namespace rg {

// Neither the delimiter nor the '\n' is stored. A character that arrives once maxLength are held
// is consumed and dropped: with maxLength 3, "abcd," gives "abc" and TooLong, leaving the scanner
// after the 'd'.
FieldEnd ReadCsvField(TextScanner& in, std::string& field, char delimiter, size_t maxLength) {
    field.clear();
    char c = 0;
    while (in.GetChar(c)) {
        if (c == delimiter) return FieldEnd::Delimiter;
        if (c == '\n') return FieldEnd::LineEnd;
        if (field.size() >= maxLength) return FieldEnd::TooLong;
        field.push_back(c);
    }
    return FieldEnd::EndOfText;
}

// An empty delimiter gives the whole text as one piece. "a,,b" gives {"a", "b"}, or {"a", "", "b"}
// with keepEmpty; empty text with keepEmpty gives one empty piece.
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter, bool keepEmpty) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(delimiter, start);
        const std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (keepEmpty || !piece.empty()) pieces.emplace_back(piece);
        if (at == std::string_view::npos) break;
        start = at + delimiter.size();
    }
    return pieces;
}

int CountCommas(std::string_view text) { return CountChar(text, ','); }

// False on an overlong field (which sets overlong_) or at end of text with nothing read; a last
// field that has no line end still counts.
bool CsvCursor::Next(std::string& field) {
    const bool wasAtEnd = in_.AtEnd();
    last_ = ReadCsvField(in_, field, delimiter_);
    if (last_ == FieldEnd::TooLong) {
        overlong_ = true;
        return false;
    }
    return !(last_ == FieldEnd::EndOfText && (wasAtEnd || field.empty()));
}

// position counts fields from 1 since the last line end, so *fieldsInLine is the 1-based column of
// the match.
bool CsvCursor::SkipToField(std::string_view word, bool contains, int* fieldsInLine) {
    std::string field;
    int position = 0;
    for (;;) {
        const bool lineStart = last_ == FieldEnd::LineEnd;
        if (lineStart) position = 0;
        if (!Next(field)) return false;
        ++position;
        if (contains ? field.find(word) != std::string::npos : field == word) {
            if (fieldsInLine) *fieldsInLine = position;
            return true;
        }
        if (last_ == FieldEnd::EndOfText) return false;
    }
}

// Empty when the previous read already ended its line or the text.
std::string CsvCursor::RestOfLine() {
    if (last_ == FieldEnd::LineEnd || last_ == FieldEnd::EndOfText) return {};
    std::string line;
    Line(line);
    return line;
}

bool CsvCursor::SkipLine() {
    std::string line;
    return Line(line);
}

// Marks a line end, so the next SkipToField starts counting afresh.
bool CsvCursor::Line(std::string& line) {
    line.clear();
    if (in_.AtEnd()) return false;
    in_.ReadLine(line, std::string::npos);
    last_ = FieldEnd::LineEnd;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

// Word and Number both leave last_ inside a line, so a following RestOfLine reads on.
bool CsvCursor::Word(std::string& word) {
    if (in_.ScanToken(word) != ScanResult::Ok) return false;
    last_ = FieldEnd::Delimiter;  // inside a line
    return true;
}

bool CsvCursor::Number(double& value) {
    if (in_.ScanDouble(value) != ScanResult::Ok) return false;
    last_ = FieldEnd::Delimiter;
    return true;
}

} // namespace rg
