// The .YZ, .HFM and .PRO text readers.
#include "importers/columns/AxisTextReaders.h"

#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

// Longest line, in characters, that ReadLine takes from the .HFM and .PRO text.
constexpr size_t kLineChars = 1023;

// The text after the line's first tab; false when it has none.
bool AfterFirstTab(const std::string& line, std::string& text) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return false;
    text = line.substr(tab + 1);
    return true;
}

} // namespace

// Spacing and count are zeroed before any check, so a refused file leaves them at zero. Field
// lines have three comma-separated fields, with x in field 1 and the height in field 2, both
// scaled by 1000.
bool ReadYzFile(ProfileReadCall& call) {
    call.spacing = 0.0;
    call.count = 0;
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    const std::string first = LineOf(text, 0);
    if (first.find("NAM=") == std::string::npos || first.find("TYP=") == std::string::npos) return false;
    // The NAM=/TYP= line is the header; label, x and z lines follow up to an "END" line.
    TextScanner lines(text);
    std::string_view line;
    SkipLine(lines);
    size_t end = text.size();
    while (lines.ReadLineView(line, 35999))
        if (line.find("END") != std::string_view::npos) {
            // The END line's view points into text, so the pointer difference is its offset, and
            // the data stops just before it.
            end = static_cast<size_t>(line.data() - text.data());
            break;
        }
    const std::string_view data = text.substr(0, end);
    TextScanner in(data);
    SkipLine(in);
    PointList points(call.maxPoints);
    return ReadFieldLines(call, data, in, FieldLine{',', 3, 3, 1, 2, false, true}, points, 1000.0, 1000.0) &&
           StoreResampled(call, points, 0.0);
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
        // Lines are skipped until one mentions "date", and its second tab field is the date. The
        // text ending with no such line refuses the file.
        if (!ContainsNoCase(line, "date")) continue;
        if (SplitDelimited(WithoutLineEnd(line), "\t", fields) && fields.size() > 1) date = fields[1];
        break;
    }
    for (int i = 0; i < 3; ++i)
        if (!in.ReadLine(line, kLineChars)) return false;
    // Of the three lines after the date line, only the last is checked, and it must carry the
    // "[mm]" column unit.
    if (line.find("[mm]") == std::string::npos) return false;

    // Rows: number, X, Y, Z, flag; x runs along the radius X, Y.
    std::vector<double> x, z;
    long long lastRow = 0;
    // A record is exactly five numbers. With keep false the line is only checked, so later rows
    // can still refuse the file.
    const auto record = [&](std::string_view line, bool keep, std::string_view& culprit) {
        if (keep && x.size() >= static_cast<size_t>(call.maxPoints)) {
            NoteCutAtLimit(call, static_cast<int>(x.size()));
            return LineRecord::Full;
        }
        TextScanner fields(line);
        fields.ReadDecimalCommas();
        std::string_view word;
        double v[5] = {};
        for (double& value : v) {
            if (fields.ScanTokenView(word, 35999) != ScanResult::Ok) {
                culprit = line;
                return LineRecord::NoRecord;
            }
            if (!FieldNumber(word, true, value, culprit)) return LineRecord::NoRecord;
        }
        if (fields.ScanTokenView(word, 35999) == ScanResult::Ok) {
            culprit = line;
            return LineRecord::NoRecord;
        }
        if (!keep) return LineRecord::Taken;
        // X = 0.003 and Y = 0.004 give a radius of 0.005 mm, stored as 5 µm.
        x.push_back(std::sqrt(v[1] * v[1] + v[2] * v[2]) * 1000.0);
        z.push_back(v[3] * 1000.0);
        lastRow = static_cast<long long>(v[0]);
        return LineRecord::Taken;
    };
    if (!WalkRecordLines(call, text, in, true, record)) return false;
    // The last row's number is the count, never more than the rows read.
    if (lastRow < static_cast<long long>(x.size())) {
        // For example, 10 rows read with a last row number of 7 keep the first 7 points. A
        // negative row number keeps none.
        const size_t keep = lastRow < 0 ? 0 : static_cast<size_t>(lastRow);
        x.resize(keep);
        z.resize(keep);
    }
    // Identification and date are set only once the points are stored.
    if (!StoreResampledPoints(call, x, z, 0.0)) return false;
    TrimBuffer(first);
    TrimBuffer(second);
    TrimBuffer(date);
    call.identification = first + ": " + second;
    call.date = date;
    return true;
}

bool ReadHfmCsvFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    // A final line without a line feed also counts, so "a\nb" is two lines.
    if (std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() == '\n' ? 0 : 1) < 12) return false;
    if (!ContainsNoCase(LineOf(text, 0), "X;Y;valid")) return false;
    // x;z;valid from line 3 on (the valid column is not used).
    TextScanner in(text);
    SkipLine(in);
    SkipLine(in);
    PointList points(call.maxPoints);
    return ReadFieldLines(call, text, in, FieldLine{';', 2, kAnyFields, 0, 1, true, true}, points, 1000.0, 1000.0) &&
           StoreResampled(call, points, 0.0);
}

bool ReadProFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line, tokens[7];
    if (!in.ReadLine(line, kLineChars)) return false;
    for (std::string& t : tokens)
        if (in.ScanToken(t) != ScanResult::Ok) return false;
    double xFactor = 0.0;
    if (EqualsNoCase(tokens[5], "mm")) xFactor = 1000.0;
    else if (EqualsNoCase(tokens[5], "in")) xFactor = 25400.0;
    else return false;
    double zFactor = 1.0;
    if (EqualsNoCase(tokens[6], "mm")) zFactor = 1000.0;
    else if (EqualsNoCase(tokens[6], "uin")) zFactor = 0.0254;

    SkipLine(in);
    in.ReadDecimalCommas();
    PointList pairs(call.maxPoints);
    if (!ReadPairLines(call, text, in, pairs, true, xFactor, zFactor)) return false;
    const int n = pairs.Count();
    if (n < 2) return false;
    // The count stays at the limit, and the cut is only noted.
    if (pairs.Overflowed()) NoteCutAtLimit(call, n);
    for (int i = 0; i < n; ++i) call.heights[i] = pairs.Z(i);
    // The span of x over the number of pairs, as the format's own files are read.
    call.spacing = (pairs.X(n - 1) - pairs.X(0)) / n;
    call.count = n;
    call.date = tokens[4] + " " + tokens[2];
    return true;
}

} // namespace rg
