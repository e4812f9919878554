// The .YZ, .HFM and .PRO text readers.
#include "importers/AxisTextReaders.h"

#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextScanner.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

// Length limit handed to every ReadLine call of these readers.
constexpr size_t kLineChars = 1023;

// The text after the line's first tab; false when it has none.
bool AfterFirstTab(const std::string& line, std::string& text) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return false;
    // Whatever follows the tab is kept as is; ReadHfmTestPlanFile trims it with TrimBuffer before
    // use.
    text = line.substr(tab + 1);
    return true;
}

} // namespace

// Empty text gives no parts and false. A trailing delimiter adds no empty part: "a,b," gives {a,
// b}. Inner and leading empties stay: "a,,b" gives {a, "", b} and ",a" gives {"", a}.
bool SplitDelimited(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts) {
    parts.clear();
    if (delimiter.empty()) {
        if (!text.empty()) parts.emplace_back(text);
        return !parts.empty();
    }
    while (!text.empty()) {
        const size_t at = text.find(delimiter);
        if (at == std::string_view::npos) {
            parts.emplace_back(text);
            break;
        }
        parts.emplace_back(text.substr(0, at));
        text.remove_prefix(at + delimiter.size());
    }
    return !parts.empty();
}

bool ReadYzFile(ProfileReadCall& call) {
    // Cleared before any check, so the early refusals leave spacing and count at zero.
    call.spacing = 0.0;
    call.count = 0;
    std::string own;
    std::vector<std::string_view> lines;
    if (!call.heights || !ReadReaderLines(call, own, lines) || lines.empty()) return false;
    // The first line must contain both markers; the order does not matter.
    if (lines[0].find("NAM=") == std::string::npos || lines[0].find("TYP=") == std::string::npos) return false;
    std::vector<double> x, z;
    std::vector<std::string> fields;
    // The NAM=/TYP= line is the header; label, x and z lines follow up to an "END" line.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].find("END") != std::string::npos) break;
        // Field 0 is the label; fields 1 and 2 are x and height, scaled by 1000. Lines with fewer
        // than three fields are skipped without counting.
        if (!SplitDelimited(LineBody(lines[i]), ",", fields) || fields.size() < 3) continue;
        // The limit is checked before adding, so the note is made only when a further data line
        // exists, with the count equal to maxPoints.
        if (x.size() >= static_cast<size_t>(call.maxPoints)) {
            NoteCutAtLimit(call, static_cast<int>(x.size()));
            break;
        }
        x.push_back(AtoF(fields[1]) * 1000.0);
        z.push_back(AtoF(fields[2]) * 1000.0);
    }
    if (!StoreResampledPoints(call, x, z, 0.0)) return false;
    SetFileDate(call);
    return true;
}

bool ReadHfmTestPlanFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line, first, second, date;
    if (!in.ReadLine(line, kLineChars) || line.size() < 9 || !EqualsNoCase(std::string_view(line).substr(0, 9), "Test plan"))
        return false;
    if (!AfterFirstTab(line, first) || !in.ReadLine(line, kLineChars) || !in.ReadLine(line, kLineChars) ||
        !AfterFirstTab(line, second))
        return false;
    std::vector<std::string> fields;
    for (;;) {
        if (!in.ReadLine(line, kLineChars)) return false;
        // The first line containing "date" in any case ends this search. Its second tab field is
        // the date, and when that field is missing the date stays empty. Running out of text here
        // refuses the file.
        if (!ContainsNoCase(line, "date")) continue;
        if (SplitDelimited(WithoutLineEnd(line), "\t", fields) && fields.size() > 1) date = fields[1];
        break;
    }
    // Three more lines are read, and only the last of them must contain "[mm]".
    for (int i = 0; i < 3; ++i)
        if (!in.ReadLine(line, kLineChars)) return false;
    if (line.find("[mm]") == std::string::npos) return false;

    // Rows: number, X, Y, Z, flag; x runs along the radius X, Y.
    in.ReadDecimalCommas();
    std::vector<double> x, z;
    long long lastRow = 0;
    for (;;) {
        long long row = 0, flag = 0;
        double X = 0.0, Y = 0.0, Z = 0.0;
        // The first row missing any of its five numbers ends the data.
        if (in.ScanInteger(row) != ScanResult::Ok || in.ScanDouble(X) != ScanResult::Ok ||
            in.ScanDouble(Y) != ScanResult::Ok || in.ScanDouble(Z) != ScanResult::Ok ||
            in.ScanInteger(flag) != ScanResult::Ok)
            break;
        if (x.size() >= static_cast<size_t>(call.maxPoints)) {
            NoteCutAtLimit(call, static_cast<int>(x.size()));
            break;
        }
        // x is the distance from the axis: X = 3 mm and Y = 4 mm give 5000.
        x.push_back(std::sqrt(X * X + Y * Y) * 1000.0);
        z.push_back(Z * 1000.0);
        lastRow = row;
    }
    // The last row's number is the count, never more than the rows read.
    if (lastRow < static_cast<long long>(x.size())) {
        // Example: 10 rows read with last row number 8 keep 8 points; a negative number keeps
        // none. A larger number changes nothing.
        const size_t keep = lastRow < 0 ? 0 : static_cast<size_t>(lastRow);
        x.resize(keep);
        z.resize(keep);
    }
    if (!StoreResampledPoints(call, x, z, 0.0)) return false;
    TrimBuffer(first);
    TrimBuffer(second);
    TrimBuffer(date);
    // The identification joins the two trimmed header texts as "first: second".
    call.identification = first + ": " + second;
    call.date = date;
    return true;
}

