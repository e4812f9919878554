// Plain column files of the CSV trial row: seven comma columns, a counted single column and
// semicolon pairs.
#include "importers/CsvFields.h"
#include "importers/CsvReaders.h"
#include "importers/PointPairs.h"
#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

bool ReadSevenColumnCsv(ProfileReadCall& call) {
    std::vector<std::string> lines;
    if (!call.heights || call.maxPoints < 2 || !ReadAllLines(call.path, lines) || lines.empty()) return false;
    if (CountCommas(lines[0]) < 6) return false;
    // The parameter results file begins with these two column names.
    if (ContainsNoCase(lines[0], "\"Time\"") && ContainsNoCase(lines[0], "\"Source\"")) return false;
    PointPairs points;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto fields = SplitString(WithoutLineEnd(lines[i]), ",", true);
        if (fields.size() < 7) break;
        if (points.Full(call.maxPoints)) {
            NoteCutAtLimit(call, points.Count());
            break;
        }
        points.Add(AtoF(fields[0]) * 1000.0, AtoF(fields[6]) * 1000.0);
    }
    if (!StoreResampledPoints(call, points.x, points.z, 0.0)) return false;
    SetFileDate(call);
    return true;
}

bool ReadCountedColumnCsv(ProfileReadCall& call) {
    std::vector<std::string> lines;
    if (!call.heights || call.maxPoints < 1 || !ReadAllLines(call.path, lines) || lines.empty()) return false;
    const long long n = AtoI(lines[0]);
    if (n < 1 || static_cast<long long>(lines.size()) != n + 1) return false;
    // The stored length in full, so that OK keeps it.
    const auto answer = call.host().PromptText("Enter the trace length (mm):",
                                                ShortestDouble(call.state().lastProfileLengthMM));
    if (!answer) return false;
    const double length = AtoF(*answer);
    const int count = LimitedPointCount(call, n);
    for (int i = 0; i < count; ++i) call.heights[i] = AtoF(lines[static_cast<size_t>(i) + 1]);
    call.count = count;
    call.spacing = length * 1000.0 / static_cast<double>(n);
    SetFileDate(call);
    return true;
}

bool ReadSemicolonPairsCsv(ProfileReadCall& call) {
    std::vector<std::string> lines;
    if (!call.heights || call.maxPoints < 2 || !ReadAllLines(call.path, lines) || lines.empty()) return false;
    for (const std::string& line : lines)
        if (line.find(';') == std::string::npos) return false;
    PointPairs points;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (points.Full(call.maxPoints)) {
            NoteCutAtLimit(call, points.Count());
            break;
        }
        const auto fields = SplitString(WithoutLineEnd(lines[i]), ";", true);
        points.Add(AtoF(fields[0]) * 1000.0, AtoF(fields.size() > 1 ? fields[1] : std::string()) * 1000.0);
    }
    if (!StoreResampledPoints(call, points.x, points.z, 0.0)) return false;
    call.identification = call.fileName;
    SetFileDate(call);
    return true;
}

} // namespace rg
