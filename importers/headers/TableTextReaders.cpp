// The table readers: "Z[µm]" tab columns, the five-field .DAT table and the "points" list.
#include "importers/headers/BracketedTextReaders.h"

#include "importers/support/DateTexts.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <string>
#include <vector>

namespace rg {

namespace {

constexpr size_t kLineChars = 1023;

bool HasAny(const std::string& line, std::string_view a, std::string_view b) {
    return line.find(a) != std::string::npos || line.find(b) != std::string::npos;
}

} // namespace

bool ReadZxTextFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line;
    // Text is decoded to UTF-8, so "µ" is the same whether the file was Windows-1252 or UTF-8.
    if (!in.ReadLine(line, kLineChars) || !HasAny(line, "Z[\xC2\xB5m]", "Z [\xC2\xB5m]")) return false;
    const double xFactor = HasAny(line, "X [\xC2\xB5m]", "X[\xC2\xB5m]") ? 1.0 : 0.001;
    in.ReadLine(line, kLineChars);  // column units or blank
    // x and z between tabs (more columns may follow), a comma read as the decimal point; a line
    // without the second field (a comment) is passed over.
    PointList points(call.maxPoints);
    const FieldLine shape{'\t', 2, kAnyFields, 0, 1, true, true, 0, true};
    return ReadFieldLines(call, text, in, shape, points, xFactor) && StoreResampled(call, points, -1.0);
}

bool ReadDatCsvFile(ProfileReadCall& call) {
    std::string own;
    std::vector<std::string_view> lines;
    if (!call.heights || !ReadReaderLines(call, own, lines, 1) || lines.empty()) return false;
    std::vector<std::string> fields;
    if (SplitIntoTokens(lines[0], ',', fields) != 5) return false;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    // Five fields a line: the third is x, the second the height.
    PointList points(call.maxPoints);
    return ReadFieldLines(call, text, in, FieldLine{',', 5, 5, 2, 1, false}, points, 1000.0, -1000.0) &&
           StoreResampled(call, points, -1.0);
}

bool ReadPointsSpacingFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string_view line;
    std::vector<std::string> words;
    if (!in.ReadLineView(line, 35999) || SplitIntoTokens(LineBody(line), ' ', words) < 1 ||
        !EqualsNoCase(words[0], "points"))
        return false;
    long long n = 0;
    if (words.size() >= 3 && !StatedCount(call, text, words[2], "points", n)) return false;
    double spacing = 0.1;
    // Line 2 gives the spacing when it begins with the word; else it is the first height.
    TextScanner heights = in;
    if (in.ReadLineView(line, 35999) && SplitIntoTokens(LineBody(line), ' ', words) >= 1 &&
        EqualsNoCase(words[0], "spacing")) {
        spacing = 0.0;
        if (words.size() >= 3 && !NumberOrRefuse(call, text, words[2], spacing)) return false;
        heights = in;
    }
    const int count = LimitedPointCount(call, n);
    if (count < 1) return false;
    // One height a line; a list shorter than its stated count is truncated.
    for (int i = 0; i < count; ++i) {
        std::string_view culprit;
        do {
            if (!heights.ReadLineView(line, 35999)) return false;
        } while (IsBlankLine(line));  // no line of a height (the tail of a long one among them)
        if (!FieldNumber(LineBody(line), true, call.heights[i], culprit)) return RefuseNotANumber(call, text, culprit);
    }
    // The lines after the stated heights hold none.
    if (count == n && !NoValueLineBeyondCount(call, text, heights, n)) return false;
    call.spacing = spacing;
    call.count = count;
    call.identification = call.fileName;
    SetFileDate(call);
    return true;
}

} // namespace rg
