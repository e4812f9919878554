/*
 * Loads the program's settings from an INI file into a document and its frame settings, and writes
 * a default file when nothing exists at the path yet. LoadSettings checks that the file is there
 * and readable. It has a file older than kUpgradeBelowVersion rewritten on disk first, then reads
 * the single keys through VisitSingleKeys with a Reader, then the tables through the Read
 * functions below. The Reader offers the same calls as the writer's class, so one visitor serves
 * both directions. Most reads fall back to the field's current value.
 */
#include "analysis/document/RugolithDoc.h"
#include "output/SettingsFile.h"
#include "output/SettingsKeys.h"
#include "output/ini/IniFile.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

namespace rg {

namespace {

// Every key reads with the field's current value as its default, so an absent key leaves the
// field as it is.
class Reader {
public:
    // Holds only a reference, so the CIniFile must outlive the Reader.
    explicit Reader(CIniFile& ini) : ini_(ini) {}

    void Bool(const char* s, const std::string& k, bool& v) { v = ini_.GetBool(s, k, v); }
    // Unlike the other calls, an absent key sets the field to false instead of keeping its current
    // value.
    void BoolDefaultFalse(const char* s, const std::string& k, bool& v) { v = ini_.GetBool(s, k, false); }
    void Int(const char* s, const std::string& k, int& v) { v = ini_.GetInt(s, k, v, 10); }
    void Double(const char* s, const std::string& k, double& v) { v = ini_.GetDouble(s, k, v); }
    void Text(const char* s, const std::string& k, std::string& v) { v = ini_.GetString(s, k, v); }
    // Hook that the visitor can call after the logo file name is read; it reloads the picture so
    // that a changed name takes effect, while the writer's hook does nothing.
    void AfterLogoFile(CRugolithDoc& doc) { doc.LoadLogoPicture(); }
    // Auto-loading is off after any settings load; only its command starts it again.
    void AfterIsAutoLoading(FrameSettings& frame) { frame.IsAutoLoading = false; }

private:
    CIniFile& ini_;
};

// Rebuilds the parameter selection from the PARAMETERS section: it clears every Selected flag,
// applies each listed entry's tolerance settings to the matching parameter, then fills the working
// table in SelectionRef order.
void ReadParameters(CRugolithDoc& doc, CIniFile& ini) {
    const char* s = "PARAMETERS";
    // Keeps the count inside the table, so any later loop bounded by it stays in range.
    doc.ParameterCount = std::clamp(doc.ParameterCount, 0, kParameterCapacity);
    // No more entries than the table holds, whatever the file claims.
    const int n = std::clamp(ini.GetInt(s, "AvailableParameters", 0), 0, kParameterCapacity);

    // The working table is rebuilt from scratch, so the load replaces the earlier selection rather
    // than adding to it.
    doc.WorkingParameterCount = 0;
    // All slots are cleared, not just the first ParameterCount, so a parameter the file does not
    // place stays unselected.
    for (int i = 0; i < kParameterCapacity; ++i) {
        doc.Parameters[i].Selected = false;
        doc.WorkingParameters[i].Selected = false;
    }

    // Parameter index -> (SelectionRef, file position); a parameter listed twice takes its last entry.
    std::map<int, std::pair<int, int>> placed;
    for (int i = 0; i < n; ++i) {
        // Keys are numbered with two digits, e.g. Name00, Name01.
        const std::string name = ini.GetString(s, FormatC("Name%02d", i), "");
        int k = -1;
        const bool found = doc.FindParameter(name, k);
        const bool highlight = ini.GetBool(s, FormatC("HighlightIfOut%02d", i), false);
        const bool toleranced = ini.GetBool(s, FormatC("Toleranced%02d", i), false);
        const bool bilateral = ini.GetBool(s, FormatC("BilateralTol%02d", i), false);
        const double upper = ini.GetDouble(s, FormatC("MetricUpperTolLimit%02d", i), 0.0);
        const double lower = ini.GetDouble(s, FormatC("MetricLowerTolLimit%02d", i), 0.0);
        // The default of -1 means "not in the working table", which the test further down treats
        // as unselected.
        const int ref = ini.GetInt(s, FormatC("SelectionRef%02d", i), -1);
        // An entry whose name matches no known parameter is skipped, and its tolerance keys are
        // read but dropped.
        if (!found || k < 0) continue;
        // Guards the array index in case the lookup returns a position past the table.
        k = std::min(k, kParameterCapacity - 1);
        ParameterEntry& e = doc.Parameters[k];
        // The record keeps its own name: the lookup ignores case, and the job results and the
        // probability command find rows by their exact name.
        e.HighlightIfOut = highlight;
        e.Toleranced = toleranced;
        e.BilateralTol = bilateral;
        e.MetricUpperTolLimit = upper;
        e.MetricLowerTolLimit = lower;
        // Tolerances may have changed, so any earlier result for this parameter no longer counts.
        e.Computed = false;
        // The stored Selected flag is overridden by SelectionRef; a position outside the
        // working table leaves the parameter unselected.
        if (ref >= 0 && ref < kParameterCapacity) placed[k] = {ref, i};
        else placed.erase(k);
    }

    // The working table is filled in SelectionRef order without gaps, so that no row from
    // before the load is left inside its count.
    std::vector<std::pair<std::pair<int, int>, int>> order;  // ((ref, file position), parameter)
    order.reserve(placed.size());
    for (const auto& [k, where] : placed) order.push_back({where, k});
    // Pairs sort by ref, then by file position, so a tie on ref keeps file order. Example: entry 0
    // Ra ref 2, entry 1 Rz ref 0, entry 2 Rq ref 2 give Rz, Ra, Rq in working positions 0, 1, 2,
    // and refs 0 and 5 alone would become positions 0 and 1.
    std::sort(order.begin(), order.end());
    for (const auto& [where, k] : order) {
        ParameterEntry& e = doc.Parameters[k];
        e.Selected = true;
        // The map is keyed by parameter index below kParameterCapacity, so at most that many rows
        // are stored and the count cannot pass the table.
        doc.StoreWorkingParameter(doc.WorkingParameterCount, e);
        ++doc.WorkingParameterCount;
    }
}

// Reads a table's row count with the full table as default and clamps it. An absent key gives
// rows, a value above rows gives rows, and a negative value gives 0.
int RowCount(CIniFile& ini, const char* s, const char* countKey, int rows) {
    return std::clamp(ini.GetInt(s, countKey, rows), 0, rows);
}

// Only the four bearing-ratio keys carry the prefix; the tolerance keys are unprefixed in both
// sections. Rows at or past the stored count keep their current values.
void ReadBearingRatios(const char* s, const char* countKey, const char* prefix, BearingRatioTable& rows, CIniFile& ini) {
    const std::string p(prefix);
    const int n = RowCount(ini, s, countKey, kBearingRatioRows);
    for (int r = 0; r < n; ++r) {
        BearingRatioEntry& e = rows[r];
        e.Selected = ini.GetBool(s, FormatC("%sSelected%02d", p, r), e.Selected);
        e.MeanReferenced = ini.GetBool(s, FormatC("%sMeanReferenced%02d", p, r), e.MeanReferenced);
        e.DepthUM = ini.GetDouble(s, FormatC("%sDepthUM%02d", p, r), e.DepthUM);
        e.OffsetPercent = ini.GetDouble(s, FormatC("%sOffsetPercent%02d", p, r), e.OffsetPercent);
        e.HighlightIfOut = ini.GetBool(s, FormatC("HighlightIfOut%02d", r), e.HighlightIfOut);
        e.Toleranced = ini.GetBool(s, FormatC("Toleranced%02d", r), e.Toleranced);
        e.BilateralTol = ini.GetBool(s, FormatC("BilateralTol%02d", r), e.BilateralTol);
        e.MetricUpperTolLimit = ini.GetDouble(s, FormatC("MetricUpperTolLimit%02d", r), e.MetricUpperTolLimit);
        e.MetricLowerTolLimit = ini.GetDouble(s, FormatC("MetricLowerTolLimit%02d", r), e.MetricLowerTolLimit);
    }
}

// Reads the first n rows of a height table; every key falls back to the row's current value, and
// rows past n are left untouched.
void ReadHtps(const char* s, const char* countKey, HtpTable& rows, CIniFile& ini) {
    const int n = RowCount(ini, s, countKey, kHtpRows);
    for (int r = 0; r < n; ++r) {
        HtpEntry& e = rows[r];
        e.Selected = ini.GetBool(s, FormatC("Selected%02d", r), e.Selected);
        e.UpperPercent = ini.GetDouble(s, FormatC("UpperPercent%02d", r), e.UpperPercent);
        e.LowerPercent = ini.GetDouble(s, FormatC("LowerPercent%02d", r), e.LowerPercent);
        e.HighlightIfOut = ini.GetBool(s, FormatC("HighlightIfOut%02d", r), e.HighlightIfOut);
        e.Toleranced = ini.GetBool(s, FormatC("Toleranced%02d", r), e.Toleranced);
        e.BilateralTol = ini.GetBool(s, FormatC("BilateralTol%02d", r), e.BilateralTol);
        e.UpperTolLimitUM = ini.GetDouble(s, FormatC("UpperTolLimitUM%02d", r), e.UpperTolLimitUM);
        e.LowerTolLimitUM = ini.GetDouble(s, FormatC("LowerTolLimitUM%02d", r), e.LowerTolLimitUM);
    }
}

void ReadAsphere(CRugolithDoc& doc, CIniFile& ini) {
    const char* s = "ASPHERIC_PARAMETERS";
    AsphereRecord& a = doc.Asphere;
    doc.AsphereMODFileComment = ini.GetString(s, "AsphereMODFileComment", doc.AsphereMODFileComment);
    a.C_CurvatureMM = ini.GetDouble(s, "C_CurvatureMM", a.C_CurvatureMM);
    a.RadiusMethod = ini.GetInt(s, "RadiusMethod", a.RadiusMethod);
    a.E_ConicConstant = ini.GetDouble(s, "E_ConicConstant", a.E_ConicConstant);
    a.ConicMethod = ini.GetInt(s, "ConicMethod", a.ConicMethod);
    a.EvenTermsOnly = ini.GetBool(s, "EvenTermsOnly", a.EvenTermsOnly);
    // Clamped to the coefficient array, so the loop below cannot index past it.
    a.NumCoefficients = std::clamp(ini.GetInt(s, "NumCoefficients", a.NumCoefficients), 0, kAsphereCoefficientCapacity);
    // Coefficient i is stored under A followed by 2*i (A0, A2, A4, ...). A missing one becomes 0.0
    // instead of keeping its old value.
    for (int i = 0; i < a.NumCoefficients; ++i) a.Coefficients[i] = ini.GetDouble(s, FormatC("A%d", 2 * i), 0.0);
    a.AsphereXFixed = ini.GetBool(s, "AsphereXFixed", a.AsphereXFixed);
    a.AsphereXPositionMethod = ini.GetInt(s, "AsphereXPositionMethod", a.AsphereXPositionMethod);
    a.AsphereXStartMM = ini.GetDouble(s, "AsphereXStartMM", a.AsphereXStartMM);
}

// Reads the free-form fit options and nominal points; the options keep their current values when
// absent, the points do not.
void ReadFreeForm(CRugolithDoc& doc, CIniFile& ini) {
    const char* s = "FREE_FORM";
    doc.FreeFormFixedStart = ini.GetBool(s, "FreeFormFixedStart", doc.FreeFormFixedStart);
    doc.FreeFormFirstDataPointXMM = ini.GetDouble(s, "FreeFormFirstDataPointXMM", doc.FreeFormFirstDataPointXMM);
    doc.FreeFormAllowTilt = ini.GetBool(s, "FreeFormAllowTilt", doc.FreeFormAllowTilt);
    doc.FreeFormIsLeastSqaures = ini.GetBool(s, "FreeFormIsLeastSqaures", doc.FreeFormIsLeastSqaures);
    doc.FreeFormFilterType = ini.GetInt(s, "FreeFormFilterType", doc.FreeFormFilterType);
    doc.FreeFormFilterCutoffMM = ini.GetDouble(s, "FreeFormFilterCutoffMM", doc.FreeFormFilterCutoffMM);
    doc.FreeFormPreviewMaxXMM = ini.GetDouble(s, "FreeFormPreviewMaxXMM", doc.FreeFormPreviewMaxXMM);
    doc.FreeFormPreviewMinXMM = ini.GetDouble(s, "FreeFormPreviewMinXMM", doc.FreeFormPreviewMinXMM);
    doc.FreeFormPreviewMaxYUM = ini.GetDouble(s, "FreeFormPreviewMaxYUM", doc.FreeFormPreviewMaxYUM);
    doc.FreeFormPreviewMinYUM = ini.GetDouble(s, "FreeFormPreviewMinYUM", doc.FreeFormPreviewMinYUM);
    // The nominal arrays hold kFreeFormNominalCapacity points; make sure they do.
    if (doc.FreeFormNominalXMM.size() < static_cast<size_t>(kFreeFormNominalCapacity))
        doc.FreeFormNominalXMM.resize(kFreeFormNominalCapacity, 0.0);
    if (doc.FreeFormNominalZUM.size() < static_cast<size_t>(kFreeFormNominalCapacity))
        doc.FreeFormNominalZUM.resize(kFreeFormNominalCapacity, 0.0);
    // Clamped to the capacity the arrays were just grown to, so the loop below stays inside both
    // vectors.
    doc.FreeFormPoints = std::clamp(ini.GetInt(s, "FreeFormPoints", doc.FreeFormPoints), 0, kFreeFormNominalCapacity);
    for (int i = 0; i < doc.FreeFormPoints; ++i) {
        // Point keys also step by two with six digits: X000000(mm), X000002(mm), and so on. A
        // missing point reads as 0.0.
        doc.FreeFormNominalXMM[i] = ini.GetDouble(s, FormatC("X%06d(mm)", 2 * i), 0.0);
        doc.FreeFormNominalZUM[i] = ini.GetDouble(s, FormatC("Z%06d(um)", 2 * i), 0.0);
    }
}

} // namespace

// Returns false when the path is empty, names nothing, or cannot be opened as an INI file; true
// once every section has been read.
bool LoadSettings(CRugolithDoc& doc, FrameSettings& frame, const std::filesystem::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // An error while checking counts as absent.
    if (!std::filesystem::exists(path, ec)) return false;
    CIniFile ini(path);
    // A file that exists but cannot be read would reset the selection to nothing: refuse it.
    if (!ini.Exists()) return false;

    // A file without the key reads as version 0.0 and is therefore upgraded.
    if (ini.GetDouble("RUGOLITH", "IniVersion", 0.0) < kUpgradeBelowVersion) {
        UpgradeSettingsFile(path);
        // Reloads the CIniFile from disk, since the upgrade rewrote the file behind it.
        ini.SetPath(path);  // every later read sees the upgraded file
    }

    Reader r(ini);
    // Kept so that a change made by the file can be told apart from an unchanged value.
    const std::string identification = doc.UserIdentification;
    VisitSingleKeys(doc, frame, r);
    // A new text of the user's shows at once, as a typed one does.
    if (doc.UserIdentification != identification) doc.Identification = doc.UserIdentification;
    // The table view divides by its column count.
    doc.ParameterColumns = std::clamp(doc.ParameterColumns, 1, kParameterCapacity);
    ReadParameters(doc, ini);
    ReadBearingRatios("PRIMARY_BEARING_RATIOS", "PrimaryAvailableBearingRatios", "P", doc.PrimaryBearingRatios, ini);
    ReadBearingRatios("ROUGHNESS_BEARING_RATIOS", "RoughnessAvailableBearingRatios", "", doc.RoughnessBearingRatios, ini);
    ReadHtps("PRIMARY_HTPS", "PrimaryAvailableHtps", doc.PrimaryHtps, ini);
    ReadHtps("ROUGHNESS_HTPS", "RoughnessAvailableHtps", doc.RoughnessHtps, ini);
    ReadAsphere(doc, ini);
    ReadFreeForm(doc, ini);
    return true;
}

// Loaded when the file was read, Unreadable when something is at the path but could not be loaded,
// and DefaultWritten or WriteFailed depending on whether the document's current values could be
// saved there.
StartupSettings LoadOrWriteDefaultSettings(CRugolithDoc& doc, FrameSettings& frame, const std::filesystem::path& path,
                                           std::string* error) {
    if (LoadSettings(doc, frame, path)) return StartupSettings::Loaded;
    std::error_code ec;
    // symlink_status does not follow links, so even a link whose target is gone counts as present
    // and is left alone.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (!path.empty() && std::filesystem::exists(status)) {
        // Never replace a settings file only because it could not be read this time.
        if (error) *error = path.string() + ": the settings file cannot be read";
        return StartupSettings::Unreadable;
    }
    // An empty path reaches here too, and SaveSettings then reports it as WriteFailed with its own
    // message.
    return SaveSettings(doc, frame, path, error) ? StartupSettings::DefaultWritten : StartupSettings::WriteFailed;
}

} // namespace rg
