/*
 * Readers for several plain-text formats. Each takes the call's text through ReadReaderText and
 * scans it with TextScanner. The NC, XY and ASC readers collect x–z pairs in a PointList and hand
 * them to StoreResampled. The TX and PRO fallback readers read a stated count and heights straight
 * into the call's buffer with an explicit spacing and set the file date. Counts taken from files
 * are capped at the buffer by LimitedPointCount.
 */
#include "importers/PlainExtensionReaders.h"

#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {

namespace {

// The number at the start of the text (blanks before it allowed); false when there is none.
bool LeadingNumber(std::string_view text, double& value) {
    TextScanner in(text);
    in.ReadDecimalCommas();
    return in.ScanDouble(value) == ScanResult::Ok;
}

// The unit of an "X-Axis: mm" piece; false without its colon.
bool UnitAfterColon(const std::string& piece, std::string& unit) {
    const size_t colon = piece.find(':');
    if (colon == std::string::npos) return false;
    unit = piece.substr(colon + 1);
    return true;
}

} // namespace

// Each point line supplies x right after its first character and z after its first 'Z' or 'z',
// both times 1000. Reading stops when Add refuses a point.
bool ReadNcFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    PointList points(call.maxPoints);
    std::string line;
    while (in.ReadLine(line, 35999)) {
        // "X<x> ... Z<z>": a line without both numbers (a comment, a blank line) is no point.
        const size_t zAt = line.find_first_of("Zz");
        double x = 0.0, z = 0.0;
        // Checking for at least two characters keeps substr(1) from being empty; lines without a Z
        // are skipped rather than ending the read.
        if (line.size() < 2 || zAt == std::string::npos) continue;
        if (!LeadingNumber(std::string_view(line).substr(1), x) || !LeadingNumber(std::string_view(line).substr(zAt + 1), z))
            continue;
        if (!points.Add(x * 1000.0, z * 1000.0)) break;
    }
    return StoreResampled(call, points, 0.0);
}

// The file starts with a total length and a stated count, then the heights.
bool ReadTxLengthFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    double length = 0.0;
    long long stated = 0;
    // A stated count below 1 is refused.
    if (in.ScanDouble(length) != ScanResult::Ok || in.ScanInteger(stated) != ScanResult::Ok || stated < 1) return false;
    const int count = LimitedPointCount(call, stated);
    if (!ReadHeights(in, call.heights, count)) return false;
    // Spacing uses the stated count even when fewer heights are kept: length 4 with 4000 stated
    // gives 1.0, which stays 1.0 when maxPoints 2000 keeps only the first 2000.
    call.spacing = length * 1000.0 / static_cast<double>(stated);
    call.count = count;
    SetFileDate(call);
    return true;
}

// A count followed by that many x z pairs, used unscaled.
bool ReadXyFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (IsNonTextFile(call.path) || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    long long stated = 0;
    if (in.ScanInteger(stated) != ScanResult::Ok) return false;
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    PointList points(count);
    for (int i = 0; i < count; ++i) {
        double x = 0.0, z = 0.0;
        // One missing or malformed pair fails the whole read.
        if (in.ScanDouble(x) != ScanResult::Ok || in.ScanDouble(z) != ScanResult::Ok) return false;
        points.Add(x, z);
    }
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
    // A "# File Format" header that is not ASCII is recognised but cannot be read, so the user is
    // told why.
    if (head[0].find("ASCII") == std::string::npos) {
        call.host().Show("ASCII data required.");
        return false;
    }
    if (head.size() < 5 || head[3].find("points") == std::string::npos) return false;
    const size_t eq = head[3].find('=');
    if (eq == std::string::npos) return false;
    const int count = LimitedPointCount(call, AtoI(head[3].substr(eq + 1)));
    const std::string& axes = head[4];
    if (axes.find("X-Axis") == std::string::npos || axes.find("Y-Axis") == std::string::npos) return false;
    const std::vector<std::string> pieces = SplitFields(WithoutLineEnd(axes), ';');
    std::string xUnit, zUnit;
    if (pieces.size() < 2 || !UnitAfterColon(pieces[0], xUnit) || !UnitAfterColon(pieces[1], zUnit)) return false;
    // For x, "nm" is checked before "mm": nm gives times 0.001, mm times 1000, anything else 1.
    // For the height, only nm is scaled.
    const double xFactor = xUnit.find("nm") != std::string::npos ? 0.001 : xUnit.find("mm") != std::string::npos ? 1000.0 : 1.0;
    const double zFactor = zUnit.find("nm") != std::string::npos ? 0.001 : 1.0;
    // The data rows are lines 13 on.
    for (int i = 5; i < 12; ++i) in.ReadLine(line, 35999);
    PointList points(count);
    while (!points.Full() && in.ReadLine(line, 35999)) {
        const std::vector<std::string> fields = SplitFields(WithoutLineEnd(line), '\t');
        // A row with fewer than two tab-separated fields ends the data.
        if (fields.size() < 2) break;
        points.Add(DecimalAtoF(fields[0]) * xFactor, DecimalAtoF(fields[1]) * zFactor);
    }
    return StoreResampled(call, points, 0.0);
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
    if (in.ScanInteger(stated) != ScanResult::Ok || stated < 2 || in.ScanDouble(spacing) != ScanResult::Ok ||
        !(spacing > 0.0) || !std::isfinite(spacing))
        return false;
    // Three line reads from the spacing on: the rest of its line and two more.
    for (int i = 0; i < 3; ++i) SkipLine(in);
    // The count is capped at the buffer, but the spacing is used as written.
    const int count = LimitedPointCount(call, stated);
    if (!ReadHeights(in, call.heights, count)) return false;
    call.spacing = spacing;
    call.count = count;
    SetFileDate(call);
    return true;
}

} // namespace rg
