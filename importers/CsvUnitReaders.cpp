// Point lists whose units stand in a line of their own: the unit-pair CSV (units in line 1), the
// "X,Z" CSV (units in line 2) and the .RUF roughness export.
#include "importers/CsvFields.h"
#include "importers/CsvReaders.h"
#include "importers/PointPairs.h"
#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>

namespace rg {

namespace {

// Spans and last x values above this are divided by 1000, e.g. a height span of 2,000,000 makes
// every height a thousandth of its value.
constexpr double kSpanLimit = 1000000.0;
// "µ" after decoding (files in Windows-1252 and in UTF-8 alike); "ym" is a µ read in the wrong
// code page.
constexpr std::string_view kMicro = "\xC2\xB5";

// The x factor is 1000 for millimetres and 1 otherwise; heightFactor multiplies each height.
struct PairUnits {
    bool xInMillimetres = true;
    double heightFactor = 1.0;
};

// An "mm,mm" spelling sets x in millimetres and heights times 1000. Otherwise a first word "um"
// puts x in micrometres, and the second word must match one of the micrometre spellings; fewer
// than two words, or any other second word, rejects the line.
bool ParsePairUnits(const std::string& unitLine, PairUnits& u) {
    std::string line = unitLine;
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    if (line.find("mm,mm") != std::string::npos || line.find("mm, mm") != std::string::npos ||
        line.find("mm , mm") != std::string::npos) {
        u = {true, 1000.0};
        return true;
    }
    const auto words = SplitString(line, ",", false);
    u.xInMillimetres = words.empty() || !EqualsNoCase(words[0], "um");
    if (words.size() < 2) return false;
    const std::string micro(kMicro);
    for (const std::string& ok : {std::string("um"), micro + "m", std::string("ym"), std::string(" um"), " " + micro + "m",
                                  std::string(" ym")})
        if (EqualsNoCase(words[1], ok)) {
            u.heightFactor = 1.0;
            return true;
        }
    return false;
}

// Points from the given line on: x the first number, the height the second comma field.
bool ReadPairLines(ProfileReadCall& call, const std::vector<std::string>& lines, size_t first, const PairUnits& u) {
    PointPairs points;
    for (size_t i = first; i < lines.size(); ++i) {
        const auto fields = SplitString(WithoutLineEnd(lines[i]), ",", false);
        if (fields.size() < 2) break;
        if (points.Full(call.maxPoints)) {
            NoteCutAtLimit(call, points.Count());
            break;
        }
        points.Add(AtoF(lines[i]) * (u.xInMillimetres ? 1000.0 : 1.0), AtoF(fields[1]) * u.heightFactor);
    }
    if (ValueSpan(points.z) > kSpanLimit) ScaleValues(points.z, 0.001);
    // E.g. a last x of 2,500,000 becomes 2,500, with every other x scaled alike.
    if (u.xInMillimetres && !points.x.empty() && points.x.back() > kSpanLimit) ScaleValues(points.x, 0.001);
    if (!StoreResampledPoints(call, points.x, points.z, 0.0)) return false;
    SetFileDate(call);
    return true;
}

// Needs a height buffer and room for at least two points.
bool ReadLines(const ProfileReadCall& call, std::vector<std::string>& lines) {
    return call.heights && call.maxPoints >= 2 && ReadAllLines(call.path, lines);
}

} // namespace

bool ReadUnitPairCsv(ProfileReadCall& call) {
    std::vector<std::string> lines;
    if (!ReadLines(call, lines) || lines.empty()) return false;
    PairUnits u;
    if (!ParsePairUnits(lines[0], u)) return false;
    return ReadPairLines(call, lines, 2, u);
}

bool ReadXzUnitsCsv(ProfileReadCall& call) {
    std::vector<std::string> lines;
    if (!ReadLines(call, lines) || lines.size() < 2 || lines[0].find("X,Z") == std::string::npos) return false;
    PairUnits u;
    if (!ParsePairUnits(lines[1], u)) return false;
    return ReadPairLines(call, lines, 3, u);
}

bool ReadRufFile(ProfileReadCall& call) {
    std::vector<std::string> lines;
    if (!ReadLines(call, lines) || lines.empty() || lines[0].find("Roughness Data") == std::string::npos) return false;
    const std::string micrometre = std::string(kMicro) + "m";
    if (lines.size() < 5 || lines[4].find("mm") == std::string::npos || lines[4].find(micrometre) == std::string::npos) {
        call.host().Show("Metric data required.");
        return false;
    }
    PointPairs points;
    std::vector<std::string> words;
    for (size_t i = 6; i < lines.size(); ++i) {
        words.clear();
        SplitAtAnyOf(lines[i], " \t\r\n", words);
        if (words.size() < 2) break;
        if (points.Full(call.maxPoints)) {
            NoteCutAtLimit(call, points.Count());
            break;
        }
        points.Add(AtoF(words[0]) * 1000.0, AtoF(words[1]));
    }
    if (ValueSpan(points.z) > kSpanLimit) ScaleValues(points.z, 0.001);
    // Here the x threshold is 100,000, lower than the span limit used for heights.
    if (!points.x.empty() && points.x.back() > 100000.0) ScaleValues(points.x, 0.001);
    if (!StoreResampledPoints(call, points.x, points.z, 0.0)) return false;
    SetFileDate(call);
    return true;
}

} // namespace rg
