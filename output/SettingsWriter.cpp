/*
 * Writes a document and its frame settings to the INI file that the reader loads, under the same
 * sections, keys and numbering. A Writer records whether each key was accepted. SaveSettings
 * writes the version, then the single keys through VisitSingleKeys, then every table. It discards
 * all changes if any write failed and otherwise flushes the file once. It also finds a parameter's
 * place in a table by name and gives the settings file's location.
 */
#include "analysis/document/RugolithDoc.h"
#include "platform/core/TextCase.h"
#include "output/SettingsFile.h"
#include "output/SettingsKeys.h"
#include "output/ini/IniFile.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <algorithm>

namespace rg {

namespace {

// A text that holds a line break cannot stand on one INI line; the break becomes a blank so that
// the value never reaches another key (such texts come from profile files, e.g. identifications).
std::string OneLine(std::string_view text) {
    // Replaces carriage return, line feed and NUL with a blank, one for one, so the length stays
    // the same.
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    return out;
}

// Same calls as the reader's class, so VisitSingleKeys can drive either. Each write is still
// attempted after a failure, and AllWritten then reports false.
class Writer {
public:
    explicit Writer(CIniFile& ini) : ini_(ini) {}

    void Bool(const char* s, const std::string& k, bool v) { Note(ini_.WriteBool(s, k, v)); }
    // The default only matters when reading, so this writes like any other flag.
    void BoolDefaultFalse(const char* s, const std::string& k, bool v) { Bool(s, k, v); }
    void Int(const char* s, const std::string& k, int v) { Note(ini_.WriteInt(s, k, v, 10)); }
    void Double(const char* s, const std::string& k, double v) { Note(ini_.WriteDouble(s, k, v, 6)); }
    // Exponent form, for values that six fixed decimals would round away.
    void Coefficient(const char* s, const std::string& k, double v) { Note(ini_.WriteDoubleExp(s, k, v, 12)); }
    void Text(const char* s, const std::string& k, const std::string& v) { Note(ini_.WriteString(s, k, OneLine(v))); }
    // Both hooks act only on load, so here they do nothing.
    void AfterLogoFile(const CRugolithDoc&) {}
    void AfterIsAutoLoading(const FrameSettings&) {}

