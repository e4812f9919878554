/*
 * Exports the asphere residuals of the primary or waviness profile. A grid of x positions runs
 * from -L to +L in steps of s around the asphere vertex, and each position maps to the nearest
 * profile point. GridOf rebuilds the same Grid from the document for GridProblem, Covers and
 * AsphereResidualPoints. Write refuses an unusable grid and asks before writing a file that the
 * data cannot fill. It then passes the points to one of four text builders: CSV, SEF, MOD or CMM.
 * File types map to extensions and back as 0 .csv, 1 .sef, 2 .mod, 3 .cmm, with anything else
 * taken as CSV.
 */
#include "output/AsphereResidualExport.h"

#include "analysis/document/RugolithDoc.h"
#include "importers/support/PathUtilities.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "output/ExportText.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <cmath>

namespace rg {

namespace {

// The MOD text reads the first 20 entries of d.Asphere.Coefficients, one ASPHERIC_COEFF line each.
constexpr int kModCoefficientLines = 20;

// first and last default to 0 and -1, an empty stretch. padding is 0 to drop positions outside the
// data, 1 to write the offset alone, 2 to repeat the nearest end height.
struct Grid {
    double vertex = 0.0;    // the vertex as a point index of the profile (a real number)
    double halfSide = 0.0;  // L, mm
    double step = 0.0;      // s, mm
    double spacingUM = 0.0; // working spacing
    int first = 0, last = -1;
    int padding = 0;
};

Grid GridOf(const CRugolithDoc& d) {
    Grid g;
    // The asphere x in mm divided by the file spacing in mm counts points from the evaluation
    // start. For example, 2 mm at 0.5 µm gives 4000, and with EvalFirst 100 the vertex is 4100.
    g.vertex = d.AsphereXMM / (d.FileSpacingUM / 1000.0) + d.EvalFirst;
    g.halfSide = d.AspResidualLengthMM;
    g.step = d.AspResidualSpacingMM;
    g.spacingUM = d.WorkingSpacingUM;
    g.first = d.RoughnessFirst;
    g.last = d.RoughnessLast;
    // A padding the settings file made up pads nothing.
    g.padding = d.AsphereResidualPadding >= 0 && d.AsphereResidualPadding <= 2 ? d.AsphereResidualPadding : 0;
    return g;
}

bool Positive(double v) { return v > 0.0 && std::isfinite(v); }

// The walk must end and stay a table; the message of a grid that does not, else null.
const char* GridProblem(const CRugolithDoc& d) {
    const Grid g = GridOf(d);
    // The negated test also refuses a NaN half side.
    if (!Positive(g.step) || !(g.halfSide >= 0.0) || !std::isfinite(g.halfSide)) return kResidualGridRefused;
    // About 2L/s + 1 positions are walked, with the same quarter-step margin as the walk's end.
    // For example, L 5 and s 0.01 gives (10 + 0.0025) / 0.01 + 1 = 1001.25, compared with the
    // limit.
    if ((2.0 * g.halfSide + g.step / 4.0) / g.step + 1.0 > static_cast<double>(kMaxResidualPositions))
        return kResidualGridTooLarge;
    return nullptr;
}

// This must hold before h is indexed at first..last.
bool StretchInBuffer(const Grid& g) { return g.first >= 0 && g.first <= g.last && g.last < kMaxProfilePoints; }

bool Covers(const Grid& g) {
    // The first point must lie at or left of -L and the last at or right of +L, in mm from the
    // vertex. For example, vertex 4100, first 100 and 0.5 µm give (100 - 4100) × 0.5 / 1000 = -2
    // mm, covering any L up to 2 on that side.
    return (g.first - g.vertex) * g.spacingUM / 1000.0 <= -g.halfSide &&
           (g.last - g.vertex) * g.spacingUM / 1000.0 >= g.halfSide;
}

// Mirrors the identification into the name word of a MOD line: one word, never empty.
std::string ModNameWord(const std::string& identification) {
    std::string word = identification;
    for (char& c : word)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = '_';
    return word.empty() ? std::string("RUGO_") : word;
}

bool Write(CRugolithDoc& d, const std::string& path, bool useWaviness,
           std::string (*text)(const CRugolithDoc&, const std::vector<ResidualPoint>&)) {
    Host& host = d.GetHost();
    if (const char* problem = GridProblem(d)) {
        host.Show(problem);
        return false;
    }
    // Without padding, positions outside the data are dropped, so the file would not span the
    // whole side. The question defaults to No.
    const Grid g = GridOf(d);
    // Asked before anything is written, so that No leaves the destination as it was.
    if (g.padding == 0 && !Covers(g) && !host.AskYesNo(kSideLengthQuestion, false)) return false;
    return WriteExportFile(host, path, text(d, AsphereResidualPoints(d, useWaviness)));
}

} // namespace

const char* AsphereResidualExtension(int fileType) {
    switch (fileType) {
    case 3: return ".cmm";
    case 2: return ".mod";
    case 1: return ".sef";
    default: return ".csv";
    }
}

int AsphereResidualTypeOf(const std::string& path) {
    const std::string extension = SplitPath(path).extension;
    if (EqualsNoCase(extension, ".cmm")) return 3;
    if (EqualsNoCase(extension, ".mod")) return 2;
    if (EqualsNoCase(extension, ".sef")) return 1;
    return 0;
}

bool AsphereResidualDataCovers(const CRugolithDoc& d) { return Covers(GridOf(d)); }

std::vector<ResidualPoint> AsphereResidualPoints(const CRugolithDoc& d, bool useWaviness) {
    std::vector<ResidualPoint> points;
    const Grid g = GridOf(d);
    const double* h = useWaviness ? d.WavinessProfile : d.PrimaryProfile;
    // Any refusal yields no points: a bad grid, a spacing that is not positive, a stretch outside
    // the buffer, or no profile.
    if (GridProblem(d) || !Positive(g.spacingUM) || !StretchInBuffer(g) || h == nullptr) return points;

    enum class Where { Before, Inside, After };
    struct Position {
        double x;
        Where where;
        int index;
    };
    std::vector<Position> walk;
    double firstHeight = 0.0, lastHeight = 0.0;
    bool anyInside = false;
    // From the index, not by adding steps, so that rounding cannot drop the position at +L.
    for (long long j = 0;; ++j) {
        const double x = -g.halfSide + static_cast<double>(j) * g.step;
        // The quarter-step margin keeps +L when rounding lands x just above it. For example, L 1
        // and s 0.5 walks -1, -0.5, 0, 0.5, 1 and stops at 1.5.
        if (!(x < g.halfSide + g.step / 4.0)) break;
        // Converts mm to µm and divides by the working spacing, then rounds to the nearest point.
        const double index = std::round(g.vertex + x * 1000.0 / g.spacingUM);
        Position p{x, Where::Inside, 0};
        if (!(index >= g.first)) p.where = Where::Before;
        else if (!(index <= g.last)) p.where = Where::After;
        else {
            p.index = static_cast<int>(index);
            // The first and last inside heights are kept for padding 2.
            if (!anyInside) firstHeight = h[p.index];
            lastHeight = h[p.index];
            anyInside = true;
        }
        walk.push_back(p);
    }

    const double offset = d.AsphereResidualOffsetUM;
    points.reserve(walk.size());
    // With padding 0, outside positions add nothing, so fewer points than positions may come back.
    for (const Position& p : walk) {
        if (p.where == Where::Inside) {
            // Heights and the offset are in µm; dividing by 1000 gives mm.
            points.push_back({p.x, (h[p.index] + offset) / 1000.0});
        } else if (g.padding == 1) {
            points.push_back({p.x, offset / 1000.0});
        } else if (g.padding == 2) {
            points.push_back({p.x, ((p.where == Where::Before ? firstHeight : lastHeight) + offset) / 1000.0});
        }
    }
    return points;
}

namespace {

// "x, value" a line, x with six decimals.
void AppendPointLines(std::string& text, const std::vector<ResidualPoint>& points, int valueDecimals) {
    for (const ResidualPoint& p : points) {
        AppendFixed(text, p.xMM, 6);
        text += ", ";
        AppendFixed(text, p.valueMM, valueDecimals);
        text += '\n';
    }
}

} // namespace

std::string AsphereResidualsCsvText(const std::vector<ResidualPoint>& points) {
    std::string text = "mm, mm\n";
    // The values get 12 decimals against x's six.
    AppendPointLines(text, points, 12);
    return text;
}

std::string AsphereResidualsSefText(const std::vector<ResidualPoint>& points) {
    std::string text;
    // Each number is zero-padded to nine characters with five decimals. For example, 1.5 becomes
    // 001.50000 and -1.5 becomes -01.50000.
    for (const ResidualPoint& p : points) text += FormatC("X%09.5lfZ%09.5lf\n", p.xMM, p.valueMM);
    return text;
}

std::string AsphereResidualsCmmText(const std::vector<ResidualPoint>& points) {
    // The point count line comes before the points.
    std::string text = FormatC("Tolbrenik\nmm\n%d\n", static_cast<int>(points.size()));
    AppendPointLines(text, points, 6);
    return text;
}

std::string AsphereResidualsModText(const CRugolithDoc& d, const std::vector<ResidualPoint>& points) {
    const double m = static_cast<double>(points.size());
    const double s = d.AspResidualSpacingMM;
    std::string text;
    const auto line = [&text](std::string_view l) { text += l; text += '\n'; };
    line(wexmoor::kModLine1);
    line(FormatC(wexmoor::kModLine2Format, ModNameWord(d.Identification), 0.0));
    // m and s go in as doubles, as the layout's formats take them.
    line(FormatC(wexmoor::kModXAxisFormat, m, s));
    line(FormatC(wexmoor::kModZAxisFormat, m, s));
    line(wexmoor::kEndOfRecord);
    line("FILTER_MODE WAVINESS");
    line("FORM ASPHERIC");
    line(FormatC(wexmoor::kModAssessmentLengthFormat, 2.0 * d.AspResidualLengthMM));
    line(FormatC(wexmoor::kModPointCountFormat, m));
    for (int j = 0; j < kModCoefficientLines; ++j)
        line(FormatC("ASPHERIC_COEFF %.6e MM %.6e", d.Asphere.Coefficients[static_cast<std::size_t>(j)],
                     -static_cast<double>(j + 1)));
    // A flat vertex has no radius; the analysis states 0 for it too.
    const double c = d.Asphere.C_CurvatureMM;
    line(FormatC("ASPHERIC_RADIUS %.6e MM", std::fabs(c) < 1e-100 ? 0.0 : 1.0 / c));
    // The conic constant is written minus 1. For example, E 0 gives -1.
    line(FormatC("ASPHERIC_K %.6e", d.Asphere.E_ConicConstant - 1.0));
    if (!d.AsphereMODFileComment.empty()) line("COMMENT " + OnOneLine(d.AsphereMODFileComment));
    line(wexmoor::kEndOfRecord);
    // All x values come first, then all residual values, in the same order.
    for (const ResidualPoint& p : points) line(FormatC(wexmoor::kModValueFormat, p.xMM));
    for (const ResidualPoint& p : points) line(FormatC(wexmoor::kModValueFormat, p.valueMM));
    line(wexmoor::kEndOfRecord);
    line(wexmoor::kEndOfFile);
    return text;
}

namespace {
// These adapters give the builders that need no document the signature Write takes.
std::string CsvOf(const CRugolithDoc&, const std::vector<ResidualPoint>& p) { return AsphereResidualsCsvText(p); }
std::string SefOf(const CRugolithDoc&, const std::vector<ResidualPoint>& p) { return AsphereResidualsSefText(p); }
std::string CmmOf(const CRugolithDoc&, const std::vector<ResidualPoint>& p) { return AsphereResidualsCmmText(p); }
} // namespace

bool WriteAsphereResidualsCsv(CRugolithDoc& d, const std::string& path, bool useWaviness) {
    return Write(d, path, useWaviness, &CsvOf);
}
bool WriteAsphereResidualsSef(CRugolithDoc& d, const std::string& path, bool useWaviness) {
    return Write(d, path, useWaviness, &SefOf);
}
bool WriteAsphereResidualsMod(CRugolithDoc& d, const std::string& path, bool useWaviness) {
    return Write(d, path, useWaviness, &AsphereResidualsModText);
}
bool WriteAsphereResidualsCmm(CRugolithDoc& d, const std::string& path, bool useWaviness) {
    return Write(d, path, useWaviness, &CmmOf);
}

// Unknown types fall to CSV, as AsphereResidualExtension does.
bool WriteAsphereResiduals(CRugolithDoc& d, int fileType, const std::string& path, bool useWaviness) {
    switch (fileType) {
    case 1: return WriteAsphereResidualsSef(d, path, useWaviness);
    case 2: return WriteAsphereResidualsMod(d, path, useWaviness);
    case 3: return WriteAsphereResidualsCmm(d, path, useWaviness);
    default: return WriteAsphereResidualsCsv(d, path, useWaviness);
    }
}

} // namespace rg
