/*
 * Formats the result lines a job writes for each pass. AppendResultLines first adds a header and
 * filter line to the list of that pass. It then adds a verdict line and a value line for each
 * requested name that belongs to the pass. In the standard pass, Rzi expands per sampling length,
 * and bearing-ratio and Htp rows follow in the primary and roughness lists. Every appender funnels
 * into AppendParameterResult, which applies the job-name mapping, the tolerance verdict and the
 * unit wording.
 */
#include "output/JobResults.h"

#include "analysis/document/RugolithDoc.h"
#include "importers/support/TextUtilities.h"
#include "output/JobNames.h"
#include "platform/core/Numbers.h"

#include <algorithm>

namespace rg {

namespace {

// CV always reports "um3/um2", whatever its catalogue unit. "µm" is written as ASCII "um", and any
// other unit passes through unchanged.
std::string UnitForResult(const std::string& jobName, const std::string& metricUnit) {
    if (EqualsNoCase(jobName, "CV")) return "um3/um2";
    if (EqualsNoCase(metricUnit, "µm")) return "um";
    return metricUnit;
}

void AppendHeaderAndFilter(CRugolithDoc& doc, int pass) {
    // A read-only alias for reading settings, while doc itself is kept for appending to its lists.
    const CRugolithDoc& d = doc;
    const std::string word = FilterWord(d.FilterType);
    // With λs applied the line carries both cut-offs. A Gaussian filter with 0.0025 and 0.8 gives
    // "GAUSSIAN/ 0.0025 - 0.8000 mm".
    const std::string roughnessFilter = d.LsFilterApplied
                                                ? FormatC("%s%.4lf - %.4lf mm", word, d.LsCutoffMM, d.LcCutoffMM)
                                                : FormatC("%s - %.4lf mm", word, d.LcCutoffMM);
    switch (pass) {
    case kJobPassStandard:
        doc.JobPrimaryResults.push_back("PRIMARY :");
        // The primary and motif lines always say GAUSSIAN, whatever FilterType holds.
        doc.JobPrimaryResults.push_back(d.LsFilterApplied ? FormatC("GAUSSIAN/ %.4lf -    mm", d.LsCutoffMM)
                                                          : std::string("GAUSSIAN/ none"));
        doc.JobRoughnessResults.push_back("ROUGHNESS :");
        doc.JobRoughnessResults.push_back(roughnessFilter);
        break;
    case kJobPassWaviness:
        doc.JobWavinessResults.push_back("WAVINESS :");
        // Waviness shows λc in the slot where the roughness line puts λs.
        doc.JobWavinessResults.push_back(FormatC("%s%.4lf -    mm", word, d.LcCutoffMM));
        break;
    case kJobPassRk:
        doc.JobRkResults.push_back("RK :");
        doc.JobRkResults.push_back(roughnessFilter);
        break;
    case kJobPassMotif:
        doc.JobMotifResults.push_back("MOTIF :");
        doc.JobMotifResults.push_back(
                d.LsFilterApplied
                        ? FormatC("GAUSSIAN/ %.4lf -    mm    A:  %.4lf   B: %.4lf", d.LsCutoffMM, d.MotifAMM, d.MotifBMM)
                        : FormatC("GAUSSIAN/ none             A:  %.4lf   B: %.4lf", d.MotifAMM, d.MotifBMM));
        break;
    // An unknown pass number appends nothing.
    default: break;
    }
}

// Roughness and waviness parameters (motifs come from the primary profile).
bool DependsOnMeanLine(const std::string& name) {
    // "Ra" and "Wt" qualify. "R", "W" and "AR" do not, being motif names. Names starting with "P"
    // never qualify.
    return !name.empty() && (name[0] == 'R' || name[0] == 'W') && !IsMotifParameter(name);
}

bool StartsWithNoCase(const std::string& text, char c) {
    // A case-insensitive test of the first character only.
    return !text.empty() && ToUpperAscii(text.substr(0, 1))[0] == c;
}

} // namespace

// Bilateral: both limits zero means there are no limits, so the entry passes. Otherwise the value
// must lie in [lower, upper] inclusive; with lower 0.2 and upper 0.8, a value of 0.8 passes.
// Unilateral: only the upper limit counts, and zero means there is none.
bool WithinTolerance(const ParameterEntry& e) {
    if (e.BilateralTol) {
        if (e.MetricUpperTolLimit == 0.0 && e.MetricLowerTolLimit == 0.0) return true;
        return e.MetricLowerTolLimit <= e.Value && e.Value <= e.MetricUpperTolLimit;
    }
    if (e.MetricUpperTolLimit == 0.0) return true;
    return !(e.Value > e.MetricUpperTolLimit);
}

// Codes 1, 2 and 3 pick spline, Rk and robust. Code 0 and every other code fall back to Gaussian.
// Each word ends in a blank so a number can follow directly.
std::string FilterWord(int filterType) {
    switch (filterType) {
    case 2: return "RK/ ";
    case 3: return "ROBUST/ ";
    case 1: return "SPLINE/ ";
    default: return "GAUSSIAN/ ";
    }
}

void AppendParameterResult(ResultLines& list, const ParameterEntry& entry) {
    // The name is mapped before the Computed test, so unknown entries also appear under the job
    // file's own name.
    const std::string jobName = ParameterNameToJobName(entry.Name);
    if (!entry.Computed) {
        AppendUnknownResult(list, jobName);
        return;
    }
    if (entry.Toleranced) list.push_back(WithinTolerance(entry) ? "Result = PASS" : "Result = FAIL");
    else list.push_back("Result = ?");
    list.push_back(FormatC("%s = %.3lf %s", jobName, entry.Value, UnitForResult(jobName, entry.MetricUnit)));
}

void AppendUnknownResult(ResultLines& list, std::string_view jobName) {
    list.push_back("Result = ?");
    list.push_back(FormatC("%s = ****", jobName));
}

// Each copy keeps the entry's flags, limits and unit but takes one stored value. The count is
// clamped to 0..kRziCapacity, so RziCount 5 gives Rz1..Rz5, and a negative count gives none.
void AppendRzResults(const CRugolithDoc& doc, ResultLines& list, const ParameterEntry& entry) {
    const int count = std::clamp(doc.RziCount, 0, kRziCapacity);
    for (int d = 1; d <= count; ++d) {
        ParameterEntry copy = entry;
        copy.Name = FormatC("Rz%d", d);
        copy.Value = doc.RziValues[d - 1];
        AppendParameterResult(list, copy);
    }
}

void AppendBearingRatioResults(ResultLines& list, const BearingRatioTable& table, char letter, bool valuesValid) {
    for (int i = 0; i < kBearingRatioRows; ++i) {
        const BearingRatioEntry& row = table[i];
        if (!row.Computed) continue;
        ParameterEntry e;
        // Mean-referenced rows show the depth negated: letter 'R', first row, depth 1.5 gives
        // "Rtp1 (H -1.5 µm)". An offset under 0.0001 % is treated as no reference.
        if (row.MeanReferenced) e.Name = FormatC("%ctp%d (H %.1lf µm)", letter, i + 1, -row.DepthUM);
        else if (row.OffsetPercent >= 0.0001)
            e.Name = FormatC("%ctp%d (D %.1lf µm - Ref %.1lf%%)", letter, i + 1, row.DepthUM, row.OffsetPercent);
        else e.Name = FormatC("%ctp%d (D %.1lf µm)", letter, i + 1, row.DepthUM);
        e.Selected = row.Selected;
        // Uncomputed rows were skipped above. So valuesValid false only turns listed rows into
        // "****" lines.
        e.Computed = row.Computed && valuesValid;
        e.Toleranced = row.Toleranced;
        e.BilateralTol = row.BilateralTol;
        e.HighlightIfOut = row.HighlightIfOut;
        e.Value = row.Value;
        e.MetricUpperTolLimit = row.MetricUpperTolLimit;
        e.MetricLowerTolLimit = row.MetricLowerTolLimit;
        e.MetricUnit = "%";
        AppendParameterResult(list, e);
    }
}

void AppendHtpResults(ResultLines& list, const HtpTable& table, char letter, bool valuesValid) {
    for (int i = 0; i < kHtpRows; ++i) {
        const HtpEntry& row = table[i];
        if (!row.Computed) continue;
        ParameterEntry e;
        // The lower percent prints with no decimals ("%.lf"): 2.5 and 50 give "PHtp1 (2.5% -
        // 50%)".
        e.Name = FormatC("%cHtp%d (%.1lf%% - %.lf%%)", letter, i + 1, row.UpperPercent, row.LowerPercent);
        e.Selected = row.Selected;
        e.Computed = row.Computed && valuesValid;
        e.Toleranced = row.Toleranced;
        e.BilateralTol = row.BilateralTol;
        e.HighlightIfOut = row.HighlightIfOut;
        e.Value = row.Value;
        e.MetricUpperTolLimit = row.UpperTolLimitUM;
        e.MetricLowerTolLimit = row.LowerTolLimitUM;
        e.MetricUnit = "µm";
        AppendParameterResult(list, e);
    }
}

// Walks JobParameterNames in stored order, so the lines follow the order in which names were
// requested.
void AppendResultLines(CRugolithDoc& doc, int pass) {
    AppendHeaderAndFilter(doc, pass);
    const bool meanLineFailed = doc.MeanLineFilterFailed;
    for (const std::string& name : doc.JobParameterNames) {
        const std::string jobName = ParameterNameToJobName(name);
        int index = -1;
        if (doc.FindWorkingParameter(name, index)) {
            // A copy, so marking it uncomputed after a mean-line failure leaves WorkingParameters
            // untouched.
            ParameterEntry entry = doc.WorkingParameters[index];
            if (meanLineFailed && DependsOnMeanLine(name)) entry.Computed = false;
            // Each name lands in at most one list, and only during its own pass. The Rk and motif
            // tests come first because those names also start with R or W.
            if (IsMotifParameter(name) && pass == kJobPassMotif) AppendParameterResult(doc.JobMotifResults, entry);
            else if (IsRkParameter(name) && pass == kJobPassRk) AppendParameterResult(doc.JobRkResults, entry);
            else if (!jobName.empty() && jobName[0] == 'W' && pass == kJobPassWaviness)
                AppendParameterResult(doc.JobWavinessResults, entry);
            else if (!jobName.empty() && jobName[0] == 'P' && pass == kJobPassStandard)
                AppendParameterResult(doc.JobPrimaryResults, entry);
            else if (!jobName.empty() && jobName[0] == 'R' && pass == kJobPassStandard) {
                // Rzi becomes one pair per sampling length instead of a single pair.
                if (EqualsNoCase(entry.Name, "Rzi")) AppendRzResults(doc, doc.JobRoughnessResults, entry);
                else AppendParameterResult(doc.JobRoughnessResults, entry);
            }
            continue;
        }
        // A name with no working entry is still reported as unknown in its pass's list. Ptp, PHtp,
        // Rtp and RHtp are skipped here, as their rows come from the tables appended below. Motif
        // names that are not found add nothing.
        if (pass == kJobPassRk && (EqualsNoCase(jobName, "CV") || EqualsNoCase(jobName, "RVo")))
            AppendUnknownResult(doc.JobRkResults, jobName);
        else if (pass == kJobPassStandard && StartsWithNoCase(jobName, 'P') && !EqualsNoCase(jobName, "Ptp") &&
                 !EqualsNoCase(jobName, "PHtp"))
            AppendUnknownResult(doc.JobPrimaryResults, jobName);
        else if (pass == kJobPassStandard && StartsWithNoCase(jobName, 'R') && !EqualsNoCase(jobName, "Rtp") &&
                 !EqualsNoCase(jobName, "RHtp"))
            AppendUnknownResult(doc.JobRoughnessResults, jobName);
        else if (pass == kJobPassWaviness && StartsWithNoCase(jobName, 'W'))
            AppendUnknownResult(doc.JobWavinessResults, jobName);
    }
    // The tables follow the parameters, primary first. Primary rows always count as valid.
    // Roughness rows show "****" when the mean-line filter failed.
    if (pass == kJobPassStandard) {
        AppendBearingRatioResults(doc.JobPrimaryResults, doc.PrimaryBearingRatios, 'P');
        AppendHtpResults(doc.JobPrimaryResults, doc.PrimaryHtps, 'P');
        AppendBearingRatioResults(doc.JobRoughnessResults, doc.RoughnessBearingRatios, 'R', !meanLineFailed);
        AppendHtpResults(doc.JobRoughnessResults, doc.RoughnessHtps, 'R', !meanLineFailed);
    }
}

} // namespace rg
