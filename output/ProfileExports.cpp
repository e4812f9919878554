/*
 * Builds the text of the curve and profile exports from the document's computed arrays and hands
 * it to WriteExportFile. SourceOf maps each ProfileExportKind to a ProfileSource, which is one
 * buffer, its spacing and an inclusive index stretch. Sound checks that stretch, and a step thins
 * it. ProfileCsvText then formats it as profile CSV, or WavinessModText does for a waviness going
 * to a ".mod" path. Curve exports put parallel arrays side by side with AppendColumns. The batch
 * export walks kBatchKinds in order, writes each selected kind as CSV, counts the files written
 * and keeps the first failure's reason.
 */
#include "output/ProfileExports.h"

#include "analysis/document/RugolithDoc.h"
#include "importers/support/PathUtilities.h"
#include "importers/csv/ProfileCsvLayout.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "output/ExportText.h"
#include "output/ParameterCsv.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <filesystem>

namespace rg {

namespace {

// A text between quotes, as the parameter file writes texts: quotes doubled, line ends blank.
std::string QuotedLine(std::string_view text) {
    std::string line(1, '"');
    line += CsvText(text);
    line += "\"\n";
    return line;
}

// afterIdentification supplies the blank lines after the identification: "\n" for most profiles,
// "\n\n" for the waviness and for every curve export.
std::string FileLines(const CRugolithDoc& d, const char* afterIdentification) {
    return FormatC(profilecsv::kFileLineFormat, CsvText(d.FileName)) + "\n" +
           FormatC(profilecsv::kIdentificationLineFormat, CsvText(d.Identification)) + afterIdentification;
}

std::string ShortCutoffLine(const CRugolithDoc& d) {
    // Without a short-cutoff filter the line is still there, empty, so the lines below it stay at
    // the same positions.
    return d.LsFilterApplied ? FormatC(profilecsv::kShortCutoffFormat, d.LsCutoffMM) + "\n" : std::string("\n");
}

// Both texts come from DescribeFormAndFilter, so callers that use these lines refresh them first.
std::string DescriptionLines(const CRugolithDoc& d) { return QuotedLine(d.FormText) + QuotedLine(d.FilterText); }

// Pairs (or triples) of curve values, one line each.
void AppendColumns(std::string& out, int rows, int decimals, std::initializer_list<const double*> columns) {
    // Clamping keeps reads inside the curve buffers, and a negative count writes no rows. The
    // reserve guesses about 12 characters per value.
    rows = std::clamp(rows, 0, kMaxProfilePoints);
    out.reserve(out.size() + static_cast<std::size_t>(rows) * columns.size() * 12);
    for (int i = 0; i < rows; ++i) {
        bool first = true;
        for (const double* column : columns) {
            if (!first) out += ", ";
            first = false;
            AppendFixed(out, column[i], decimals);
        }
        out += '\n';
    }
}

// One exported stretch: heights[first] through heights[last], inclusive. The default last of -1
// lies before first, so Sound rejects an unfilled source.
struct ProfileSource {
    const double* heights = nullptr;
    double spacingUM = 0.0;
    int count = 0;
    int first = 0;
    int last = -1;
};

ProfileSource SourceOf(const CRugolithDoc& d, ProfileExportKind p) {
    switch (p) {
    // Raw spans the whole file at the file spacing. Every other kind uses the working spacing and
    // its own evaluated stretch.
    case ProfileExportKind::Raw: return {d.RawProfile, d.FileSpacingUM, d.PointCount, 0, d.PointCount - 1};
    case ProfileExportKind::FormSuppressed:
        return {d.FormRemovedProfile, d.WorkingSpacingUM, d.EvalCount, d.EvalFirst, d.EvalLast};
    case ProfileExportKind::Primary:
        return {d.PrimaryProfile, d.WorkingSpacingUM, d.PrimaryCount, d.PrimaryFirst, d.PrimaryLast};
    // Roughness falls through to the return after the switch, which also answers any value outside
    // the enumeration.
    case ProfileExportKind::Roughness: break;
    // Waviness, closing and opening share the roughness stretch and count.
    case ProfileExportKind::Waviness: return {d.WavinessProfile, d.WorkingSpacingUM, d.RoughnessCount, d.RoughnessFirst, d.RoughnessLast};
    case ProfileExportKind::Closing: return {d.ClosingProfile, d.WorkingSpacingUM, d.RoughnessCount, d.RoughnessFirst, d.RoughnessLast};
    case ProfileExportKind::Opening: return {d.OpeningProfile, d.WorkingSpacingUM, d.RoughnessCount, d.RoughnessFirst, d.RoughnessLast};
    }
    return {d.RoughnessProfile, d.WorkingSpacingUM, d.RoughnessCount, d.RoughnessFirst, d.RoughnessLast};
}

// A stretch that lies in the buffer; anything else is not exported.
bool Sound(const ProfileSource& s) {
    // Only a source passing every check is indexed, by ProfileCsvText and WavinessModText, from
    // first to last.
    return s.heights != nullptr && s.count >= 1 && s.first >= 0 && s.first <= s.last && s.last < kMaxProfilePoints;
}

// Matches the loops that step i from first while i <= last. For example, first 10, last 20 and
// step 3 give 10/3+1 = 4 points: 10, 13, 16 and 19.
int WrittenPoints(const ProfileSource& s, int step) { return (s.last - s.first) / step + 1; }

std::string TitleAndDescription(const CRugolithDoc& d, ProfileExportKind p) {
    switch (p) {
    // Every block after the file lines is six lines long. The waviness block is five, because its
    // sixth line comes after the identification. So the point-count line lands at the same line in
    // every profile file.
    case ProfileExportKind::Raw: return "\n\"Raw Data\"\n\n\n\n\n";
    case ProfileExportKind::FormSuppressed: return "\n\"Form Suppressed Data\"\n\n" + QuotedLine(d.FormText) + "\n\n";
    case ProfileExportKind::Primary: return "\n\"Primary Profile\"\n\n" + QuotedLine(d.FormText) + ShortCutoffLine(d) + "\n";
    case ProfileExportKind::Roughness: return "\n\"Roughness Profile\"\n\n" + DescriptionLines(d) + "\n";
    case ProfileExportKind::Waviness: return "\"Waviness Profile\"\n\n" + DescriptionLines(d) + "\n";
    case ProfileExportKind::Closing:
        // The radius field is divided by 1000 and printed with one decimal: 2500 prints as 2.5.
        return FormatC("\n\"Morphological Closing Profile (Radius = %.1lf m)\"\n\n", d.ClosingRadiusForWvoid / 1000.0) +
               DescriptionLines(d) + "\n";
    case ProfileExportKind::Opening:
        return FormatC("\n\"Morphological Opening Profile (Radius = %.1lf m)\"\n\n", d.OpeningRadiusForWcvx / 1000.0) +
               DescriptionLines(d) + "\n";
    }
    // Any value outside the enumeration gets no title block.
    return {};
}

std::string ProfileCsvText(CRugolithDoc& d, ProfileExportKind p, const ProfileSource& s, int step) {
    // The raw file shows no form or filter text, so only the other kinds refresh those texts
    // before formatting.
    if (p != ProfileExportKind::Raw) d.DescribeFormAndFilter();
    // The waviness file has its empty line after the identification instead of before its title.
    std::string text = FileLines(d, p == ProfileExportKind::Waviness ? "\n\n" : "\n");
    text += TitleAndDescription(d, p);
    // The number of point lines that follow, so that a reader that stops there misses none.
    text += FormatC(profilecsv::kPointCountLineFormat, WrittenPoints(s, step)) + "\n";
    text += p == ProfileExportKind::Raw ? "\"X\", \"Raw Data Height\"\n" : std::string(profilecsv::kColumnsLine) + "\n";
    text += std::string(profilecsv::kUnitsLine) + "\n";
    // About 24 characters per point line.
    text.reserve(text.size() + static_cast<std::size_t>(WrittenPoints(s, step)) * 24);
    // A long long index means i + step cannot overflow int, even when the step is as large as
    // kMaxProfilePoints.
    for (long long i = s.first; i <= s.last; i += step) {
        // x is the index times the spacing in µm, over 1000. Index 250 at 0.5 µm gives 0.125000.
        AppendFixed(text, static_cast<double>(i) * s.spacingUM / 1000.0, 6);
        text += ", ";
        AppendFixed(text, s.heights[i], 6);
        text += '\n';
    }
    return text;
}

// The waviness in the MOD layout: x from the file spacing (less the arc centre of an arc form),
// heights in millimetres.
std::string WavinessModText(const CRugolithDoc& d, const ProfileSource& s, int step) {
    const int m = WrittenPoints(s, step);
    // The arc centre is valid only when the arc form was really applied (a failed fit falls back).
    const bool arc = d.AppliedFormType == 2 || d.AppliedFormType == 3;
    std::string text;
    text.reserve(512 + static_cast<std::size_t>(m) * 28);
    const auto line = [&text](std::string_view l) { text += l; text += '\n'; };
    line(wexmoor::kModLine1);
    line(wexmoor::kModWavinessLine2);
    // Both axis lines take the written point count, as a double, and 1.0.
    line(FormatC(wexmoor::kModXAxisFormat, static_cast<double>(m), 1.0));
    line(FormatC(wexmoor::kModZAxisFormat, static_cast<double>(m), 1.0));
    line(wexmoor::kEndOfRecord);
    line("FILTER_MODE NO_FILTER");
    line(arc ? "FORM LS_ARC" : "FORM LS_LINE");
    // The assessment length uses the file spacing. 100 points at step 2 with 0.5 µm spacing give
    // 100*2*0.5/1000 = 0.1.
    line(FormatC(wexmoor::kModAssessmentLengthFormat, static_cast<double>(m) * step * d.FileSpacingUM / 1000.0));
    line(FormatC(wexmoor::kModPointCountFormat, static_cast<double>(m)));
    line(wexmoor::kEndOfRecord);
    // All x values come first, then all heights, each block in point order. With an applied arc
    // form each x is shifted by the arc centre.
    for (long long i = s.first; i <= s.last; i += step)
        line(FormatC(wexmoor::kModValueFormat, static_cast<double>(i) * d.FileSpacingUM / 1000.0 - (arc ? d.ArcCentreXMM : 0.0)));
    // Heights are divided by 1000, so they are written in millimetres.
    for (long long i = s.first; i <= s.last; i += step) line(FormatC(wexmoor::kModValueFormat, s.heights[i] / 1000.0));
    line(wexmoor::kEndOfRecord);
    line(wexmoor::kEndOfFile);
    return text;
}

// The comparison ignores case, so "PROFILE.MOD" also gets the MOD layout.
bool IsModPath(const std::string& path) { return EqualsNoCase(SplitPath(path).extension, ".mod"); }

// selected points at the document flag that turns this kind on for a batch run. ending is appended
// to the base name.
struct BatchKind {
    ProfileExportKind profile;
    bool CRugolithDoc::*selected;
    const char* ending;
};

// The table order is the order in which the batch writes its files. A kind missing from this table
// would get no ending in BatchProfileExportPath.
constexpr BatchKind kBatchKinds[] = {
    {ProfileExportKind::Raw, &CRugolithDoc::BatchExportDirect, "_DirectRaw.csv"},
    {ProfileExportKind::FormSuppressed, &CRugolithDoc::BatchExportFormSuppressed, "-FormSuppressed.csv"},
    {ProfileExportKind::Primary, &CRugolithDoc::BatchExportPrimary, "-Primary.csv"},
    {ProfileExportKind::Waviness, &CRugolithDoc::BatchExportWaviness, "-Waviness.csv"},
    {ProfileExportKind::Roughness, &CRugolithDoc::BatchExportRoughness, "-Roughness.csv"},
    {ProfileExportKind::Closing, &CRugolithDoc::BatchExportClosing, "-Closing.csv"},
    {ProfileExportKind::Opening, &CRugolithDoc::BatchExportOpening, "-Opening.csv"},
};

} // namespace

// Spectrum falls through to the shared return, which also answers any unlisted value.
bool CurveExportValid(const CRugolithDoc& d, CurveExportKind curve) {
    switch (curve) {
    case CurveExportKind::PrimaryAdf:
    case CurveExportKind::PrimaryBrc: return d.PrimaryBearingValid;
    case CurveExportKind::RoughnessProbability:
    case CurveExportKind::RoughnessAdf:
    case CurveExportKind::RoughnessBrc: return d.RoughnessBearingValid;
    case CurveExportKind::Spectrum: break;
    }
    return d.SpectrumValid;
}

// A reference, so the caller can read the proposed name and store the chosen one. Both ADF curves
// share one field and both BRC curves another.
std::string& CurveExportFileName(CRugolithDoc& d, CurveExportKind curve) {
    switch (curve) {
    case CurveExportKind::PrimaryAdf:
    case CurveExportKind::RoughnessAdf: return d.AdfExportFile;
    case CurveExportKind::PrimaryBrc:
    case CurveExportKind::RoughnessBrc: return d.BrcExportFile;
    case CurveExportKind::RoughnessProbability: return d.ProbabilityExportFile;
    case CurveExportKind::Spectrum: break;
    }
    return d.SpectrumExportFile;
}

std::string CurveExportText(CRugolithDoc& d, CurveExportKind curve) {
    // The primary curves show only the short-cutoff line, not the form or filter texts, so only
    // the others refresh them.
    const bool primary = curve == CurveExportKind::PrimaryAdf || curve == CurveExportKind::PrimaryBrc;
    if (!primary) d.DescribeFormAndFilter();
    std::string text = FileLines(d, "\n\n");
    switch (curve) {
    case CurveExportKind::PrimaryAdf:
        text += ShortCutoffLine(d) + "\n\"Primary ADF\", \"Height\"\n\"scaled occurrences\", \"um\"\n";
        // Curves are written with three decimals; the spectrum uses six.
        AppendColumns(text, d.PrimaryBearingCount, 3, {d.PrimaryAmplitudeDensity, d.PrimaryBearingCurveHeights});
        break;
    case CurveExportKind::PrimaryBrc:
        text += ShortCutoffLine(d) + "\n\"Primary BRC\", \"Height\"\n\"%\", \"um\"\n";
        AppendColumns(text, d.PrimaryBearingCount, 3, {d.PrimaryBearingCurveRatios, d.PrimaryBearingCurveHeights});
        break;
    case CurveExportKind::RoughnessProbability:
        text += DescriptionLines(d) + "\n\"Roughness BRC\", \"Roughness Probability\", \"Height\"\n\"%\", \"StdDev\", \"um\"\n";
        AppendColumns(text, d.RoughnessBearingCount, 3,
                      {d.RoughnessBearingCurveRatios, d.RoughnessNormalQuantiles, d.RoughnessBearingCurveHeights});
        break;
    case CurveExportKind::RoughnessAdf:
        text += DescriptionLines(d) + "\n\"Roughness ADF\", \"Height\"\n\"scaled\", \"um\"\n";
        AppendColumns(text, d.RoughnessBearingCount, 3, {d.RoughnessAmplitudeDensity, d.RoughnessBearingCurveHeights});
        break;
    case CurveExportKind::RoughnessBrc:
        text += DescriptionLines(d) + "\n\"Roughness BRC\", \"Height\"\n\"%\", \"um\"\n";
        AppendColumns(text, d.RoughnessBearingCount, 3, {d.RoughnessBearingCurveRatios, d.RoughnessBearingCurveHeights});
        break;
    case CurveExportKind::Spectrum:
        text += QuotedLine(d.FormText) + "\n\"Wavelengths\", \"Mean to Peak Amplitude\"\n\"mm\", \"um\"\n";
        AppendColumns(text, d.SpectrumCount, 6, {d.SpectrumWavelength, d.SpectrumAmplitude});
        break;
    }
    return text;
}

bool WriteCurveExport(CRugolithDoc& d, CurveExportKind curve, const std::string& path) {
    return WriteExportFile(d.GetHost(), path, CurveExportText(d, curve));
}

bool ProfileExportValid(const CRugolithDoc& d, ProfileExportKind p) {
    switch (p) {
    case ProfileExportKind::Raw: return d.DataLoaded;
    case ProfileExportKind::FormSuppressed: return d.FormRemoved;
    case ProfileExportKind::Primary: return d.ProfilesFiltered;
    case ProfileExportKind::Waviness:
    case ProfileExportKind::Roughness: return d.WavinessAvailable;
    case ProfileExportKind::Closing: return d.ClosingEnvelopeValid;
    case ProfileExportKind::Opening: break;
    }
    return d.OpeningEnvelopeValid;
}

int ProfileExportCount(const CRugolithDoc& d, ProfileExportKind p) { return SourceOf(d, p).count; }
double ProfileExportSpacing(const CRugolithDoc& d, ProfileExportKind p) { return SourceOf(d, p).spacingUM; }

// This is the ceiling of count over limit, so at most limit points are written. For example, count
// 10001 and limit 5000 give 2 + 1 = 3, which writes 3334 points. The cap keeps the step inside
// int.
int ProfileExportStep(long long count, long long limit) {
    if (limit <= 0 || count <= limit) return 1;
    const long long step = count / limit + (count % limit != 0 ? 1 : 0);
    return static_cast<int>(std::min<long long>(step, kMaxProfilePoints));
}

std::string ProfileExportText(CRugolithDoc& d, ProfileExportKind p, const std::string& path, int step) {
    const ProfileSource s = SourceOf(d, p);
    if (!Sound(s)) return {};
    // A step of 0 would divide by zero in WrittenPoints and never advance the loops, and a
    // negative one would walk backwards, so anything below 1 becomes 1.
    step = std::max(step, 1);
    // Only the waviness has a MOD layout; a ".mod" path for any other kind still gets CSV.
    if (p == ProfileExportKind::Waviness && IsModPath(path)) return WavinessModText(d, s, step);
    return ProfileCsvText(d, p, s, step);
}

bool WriteProfileExport(CRugolithDoc& d, ProfileExportKind p, const std::string& path, int step, std::string* error) {
    const std::string text = ProfileExportText(d, p, path, step);
    if (text.empty()) return false;  // no points: no file
    return WriteExportFile(d.GetHost(), path, text, error);
}

bool WriteRawCsv(CRugolithDoc& d, const std::string& path, int step) { return WriteProfileExport(d, ProfileExportKind::Raw, path, step); }
bool WriteFormSuppressedCsv(CRugolithDoc& d, const std::string& path, int step) {
    return WriteProfileExport(d, ProfileExportKind::FormSuppressed, path, step);
}
bool WritePrimaryCsv(CRugolithDoc& d, const std::string& path, int step) {
    return WriteProfileExport(d, ProfileExportKind::Primary, path, step);
}
bool WriteRoughnessCsv(CRugolithDoc& d, const std::string& path, int step) {
    return WriteProfileExport(d, ProfileExportKind::Roughness, path, step);
}
bool WriteWavinessFile(CRugolithDoc& d, const std::string& path, int step) {
    return WriteProfileExport(d, ProfileExportKind::Waviness, path, step);
}
bool WriteClosingCsv(CRugolithDoc& d, const std::string& path, int step) {
    return WriteProfileExport(d, ProfileExportKind::Closing, path, step);
}
bool WriteOpeningCsv(CRugolithDoc& d, const std::string& path, int step) {
    return WriteProfileExport(d, ProfileExportKind::Opening, path, step);
}

std::string BatchProfileExportPath(const CRugolithDoc& d, ProfileExportKind p, const std::string& recordSuffix) {
    const char* ending = "";
    for (const BatchKind& kind : kBatchKinds)
        if (kind.profile == p) ending = kind.ending;
    // The base name, then the suffix, then the ending. For example "run" with "=03" and Roughness
    // gives "run=03-Roughness.csv" inside BatchExportFolder.
    const std::string name = SplitPath(d.FilePath).name + recordSuffix + ending;
    return (std::filesystem::path(d.BatchExportFolder) / name).string();
}

// Two digits at least: 3 gives "=03" and 12 gives "=12". Any negative index gives no suffix.
std::string BatchRecordSuffix(int recordIndex) { return recordIndex >= 0 ? FormatC("=%02d", recordIndex) : std::string(); }

int ExportBatchProfiles(CRugolithDoc& d, const std::string& recordSuffix, std::string* error) {
    if (!d.BatchExportProfiles) return 0;
    // The step comes from the raw point count and is used for every kind. The shorter profiles are
    // therefore thinned by the same step, not by their own limit.
    const int step = d.BatchAllPoints ? 1 : ProfileExportStep(d.PointCount, d.BatchMaxPoints);
    int written = 0;
    for (const BatchKind& kind : kBatchKinds) {
        if (!(d.*kind.selected)) continue;
        // The waviness name ends in ".csv": always the CSV layout.
        std::string why;
        if (WriteProfileExport(d, kind.profile, BatchProfileExportPath(d, kind.profile, recordSuffix), step, &why))
            ++written;
        else if (error && error->empty()) *error = why;
    }
    // This count excludes kinds that were not selected and kinds whose profile had no points, as
    // well as failed writes.
    return written;
}

} // namespace rg
