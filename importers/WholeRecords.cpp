#include "importers/WholeRecords.h"

#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"

namespace rg {

bool RefuseNotANumber(ProfileReadCall& call, std::string_view text, std::string_view what) {
    // A value taken from a copy of its line is found in the text by its first occurrence.
    const bool inText = what.data() >= text.data() && what.data() <= text.data() + text.size();
    const size_t found = inText ? static_cast<size_t>(what.data() - text.data()) : text.find(what);
    const size_t offset = found == std::string_view::npos ? 0 : found;
    // The record's text up to its line end, cut after 60 bytes when longer.
    std::string quoted(LineBody(what.substr(0, what.find('\n'))));
    TrimBuffer(quoted);
    if (quoted.size() > 60) quoted = quoted.substr(0, 60) + "...";
    call.host().Show(FormatC("line %d: \"%s\" is not a number.", TextScanner(text).LineAt(offset), quoted));
    call.count = 0;
    call.context.findings.refused = true;
    return false;
}

bool RefuseWordAt(ProfileReadCall& call, std::string_view text, TextScanner at) {
    std::string_view word;
    at.ScanTokenView(word, 35999);
    return RefuseNotANumber(call, text, word);
}

bool IsLineOfNumbers(std::string_view line, bool decimalComma) {
    TextScanner in(line);
    in.ReadDecimalCommas(decimalComma);
    double v = 0.0;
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

int RecordFields(std::string_view line, char separator, std::string_view* fields, int max) {
    line = LineBody(line);
    if (!line.empty() && line.back() == separator) line.remove_suffix(1);
    int n = 0;
    for (;;) {
        const size_t at = line.find(separator);
        if (n <= max) fields[n] = line.substr(0, at);
        ++n;
        if (at == std::string_view::npos) return n;
        line.remove_prefix(at + 1);
    }
}

namespace {

// A zero before a digit at the start of the digits ("034", "-0034"): no writer of numbers begins
// one so.
bool LeadingZero(std::string_view field) {
    const size_t first = field.find_first_not_of(" \t+-");
    return first != std::string_view::npos && first + 1 < field.size() && field[first] == '0' && field[first + 1] >= '0' &&
           field[first + 1] <= '9';
}

} // namespace

bool FieldNumber(std::string_view field, bool decimalComma, double& value, std::string_view& culprit) {
    if (ParseWholeNumber(field, value, decimalComma) && (decimalComma || !LeadingZero(field))) return true;
    culprit = field;
    return false;
}

bool ScanCountedNumber(ProfileReadCall& call, std::string_view text, TextScanner& in, double& value,
                       std::string_view terminators) {
    const ScanResult r = in.ScanNumber(value, terminators);
    if (r == ScanResult::NoMatch) return RefuseWordAt(call, text, in);
    return r == ScanResult::Ok;
}

bool ScanNumberThenComma(ProfileReadCall& call, std::string_view text, TextScanner& in, double& value) {
    if (!ScanCountedNumber(call, text, in, value, ",")) return false;
    TextScanner probe = in;
    char c = 0;
    if (probe.GetChar(c) && c == ',') in = probe;
    return true;
}

bool ReadCountedHeights(ProfileReadCall& call, std::string_view text, TextScanner& in, double* heights, int count,
                        double factor) {
    for (int i = 0; i < count; ++i) {
        double h = 0.0;
        if (!ScanCountedNumber(call, text, in, h)) return false;
        heights[i] = h * factor;
    }
    return true;
}

int ReadHeightsToEnd(ProfileReadCall& call, std::string_view text, TextScanner& in, double* heights, int max,
                     double factor) {
    int count = 0;
    while (count < max) {
        double h = 0.0;
        const ScanResult r = in.ScanNumber(h);
        if (r == ScanResult::End) break;
        if (r == ScanResult::NoMatch) {
            const bool comma = in.DecimalCommas();
            if (LaterLineReads(text, in.Position(), [comma](std::string_view l) { return IsLineOfNumbers(l, comma); })) {
                RefuseWordAt(call, text, in);
                return -1;
            }
            break;
        }
        heights[count++] = h * factor;
    }
    return count;
}

} // namespace rg
