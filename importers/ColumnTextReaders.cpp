#include "importers/ColumnTextReaders.h"

#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>

namespace rg {

namespace {

constexpr double kMm = 1000.0;
constexpr int kCheckedLines = 5;

// One point per line from the first line on: x from item xItem, height from item zItem
// (0-based, blank-separated). A line without those items ends the data.
void ReadItemColumns(std::string_view text, size_t xItem, size_t zItem, double xFactor, double zFactor,
                     PointList& points) {
    TextScanner in(text);
    std::string_view line;
    std::vector<std::string_view> items;
    const size_t needed = std::max(xItem, zItem) + 1;
    points.Reserve(text.size());
    while (in.ReadLineView(line, 35999)) {
        if (static_cast<size_t>(SplitIntoTokenViews(LineBody(line), ' ', items)) < needed) break;
        if (!points.Add(DecimalAtoF(items[xItem]) * xFactor, DecimalAtoF(items[zItem]) * zFactor)) break;
    }
}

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
    ReadItemColumns(text, 0, 1, kMm, kMm, points);
    if (points.Count() == 0) return false;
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
    while (in.ScanToken(word) == ScanResult::Ok) {
        ReplaceChar(word, ',', '.');
        const size_t semicolon = word.find(';');
        if (semicolon == std::string::npos) break;
        const std::string_view w(word);
        if (!points.Add(AtoF(w.substr(0, semicolon)) * factor, -AtoF(w.substr(semicolon + 1)) * factor)) break;
    }
    return StoreResampled(call, points, 0.0);
}

bool ReadIstFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    double spacing = 0.0;
    if (in.ScanDouble(spacing) != ScanResult::Ok) return false;
    int count = 0;
    double h = 0.0;
    while (in.ScanDouble(h) == ScanResult::Ok) {
        if (count == call.maxPoints) {
            NoteCutAtLimit(call, count);
            break;
        }
        call.heights[count++] = h;
    }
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
    TextScanner in(text);
    std::string line;
    std::vector<std::string> items;
    while (in.ReadLine(line, 35999)) {
        line = WithoutLineEnd(line);
        if (StripLeadingChar(line, ' ') == 0) break;
        if (SplitIntoTokens(line, ' ', items) < 2) break;
        if (ContainsNoCase(items[0], "m")) continue;  // a unit line
        if (!points.Add(DecimalAtoF(items[0]), DecimalAtoF(items[1]) * kMm)) break;
    }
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
    ReadItemColumns(text, 0, 2, 1.0, kMm, points);
    return StoreResampled(call, points, 0.0, 1000.0);
}

} // namespace rg
