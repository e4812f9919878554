/*
 * Reads one pass of a job settings file into the document. ReadJobSettings refuses a file whose
 * first section is not Parameters, then clears selection state. It then walks the Parameters,
 * Hybrid_2 and Options sections: parameter keys select catalogue rows and set limits, while other
 * keys fill a JobValues with filter, option and hybrid numbers. After reading, hybrid records fill
 * bearing-ratio and Htp rows or select hsc and pc parameters. Selected rows are then copied into
 * the working table, and the pass's cut-offs, filter type and form removal are set. Parameter keys
 * and hybrid records act only when they belong to the given pass.
 */
#include "output/JobSettings.h"

#include "analysis/document/RugolithDoc.h"
#include "importers/support/TextUtilities.h"
#include "output/JobLog.h"
#include "output/JobNames.h"
#include "output/ini/IniFile.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace rg {

namespace {

// The values of one read that are not document fields; -1 when the file does not set them.
struct JobValues {
    int RoughCutOffLength = -1;
    int RoughFilter = -1;
    int RoughBandWidthRatio = -1;
    int WavCutOffLength = -1;
    int WavFilter = -1;
    int RKCutOffLength = -1;
    int RKBandWidthRatio = -1;
    // How many hybrid records to apply. Left at -1 it clamps to zero, so no hybrid applies.
    int MaxHybrids = -1;
    // Any value but 0, including an unset -1, turns limits into tolerances.
    int UseMaxMinLimits = -1;
    // Only 0 selects form removal type 0; any other value, unset included, gives 1.
    int FormOption = -1;
    // Indexed by record number minus one; records never mentioned in the file stay
    // value-initialised.
    std::array<HybridRecord, kJobHybridRecordCount> hybrids{};
};

// Fills sections with the names for the caller's later walk. A refusal happens before any document
// state changes.
bool FirstSectionIsParameters(CIniFile& file, std::vector<std::string>& sections) {
    file.GetSectionNames(sections);
    return !sections.empty() && EqualsNoCase(sections.front(), "Parameters");
}

void ResetForRead(CRugolithDoc& doc) {
    // Defaults are restored on each read, so values from an earlier pass or job never carry over.
    doc.RcRzPercent = doc.WcWzPercent = doc.RsmRzPercent = doc.WsmWzPercent = doc.PsmPzPercent = 10.0;
    doc.RcSamplingLengthPercent = doc.WcSamplingLengthPercent = doc.RsmSamplingLengthPercent = 1.0;
    doc.WsmSamplingLengthPercent = doc.PsmSamplingLengthPercent = 1.0;
    for (ParameterEntry& row : doc.Parameters) {
        // Catalogue rows lose selection and tolerance flags. Their limit values stay until keys
        // read later overwrite them.
        row.Selected = row.Computed = row.Toleranced = row.BilateralTol = false;
    }
    for (ParameterEntry& row : doc.WorkingParameters) row.Selected = row.Computed = false;
    doc.WorkingParameterCount = 0;
    for (auto* table : {&doc.PrimaryBearingRatios, &doc.RoughnessBearingRatios})
        for (BearingRatioEntry& row : *table) row.Selected = row.Computed = false;
    for (auto* table : {&doc.PrimaryHtps, &doc.RoughnessHtps})
        for (HtpEntry& row : *table) row.Selected = row.Computed = false;
    doc.SelectedBearingRatioCount = 0;
    doc.SelectedHtpCount = 0;
    doc.JobParameterNames.clear();
}

// Rk and motif names are kept out of the other passes even though they start with R or W. "Rpk"
// goes only to the Rk pass and "Wte" only to the motif pass. The first-letter test is
// case-sensitive.
bool NameBelongsToPass(const std::string& name, int pass) {
    if (name.empty()) return false;
    const bool rk = IsRkParameter(name);
    const bool motif = IsMotifParameter(name);
    switch (pass) {
    case kJobPassRk: return rk;
    case kJobPassMotif: return motif;
    case kJobPassWaviness: return name[0] == 'W' && !rk && !motif;
    case kJobPassStandard: return (name[0] == 'P' || name[0] == 'R') && !rk && !motif;
    default: return false;
    }
}

// The requested names of one read, each listed once whatever its case: a set of their upper-case
// forms keeps a job file of very many keys linear.
class RequestedNames {
public:
    // Seeds the set from names already in the list, so a later Add of another case is still
    // caught. The list is held by reference and must outlive this object.
    explicit RequestedNames(std::vector<std::string>& names) : names_(names) {
        for (const std::string& n : names_) seen_.insert(ToUpperAscii(n));
    }
    void Add(const std::string& name) {
        // The first spelling wins: "ra" after "Ra" is dropped.
        if (seen_.insert(ToUpperAscii(name)).second) names_.push_back(name);
    }

private:
    std::vector<std::string>& names_;
    std::unordered_set<std::string> seen_;
};

// "0.1/0.5": both lengths must be positive numbers, else the pair is refused.
void ReadMotifPair(CRugolithDoc& doc, const std::string& text) {
    // Text of five characters or fewer is ignored without a warning. "1/2" is dropped silently,
    // while "0.1/0.5" is parsed.
    if (text.size() <= 5) return;
    std::vector<std::string> pieces;
    if (SplitIntoTokens(text, '/', pieces) != 2) return;
    double a = 0.0, b = 0.0;
    if (ParseDouble(pieces[0], a) && ParseDouble(pieces[1], b) && std::isfinite(a) && std::isfinite(b) && a > 0.0 &&
        b > 0.0) {
        doc.MotifAMM = a;
        doc.MotifBMM = b;
    } else {
        LogJobEvent(doc, FormatC("WARNING: AB - '%s' is not a valid A/B pair.", text));
    }
}

void ReadParameterKey(CRugolithDoc& doc, CIniFile& file, const std::string& section, const std::string& key,
                      int pass, RequestedNames& requested) {
    // The caller passes only _Checked, _Max or _Min keys, so a key that is neither of the first
    // two sets the lower limit. Only _Checked keys carry a request value.
    const bool checked = ContainsNoCase(key, "_Checked");
    const bool upper = !checked && ContainsNoCase(key, "_Max");
    const std::string name = JobNameToParameterName(JobKeyBaseName(key));
    const int request = checked ? file.GetInt(section, key, 0) : 0;
    if (!NameBelongsToPass(name, pass)) return;
    const int index = FindParameterEntryByName(name, doc.Parameters.data(), std::min(doc.ParameterCount, kParameterCapacity));
    // Added before the catalogue lookup, so a name the catalogue lacks still gets a "****" line in
    // the results. A negative request counts as requested but leaves the row unselected.
    if (request != 0) requested.Add(name);
    if (index < 0) {
        if (checked && request != 0) LogJobEvent(doc, FormatC("WARNING:  '%s' - Parameter not implemented.", name));
        return;
    }
    ParameterEntry& row = doc.Parameters[index];
    if (checked) row.Selected = request > 0;
    else if (upper) row.MetricUpperTolLimit = file.GetDouble(section, key, 0.0);
    else row.MetricLowerTolLimit = file.GetDouble(section, key, 0.0);
}

void ReadOtherParameterKey(CRugolithDoc& doc, CIniFile& file, const std::string& section, const std::string& key,
                           JobValues& v) {
    // A missing key reads as -1, the same as "not set" in JobValues.
    const auto number = [&] { return file.GetInt(section, key, -1); };
    // Matching is by substring, so order matters: the NumOfCuttOffs keys are read and discarded
    // before a shorter name could claim them, and ABLength is tested before AB.
    if (ContainsNoCase(key, "RoughNumOfCuttOffs")) number();
    else if (ContainsNoCase(key, "RoughCutOffLength")) v.RoughCutOffLength = number();
    else if (ContainsNoCase(key, "RoughFilter")) v.RoughFilter = number();
    else if (ContainsNoCase(key, "RoughBandWidthRatio")) v.RoughBandWidthRatio = number();
    else if (ContainsNoCase(key, "WavNumOfCuttOffs")) number();
    else if (ContainsNoCase(key, "WavCutOffLength")) v.WavCutOffLength = number();
    else if (ContainsNoCase(key, "WavFilter")) v.WavFilter = number();
    else if (ContainsNoCase(key, "ABLength")) {
        const int ab = number();
        // An index outside 0..3 is ignored without a warning. Index 2 gives A 0.5 mm and B 2.5 mm.
        if (ab >= 0 && ab < static_cast<int>(kJobMotifAMM.size())) {
            doc.MotifAMM = kJobMotifAMM[ab];
            doc.MotifBMM = kJobMotifBMM[ab];
        }
    } else if (ContainsNoCase(key, "AB")) ReadMotifPair(doc, file.GetString(section, key, ""));
    else if (ContainsNoCase(key, "RKNumOfCuttOffs")) number();
    else if (ContainsNoCase(key, "RKCutOffLength")) v.RKCutOffLength = number();
    else if (ContainsNoCase(key, "RKBandWidthRatio")) v.RKBandWidthRatio = number();
    else if (ContainsNoCase(key, "MaxHybrids")) v.MaxHybrids = number();
}

void ReadHybridKey(CIniFile& file, const std::string& section, const std::string& key, JobValues& v) {
    // The record number starts at the eighth character; a shorter key names no record.
    if (key.size() < 8) return;
    // Counted in 64 bits: the number may be the lowest int, whose predecessor is none.
    const long long number = AtoI(std::string_view(key).substr(7));
    // Record numbers out of range fold onto the ends. 0 and negatives go to the first record and
    // overwrite its fields, and numbers past the count go to the last.
    HybridRecord& r = v.hybrids[static_cast<size_t>(std::clamp(number - 1, 0LL, kJobHybridRecordCount - 1LL))];
    // Label is tested first and Max last, so a key whose text holds several of these words takes
    // the first match.
    if (ContainsNoCase(key, "Label")) r.Label = file.GetInt(section, key, -1);
    else if (ContainsNoCase(key, "Type")) r.Type = file.GetInt(section, key, -1);
    else if (ContainsNoCase(key, "Mode")) r.Mode = file.GetInt(section, key, -1);
    else if (ContainsNoCase(key, "Val1")) r.Val1 = file.GetDouble(section, key, -1.0);
    else if (ContainsNoCase(key, "Val2")) r.Val2 = file.GetDouble(section, key, -1.0);
    else if (ContainsNoCase(key, "Min")) r.Min = file.GetDouble(section, key, -1.0);
    else if (ContainsNoCase(key, "Max")) r.Max = file.GetDouble(section, key, -1.0);
}

void ReadOptionKey(CIniFile& file, const std::string& section, const std::string& key, JobValues& v) {
    if (ContainsNoCase(key, "UseMaxMinLimits")) v.UseMaxMinLimits = file.GetInt(section, key, -1);
    else if (ContainsNoCase(key, "FormOption")) v.FormOption = file.GetInt(section, key, -1);
}

// Fills rows from the first on, one per record; a table holds ten rows and refuses more.
class RowFiller {
public:
    // The tolerance flag is applied alike to every row this filler writes.
    RowFiller(CRugolithDoc& doc, bool tolerance) : doc_(doc), tolerance_(tolerance) {}

