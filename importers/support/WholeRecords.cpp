/*
 * Carries out the refusals and count checks of the text readers. Every refusal goes through
 * RefuseText, which shows "line n: ..." through the call's host, sets the count to 0 and marks the
 * findings refused. The count checks test how a header writes its count, and after the stated
 * values look for more through copies of the TextScanner, so the caller's cursor stays.
 * ReadHeightsToEnd reads numbers up to a word and decides, from the lines after it, whether the
 * word ends the data or refuses the file. ValueLines holds each line of values to the count of the
 * first.
 */
#include "importers/support/WholeRecords.h"

#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

namespace rg {

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

bool RefuseText(ProfileReadCall& call, std::string_view text, std::string_view what, std::string_view field,
                std::string_view problem) {
    // A value taken from a copy of its line is found in the text by its first occurrence.
    const bool inText = what.data() >= text.data() && what.data() <= text.data() + text.size();
    const size_t found = inText ? static_cast<size_t>(what.data() - text.data()) : text.find(what);
    const size_t offset = found == std::string_view::npos ? 0 : found;
    // The record's text up to its line end, cut after 60 bytes when longer.
    std::string quoted(LineBody(what.substr(0, what.find('\n'))));
    // Blanks are trimmed and collapsed before the 60-byte cut, so the cut counts the text as
    // shown.
    TrimBuffer(quoted);
    if (quoted.size() > 60) quoted = quoted.substr(0, 60) + "...";
    const std::string named = field.empty() ? std::string() : std::string(field) + " ";
    // A fresh scanner over the whole text counts lines from its start, whatever cursor the reader
    // holds.
    call.host().Show(FormatC("line %d: %s\"%s\" %s.", TextScanner(text).LineAt(offset), named, quoted, problem));
    call.count = 0;
    call.context.findings.refused = true;
    return false;
}

bool RefuseNotANumber(ProfileReadCall& call, std::string_view text, std::string_view what) {
    return RefuseText(call, text, what, {}, "is not a number");
}

bool RefuseBeyondCount(ProfileReadCall& call, std::string_view text, std::string_view what, long long held,
                       long long stated) {
    // The first extra value is point stated + 1: stated 100 and held 102 read "is point 101 of
    // 102, more than the 100 the file states".
    return RefuseText(call, text, what, {},
                      FormatC("is point %lld of %lld, more than the %lld the file states", stated + 1, held, stated));
}

namespace {

// Digits and then a decimal mark or a thousands separator before more digits.
bool WrittenWhole(std::string_view value) {
    size_t i = value.find_first_not_of(" \t");
    if (i == std::string_view::npos) return true;
    if (value[i] == '+' || value[i] == '-') ++i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    // Fails only for a digit run followed directly by '.' or ',' and another digit: "1,200" and
    // "12.5" fail, while "12", "12." and a blank value pass.
    return !(i + 1 < value.size() && (value[i] == '.' || value[i] == ',') && value[i + 1] >= '0' && value[i + 1] <= '9');
}

constexpr std::string_view kNotWhole = "is not written as a whole number";

std::string_view CountField(std::string_view field) { return field.empty() ? std::string_view("the count") : field; }

} // namespace

bool RefuseCountNotWhole(ProfileReadCall& call, std::string_view text, std::string_view value, std::string_view field) {
    const size_t first = value.find_first_not_of(" \t");
    const size_t start = first == std::string_view::npos ? 0 : first;
    // Only the first word is quoted, so "1,200 points" names "1,200".
    const size_t end = value.find_first_of(" \t\r\n", start);
    return RefuseText(call, text, value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                      CountField(field), kNotWhole);
}

bool StatedCount(ProfileReadCall& call, std::string_view text, std::string_view value, std::string_view field,
                 long long& count) {
    if (!WrittenWhole(value)) return RefuseCountNotWhole(call, text, value, field);
    count = AtoI(value);
    return true;
}

bool ScanStatedCount(ProfileReadCall& call, std::string_view text, TextScanner& in, std::string_view field,
                     long long& count) {
    in.SkipSpace();
    std::string_view word;
    // The word is read through a copy, so in stays before the count for ScanInteger.
    TextScanner(in).ScanTokenView(word, 35999);
    // No integer gives false without a refusal; the caller tells the two apart with Refused.
    if (in.ScanInteger(count) != ScanResult::Ok) return false;
    // ScanInteger stops at the '.' of "1.200", so this check, not the integer read, refuses such a
    // count.
    if (!WrittenWhole(word)) return RefuseCountNotWhole(call, text, word, field);
    return true;
}

bool NoValueBeyondCount(ProfileReadCall& call, std::string_view text, TextScanner in, long long stated, int perPoint) {
    double v = 0.0;
    in.SkipSpace();
    std::string_view first;
    // The first extra word is kept only to be quoted in the refusal.
    TextScanner(in).ScanTokenView(first, 35999);
    // Values as the layouts write them, a comma or semicolon after one among them.
    long long more = 0;
    while (in.ScanNumber(v, ",;") == ScanResult::Ok) {
        ++more;
        TextScanner after = in;
        char c = 0;
        // A separator is taken through a probe, so it is consumed only when it is one; "1.5, 2.5"
        // counts two values.
        if (after.GetChar(c) && (c == ',' || c == ';')) in = after;
    }
    if (more == 0) return true;
    // Extra values are rounded up to points: 5 extra with 2 a point give 3 points, reported as
    // stated + 3 held.
    const long long points = perPoint > 1 ? (more + perPoint - 1) / perPoint : more;
    return RefuseBeyondCount(call, text, first, stated + points, stated);
}

bool NoValueLineBeyondCount(ProfileReadCall& call, std::string_view text, TextScanner in, long long stated) {
    long long held = stated;
    std::string_view line, first;
    double unused = 0.0;
    // Blank lines part no values from the stated ones: the lines of values after them count too.
    while (in.ReadLineView(line, 35999)) {
        if (IsBlankLine(line)) continue;
        // The first line that is not one whole number ends the count.
        if (!ParseWholeNumber(LineBody(line), unused)) break;
        // True only for the first extra line, whose body is quoted; stated 3 and two more value
        // lines give held 5.
        if (held++ == stated) first = LineBody(line);
    }
    return held == stated || RefuseBeyondCount(call, text, first, held, stated);
}

bool IsCutRecord(std::string_view text, std::string_view line) {
    const bool inText = line.data() >= text.data() && line.data() + line.size() <= text.data() + text.size();
    // Only a line that is a view ending exactly at the end of the text, with no line feed after
    // it, can be a cut record.
    if (!inText || line.data() + line.size() != text.data() + text.size()) return false;
    // The last field of the line, after a field's letters ("Z" of "Z-1.2e"), begins as a number
    // and does not read as one.
    const size_t start = line.find_last_of(" \t,;");
    std::string_view last = start == std::string_view::npos ? line : line.substr(start + 1);
    while (!last.empty() && ((last.front() >= 'A' && last.front() <= 'Z') || (last.front() >= 'a' && last.front() <= 'z')))
        last.remove_prefix(1);
    double v = 0.0;
    // For "Z-1.2e", the letters are stripped to "-1.2e", which begins as a number but does not
    // read whole, so the record counts as cut.
    return !last.empty() && std::string_view("+-.0123456789").find(last.front()) != std::string_view::npos &&
           !ParseWholeNumber(last, v);
}

bool RefuseWordAt(ProfileReadCall& call, std::string_view text, TextScanner at) {
    std::string_view word;
    // at is a copy, so the caller's cursor stays on the word.
    at.ScanTokenView(word, 35999);
    return RefuseNotANumber(call, text, word);
}

bool IsLineOfNumbers(std::string_view line, bool decimalComma) {
    TextScanner in(line);
    in.ReadDecimalCommas(decimalComma);
    double v = 0.0;
    // Stops at the first NoMatch; a blank line reaches End at once with numbers 0 and is not a
    // line of numbers.
    for (int numbers = 0;; ++numbers) {
        const ScanResult r = in.ScanNumber(v);
        if (r == ScanResult::End) return numbers > 0;
        if (r == ScanResult::NoMatch) return false;
    }
}

bool NumberOrRefuse(ProfileReadCall& call, std::string_view text, std::string_view value, double& number,
                    bool decimalComma) {
    return ParseWholeNumber(value, number, decimalComma) || RefuseNotANumber(call, text, value);
}

bool ScanCountedNumber(ProfileReadCall& call, std::string_view text, TextScanner& in, double& value,
                       std::string_view terminators) {
    const ScanResult r = in.ScanNumber(value, terminators);
    // A word is refused, quoting its text; End gives false without a refusal, as the file holds
    // fewer values than it states.
    if (r == ScanResult::NoMatch) return RefuseWordAt(call, text, in);
    return r == ScanResult::Ok;
}

bool ScanNumberThenComma(ProfileReadCall& call, std::string_view text, TextScanner& in, double& value) {
    if (!ScanCountedNumber(call, text, in, value, ",")) return false;
    TextScanner probe = in;
    char c = 0;
    // Taken through a probe, so a number with no comma after it leaves the cursor right after the
    // number.
    if (probe.GetChar(c) && c == ',') in = probe;
    return true;
}

bool ReadCountedHeights(ProfileReadCall& call, std::string_view text, TextScanner& in, double* heights, int count,
                        double factor) {
    for (int i = 0; i < count; ++i) {
        double h = 0.0;
        if (!ScanCountedNumber(call, text, in, h)) return false;
        // heights must have room for count values.
        heights[i] = h * factor;
    }
    return true;
}

namespace {

size_t LineStartOf(std::string_view text, size_t at) {
    // The search starts at at - 1, so a line feed at at itself is not taken as the start of its
    // line.
    const size_t feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    return feed == std::string_view::npos ? 0 : feed + 1;
}

std::string_view LineBodyAt(std::string_view text, size_t start) {
    const size_t end = text.find('\n', start);
    return LineBody(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

} // namespace

bool ValueLines::Take(size_t at) {
    constexpr size_t kNone = std::string_view::npos;
    // Only the blanks between the values are looked at again.
    const bool newLine = lineStart_ == kNone || text_.substr(scanned_, at - scanned_).find('\n') != kNone;
    scanned_ = at;
    if (newLine) {
        // The first line's count becomes the shape when the next line begins. Values 3, 3, 2 pass,
        // since a short last line is never checked; a line of 4 fails at its fourth value, and a
        // line of 2 fails when the line after it begins.
        if (lineStart_ != kNone && shape_ == 0) shape_ = onLine_;
        if (lineStart_ != kNone && onLine_ != shape_) return false;
        lineStart_ = LineStartOf(text_, at);
        onLine_ = 0;
    }
    return ++onLine_ <= shape_ || shape_ == 0;
}

std::string_view ValueLines::Line() const {
    // Before any Take there is no line, and the view is empty.
    return lineStart_ == std::string_view::npos ? std::string_view() : LineBodyAt(text_, lineStart_);
}

int ReadHeightsToEnd(ProfileReadCall& call, std::string_view text, TextScanner& in, double* heights, int max,
                     double factor, bool headed) {
    int count = 0;
    ValueLines lines(text);
    // Stops at max without reading on, so later numbers are left for the caller.
    while (count < max) {
        double h = 0.0;
        in.SkipSpace();
        // The offset is taken after the blanks, so Take and the line checks see the value's own
        // start.
        const size_t at = in.Position();
        const ScanResult r = in.ScanNumber(h);
        if (r == ScanResult::End) break;
        if (r == ScanResult::NoMatch) {
            const bool comma = in.DecimalCommas();
            std::string_view word;
            // The word is read through a copy, so RefuseWordAt reads it again from the same
            // cursor.
            TextScanner(in).ScanTokenView(word, 35999);
            const auto isNumber = [comma](std::string_view w) {
                double v = 0.0;
                return ParseWholeNumber(w, v, comma);
            };
            // The word is a fault when a header recognised the file and no height was read yet, a
            // later line holds only numbers, a number follows it after earlier words of its line,
            // or the text was cut in its line. Otherwise the heights end there, with the cursor on
            // the word.
            if ((headed && count == 0) ||
                LaterLineReads(text, at, [comma](std::string_view l) { return IsLineOfNumbers(l, comma); }) ||
                AmongValuesOfItsLine(text, word, isNumber) || IsCutRecord(text, LineBodyAt(text, LineStartOf(text, at)))) {
                RefuseWordAt(call, text, in);
                return -1;
            }
            break;
        }
        // A line whose count of values breaks the shape is quoted whole.
        if (!lines.Take(at)) {
            RefuseNotANumber(call, text, lines.Line());
            return -1;
        }
        heights[count++] = h * factor;
    }
    return count;
}

} // namespace rg
