#pragma once
// The record rule of the text readers. A reader that takes a file reads every data record whole,
// in its layout, into the numbers its text holds. A record that does not read refuses the file
// with "line <n>: "<text>" is not a number." and ends the search of the chain, unless nothing but
// text that is no record follows it: such a footer ends the data.
#include "importers/ReaderCall.h"
#include "importers/support/TextScanner.h"

#include <string_view>

namespace rg {

// The line without the line feeds and carriage returns at its end (WithoutLineEnd as a view).
std::string_view LineBody(std::string_view line);

// Refuses the file for the text `what` (a view into the reader's text, or a copy of a part of it)
// naming its line: "line <n>: [<field> ]"<text>" <problem>.". The search ends there. Always false
// (count 0).
bool RefuseText(ProfileReadCall& call, std::string_view text, std::string_view what, std::string_view field,
                std::string_view problem);
// The same for a text that does not read as a number.
bool RefuseNotANumber(ProfileReadCall& call, std::string_view text, std::string_view what);
// The same for the first value beyond the points the file states, with both counts.
bool RefuseBeyondCount(ProfileReadCall& call, std::string_view text, std::string_view what, long long held,
                       long long stated);
// The same for the word at the cursor.
bool RefuseWordAt(ProfileReadCall& call, std::string_view text, TextScanner at);
// The reader refused the file for a cause it found (no later reader tries it).
inline bool Refused(const ProfileReadCall& call) { return call.context.findings.refused; }

// A line of the text reads as a record (reads(line body) is true).
template <class Reads>
bool AnyLineReads(std::string_view lines, Reads reads) {
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        if (reads(LineBody(lines.substr(0, end)))) return true;
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
    return false;
}
// A line after the one that holds the offset reads as a record: a record that does not read
// before it is then a fault of the file, not the end of its data.
template <class Reads>
bool LaterLineReads(std::string_view text, size_t offset, Reads reads) {
    const size_t end = text.find('\n', offset);
    return end != std::string_view::npos && AnyLineReads(text.substr(end + 1), reads);
}

// A word (a view into the text) among the values of its line: words before it on the line and,
// after it, one that reads as a value (reads(word) is true). The file then holds values after it,
// as one that writes all its values on one line holds them: the word is no footer that ends them.
template <class Reads>
bool AmongValuesOfItsLine(std::string_view text, std::string_view word, Reads reads) {
    const size_t at = static_cast<size_t>(word.data() - text.data());
    const size_t start = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const std::string_view before = text.substr(start == std::string_view::npos ? 0 : start + 1,
                                                at - (start == std::string_view::npos ? 0 : start + 1));
    if (before.find_first_not_of(" \t\r") == std::string_view::npos) return false;
    const size_t after = at + word.size();
    const size_t end = text.find('\n', after);
    TextScanner words(text.substr(after, end == std::string_view::npos ? std::string_view::npos : end - after));
    std::string_view next;
    while (words.ScanTokenView(next, 35999) == ScanResult::Ok)
        if (reads(next)) return true;
    return false;
}

// Blank, tab, carriage return or line feed only (or nothing).
bool IsBlankLine(std::string_view line);

// A line of numbers only (at least one), each read whole, between blanks.
bool IsLineOfNumbers(std::string_view line, bool decimalComma);

// A number of a file's header (a view into the text, or a copy of it) read whole; a text that is
// none refuses the file for it.
bool NumberOrRefuse(ProfileReadCall& call, std::string_view text, std::string_view value, double& number,
                    bool decimalComma = true);

// The fields of a record line between separators, at most max + 1 of them stored (one more tells
// that the line has too many): a separator at the end of the line closes the last field and
// opens none. The number of fields. (Inline, as the field reads below: records come by the million.)
inline int RecordFields(std::string_view line, char separator, std::string_view* fields, int max) {
    line = LineBody(line);
    if (!line.empty() && line.back() == separator) line.remove_suffix(1);
    int n = 0;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != separator) continue;
        if (n <= max) fields[n] = line.substr(start, i - start);
        ++n;
        start = i + 1;
    }
    return n;
}

