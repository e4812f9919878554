// Plain column files of the CSV trial row: seven comma columns, a counted single column and
// semicolon pairs.
#include "importers/CsvFields.h"
#include "importers/CsvReaders.h"
#include "importers/PointPairs.h"
#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

// Lines arrive in pieces of at most this many characters, as ReadAllLines hands them out.
constexpr size_t kLinePiece = 35999;

} // namespace

// x comes from the first comma column and the height from the seventh, both multiplied by 1000;
// reading stops at the first line without a seventh field.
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
    // The checked first line is read again as the first data line.
    in.Rewind();
    PointPairs points;
    points.Reserve(text.size(), call.maxPoints);
    std::string_view first, seventh;
    while (in.ReadLineView(line, kLinePiece)) {
        const std::string_view body = LineBody(line);
        if (!PieceAt(body, ',', 6, true, seventh)) break;
        // Checked before adding, so the cut is noted only when a further line with a seventh field
        // is waiting.
        if (points.Full(call.maxPoints)) {
            NoteCutAtLimit(call, points.Count());
            break;
        }
        PieceAt(body, ',', 0, true, first);
        points.Add(AtoF(first) * 1000.0, AtoF(seventh) * 1000.0);
    }
    if (!StoreResampledPoints(call, points.x, points.z, 0.0)) return false;
    SetFileDate(call);
    return true;
}

bool ReadCountedColumnCsv(ProfileReadCall& call) {
    std::string own;
    std::vector<std::string_view> lines;
    // The first read, limited to one line, only fetches the count.
    if (!call.heights || call.maxPoints < 1 || !ReadReaderLines(call, own, lines, 1) || lines.empty()) return false;
    const long long n = AtoI(lines[0]);
    if (n < 1 || !ReadReaderLines(call, own, lines) ||
        static_cast<long long>(lines.size()) != n + 1)
        return false;
    // The stored length in full, so that OK keeps it.
    const auto length = PromptTypedNumber(call.host(), "Enter the trace length (mm):",
                                          ShortestDouble(call.state().lastProfileLengthMM), TypedNumberRule::AboveZero);
    if (!length) return false;
    const int count = LimitedPointCount(call, n);
    for (int i = 0; i < count; ++i) call.heights[i] = DecimalAtoF(lines[static_cast<size_t>(i) + 1]);
    call.count = count;
    // E.g. 4 mm over n = 2000 gives 2.0; n is used rather than count, so a list cut at the limit
    // keeps the spacing.
    call.spacing = *length * 1000.0 / static_cast<double>(n);
    SetFileDate(call);
    return true;
}

// Every line must hold a semicolon or the whole file is refused; x is the first piece and the
// height the second, both multiplied by 1000.
bool ReadSemicolonPairsCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 2 || !ReadReaderText(call, own, text) || text.empty()) return false;
    TextScanner in(text);
    std::string_view line;
    while (in.ReadLineView(line, kLinePiece))
        if (line.find(';') == std::string_view::npos) return false;
    in.Rewind();
    PointPairs points;
    points.Reserve(text.size(), call.maxPoints);
    std::string_view first, second;
    while (in.ReadLineView(line, kLinePiece)) {
        if (points.Full(call.maxPoints)) {
            NoteCutAtLimit(call, points.Count());
            break;
        }
        const std::string_view body = LineBody(line);
        PieceAt(body, ';', 0, true, first);
        // A line holding a single piece gets an empty height field.
        if (!PieceAt(body, ';', 1, true, second)) second = {};
        points.Add(DecimalAtoF(first) * 1000.0, DecimalAtoF(second) * 1000.0);
    }
    if (!StoreResampledPoints(call, points.x, points.z, 0.0)) return false;
    // The file name doubles as the identification.
    call.identification = call.fileName;
    SetFileDate(call);
    return true;
}

} // namespace rg
