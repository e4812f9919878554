/*
 * Carries out the record rule of the text readers: numbers are read whole through TextScanner, and
 * a text that is not one refuses the file through RefuseNotANumber, which shows the line and the
 * text through the host, sets the count to 0 and marks the findings refused. ScanCountedNumber and
 * ReadCountedHeights read as many numbers as a file states, while ReadHeightsToEnd reads until the
 * data ends and uses LaterLineReads with IsLineOfNumbers to tell a footer from a faulty record.
 */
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

// at is taken by value, so the caller's cursor stays where the number failed to read.
bool RefuseWordAt(ProfileReadCall& call, std::string_view text, TextScanner at) {
    std::string_view word;
    at.ScanTokenView(word, 35999);
    return RefuseNotANumber(call, text, word);
}

bool IsLineOfNumbers(std::string_view line, bool decimalComma) {
    TextScanner in(line);
    in.ReadDecimalCommas(decimalComma);
    double v = 0.0;
    // An empty or blank line reaches End with no numbers and is not a line of numbers; "1 2 x"
    // gives NoMatch at "x".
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
    // NoMatch leaves the cursor at the word, which is what RefuseWordAt quotes; End returns false
    // with no message.
    if (r == ScanResult::NoMatch) return RefuseWordAt(call, text, in);
    return r == ScanResult::Ok;
}

bool ScanNumberThenComma(ProfileReadCall& call, std::string_view text, TextScanner& in, double& value) {
    if (!ScanCountedNumber(call, text, in, value, ",")) return false;
    // The probe is a copy, so the cursor moves past the next character only when that character is
    // a comma.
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
        // If a later line is all numbers, the word is a faulty record and the file is refused; if
        // not, the word begins a footer, and the cursor stays on it.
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
