// Plain column files of the CSV trial row: seven comma columns, a counted single column and
// semicolon pairs.
#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/PointPairs.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

// Lines arrive in pieces of at most this many characters, as ReadAllLines hands them out.
constexpr size_t kLinePiece = 35999;

} // namespace

bool ReadSevenColumnCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 2 || !ReadReaderText(call, own, text) || text.empty()) return false;
    TextScanner in(text);
    std::string_view line;
    in.ReadLineView(line, kLinePiece);
    if (CountCommas(line) < 6) return false;
    // The parameter results file begins with these two column names.
    if (ContainsNoCase(line, "\"Time\"") && ContainsNoCase(line, "\"Source\"")) return false;
    in.Rewind();
    // Every line has the fields of line 1: x the first, the height the seventh.
    std::string_view unused[1];
    const int fields = RecordFields(line, ',', unused, 0);
    PointList points(call.maxPoints);
    return ReadFieldLines(call, text, in, FieldLine{',', fields, fields, 0, 6, false}, points, 1000.0, 1000.0) &&
           StoreResampled(call, points, 0.0);
}

bool ReadCountedColumnCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    std::vector<std::string_view> lines;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderText(call, own, text)) return false;
    SplitLineViews(text, lines, 1);
    const long long n = lines.empty() ? 0 : AtoI(lines[0]);
    if (n < 1) return false;
    SplitLineViews(text, lines);
    if (static_cast<long long>(lines.size()) != n + 1) return false;
    // The stored length in full, so that OK keeps it.
    const auto length = PromptTypedNumber(call.host(), "Enter the trace length (mm):",
                                          ShortestDouble(call.state().lastProfileLengthMM), TypedNumberRule::AboveZero);
    if (!length) return false;
    const int count = LimitedPointCount(call, n);
    for (int i = 0; i < count; ++i) {
        std::string_view culprit;
        if (!FieldNumber(LineBody(lines[static_cast<size_t>(i) + 1]), true, call.heights[i], culprit))
            return RefuseNotANumber(call, text, culprit);
    }
    call.count = count;
    call.spacing = *length * 1000.0 / static_cast<double>(n);
    SetFileDate(call);
    return true;
}

bool ReadSemicolonPairsCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 2 || !ReadReaderText(call, own, text) || text.empty()) return false;
    TextScanner in(text);
    std::string_view line;
    while (in.ReadLineView(line, kLinePiece))
        if (line.find(';') == std::string_view::npos) return false;
    in.Rewind();
    // x and the height between semicolons, a comma read as the decimal point.
    PointList points(call.maxPoints);
    if (!ReadFieldLines(call, text, in, FieldLine{';', 2, 2, 0, 1, true}, points, 1000.0, 1000.0) ||
        !StoreResampled(call, points, 0.0))
        return false;
    call.identification = call.fileName;
    return true;
}

} // namespace rg
