// The table readers: "Z[µm]" tab columns, the five-field .DAT table and the "points" list.
#include "importers/BracketedTextReaders.h"

#include "importers/DateTexts.h"
#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextScanner.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <string>
#include <vector>

namespace rg {

namespace {

// Passed to ReadLine as the length limit of each line of the tab table.
constexpr size_t kLineChars = 1023;

// True when either spelling occurs, so spaced and unspaced column headings both match.
bool HasAny(const std::string& line, std::string_view a, std::string_view b) {
    return line.find(a) != std::string::npos || line.find(b) != std::string::npos;
}

} // namespace

// The first line must name a Z[µm] column; X is taken as is when its heading says µm, else
// multiplied by 0.001, and Z is never scaled.
bool ReadZxTextFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line;
    // Text is decoded to UTF-8, so "µ" is the same whether the file was Windows-1252 or UTF-8.
    if (!in.ReadLine(line, kLineChars) || !HasAny(line, "Z[\xC2\xB5m]", "Z [\xC2\xB5m]")) return false;
    const double xFactor = HasAny(line, "X [\xC2\xB5m]", "X[\xC2\xB5m]") ? 1.0 : 0.001;
    // The second line is skipped unread, whatever it holds.
    in.ReadLine(line, kLineChars);  // column units or blank
    std::vector<double> x, z;
    std::vector<std::string> fields;
    // Commas become dots, so "1,5" reads as 1.5; lines with fewer than two tab fields are skipped,
    // and reading stops at maxPoints pairs.
    while (x.size() < static_cast<size_t>(call.maxPoints) && in.ReadLine(line, kLineChars)) {
        ReplaceChar(line, ',', '.');
        if (SplitIntoTokens(line, '\t', fields) < 2) continue;
        // X is parsed from the start of the whole line, that is, the first column.
        x.push_back(AtoF(line) * xFactor);
        z.push_back(AtoF(fields[1]));
    }
    if (!StoreResampledPoints(call, x, z, -1.0)) return false;
    SetFileDate(call);
    return true;
}

// Only the first line is read at first: it must split into exactly five comma fields before the
// whole file is read, and it is then also read as a point.
bool ReadDatCsvFile(ProfileReadCall& call) {
    std::string own;
    std::vector<std::string_view> lines;
    if (!call.heights || !ReadReaderLines(call, own, lines, 1) || lines.empty()) return false;
    std::vector<std::string> fields;
    if (SplitIntoTokens(lines[0], ',', fields) != 5 || !ReadReaderLines(call, own, lines)) return false;
    std::vector<double> x, z;
    // The cap counts lines, so skipped lines still use up the maxPoints budget.
    const size_t n = lines.size() < static_cast<size_t>(call.maxPoints) ? lines.size() : static_cast<size_t>(call.maxPoints);
    for (size_t i = 0; i < n; ++i) {
        // A line without a third field holds no point.
        if (SplitIntoTokens(lines[i], ',', fields) < 3) continue;
        x.push_back(AtoF(fields[2]) * 1000.0);
        // Field 2 gives x × 1000 and field 1 gives z × −1000, so 0.002 in field 1 becomes −2.
        z.push_back(AtoF(fields[1]) * -1000.0);
    }
    if (!StoreResampledPoints(call, x, z, -1.0)) return false;
    SetFileDate(call);
    return true;
}

// The first line must start with "points", and its third word is the count; without a third word
// the count is 0 and the file is refused.
bool ReadPointsSpacingFile(ProfileReadCall& call) {
    std::string own;
    std::vector<std::string_view> lines;
    if (!call.heights || !ReadReaderLines(call, own, lines, 1) || lines.empty()) return false;
    std::vector<std::string> words;
    if (SplitIntoTokens(LineBody(lines[0]), ' ', words) < 1 || !EqualsNoCase(words[0], "points") ||
        !ReadReaderLines(call, own, lines))
        return false;
    const long long n = words.size() >= 3 ? AtoI(words[2]) : 0;
    // The default of 0.1 holds only without a "spacing" line; a "spacing" line with fewer than
    // three words gives 0.
    double spacing = 0.1;
    size_t first = 1;
    if (lines.size() > 1 && SplitIntoTokens(LineBody(lines[1]), ' ', words) >= 1 &&
        EqualsNoCase(words[0], "spacing")) {
        spacing = words.size() >= 3 ? DecimalAtoF(words[2]) : 0.0;
        first = 2;
    }
    const int count = LimitedPointCount(call, n);
    // A list shorter than its stated count is truncated.
    if (count < 1 || lines.size() - first < static_cast<size_t>(count)) return false;
    for (int i = 0; i < count; ++i) call.heights[i] = DecimalAtoF(lines[first + static_cast<size_t>(i)]);
    call.spacing = spacing;
    call.count = count;
    call.identification = call.fileName;
    SetFileDate(call);
    return true;
}

} // namespace rg
