#pragma once
// Inputs of whole jobs at the profile limit, shared by the job benchmarks and the check that a
// job writes the same files as before: a 750,000-point profile at 0.1 µm written as an SDF text
// file, and job settings files asking for Pa and Pq, or for every catalogue parameter with forty
// bearing-ratio and Htp rows; the same profile as an "X;Y" text file of the .TXT chain.
#include "analysis/document/ParameterTables.h"
#include "output/JobNames.h"
#include "platform/core/FileIO.h"
#include "platform/core/FixedDecimals.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace rg::fixtures {

inline constexpr int kJobPoints = 750000;
inline constexpr double kJobSpacingUM = 0.1;

// Form (a slope), waviness (2.5 mm), roughness (70 µm and 11 µm), noise and a narrow groove every
// 0.53 mm; deterministic, so that every run sees the same heights.
inline std::vector<double> MakeJobProfile(int n = kJobPoints, double spacingUM = kJobSpacingUM) {
    std::vector<double> z(static_cast<std::size_t>(n));
    std::uint64_t state = 42;
    const double pi = std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        const double x = i * spacingUM * 0.001;  // mm
        z[i] = 0.01 * i * spacingUM * 0.001 + 3.0 * std::sin(2 * pi * x / 2.5) + 0.8 * std::sin(2 * pi * x / 0.07) +
               0.2 * std::sin(2 * pi * x / 0.011) + 0.1 * noise - (std::fmod(x, 0.53) < 0.004 ? 1.5 : 0.0);
    }
    return z;
}

// An SDF text file of one profile: heights in µm with six decimals, Zscale 1e-6 m. With a count
// of points per profile, the same heights as that many points a profile, one profile after the
// other (the last one whole: heights beyond a whole number of profiles are left out).
inline bool WriteSdfProfile(const std::filesystem::path& path, const std::vector<double>& heightsUM,
                            double spacingUM, int pointsPerProfile = 0) {
    const int count = static_cast<int>(heightsUM.size());
    const int points = pointsPerProfile > 0 ? pointsPerProfile : count;
    const int profiles = pointsPerProfile > 0 ? count / points : 1;
    std::string s = "aBCR-1.0\nManufacID   = Rugolith bench\nCreateDate  = 150120241030\n"
                    "ModDate     = 150120241030\n";
    s += FormatC("NumPoints   = %d\nNumProfiles = %d\n", points, profiles);
    s += FormatC("Xscale      = %.6e\nYscale      = 1.0e-06\nZscale      = 1.0e-06\n", spacingUM * 1e-6);
    s += "Zresolution = -1\nCompression = 0\nDataType    = 7\nCheckType   = 0\n*\n";
    s.reserve(s.size() + heightsUM.size() * 12);
    for (int i = 0; i < points * profiles; ++i) {
        AppendFixed6(s, heightsUM[static_cast<std::size_t>(i)]);  // the text of "%.6lf"
        s += '\n';
    }
    s += "*\n";
    return WriteFileAtomically(path, s);
}

// The same profile as an "X;Y" text file of the .TXT chain: the unit line "mm;mm", then x and
// the height in mm a line, the height with its sign turned (the format stores it so), with the
// decimals that keep the SDF file's micrometre digits. Optionally with decimal commas and CR LF
// line ends, as instruments in comma-decimal locales write it.
inline bool WriteMmSemicolonProfile(const std::filesystem::path& path, const std::vector<double>& heightsUM,
                                    double spacingUM, bool decimalCommas = false) {
    const char* end = decimalCommas ? "\r\n" : "\n";
    std::string s = std::string("X;Y mm;mm") + end;
    s.reserve(s.size() + heightsUM.size() * 23);
    for (std::size_t i = 0; i < heightsUM.size(); ++i) {
        std::string line = FormatC("%.4f;%.9f", static_cast<double>(i) * spacingUM * 0.001, -heightsUM[i] * 0.001);
        if (decimalCommas)
            for (char& c : line) c = c == '.' ? ',' : c;
        s += line;
        s += end;
    }
    return WriteFileAtomically(path, s);
}

// The filter and cut-off keys of a job: λc 0.8 mm, λs 2.5 µm, the given roughness filter code
// (0 Gaussian, 4 two-pass, 5 spline, 6 robust), motif lengths 0.1/0.5 mm.
inline std::string JobFilterKeys(int roughFilter = 0) {
    return FormatC("RoughCutOffLength=2\nRoughBandWidthRatio=2\nRoughFilter=%d\n", roughFilter) +
           "WavCutOffLength=2\nWavFilter=0\nRKCutOffLength=2\nRKBandWidthRatio=2\nABLength=1\n";
}

inline std::string PaPqJobSettings() {
    return "[Parameters]\nPa_Checked=1\nPq_Checked=1\nPa_Max=5\n" + JobFilterKeys() + "[Options]\nFormOption=1\n";
}

// Every catalogue parameter by its job name, a few with limits, and ten rows of each of the four
// bearing-ratio and Htp tables in all three bearing-ratio modes.
inline std::string AllParameterJobSettings(int roughFilter = 0, int formOption = 1) {
    std::string s = "[Parameters]\n";
    int i = 0;
    for (const CatalogueRow& row : ParameterCatalogue()) {
        const std::string name = ParameterNameToJobName(row.name);
        s += name + "_Checked=1\n";
        if (i % 3 == 0) s += name + "_Max=2.5\n";
        if (i % 6 == 0) s += name + "_Min=0.1\n";
        ++i;
    }
    s += JobFilterKeys(roughFilter) + "MaxHybrids=40\n[Hybrid_2]\n";
    int record = 1;
    for (int type = 1; type <= 2; ++type) {
        for (int row = 0; row < 10; ++row, ++record) {
            const int mode = row % 3;
            const double depth = mode == 0 ? 0.3 - 0.15 * row : 0.1 + 0.2 * row;
            s += FormatC("Hybrid_%d_Label=0\nHybrid_%d_Type=%d\nHybrid_%d_Mode=%d\nHybrid_%d_Val1=%.2f\n", record,
                         record, type, record, mode, record, depth);
            s += FormatC("Hybrid_%d_Val2=%.1f\nHybrid_%d_Min=10\nHybrid_%d_Max=90\n", record, 2.0 + row, record,
                         record);
        }
    }
    for (int type = 1; type <= 2; ++type) {
        for (int row = 0; row < 10; ++row, ++record) {
            s += FormatC("Hybrid_%d_Label=1\nHybrid_%d_Type=%d\nHybrid_%d_Val1=%.1f\nHybrid_%d_Val2=%.1f\n", record,
                         record, type, record, 2.0 + 3.0 * row, record, 60.0 + 3.5 * row);
            s += FormatC("Hybrid_%d_Min=0\nHybrid_%d_Max=3\n", record, record);
        }
    }
    s += FormatC("[Options]\nUseMaxMinLimits=1\nFormOption=%d\n", formOption);
    return s;
}

} // namespace rg::fixtures
