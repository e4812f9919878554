/*
 * Builds the fixed catalogue of named parameters with their metric and inch units and an inch
 * factor, and lays it into the document's tables. InitParameterTables must run first: it copies
 * the catalogue into Parameters by index, resets tolerances and per-parameter settings, and
 * selects every row except Rzi. It then copies the selected rows into WorkingParameters and fills
 * the bearing-ratio and Htp rows. FindParameter looks names up in Parameters ignoring case, while
 * FindWorkingParameter and FindParameterEntryByName compare exactly.
 */
#include "analysis/document/ParameterTables.h"

#include "analysis/document/RugolithDoc.h"

namespace rg {

namespace {

// Row i becomes Parameters[i] in InitParameterTables, so inserting or reordering a row moves the
// index of every later parameter. For example, "Ft" always lands at index 0. The fourth column is
// stored unchanged as InchFactor.
constexpr std::array<CatalogueRow, kCatalogueParameterCount> kCatalogue = {{
        {"Ft", "µm", "µin", 39.37007874015748},
        {"Pt", "µm", "µin", 39.37007874015748},
        {"Pa", "µm", "µin", 39.37007874015748},
        {"Pq", "µm", "µin", 39.37007874015748},
        {"Psk", "", "", 1.0},
        {"Pku", "", "", 1.0},
        {"Pp", "µm", "µin", 39.37007874015748},
        {"Pv", "µm", "µin", 39.37007874015748},
        {"Psm", "mm", "in", 0.03937007874015748},
        {"Ps", "mm", "in", 0.03937007874015748},
        {"Phsc", "", "", 1.0},
        {"Pvc", "", "", 1.0},
        {"Pm0", "µm2", "µin2", 1550.0031000062002},
        {"Pm2", "", "", 1.0},
        {"Pm4", "µm-2", "µin-2", 0.00064516},
        {"Pdsm", "mm", "in", 0.03937007874015748},
        {"Wt", "µm", "µin", 39.37007874015748},
        {"Wa", "µm", "µin", 39.37007874015748},
        {"Wq", "µm", "µin", 39.37007874015748},
        {"Wp", "µm", "µin", 39.37007874015748},
        {"Wpl", "µm", "µin", 39.37007874015748},
        {"Wpr", "µm", "µin", 39.37007874015748},
        {"Wv", "µm", "µin", 39.37007874015748},
        {"Wseg", "µm", "µin", 39.37007874015748},
        {"Wsegl", "mm", "in", 0.03937007874015748},
        {"Wsm", "mm", "in", 0.03937007874015748},
        {"Ws", "mm", "in", 0.03937007874015748},
        {"Wdq", "°", "°", 1.0},
        {"Wcvx", "µm", "µin", 39.37007874015748},
        {"Wcvxm", "µm", "µin", 39.37007874015748},
        {"Wcvxl", "mm", "in", 0.03937007874015748},
        {"Wvoid", "µm", "µin", 39.37007874015748},
        {"Wvdd", "µm", "µin", 39.37007874015748},
        {"Wvddl", "mm", "in", 0.03937007874015748},
        {"Wvdc", "1/cm", "1/in", 2.54},
        {"Wvdas", "", "", 1.0},
        {"Wvdmp", "mm", "in", 0.03937007874015748},
        {"Wvdm", "µm", "µin", 39.37007874015748},
        {"Wvda", "mm2", "in2", 0.0015500031000062},
        {"Wtc", "µm", "µin", 39.37007874015748},
        {"Wc", "µm", "µin", 39.37007874015748},
        {"Wlslp", "min", "min", 1.0},
        {"Wlslpl", "mm", "in", 0.03937007874015748},
        {"Weslp", "min", "min", 1.0},
        {"Weslpl", "mm", "in", 0.03937007874015748},
        {"Ra", "µm", "µin", 39.37007874015748},
        {"Ra1", "µm", "µin", 39.37007874015748},
        {"Ra1l", "mm", "in", 0.03937007874015748},
        {"Ra7", "µm", "µin", 39.37007874015748},
        {"Ra7l", "mm", "in", 0.03937007874015748},
        {"Rpm7", "µm", "µin", 39.37007874015748},
        {"Rpm7l", "mm", "in", 0.03937007874015748},
        {"Rc", "µm", "µin", 39.37007874015748},
        {"Rt", "µm", "µin", 39.37007874015748},
        {"Rp", "µm", "µin", 39.37007874015748},
        {"Rv", "µm", "µin", 39.37007874015748},
        {"Rq", "µm", "µin", 39.37007874015748},
        {"Rdq", "°", "°", 1.0},
        {"Rdmd", "°", "°", 1.0},
        {"Rdmn", "°", "°", 1.0},
        {"Rdsk", "", "", 1.0},
        {"Rsk", "", "", 1.0},
        {"Rku", "", "", 1.0},
        {"RzDIN", "µm", "µin", 39.37007874015748},
        {"Rzi", "µm", "µin", 39.37007874015748},
        {"R3z", "µm", "µin", 39.37007874015748},
        {"RzJIS", "µm", "µin", 39.37007874015748},
        {"Rpm", "µm", "µin", 39.37007874015748},
        {"Rpm/3z", "", "", 1.0},
        {"Rvm", "µm", "µin", 39.37007874015748},
        {"Rmax", "µm", "µin", 39.37007874015748},
        {"Ry", "µm", "µin", 39.37007874015748},
        {"Rz1max", "µm", "µin", 39.37007874015748},
        {"Rsm", "mm", "in", 0.03937007874015748},
        {"Rs", "mm", "in", 0.03937007874015748},
        {"Rhsc", "", "", 1.0},
        {"Rvc", "", "", 1.0},
        {"Rk", "µm", "µin", 39.37007874015748},
        {"Rpk", "µm", "µin", 39.37007874015748},
        {"Rpk*", "µm", "µin", 39.37007874015748},
        {"Rpk+k", "µm", "µin", 39.37007874015748},
        {"Rpk/k", "", "", 1.0},
        {"Rk+vk", "µm", "µin", 39.37007874015748},
        {"Rvk/k", "", "", 1.0},
        {"Rvk", "µm", "µin", 39.37007874015748},
        {"Rvk*", "µm", "µin", 39.37007874015748},
        {"Rmr1", "%", "%", 1.0},
        {"Rmr2", "%", "%", 1.0},
        {"Rvo", "µm", "µin", 39.37007874015748},
        {"Rpq", "µm", "µin", 39.37007874015748},
        {"Rvq", "µm", "µin", 39.37007874015748},
        {"Rmq", "%", "%", 1.0},
        {"Rcl", "µm", "µin", 39.37007874015748},
        {"Rm0", "µm2", "µin2", 1550.0031000062002},
        {"Rm2", "", "", 1.0},
        {"Rm4", "µm-2", "µin-2", 0.00064516},
        {"Rpc", "#/cm", "#/in", 2.54},
        {"Rtwi", "%", "%", 1.0},
        {"Ppc", "#/cm", "#/in", 2.54},
        {"Wpc", "#/cm", "#/in", 2.54},
        {"R", "µm", "µin", 39.37007874015748},
        {"Rx", "µm", "µin", 39.37007874015748},
        {"AR", "µm", "µin", 39.37007874015748},
        {"Wte", "µm", "µin", 39.37007874015748},
        {"W", "µm", "µin", 39.37007874015748},
        {"Wx", "µm", "µin", 39.37007874015748},
        {"AW", "µm", "µin", 39.37007874015748},
}};

// ASCII-only folding: parameter names are ASCII, and the comparison must not follow the locale.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Strings of different lengths fail at once, so "Rz" never matches "RzDIN". Equal lengths are
// folded one character at a time: "rzdin" matches "RzDIN".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// The bearing-ratio rows: depths 0.5 .. 2.5 µm at 2 %, then again at 5 %.
void FillBearingRatios(BearingRatioTable& table, const char* label) {
    // The depth repeats every five rows and the offset switches at row 5. Row 2 gives 0.5 × 3 =
    // 1.5 µm at 2 %, and row 7 gives the same 1.5 µm at 5 %. Every row from 5 on gets 5 %.
    for (int i = 0; i < kBearingRatioRows; ++i) {
        BearingRatioEntry row;
        row.Label = label;
        row.DepthUM = 0.5 * (i % 5 + 1);
        row.OffsetPercent = i < 5 ? 2.0 : 5.0;
        table[i] = row;
    }
}

// The Htp rows: 10 % against 50 .. 90 %, then 20 % against the same.
void FillHtps(HtpTable& table, const char* label) {
    // Row 3 gives 10 % against 50 + 30 = 80 %, and row 8 gives 20 % against the same 80 %.
    for (int i = 0; i < kHtpRows; ++i) {
        HtpEntry row;
        row.Label = label;
        row.UpperPercent = i < 5 ? 10.0 : 20.0;
        row.LowerPercent = 50.0 + 10.0 * (i % 5);
        table[i] = row;
    }
}

} // namespace

const std::array<CatalogueRow, kCatalogueParameterCount>& ParameterCatalogue() { return kCatalogue; }

// Rzi is the only name kept out of selection, and it is matched ignoring case, so "RZI" is
// excluded too.
bool IsListedForSelection(std::string_view name) { return !EqualsIgnoringCase(name, "Rzi"); }

int FindParameterEntryByName(std::string_view name, const ParameterEntry* entries, int count) {
    // Everything from the first blank on is dropped before matching, so "Ra µm" looks up "Ra". The
    // match is exact and case-sensitive, unlike FindParameter. The first matching entry wins, and
    // a count of zero or less returns -1.
    const std::size_t blank = name.find(' ');
    if (blank != std::string_view::npos) name = name.substr(0, blank);
    if (entries == nullptr) return -1;
    for (int i = 0; i < count; ++i)
        if (entries[i].Name == name) return i;
    return -1;
}

void CRugolithDoc::InitParameterTables() {
    // Every element of Parameters is reset here, including rows beyond the catalogue. Those rows
    // keep whatever name they held before, because the loop below only names the catalogue rows.
    for (ParameterEntry& row : Parameters) {
        row.Toleranced = false;
        row.BilateralTol = false;
        row.HighlightIfOut = true;
        row.MetricUpperTolLimit = 0.0;
        row.MetricLowerTolLimit = 0.0;
    }
    // Only the first kCatalogueParameterCount rows get a name, units and inch factor from the
    // catalogue.
    for (int i = 0; i < kCatalogueParameterCount; ++i) {
        const CatalogueRow& c = kCatalogue[i];
        Parameters[i].Name = c.name;
        Parameters[i].MetricUnit = c.metricUnit;
        Parameters[i].InchUnit = c.inchUnit;
        Parameters[i].InchFactor = c.inchFactor;
    }
    // These per-parameter settings are overwritten with their starting values on every call, so
    // any values chosen earlier are lost.
    PrimaryHSCHeight = 0.0;
    RoughnessHSCHeight = 0.0;
    PrimaryVCHeight = -0.5;
    RoughnessVCHeight = -0.5;
    WindowWidthForWseg = 4.0;
    OpeningRadiusForWcvx = 5000.0;
    ClosingRadiusForWvoid = 5000.0;
    PrimaryPcLevel = 1.25;
    RoughnessPcLevel = 1.25;
    WavinessPcLevel = 1.25;
    MotifAMM = 0.1;
    MotifBMM = 0.5;

    // Everything that Parameter Selection offers is selected: all but Rzi, the jobs' Rz of each
    // sampling length (its value is RzDIN's), which that dialog never lists, so that its OK with
    // nothing changed would drop it and move every later column of a results row.
    ParameterCount = kCatalogueParameterCount;
    // WorkingParameters is rebuilt from zero and packed. Selected rows are copied in catalogue
    // order with no gaps, so from Rzi onward a working index is one less than the catalogue index
    // of the same parameter.
    WorkingParameterCount = 0;
    for (int i = 0; i < ParameterCount; ++i) {
        Parameters[i].Selected = IsListedForSelection(Parameters[i].Name);
        Parameters[i].Computed = false;
        if (Parameters[i].Selected) WorkingParameters[WorkingParameterCount++].CopyFrom(Parameters[i]);
    }

    // Every call refills all four tables with fresh rows. The selected counts are zeroed here and
    // are set again only by ComputeBearingRatioTables.
    FillBearingRatios(PrimaryBearingRatios, "Pmr");
    FillBearingRatios(RoughnessBearingRatios, "Rmr");
    FillHtps(PrimaryHtps, "PHtp");
    FillHtps(RoughnessHtps, "RHtp");
    SelectedBearingRatioCount = 0;
    SelectedHtpCount = 0;
}

bool CRugolithDoc::FindParameter(std::string_view name, int& index) const {
    // The loop is bounded by both ParameterCount and kParameterCapacity, so an oversized count
    // never reads past the array. The first case-insensitive match is returned, and a miss leaves
    // index at -1.
    for (int i = 0; i < ParameterCount && i < kParameterCapacity; ++i) {
        if (EqualsIgnoringCase(Parameters[i].Name, name)) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

bool CRugolithDoc::FindWorkingParameter(std::string_view name, int& index) const {
    // Names are compared exactly, so case matters here, unlike in FindParameter. The index found
    // refers to WorkingParameters, not Parameters.
    for (int i = 0; i < WorkingParameterCount && i < kParameterCapacity; ++i) {
        if (WorkingParameters[i].Name == name) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

bool CRugolithDoc::StoreWorkingParameter(int position, const ParameterEntry& entry) {
    // Only the capacity is checked, and WorkingParameterCount is left unchanged. An entry stored
    // at or beyond the current count stays invisible to FindWorkingParameter until the count grows
    // to cover it.
    if (position < 0 || position >= kParameterCapacity) return false;
    WorkingParameters[position].CopyFrom(entry);
    return true;
}

} // namespace rg
