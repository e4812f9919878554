#include "importers/columns/PlainExtensionReaders.h"

#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {

namespace {

// The unit of an "X-Axis: mm" piece; false without its colon.
bool UnitAfterColon(const std::string& piece, std::string& unit) {
    const size_t colon = piece.find(':');
    if (colon == std::string::npos) return false;
    unit = piece.substr(colon + 1);
    return true;
}

} // namespace

bool ReadNcFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    PointList points(call.maxPoints);
    const auto record = [&points](std::string_view line, bool keep, std::string_view& culprit) {
        // "X<x> ... Z<z>": a line without a Z or without a digit (a comment, a row of units) holds
        // no point.
        const size_t zAt = line.find_first_of("Zz");
        if (line.size() < 2 || zAt == std::string_view::npos || line.find_first_of("0123456789") == std::string_view::npos)
            return LineRecord::PassedOver;
        if (points.NoRoomFor(keep)) return LineRecord::Full;
        double x = 0.0, z = 0.0;
        TextScanner xText(line.substr(1)), zText(line.substr(zAt + 1));
        xText.ReadDecimalCommas();
        zText.ReadDecimalCommas();
        // A comma or semicolon after x parts it from the Z field, and only from that.
        const bool xRead = xText.ScanNumber(x, "Zz,;") == ScanResult::Ok;
        char after = 0, next = 0;
        const bool parted = xText.GetChar(after) && (after == ',' || after == ';');
        if (!xRead || (parted && !(xText.GetChar(next) && (next == 'Z' || next == 'z')))) {
            culprit = line;
            return LineRecord::NoRecord;
        }
        // Words may follow the height (a feed "F100"), a number not: it is part of the height,
        // parted by a thousands separator.
        double more = 0.0;
        if (zText.ScanNumber(z) != ScanResult::Ok || zText.ScanNumber(more) == ScanResult::Ok) {
            culprit = line.substr(zAt);
            return LineRecord::NoRecord;
        }
        if (keep) points.Add(x * 1000.0, z * 1000.0);
        return LineRecord::Taken;
    };
    if (!WalkRecordLines(call, text, in, false, record)) return false;
    return StoreResampled(call, points, 0.0);
}

bool ReadTxLengthFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    // A comma in a first line of one word may part the length from the count ("6,1200"), as a
    // spreadsheet writes them, or be the length's decimal mark: only a count of its own in the
    // next line says it is the mark.
    const std::string line1 = LineOf(text, 0);
    TextScanner words(line1);
    std::string_view first, second;
    if (words.ScanTokenView(first, 35999) == ScanResult::Ok && first.find(',') != std::string_view::npos &&
        words.ScanTokenView(second, 35999) == ScanResult::End) {
        const std::string line2 = LineOf(text, 1);
        TextScanner next(line2);
        std::string_view count, more;
        long long unused = 0;
        if (next.ScanTokenView(count, 35999) != ScanResult::Ok || next.ScanTokenView(more, 35999) != ScanResult::End ||
            !ParseInt(count, unused) || unused < 1)
            return RefuseWordAt(call, text, in);
    }
    double length = 0.0;
    long long stated = 0;
    if (in.ScanNumber(length) != ScanResult::Ok || !ScanStatedCount(call, text, in, {}, stated) || stated < 1)
        return false;
    const int count = LimitedPointCount(call, stated);
    if (!ReadCountedHeights(call, text, in, call.heights, count) ||
        (count == stated && !NoValueBeyondCount(call, text, in, stated)))
        return false;
    call.spacing = length * 1000.0 / static_cast<double>(stated);
    call.count = count;
    SetFileDate(call);
    return true;
}

bool ReadXyFile(ProfileReadCall& call) {
    std::string own, lineFed;
    std::string_view text;
    if (IsNonTextFile(call.path) || !ReadReaderText(call, own, text)) return false;
    text = WithLineFeeds(text, lineFed);
    TextScanner in(text);
    in.ReadDecimalCommas();
    long long stated = 0;
    if (!ScanStatedCount(call, text, in, {}, stated)) return false;
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    SkipLine(in);
    PointList points(count);
    // One pair a line; a file that ends before the count is refused, one with more pairs too.
    if (!ReadPairLines(call, text, in, points, true, 1.0, 1.0, StatedWhenAllKept(stated, count)) ||
        points.Count() < count)
        return false;
    return StoreResampled(call, points, 0.0);
}

bool ReadAscFileFormatFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::vector<std::string> head;  // lines 1 to 5
    std::string line;
    while (head.size() < 5 && in.ReadLine(line, 35999)) head.push_back(line);
    if (head.empty() || !ContainsNoCase(head[0], "# File Format")) return false;
    if (head[0].find("ASCII") == std::string::npos) {
        call.host().Show("ASCII data required.");
        return false;
    }
    if (head.size() < 5 || head[3].find("points") == std::string::npos) return false;
    const size_t eq = head[3].find('=');
    long long stated = 0;
    if (eq == std::string::npos || !StatedCount(call, text, std::string_view(head[3]).substr(eq + 1), "points", stated))
        return false;
    const int count = LimitedPointCount(call, stated);
    const std::string& axes = head[4];
    if (axes.find("X-Axis") == std::string::npos || axes.find("Y-Axis") == std::string::npos) return false;
    const std::vector<std::string> pieces = SplitFields(WithoutLineEnd(axes), ';');
    std::string xUnit, zUnit;
    if (pieces.size() < 2 || !UnitAfterColon(pieces[0], xUnit) || !UnitAfterColon(pieces[1], zUnit)) return false;
    const double xFactor = xUnit.find("nm") != std::string::npos ? 0.001 : xUnit.find("mm") != std::string::npos ? 1000.0 : 1.0;
    const double zFactor = zUnit.find("nm") != std::string::npos ? 0.001 : 1.0;
    // The data rows are lines 13 on.
    for (int i = 5; i < 12; ++i) in.ReadLine(line, 35999);
    // x and the height between tabs (more fields may follow), a comma read as the decimal point.
    PointList points(count);
    const FieldLine shape{'\t', 2, kAnyFields, 0, 1, true, true, StatedWhenAllKept(stated, count)};
    return ReadFieldLines(call, text, in, shape, points, xFactor, zFactor) && StoreResampled(call, points, 0.0);
}

bool ReadProFallbackFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    for (int i = 0; i < 4; ++i) SkipLine(in);
    long long stated = 0;
    double spacing = 0.0;
    // The last reader of the chain still wants a profile: a count, a spacing and the heights.
    if (!ScanStatedCount(call, text, in, {}, stated) || stated < 2) return false;
    const ScanResult spacingRead = in.ScanNumber(spacing);
    if (spacingRead == ScanResult::NoMatch) return RefuseWordAt(call, text, in);
    if (spacingRead != ScanResult::Ok || !(spacing > 0.0) || !std::isfinite(spacing)) return false;
    // Three line reads from the spacing on: the rest of its line and two more.
    for (int i = 0; i < 3; ++i) SkipLine(in);
    const int count = LimitedPointCount(call, stated);
    if (!ReadCountedHeights(call, text, in, call.heights, count) ||
        (count == stated && !NoValueBeyondCount(call, text, in, stated)))
        return false;
    call.spacing = spacing;
    call.count = count;
    SetFileDate(call);
    return true;
}

} // namespace rg