bool ReadHfmCsvFile(ProfileReadCall& call) {
    std::string own;
    std::vector<std::string_view> lines;
    // At least 12 lines are required; data starts on the third line.
    if (!call.heights || !ReadReaderLines(call, own, lines) || lines.size() < 12) return false;
    if (!ContainsNoCase(lines[0], "X;Y;valid")) return false;
    std::vector<double> x, z;
    std::vector<std::string> fields;
    // Example: 5000 lines with maxPoints 4000 give n = 4000, and the 4998 data lines are reported
    // through NotePointLimit after storing.
    const size_t n = std::min(lines.size() - 2, static_cast<size_t>(call.maxPoints));
    for (size_t i = 0; i < n; ++i) {
        // A line without two fields holds no point.
        if (!SplitDelimited(LineBody(lines[i + 2]), ";", fields) || fields.size() < 2) continue;
        x.push_back(DecimalAtoF(fields[0]) * 1000.0);
        z.push_back(DecimalAtoF(fields[1]) * 1000.0);
    }
    if (!StoreResampledPoints(call, x, z, 0.0)) return false;
    if (lines.size() - 2 > n) NotePointLimit(call, static_cast<long long>(lines.size() - 2), call.count);
    SetFileDate(call);
    return true;
}

bool ReadProFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line, tokens[7];
    if (!in.ReadLine(line, kLineChars)) return false;
    // Seven tokens follow the first line. Tokens 5 and 6 are the x and height units, and tokens 4
    // and 2 form the date.
    for (std::string& t : tokens)
        if (in.ScanToken(t) != ScanResult::Ok) return false;
    double xFactor = 0.0;
    // Micrometres per unit: 1000 per mm, 25400 per inch. An unknown x unit refuses the file.
    if (EqualsNoCase(tokens[5], "mm")) xFactor = 1000.0;
    else if (EqualsNoCase(tokens[5], "in")) xFactor = 25400.0;
    else return false;
    double zFactor = 1.0;
    // An unknown height unit leaves factor 1; microinches give 0.0254.
    if (EqualsNoCase(tokens[6], "mm")) zFactor = 1000.0;
    else if (EqualsNoCase(tokens[6], "uin")) zFactor = 0.0254;

    in.ReadDecimalCommas();
    int pairs = 0;
    double firstX = 0.0, lastX = 0.0;
    for (;;) {
        double xv = 0.0, zv = 0.0;
        if (in.ScanDouble(xv) != ScanResult::Ok || in.ScanDouble(zv) != ScanResult::Ok) break;
        // Heights are written straight into call.heights, and the limit is checked before each
        // write, so at most maxPoints are stored.
        if (pairs == call.maxPoints) {
            NoteCutAtLimit(call, pairs);
            break;
        }
        if (pairs == 0) firstX = xv * xFactor;
        lastX = xv * xFactor;
        call.heights[pairs++] = zv * zFactor;
    }
    // Fewer than two pairs give no spacing.
    if (pairs < 2) return false;
    // n heights at equal steps span n − 1 steps.
    call.spacing = (lastX - firstX) / (pairs - 1);
    call.count = pairs;
    // The date is token 4, a space, then token 2.
    call.date = tokens[4] + " " + tokens[2];
    return true;
}

} // namespace rg
