#pragma once
// The record rule of the text readers. A reader that takes a file reads every data record whole,
// in its layout, into the numbers its text holds. A record that does not read refuses the file
// with "line <n>: "<text>" is not a number." and ends the search of the chain, unless nothing but
// text that is no record follows it: such a footer ends the data.
#include "importers/ReaderCall.h"
#include "importers/TextScanner.h"

#include <string_view>

namespace rg {

// The line without the line feeds and carriage returns at its end (WithoutLineEnd as a view).
std::string_view LineBody(std::string_view line);

// Refuses the file for the text `what` (a view into the reader's text) that does not read as a
// number, naming its line. The search ends there. Always false (count 0).
bool RefuseNotANumber(ProfileReadCall& call, std::string_view text, std::string_view what);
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
// the fields (no decimal comma), a field that begins with a zero before a digit ("034") is the
// tail of a number that a decimal comma or a thousands separator split, not a number: no writer
// of numbers begins one so.
inline bool FieldNumber(std::string_view field, bool decimalComma, double& value, std::string_view& culprit) {
    if (ParseWholeNumber(field, value, decimalComma)) {
        if (decimalComma) return true;
        const size_t first = field.find_first_not_of(" \t+-");
        if (first == std::string_view::npos || first + 1 >= field.size() || field[first] != '0' ||
            field[first + 1] < '0' || field[first + 1] > '9')
            return true;
    }
    culprit = field;
    return false;
}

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
// refuses the file when one does. The count read; -1 when the file was refused.
int ReadHeightsToEnd(ProfileReadCall& call, std::string_view text, TextScanner& in, double* heights, int max,
                     double factor = 1.0);

// What a line gave a reader that walks its records line by line: a record, none because the list
// is full, a line that the layout passes over (a comment), or a line that does not read.
enum class LineRecord { Taken, Full, PassedOver, NoRecord };

// Walks the lines from the cursor to the end of its text, blank ones passed over: record(line,
// keep, culprit) reads one whole (keep: the reader stores it; false: only whether it reads) and
// says what it gave; culprit is the text that is no number when it is NoRecord (the line, for
// fields missing or left over). A line that is no record ends the records when none follows it in
// the cursor's text, and refuses the file (naming its line in text) when one does. A first line
// that is none is another layout's (false, no message), unless the layout has a header of its own
// that recognised the file (headed). Full stops the walk. False when the file was refused or is
// not the layout.
template <class Record>
bool WalkRecordLines(ProfileReadCall& call, std::string_view text, TextScanner& in, bool headed, Record record) {
    std::string_view line, culprit;
    bool any = false;
    while (in.ReadLineView(line, 35999)) {
        if (IsSpaceChar(line.front()) && line.find_first_not_of(" \t\r\n") == std::string_view::npos) continue;
        const LineRecord r = record(LineBody(line), true, culprit);
        if (r == LineRecord::Full) break;
        if (r == LineRecord::PassedOver) continue;
        if (r == LineRecord::Taken) {
            any = true;
            continue;
        }
        if (!any && !headed) return false;
        const auto reads = [&record](std::string_view l) {
            std::string_view unused;
            return l.find_first_not_of(" \t") != std::string_view::npos && record(l, false, unused) == LineRecord::Taken;
        };
        if (!any || AnyLineReads(in.Rest(), reads)) return RefuseNotANumber(call, text, culprit);
        break;
    }
    return true;
}

} // namespace rg