    void BearingRatio(BearingRatioTable& table, int& filled, const HybridRecord& r) {
        if (!Room(filled)) return;
        // filled is the caller's counter, advanced here, so successive records take successive
        // rows.
        BearingRatioEntry& row = table[filled++];
        SetBearingRatioFromHybrid(r, row);
        row.Toleranced = row.BilateralTol = tolerance_;
    }
    void Htp(HtpTable& table, int& filled, const HybridRecord& r) {
        if (!Room(filled)) return;
        HtpEntry& row = table[filled++];
        SetHtpFromHybrid(r, row);
        row.Toleranced = row.BilateralTol = tolerance_;
    }

private:
    // Both table kinds are bounded by kBearingRatioRows here. The warning repeats for each record
    // over the limit.
    bool Room(int filled) {
        if (filled < kBearingRatioRows) return true;
        LogJobEvent(doc_, "WARNING: Only 10 rows per bearing ratio or Htp table are supported");
        return false;
    }
    CRugolithDoc& doc_;
    bool tolerance_;
};

// An hsc or pc record selects its parameter, relative to the mean line only.
void SelectOptionParameter(CRugolithDoc& doc, const HybridRecord& r, const char* name, double& option, double value) {
    const int index = FindParameterEntryByName(name, doc.Parameters.data(), std::min(doc.ParameterCount, kParameterCapacity));
    // A parameter already selected by a _Checked key keeps its limits and option value, and the
    // record is ignored.
    if (index < 0 || doc.Parameters[index].Selected) return;
    if (r.Mode != 0) {
        LogJobEvent(doc, FormatC("WARNING: %s - must be relative to meanline.", name));
        return;
    }
    // Writes the level into the document field the caller names, such as PrimaryHSCHeight from
    // Val1.
    option = value;
    ParameterEntry& row = doc.Parameters[index];
    row.Selected = true;
    row.MetricUpperTolLimit = r.Max;
    row.MetricLowerTolLimit = r.Min;
}

void ApplyHybrids(CRugolithDoc& doc, const JobValues& v, int pass, int& bearingRows, int& htpRows) {
    // Tolerance is on for every table row unless UseMaxMinLimits is exactly 0.
    RowFiller fill(doc, v.UseMaxMinLimits != 0);
    int primaryBr = 0, roughBr = 0, primaryHtp = 0, roughHtp = 0;
    // MaxHybrids -1 gives 0 records. A count above kJobHybridRecordCount is cut to it.
    const int records = std::clamp(v.MaxHybrids, 0, kJobHybridRecordCount);
    for (int i = 0; i < records; ++i) {
        const HybridRecord& r = v.hybrids[i];
        if (pass == kJobPassStandard) {
            // In the standard pass, labels 0 to 3 pick bearing ratio, Htp, hsc and pc. Types 1 and
            // 2 pick primary and roughness.
            switch (r.Label) {
            case 0:
                if (r.Type == 1) fill.BearingRatio(doc.PrimaryBearingRatios, primaryBr, r);
                else if (r.Type == 2) fill.BearingRatio(doc.RoughnessBearingRatios, roughBr, r);
                else LogJobEvent(doc, "WARNING: Only Primary and Roughness bearing ratios are supported");
                break;
            case 1:
                if (r.Type == 1) fill.Htp(doc.PrimaryHtps, primaryHtp, r);
                else if (r.Type == 2) fill.Htp(doc.RoughnessHtps, roughHtp, r);
                else LogJobEvent(doc, "WARNING: Only Primary and Roughness Htp's are supported");
                break;
            case 2:
                if (r.Type == 1) SelectOptionParameter(doc, r, "Phsc", doc.PrimaryHSCHeight, r.Val1);
                else if (r.Type == 2) SelectOptionParameter(doc, r, "Rhsc", doc.RoughnessHSCHeight, r.Val1);
                else LogJobEvent(doc, "WARNING: Only Primary and Roughness hsc's are supported");
                break;
            case 3:
                if (r.Type == 1) SelectOptionParameter(doc, r, "Ppc", doc.PrimaryPcLevel, r.Val2);
                else if (r.Type == 2) SelectOptionParameter(doc, r, "Rpc", doc.RoughnessPcLevel, r.Val2);
                // A pc record of any other type is dropped without a warning.
                break;
            default: break;
            }
        } else if (pass == kJobPassMotif && r.Label == 6) {
            if (r.Type == 1) fill.Htp(doc.PrimaryHtps, primaryHtp, r);
            else LogJobEvent(doc, "WARNING: Only Primary profiles are supported for motif Htps");
        }
    }
    // Only returned here; the caller stores them once the working table is rebuilt.
    bearingRows = primaryBr + roughBr;
    htpRows = primaryHtp + roughHtp;
}

// Copies selected rows in catalogue order. A selected row with any non-zero limit becomes a
// bilateral tolerance unless UseMaxMinLimits is 0; a row with both limits zero stays untoleranced.
void RebuildWorkingTable(CRugolithDoc& doc, const JobValues& v) {
    int count = 0;
    const int rows = std::clamp(doc.ParameterCount, 0, kParameterCapacity);
    for (int i = 0; i < rows; ++i) {
        ParameterEntry& row = doc.Parameters[i];
        if (!row.Selected) continue;
        if (v.UseMaxMinLimits != 0 && (row.MetricUpperTolLimit != 0.0 || row.MetricLowerTolLimit != 0.0))
            row.Toleranced = row.BilateralTol = true;
        doc.WorkingParameters[count++].CopyFrom(row);
    }
    doc.WorkingParameterCount = count;
}

// Codes 6, 5 and 4 give robust, spline and Rk. Any other code, including an unset -1, gives
// Gaussian (0). Every non-Gaussian choice zeroes SplineTension.
int FilterTypeFromCode(CRugolithDoc& doc, int code) {
    int type = 0;
    if (code == 6) type = 3;
    else if (code == 5) type = 1;
    else if (code == 4) type = 2;
    if (type != 0) doc.SplineTension = 0.0;
    return type;
}

// λc from the index and, with a bandwidth, λs by max(0, c - r + 1); indices outside the lists
// leave the cut-off as it was.
void SetCutoffs(CRugolithDoc& doc, int c, int r) {
    // A negative index means "not set" and keeps the current λc and λs without a warning.
    if (c < 0) return;
    if (c >= static_cast<int>(kJobLcCutoffsMM.size())) {
        LogJobEvent(doc, FormatC("WARNING: Cut-off index %d is not supported", c));
        return;
    }
    doc.LcCutoffMM = kJobLcCutoffsMM[c];
    if (r < 0) return;
    // Index 2 (0.8 mm) with ratio 1 gives s = 2, so λs is 0.008 mm. Ratio 3 gives s = 0, so λs is
    // 0.0008 mm. A ratio making c - r + 1 negative clamps s to 0.
    const int s = std::max(0, c - r + 1);
    if (s >= static_cast<int>(kJobLsCutoffsMM.size())) {
        LogJobEvent(doc, FormatC("WARNING: Bandwidth ratio %d is not supported", r));
        return;
    }
    doc.LsCutoffMM = kJobLsCutoffsMM[s];
}

void SetPassFilter(CRugolithDoc& doc, const JobValues& v, int pass) {
    switch (pass) {
    case kJobPassStandard:
        SetCutoffs(doc, v.RoughCutOffLength, v.RoughBandWidthRatio);
        doc.FilterType = FilterTypeFromCode(doc, v.RoughFilter);
        break;
    case kJobPassWaviness:
        // Without a cut-off index λc falls back to 0.8 mm. A waviness index sets λc only, since
        // the bandwidth is passed as -1.
        if (v.WavCutOffLength < 0) {
            LogJobEvent(doc, "WARNING: Waviness analysis with no filter given");
            doc.LcCutoffMM = 0.8;
        } else {
            SetCutoffs(doc, v.WavCutOffLength, -1);
        }
        doc.FilterType = FilterTypeFromCode(doc, v.WavFilter);
        // Set after the filter code, on every waviness read, whatever the file holds.
        doc.LsCutoffMM = -99.9;
        break;
    case kJobPassRk:
        SetCutoffs(doc, v.RKCutOffLength, v.RKBandWidthRatio);
        // The Rk pass always uses the Rk filter type. The motif pass always uses Gaussian and
        // reuses the roughness cut-off keys.
        doc.FilterType = 2;
        break;
    case kJobPassMotif:
        SetCutoffs(doc, v.RoughCutOffLength, v.RoughBandWidthRatio);
        doc.FilterType = 0;
        break;
    default: break;
    }
}

const char* PassLogFormat(int pass) {
    switch (pass) {
    case kJobPassRk: return "RK: %d parameters detected";
    case kJobPassWaviness: return "W: %d parameters detected";
    case kJobPassMotif: return "MOTIF: %d parameters detected";
    // Any pass number other than the three named ones is logged as STD.
    default: return "STD: %d parameters detected";
    }
}

} // namespace

