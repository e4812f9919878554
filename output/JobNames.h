#pragma once
// Parameter names of the job dialect: which names belong to the Rk and motif passes, how the
// names of a job file map onto the catalogue and back, and the fixed lists of cut-offs and
// motif lengths that job files select by index.
#include <array>
#include <string>
#include <string_view>

namespace rg {

// λc by index 0..4 and λs by index 0..5 (mm).
inline constexpr std::array<double, 5> kJobLcCutoffsMM = {0.08, 0.25, 0.8, 2.5, 8.0};
inline constexpr std::array<double, 6> kJobLsCutoffsMM = {0.0008, 0.0025, 0.008, 0.025, 0.08, 0.25};
// Motif A and B (mm) by "ABLength" 0..3.
inline constexpr std::array<double, 4> kJobMotifAMM = {0.02, 0.1, 0.5, 2.5};
inline constexpr std::array<double, 4> kJobMotifBMM = {0.1, 0.5, 2.5, 12.5};

// The job passes, numbered as in the job dialect; they run in the order 0, 1, 3, 2.
inline constexpr int kJobPassStandard = 0;
inline constexpr int kJobPassWaviness = 1;
inline constexpr int kJobPassMotif = 2;
inline constexpr int kJobPassRk = 3;

// Membership ignoring case.
bool IsRkParameter(std::string_view name);
bool IsMotifParameter(std::string_view name);

// Exact (case-sensitive) mapping; every other name maps to itself.
std::string JobNameToParameterName(std::string_view jobName);
std::string ParameterNameToJobName(std::string_view parameterName);

// "Ra_Checked" -> "Ra", "Rpk_Star_Max" -> "Rpk_Star": the first piece when the key splits at
// underscores into fewer than three pieces, else the first two joined by "_".
std::string JobKeyBaseName(std::string_view key);

} // namespace rg