// The field read whole as a number; false (culprit the field) when it is none. Where commas part
// the fields (no decimal comma), a field that begins with a zero before a digit ("034", "050") is
// the tail of a number that a thousands separator or a decimal comma split, not a number. Numbers
// padded with zeros to a width ("0001.234", "-0000.050") are told from such tails by their
// decimal point after a run of digits other than a thousands group's three.
inline bool FieldNumber(std::string_view field, bool decimalComma, double& value, std::string_view& culprit) {
    if (ParseWholeNumber(field, value, decimalComma)) {
        if (decimalComma) return true;
        const size_t first = field.find_first_not_of(" \t+-");
        if (first == std::string_view::npos || first + 1 >= field.size() || field[first] != '0' ||
            field[first + 1] < '0' || field[first + 1] > '9')
            return true;
        size_t digits = first;
        while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
        if (digits < field.size() && field[digits] == '.' && digits - first != 3) return true;
    }
    culprit = field;
    return false;
}

// A count of points as a header writes it: a whole number. One written with a decimal mark or a
// thousands separator after its first digits ("1.200", "1,200") could mean either and refuses the
// file, naming the field and its text; otherwise the count is what the text begins with, as C's
// atoi reads it (0 without digits). False when refused.
bool StatedCount(ProfileReadCall& call, std::string_view text, std::string_view value, std::string_view field,
                 long long& count);
// The refusal of StatedCount for its value.
bool RefuseCountNotWhole(ProfileReadCall& call, std::string_view text, std::string_view value, std::string_view field);
// The same for the count at the cursor: false when there is none (the file is refused when
// Refused(call) says so), else the cursor is after its digits.
bool ScanStatedCount(ProfileReadCall& call, std::string_view text, TextScanner& in, std::string_view field,
                     long long& count);

// After the values of the points a file states (perPoint a point, all of them read), the layout
// has nothing more: a number at the cursor means that the file holds more points than it states,
// or that a thousands separator parted a value in two, and refuses the file with both counts.
// False when refused.
bool NoValueBeyondCount(ProfileReadCall& call, std::string_view text, TextScanner in, long long stated,
                        int perPoint = 1);

// The same for a layout of one value a line: a line of a value at the cursor (after blank ones, if
// any) is one more than the file states.
bool NoValueLineBeyondCount(ProfileReadCall& call, std::string_view text, TextScanner in, long long stated);

// The values of a layout that writes them a fixed number to a line, as many as its first line of
// them holds (the last line may hold fewer): a line of more (a thousands separator that parts a
// value in two) or of fewer breaks the shape.
class ValueLines {
public:
    explicit ValueLines(std::string_view text) : text_(text) {}
    // The next value starts at offset at (blanks before it skipped). False when its line, or the
    // line before it, breaks the shape.
    bool Take(size_t at);
    // The line that broke it, without its line end.
    std::string_view Line() const;

private:
    std::string_view text_;
    size_t lineStart_ = std::string_view::npos;
    size_t scanned_ = 0;
    int shape_ = 0, onLine_ = 0;
};

// One number read whole at the cursor, in a count of them that the file states: a word refuses
// the file for it; the end of the text gives false (the file holds fewer than it states).
bool ScanCountedNumber(ProfileReadCall& call, std::string_view text, TextScanner& in, double& value,
                       std::string_view terminators = {});
// The same, then the comma that a layout writes after the number, when there is one.
bool ScanNumberThenComma(ProfileReadCall& call, std::string_view text, TextScanner& in, double& value);
// count numbers read whole into heights, each times factor, as ScanCountedNumber reads them.
bool ReadCountedHeights(ProfileReadCall& call, std::string_view text, TextScanner& in, double* heights, int count,
                        double factor = 1.0);