// Mode 0 references depth to the mean line. Mode 2 takes a reference offset from Val2. Any other
// mode uses the depth with a zero offset. Computed is cleared so the row counts only once analysis
// sets it.
void SetBearingRatioFromHybrid(const HybridRecord& record, BearingRatioEntry& row) {
    row.MetricUpperTolLimit = record.Max;
    row.MetricLowerTolLimit = record.Min;
    row.DepthUM = record.Val1;
    if (record.Mode == 0) {
        row.MeanReferenced = true;
    } else if (record.Mode == 2) {
        row.MeanReferenced = false;
        row.OffsetPercent = record.Val2;
    } else {
        row.MeanReferenced = false;
        row.OffsetPercent = 0.0;
    }
    row.Selected = true;
    row.Computed = false;
}

// Val1 and Val2 become the upper and lower percent, and Max and Min the limits in µm.
void SetHtpFromHybrid(const HybridRecord& record, HtpEntry& row) {
    row.UpperTolLimitUM = record.Max;
    row.LowerTolLimitUM = record.Min;
    row.UpperPercent = record.Val1;
    row.LowerPercent = record.Val2;
    row.Selected = true;
    row.Computed = false;
}

// Reads keys before applying anything, so the position of MaxHybrids or UseMaxMinLimits in the
// file does not matter.
bool ReadJobSettings(CRugolithDoc& doc, CIniFile& file, int pass) {
    std::vector<std::string> sections;
    if (!FirstSectionIsParameters(file, sections)) return false;

    ResetForRead(doc);
    JobValues values;
    RequestedNames requested(doc.JobParameterNames);
    std::vector<std::string> keys;
    for (const std::string& section : sections) {
        // Section tests are substring matches in priority order. A section containing "Hybrids" is
        // recognised but skipped, so only "Hybrid_2" sections supply records. A name containing
        // "Parameters" counts as Parameters first.
        const bool parameters = ContainsNoCase(section, "Parameters");
        const bool oldHybrids = !parameters && ContainsNoCase(section, "Hybrids");
        const bool hybrids = !parameters && !oldHybrids && ContainsNoCase(section, "Hybrid_2");
        const bool options = !parameters && !oldHybrids && !hybrids && ContainsNoCase(section, "Options");
        if (!parameters && !hybrids && !options) continue;
        file.GetKeyNames(section, keys);
        for (const std::string& key : keys) {
            if (parameters) {
                // Any key containing _Checked, _Max or _Min is a parameter key. Every other key in
                // the section is a filter, motif or hybrid-count setting.
                if (ContainsNoCase(key, "_Checked") || ContainsNoCase(key, "_Max") || ContainsNoCase(key, "_Min"))
                    ReadParameterKey(doc, file, section, key, pass, requested);
                else
                    ReadOtherParameterKey(doc, file, section, key, values);
            } else if (hybrids) {
                ReadHybridKey(file, section, key, values);
            } else {
                ReadOptionKey(file, section, key, values);
            }
        }
    }

    int bearingRows = 0, htpRows = 0;
    // Hybrids apply before the working table is rebuilt, so hsc and pc selections enter it.
    ApplyHybrids(doc, values, pass, bearingRows, htpRows);
    RebuildWorkingTable(doc, values);
    // The logged count covers working rows only, not bearing-ratio or Htp rows.
    LogJobEvent(doc, FormatC(PassLogFormat(pass), doc.WorkingParameterCount));
    doc.SelectedBearingRatioCount = bearingRows;
    doc.SelectedHtpCount = htpRows;

    // Set after the tables, since the filter choice reads only the JobValues gathered above.
    SetPassFilter(doc, values, pass);
    doc.FormRemovalType = values.FormOption == 0 ? 0 : 1;
    doc.ResidualType = 1;
    return true;
}

} // namespace rg