    bool AllWritten() const { return ok_; }

private:
    // Once false, it stays false for the rest of the save.
    void Note(bool written) { ok_ = ok_ && written; }
    CIniFile& ini_;
    bool ok_ = true;
};

// Writes every parameter's name and tolerances. SelectionRef is the parameter's place in the
// working table, which is what the reader uses to rebuild the selection; the Selected flag written
// alongside is not what it uses.
void WriteParameters(const CRugolithDoc& doc, Writer& w) {
    const char* s = "PARAMETERS";
    // Clamped so that a count out of range cannot index past either table.
    const int n = std::clamp(doc.ParameterCount, 0, kParameterCapacity);
    const int working = std::clamp(doc.WorkingParameterCount, 0, kParameterCapacity);
    w.Int(s, "AvailableParameters", n);
    for (int i = 0; i < n; ++i) {
        const ParameterEntry& e = doc.Parameters[i];
        w.Text(s, FormatC("Name%02d", i), e.Name);
        w.Bool(s, FormatC("Selected%02d", i), e.Selected);
        w.Bool(s, FormatC("HighlightIfOut%02d", i), e.HighlightIfOut);
        w.Bool(s, FormatC("Toleranced%02d", i), e.Toleranced);
        w.Bool(s, FormatC("BilateralTol%02d", i), e.BilateralTol);
        w.Double(s, FormatC("MetricUpperTolLimit%02d", i), e.MetricUpperTolLimit);
        w.Double(s, FormatC("MetricLowerTolLimit%02d", i), e.MetricLowerTolLimit);
        // Found by name, not by index, so it is -1 for a parameter not in the working table.
        w.Int(s, FormatC("SelectionRef%02d", i), FindEntryByName(e.Name, doc.WorkingParameters.data(), working));
    }
}

// Always writes every row and stores the full row count, so a reload reads the whole table.
void WriteBearingRatios(const char* s, const char* countKey, const char* prefix, const BearingRatioTable& rows, Writer& w) {
    const std::string p(prefix);
    w.Int(s, countKey, kBearingRatioRows);
    for (int r = 0; r < kBearingRatioRows; ++r) {
        const BearingRatioEntry& e = rows[r];
        w.Bool(s, FormatC("%sSelected%02d", p, r), e.Selected);
        w.Bool(s, FormatC("%sMeanReferenced%02d", p, r), e.MeanReferenced);
        w.Double(s, FormatC("%sDepthUM%02d", p, r), e.DepthUM);
        w.Double(s, FormatC("%sOffsetPercent%02d", p, r), e.OffsetPercent);
        w.Bool(s, FormatC("HighlightIfOut%02d", r), e.HighlightIfOut);
        w.Bool(s, FormatC("Toleranced%02d", r), e.Toleranced);
        w.Bool(s, FormatC("BilateralTol%02d", r), e.BilateralTol);
        w.Double(s, FormatC("MetricUpperTolLimit%02d", r), e.MetricUpperTolLimit);
        w.Double(s, FormatC("MetricLowerTolLimit%02d", r), e.MetricLowerTolLimit);
    }
}

void WriteHtps(const char* s, const char* countKey, const HtpTable& rows, Writer& w) {
    w.Int(s, countKey, kHtpRows);
    for (int r = 0; r < kHtpRows; ++r) {
        const HtpEntry& e = rows[r];
        w.Bool(s, FormatC("Selected%02d", r), e.Selected);
        w.Double(s, FormatC("UpperPercent%02d", r), e.UpperPercent);
        w.Double(s, FormatC("LowerPercent%02d", r), e.LowerPercent);
        w.Bool(s, FormatC("HighlightIfOut%02d", r), e.HighlightIfOut);
        w.Bool(s, FormatC("Toleranced%02d", r), e.Toleranced);
        w.Bool(s, FormatC("BilateralTol%02d", r), e.BilateralTol);
        w.Double(s, FormatC("UpperTolLimitUM%02d", r), e.UpperTolLimitUM);
        w.Double(s, FormatC("LowerTolLimitUM%02d", r), e.LowerTolLimitUM);
    }
}

// Writes the asphere record; only the first n coefficients are stored, under the same A0, A2, ...
// keys the reader expects.
void WriteAsphere(const CRugolithDoc& doc, Writer& w) {
    const char* s = "ASPHERIC_PARAMETERS";
    const AsphereRecord& a = doc.Asphere;
    const int n = std::clamp(a.NumCoefficients, 0, kAsphereCoefficientCapacity);
    w.Text(s, "AsphereMODFileComment", doc.AsphereMODFileComment);
    // Six decimals would move the nominal radius by micrometres; the reader takes either form.
    w.Coefficient(s, "C_CurvatureMM", a.C_CurvatureMM);
    w.Int(s, "RadiusMethod", a.RadiusMethod);
    w.Double(s, "E_ConicConstant", a.E_ConicConstant);
    w.Int(s, "ConicMethod", a.ConicMethod);
    w.Bool(s, "EvenTermsOnly", a.EvenTermsOnly);
    w.Int(s, "NumCoefficients", n);
    for (int i = 0; i < n; ++i) w.Coefficient(s, FormatC("A%d", 2 * i), a.Coefficients[i]);
    w.Bool(s, "AsphereXFixed", a.AsphereXFixed);
    w.Int(s, "AsphereXPositionMethod", a.AsphereXPositionMethod);
    w.Double(s, "AsphereXStartMM", a.AsphereXStartMM);
}

void WriteFreeForm(const CRugolithDoc& doc, Writer& w) {
    const char* s = "FREE_FORM";
    w.Bool(s, "FreeFormFixedStart", doc.FreeFormFixedStart);
    w.Double(s, "FreeFormFirstDataPointXMM", doc.FreeFormFirstDataPointXMM);
    w.Bool(s, "FreeFormAllowTilt", doc.FreeFormAllowTilt);
    w.Bool(s, "FreeFormIsLeastSqaures", doc.FreeFormIsLeastSqaures);
    w.Int(s, "FreeFormFilterType", doc.FreeFormFilterType);
    w.Double(s, "FreeFormFilterCutoffMM", doc.FreeFormFilterCutoffMM);
    w.Double(s, "FreeFormPreviewMaxXMM", doc.FreeFormPreviewMaxXMM);
    w.Double(s, "FreeFormPreviewMinXMM", doc.FreeFormPreviewMinXMM);
    w.Double(s, "FreeFormPreviewMaxYUM", doc.FreeFormPreviewMaxYUM);
    w.Double(s, "FreeFormPreviewMinYUM", doc.FreeFormPreviewMinYUM);
    // Uses the shorter of the two vectors, so a point is written only where both coordinates
    // exist.
    const int stored = static_cast<int>(std::min(doc.FreeFormNominalXMM.size(), doc.FreeFormNominalZUM.size()));
    // Example: with 500 points claimed, 300 X values and 400 Z values, and a capacity of at least
    // 300, 300 points are written and FreeFormPoints says 300.
    const int n = std::clamp(doc.FreeFormPoints, 0, std::min(kFreeFormNominalCapacity, stored));
    w.Int(s, "FreeFormPoints", n);
    for (int i = 0; i < n; ++i) {
        w.Double(s, FormatC("X%06d(mm)", 2 * i), doc.FreeFormNominalXMM[i]);
        w.Double(s, FormatC("Z%06d(um)", 2 * i), doc.FreeFormNominalZUM[i]);
    }
}

} // namespace

// The settings file sits in the program folder under a fixed name.
std::filesystem::path GetSettingsFilePath() { return std::filesystem::path(GetProgramFolder() + "Rugolith.ini"); }

// Compares only the part of name before its first blank, without regard to case, against each
// whole entry name. Example: "Ra 0.8" matches an entry named "RA". It returns the first match, or
// -1 when there is none, entries is null, or count is zero or negative.
int FindEntryByName(std::string_view name, const ParameterEntry* entries, int count) {
    const size_t blank = name.find(' ');
    if (blank != std::string_view::npos) name = name.substr(0, blank);
    for (int i = 0; entries && i < count; ++i) {
        if (EqualsNoCase(entries[i].Name, name)) return i;
    }
    return -1;
}

// Returns false with a message for an empty path or a refused key; otherwise the result of
// flushing the file.
bool SaveSettings(const CRugolithDoc& doc, const FrameSettings& frame, const std::filesystem::path& path,
                  std::string* error) {
    if (path.empty()) {
        if (error) *error = "No settings file name.";
        return false;
    }
    CIniFile ini(path);
    Writer w(ini);
    // The version goes first, from the frame settings, and is what decides on the next load
    // whether the file is upgraded.
    w.Double("RUGOLITH", "IniVersion", frame.IniVersion);
    VisitSingleKeys(doc, frame, w);
    WriteParameters(doc, w);
    WriteBearingRatios("PRIMARY_BEARING_RATIOS", "PrimaryAvailableBearingRatios", "P", doc.PrimaryBearingRatios, w);
    WriteBearingRatios("ROUGHNESS_BEARING_RATIOS", "RoughnessAvailableBearingRatios", "", doc.RoughnessBearingRatios, w);
    WriteHtps("PRIMARY_HTPS", "PrimaryAvailableHtps", doc.PrimaryHtps, w);
    WriteHtps("ROUGHNESS_HTPS", "RoughnessAvailableHtps", doc.RoughnessHtps, w);
    WriteAsphere(doc, w);
    WriteFreeForm(doc, w);
    if (!w.AllWritten()) {
        // Nothing is written when a key was refused: the file is not left half updated.
        if (error) {
            *error = ini.LoadError().empty() ? path.string() + ": a setting could not be stored"
                                             : ini.LoadError() + " (the file is not replaced)";
        }
        // Drops every key set during this save, so the file on disk keeps its earlier content.
        ini.DiscardChanges();
        return false;
    }
    // Only here does anything reach the disk; a failure is reported through error.
    return ini.Flush(error);
}

} // namespace rg