// Numbers read whole into heights from the cursor to the end of the data, at most max (the cursor
// stays after the last one taken): a word ends the data when no line of numbers follows it, and
// refuses the file when one does, when a number follows it among the values of its line, or when
// the file was cut in it. Every line holds as many heights as
// the first, the last may hold fewer: another line refuses the file. The count read; -1 when the
// file was refused.
// With headed, a header of the layout recognised the file: a first height that is none refuses it.
int ReadHeightsToEnd(ProfileReadCall& call, std::string_view text, TextScanner& in, double* heights, int max,
                     double factor = 1.0, bool headed = false);

// What a line gave a reader that walks its records line by line: a record, none because the list
// is full, a line that the layout passes over (a comment), or a line that does not read.
enum class LineRecord { Taken, Full, PassedOver, NoRecord };

// A record line that does not read at the very end of a text that ends inside it (no line feed
// after it), its last field beginning as a number does: the file was cut there, and the line is
// no footer that ends the data.
bool IsCutRecord(std::string_view text, std::string_view culprit);

// A line that no record is: one that begins with "#", the mark of a comment in the files of many
// programs, and, before the first record of a layout with a header of its own, one without a digit
// (a row of column names or units).
inline bool IsCommentLine(std::string_view body, bool beforeRecordsOfHeaded) {
    const size_t first = body.find_first_not_of(" \t");
    if (first != std::string_view::npos && body[first] == '#') return true;
    return beforeRecordsOfHeaded && body.find_first_of("0123456789") == std::string_view::npos;
}

// Walks the lines from the cursor to the end of its text, blank ones passed over: record(line,
// keep, culprit) reads one whole (keep: the reader stores it; false: only whether it reads) and
// says what it gave; culprit is the text that is no number when it is NoRecord (the line, for
// fields missing or left over). A line that is no record ends the records when none follows it in
// the cursor's text, and refuses the file (naming its line in text) when one does or the file was
// cut in it; comment lines (IsCommentLine) are passed over. A first line that is none is another
// layout's (false, no message), unless the layout has a header of its own that recognised the file
// (headed). Full stops the walk; when the list was full at the count the file states (stated,
// above 0), a record in the line that found it full refuses the file with both counts. False when
// the file was refused or is not the layout.
template <class Record>
bool WalkRecordLines(ProfileReadCall& call, std::string_view text, TextScanner& in, bool headed, Record record,
                     long long stated = 0) {
    std::string_view line, culprit;
    bool any = false;
    const auto reads = [&record](std::string_view l) {
        std::string_view unused;
        return l.find_first_not_of(" \t") != std::string_view::npos && record(l, false, unused) == LineRecord::Taken;
    };
    while (in.ReadLineView(line, 35999)) {
        if (IsSpaceChar(line.front()) && line.find_first_not_of(" \t\r\n") == std::string_view::npos) continue;
        const LineRecord r = record(LineBody(line), true, culprit);
        if (r == LineRecord::NoRecord && IsCommentLine(LineBody(line), headed && !any)) continue;
        if (r == LineRecord::Full) {
            if (stated <= 0 || !reads(LineBody(line))) break;
            // The records that follow it directly count too.
            long long held = stated + 1;
            TextScanner rest = in;
            std::string_view next;
            while (rest.ReadLineView(next, 35999))
                if (!IsBlankLine(next)) {
                    if (!reads(LineBody(next))) break;
                    ++held;
                }
            return RefuseBeyondCount(call, text, LineBody(line), held, stated);
        }
        if (r == LineRecord::PassedOver) continue;
        if (r == LineRecord::Taken) {
            any = true;
            continue;
        }
        if (!any && !headed) return false;
        if (!any || AnyLineReads(in.Rest(), reads) || IsCutRecord(text, LineBody(line)))
            return RefuseNotANumber(call, text, culprit);
        break;
    }
    return true;
}

} // namespace rg
