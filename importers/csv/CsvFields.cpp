/*
 * Reads fields that end at a delimiter, a line feed or the end of the text from a TextScanner, as
 * views or as copies. CsvCursor wraps them and keeps in last_ how its last read ended. Word,
 * Number and Line reads also set last_, so field reads and word reads can be mixed on one cursor.
 * SplitString and CountCommas work on whole strings, apart from any cursor.
 */
#include "importers/csv/CsvFields.h"

#include "importers/support/TextUtilities.h"

namespace rg {

FieldEnd ReadCsvFieldView(TextScanner& in, std::string_view& field, char delimiter, size_t maxLength) {
    const std::string_view rest = in.Rest();
    // The window is one past the limit, so a terminator just after the limit still ends the field
    // normally. With maxLength 254 and a comma at index 254, the field is 254 characters long and
    // ends at the Delimiter. If index 254 holds any other character, the field is Cut instead.
    const size_t window = maxLength < rest.size() ? maxLength + 1 : rest.size();
    for (size_t i = 0; i < window; ++i) {
        const char c = rest[i];
        if (c == delimiter || c == '\n') {
            field = rest.substr(0, i);
            in.Advance(i + 1);
            return c == delimiter ? FieldEnd::Delimiter : FieldEnd::LineEnd;
        }
    }
    // Reached only when the window holds no terminator: a rest that fits is the last field of the
    // text, and it is empty when the scanner is already at the end.
    if (rest.size() <= maxLength) {
        field = rest;
        in.Advance(rest.size());
        return FieldEnd::EndOfText;
    }
    // At the limit: the next character is dropped and the field ends there.
    field = rest.substr(0, maxLength);
    // Skips the dropped character as well as the field itself.
    in.Advance(maxLength + 1);
    return FieldEnd::Cut;
}

FieldEnd ReadCsvField(TextScanner& in, std::string& field, char delimiter, size_t maxLength) {
    std::string_view view;
    const FieldEnd end = ReadCsvFieldView(in, view, delimiter, maxLength);
    field.assign(view);
    return end;
}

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
        // With "a,,b" and keepEmpty false the pieces are "a" and "b". A trailing "a," gives an
        // empty last piece, which is kept only with keepEmpty.
        start = at + delimiter.size();
    }
    return pieces;
}

int CountCommas(std::string_view text) { return CountChar(text, ','); }

bool CsvCursor::NextView(std::string_view& field) {
    const bool wasAtEnd = in_.AtEnd();
    last_ = ReadCsvFieldView(in_, field, delimiter_);
    // With "a,b" the cursor gives "a", then "b", then false. With "a," the empty field after the
    // comma is not counted, because the scanner was already at the end.
    return !(last_ == FieldEnd::EndOfText && (wasAtEnd || field.empty()));
}

bool CsvCursor::Next(std::string& field) {
    std::string_view view;
    const bool got = NextView(view);
    field.assign(view);
    return got;
}

bool CsvCursor::SkipToField(std::string_view word, bool contains, int* fieldsInLine) {
    // A field can equal or hold the word only where the text holds it: without it the walk
    // would end at the end of the text anyway.
    if (!word.empty() && in_.Rest().find(word) == std::string_view::npos) {
        in_.Advance(in_.Rest().size());
        last_ = FieldEnd::EndOfText;
        return false;
    }
    std::string_view field;
    int position = 0;
    for (;;) {
        // Positions are 1-based within the current line, and each part of a Cut field counts as a
        // position of its own.
        const bool lineStart = last_ == FieldEnd::LineEnd;
        if (lineStart) position = 0;
        if (!NextView(field)) return false;
        ++position;
        if (contains ? field.find(word) != std::string_view::npos : field == word) {
            if (fieldsInLine) *fieldsInLine = position;
            return true;
        }
        if (last_ == FieldEnd::EndOfText) return false;
    }
}

std::string CsvCursor::RestOfLine() {
    // After a LineEnd or EndOfText, nothing of the line is left to return.
    if (last_ == FieldEnd::LineEnd || last_ == FieldEnd::EndOfText) return {};
    std::string line;
    Line(line);
    return line;
}

bool CsvCursor::SkipLine() {
    std::string line;
    return Line(line);
}

bool CsvCursor::Line(std::string& line) {
    line.clear();
    if (in_.AtEnd()) return false;
    in_.ReadLine(line, std::string::npos);
    // Marks a line start, so the next SkipToField starts counting positions again from 1.
    last_ = FieldEnd::LineEnd;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

bool CsvCursor::Word(std::string& word) {
    if (in_.ScanToken(word) != ScanResult::Ok) return false;
    last_ = FieldEnd::Delimiter;  // inside a line
    return true;
}

bool CsvCursor::Number(double& value) {
    if (in_.ScanNumber(value) != ScanResult::Ok) return false;
    last_ = FieldEnd::Delimiter;
    return true;
}

} // namespace rg
