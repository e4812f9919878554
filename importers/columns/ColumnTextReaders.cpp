#include "importers/columns/ColumnTextReaders.h"

#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>

namespace rg {

namespace {

constexpr double kMm = 1000.0;
constexpr int kCheckedLines = 5;

// The radius to suppress in µm, asked when compensation is on; Cancel (and an unattended run)
// gives none.
double AskTipRadiusUm(Host& host) {
    const auto radius = PromptTypedNumber(host, "Enter the tip radius to suppress (mm).  (0.0 is none)", "0.0");
    return radius && *radius > 0.0 ? *radius * 1000.0 : 0.0;
}

// The factor of the unit pair after "X;Y"; 0 for a pair this format does not use.
double SemicolonUnitFactor(std::string_view unit) {
    if (unit == "mm;mm") return 1000.0;
    // The micro sign arrives as "µ" (0xB5 in Windows-1252) or as the OEM code page's 0xE6, which
    // reads as "æ" in Windows-1252.
    if (unit == "um;um" || unit == "\xC2\xB5m;\xC2\xB5m" || unit == "\xC3\xA6m;\xC3\xA6m") return 1.0;
    if (unit == "nm;nm") return 0.001;
    return 0.0;
}

} // namespace

size_t StripLeadingChar(std::string& text, char c) {
    const size_t first = text.find_first_not_of(c);
    text.erase(0, first == std::string::npos ? text.size() : first);
    return text.size();
}

bool ReadThreeColumnFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text) || !FirstLinesHaveItems(text, kCheckedLines, 3)) return false;
    PointList points(call.maxPoints);
    TextScanner in(text);
    // x, the height and a third item a line.
    if (!ReadFieldLines(call, text, in, FieldLine{' ', 3, 3, 0, 1}, points, kMm, kMm) || points.Count() == 0)
        return false;
    const bool compensate = call.compensateTip;
    const double radiusUm = compensate ? AskTipRadiusUm(call.host()) : 0.0;
    if (!StoreResampled(call, points, radiusUm)) return false;
    // The entered radius is not the file's, so none is reported.
    call.tipRadius = 0.0;
    call.tipApplied = compensate;
    return true;
}

bool ReadMmSemicolonFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string word;
    if (in.ScanToken(word) != ScanResult::Ok || !EqualsNoCase(word, "X;Y")) return false;
    if (in.ScanToken(word) != ScanResult::Ok) return false;
    const double factor = SemicolonUnitFactor(word);
    if (factor == 0.0) return false;
    PointList points(call.maxPoints);
    // Each further word is x, a semicolon and the height, a comma read as the decimal point.
    if (!ReadWordPairs(call, text, in, ';', true, points, factor, -factor)) return false;
    return StoreResampled(call, points, 0.0);
}

bool ReadIstFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    double spacing = 0.0;
    if (in.ScanNumber(spacing) != ScanResult::Ok) return false;
    const int count = ReadHeightsToEnd(call, text, in, call.heights, call.maxPoints);
    if (count < 0) return false;
    double more = 0.0;
    if (count == call.maxPoints && in.ScanNumber(more) == ScanResult::Ok) NoteCutAtLimit(call, count);
    call.spacing = spacing;
    call.count = count;
    SetFileDate(call);
    return true;
}

bool ReadAscTwoColumnFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text) || !FirstLinesHaveItems(text, kCheckedLines, 2)) return false;
    PointList points(call.maxPoints);
    // An empty line (or one of blanks) ends the data: a whole line, not the blank tail of a long one.
    size_t end = text.size();
    for (size_t start = 0; start < text.size();) {
        const size_t feed = text.find('\n', start);
        const size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        if (LineBody(text.substr(start, next - start)).find_first_not_of(' ') == std::string_view::npos) {
            end = start;
            break;
        }
        start = next;
    }
    const std::string_view data = text.substr(0, end);
    TextScanner in(data);
    std::vector<std::string_view> items;
    const auto record = [&](std::string_view body, bool keep, std::string_view& culprit) {
        if (SplitIntoTokenViews(body, ' ', items) == 2 && ContainsNoCase(items[0], "m")) return LineRecord::PassedOver;
        if (points.NoRoomFor(keep)) return LineRecord::Full;
        double x = 0.0, z = 0.0;
        culprit = body;
        if (items.size() != 2 || !FieldNumber(items[0], true, x, culprit) || !FieldNumber(items[1], true, z, culprit))
            return LineRecord::NoRecord;
        if (keep) points.Add(x, z * kMm);
        return LineRecord::Taken;
    };
    if (!WalkRecordLines(call, data, in, true, record)) return false;
    // Records after the empty line would be cut off without a word.
    TextScanner after(text.substr(end));
    std::string_view line, unused;
    while (after.ReadLineView(line, 35999))
        if (!IsBlankLine(line) && record(LineBody(line), false, unused) == LineRecord::Taken)
            return RefuseText(call, text, LineBody(line), {}, "follows the empty line that ends the data");
    const int n = points.Count();
    if (n == 0) return false;
    double low = points.Z(0), high = points.Z(0);
    for (int i = 1; i < n; ++i) {
        low = std::min(low, points.Z(i));
        high = std::max(high, points.Z(i));
    }
    // Heights already in µm, and x in µm rather than mm, are told apart by their size.
    const double zScale = high - low > 1000.0 ? 0.001 : 1.0;
    const double xScale = points.X(n - 1) > 1000.0 ? 0.001 : 1.0;
    points.Scale(xScale, zScale);
    return StoreResampled(call, points, 0.0, 1000.0);
}

bool ReadAscThreeColumnFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text) || !FirstLinesHaveItems(text, kCheckedLines, 3)) return false;
    PointList points(call.maxPoints);
    TextScanner in(text);
    // x, an item and the height a line.
    return ReadFieldLines(call, text, in, FieldLine{' ', 3, 3, 0, 2}, points, 1.0, kMm) &&
           StoreResampled(call, points, 0.0, 1000.0);
}

} // namespace rg
