#pragma once
// The three record types of the parameter tables: one named parameter, one bearing-ratio row and
// one Htp row, with the capacities of the document's tables and the fixed parameter catalogue.
#include <array>
#include <string>
#include <string_view>

namespace rg {

inline constexpr int kParameterCapacity = 128;       // rows of Parameters and WorkingParameters
inline constexpr int kCatalogueParameterCount = 107; // named parameters of the catalogue
inline constexpr int kBearingRatioRows = 10;         // rows of each bearing-ratio table
inline constexpr int kHtpRows = 10;                  // rows of each Htp table

// Whether Parameter Selection lists the parameter: every one but Rzi (any case), the jobs' Rz of
// each sampling length. The default selection holds exactly what it lists.
bool IsListedForSelection(std::string_view name);

// One named parameter. Every field starts value-initialised so that spare rows read as empty.
struct ParameterEntry {
    bool Selected = false;
    bool Computed = false;
    bool Toleranced = false;
    bool BilateralTol = false;
    bool HighlightIfOut = false;
    std::string Name;
    std::string MetricUnit;  // UTF-8 inside the program
    std::string InchUnit;
    double Value = 0.0;      // always in the metric unit
    double MetricUpperTolLimit = 0.0;
    double MetricLowerTolLimit = 0.0;
    double InchFactor = 1.0; // shown in inch mode: Value * InchFactor

    // Copies the five flags, the four doubles and the three strings.
    void CopyFrom(const ParameterEntry& other) { *this = other; }
};

// One row of the primary ("Pmr") or roughness ("Rmr") material-ratio table.
struct BearingRatioEntry {
    bool MeanReferenced = false;  // cut level DepthUM above the mean line; else below the height at OffsetPercent
    bool Selected = false;
    bool Computed = false;
    bool Toleranced = false;
    bool BilateralTol = false;
    bool HighlightIfOut = false;
    std::string Label;
    double Value = 0.0;               // material ratio, %
    double MetricUpperTolLimit = 0.0; // %
    double MetricLowerTolLimit = 0.0; // %
    double DepthUM = 0.0;
    double OffsetPercent = 0.0;
};

// One row of the primary ("PHtp") or roughness ("RHtp") Htp table.
struct HtpEntry {
    bool Selected = false;
    bool Computed = false;
    bool Toleranced = false;
    bool BilateralTol = false;
    bool HighlightIfOut = false;
    std::string Label;
    double Value = 0.0;           // height difference, µm
    double UpperTolLimitUM = 0.0;
    double LowerTolLimitUM = 0.0;
    double UpperPercent = 0.0;    // first material ratio, %
    double LowerPercent = 0.0;    // second material ratio, %
};

using ParameterTable = std::array<ParameterEntry, kParameterCapacity>;
using BearingRatioTable = std::array<BearingRatioEntry, kBearingRatioRows>;
using HtpTable = std::array<HtpEntry, kHtpRows>;

// One row of the fixed catalogue: name, unit texts (UTF-8) and metric-to-inch factor.
struct CatalogueRow {
    const char* name;
    const char* metricUnit;
    const char* inchUnit;
    double inchFactor;
};

// The 107 catalogue rows in table order, "Ft" first, "AW" last.
const std::array<CatalogueRow, kCatalogueParameterCount>& ParameterCatalogue();

// Index of the first of the count entries whose Name equals the given name cut at its first
// blank (case-sensitive); -1 when none. Used by the job-file reader.
int FindParameterEntryByName(std::string_view name, const ParameterEntry* entries, int count);

} // namespace rg
