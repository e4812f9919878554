// Point lists whose units stand in a line of their own: the unit-pair CSV (units in line 1), the
// "X,Z" CSV (units in line 2) and the .RUF roughness export.
#include "importers/csv/CsvFields.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/PointPairs.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>

namespace rg {

namespace {

constexpr double kSpanLimit = 1000000.0;
// "µ" after decoding (files in Windows-1252 and in UTF-8 alike); "ym" is a µ read in the wrong
// code page.
constexpr std::string_view kMicro = "\xC2\xB5";

struct PairUnits {
    bool xInMillimetres = true;
    double heightFactor = 1.0;
};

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

constexpr size_t kLinePiece = 35999;  // as ReadAllLines hands lines out

// Points from the scanner's line on: x and the height, two comma fields a line.
bool ReadUnitPairLines(ProfileReadCall& call, std::string_view text, TextScanner& in, const PairUnits& u) {
    PointList points(call.maxPoints);
    if (!ReadFieldLines(call, text, in, FieldLine{',', 2, 2, 0, 1, false, true}, points,
                        u.xInMillimetres ? 1000.0 : 1.0, u.heightFactor))
        return false;
    if (ValueSpan(points.Zs()) > kSpanLimit) ScaleValues(points.Zs(), 0.001);
    if (u.xInMillimetres && points.Count() > 0 && points.Xs().back() > kSpanLimit) ScaleValues(points.Xs(), 0.001);
    return StoreResampled(call, points, 0.0);
}

// The file's text and its first lines (pieces as ReadAllLines gives them); false when the text
// has fewer than `lines` lines.
bool OpenLines(ProfileReadCall& call, std::string& own, std::string_view& text, TextScanner& in,
               std::vector<std::string>& first, size_t lines) {
    if (!call.heights || call.maxPoints < 2 || !ReadReaderText(call, own, text)) return false;
    in = TextScanner(text);
    std::string_view line;
    for (size_t i = 0; i < lines; ++i) {
        if (!in.ReadLineView(line, kLinePiece)) return false;
        first.emplace_back(line);
    }
    return true;
}

} // namespace

bool ReadUnitPairCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    TextScanner in(text);
    std::vector<std::string> lines;
    if (!OpenLines(call, own, text, in, lines, 1)) return false;
    PairUnits u;
    if (!ParsePairUnits(lines[0], u)) return false;
    std::string_view skipped;
    in.ReadLineView(skipped, kLinePiece);  // line 2
    return ReadUnitPairLines(call, text, in, u);
}

bool ReadXzUnitsCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    TextScanner in(text);
    std::vector<std::string> lines;
    if (!OpenLines(call, own, text, in, lines, 2) || lines[0].find("X,Z") == std::string::npos) return false;
    PairUnits u;
    if (!ParsePairUnits(lines[1], u)) return false;
    std::string_view skipped;
    in.ReadLineView(skipped, kLinePiece);  // the line after the units
    return ReadUnitPairLines(call, text, in, u);
}

bool ReadRufFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    TextScanner in(text);
    std::vector<std::string> lines;
    if (!OpenLines(call, own, text, in, lines, 1) || lines[0].find("Roughness Data") == std::string::npos) return false;
    const std::string micrometre = std::string(kMicro) + "m";
    std::string_view line;
    for (int i = 1; i < 5 && in.ReadLineView(line, kLinePiece); ++i) lines.emplace_back(line);
    if (lines.size() < 5 || lines[4].find("mm") == std::string::npos || lines[4].find(micrometre) == std::string::npos) {
        call.host().Show("Metric data required.");
        return false;
    }
    in.ReadLineView(line, kLinePiece);  // line 6
    // x and the height, two words a line.
    PointList points(call.maxPoints);
    if (!ReadFieldLines(call, text, in, FieldLine{' ', 2, 2, 0, 1, true, true}, points, 1000.0, 1.0)) return false;
    if (ValueSpan(points.Zs()) > kSpanLimit) ScaleValues(points.Zs(), 0.001);
    if (points.Count() > 0 && points.Xs().back() > 100000.0) ScaleValues(points.Xs(), 0.001);
    return StoreResampled(call, points, 0.0);
}

} // namespace rg
