/*
 * Holds the job dialect's name lists and maps. Membership in the Rk and motif sets ignores case.
 * Renaming between job and catalogue names goes through two exact-case pair tables. Job keys are
 * cut down to their parameter base name.
 */
#include "output/JobNames.h"

#include "importers/support/TextUtilities.h"

#include <vector>

namespace rg {

namespace {

constexpr std::string_view kRkNames[] = {"Rk",  "Rpk",  "Rpk+k", "Rpk/k", "Rk+vk", "Rvk/k",
                                         "Rvk", "Rmr1", "Rmr2",  "Rpk*",  "Rvk*",  "Rvo"};
constexpr std::string_view kMotifNames[] = {"R", "Rx", "AR", "W", "Wx", "Wte", "AW"};

struct NamePair {
    std::string_view job;
    std::string_view catalogue;
};
// Job name -> catalogue name; "A2" is a second job name of Rvo and is never written back.
constexpr NamePair kToCatalogue[] = {{"Rz", "RzDIN"},   {"RSm", "Rsm"},        {"CV", "Rvo"},
                                     {"A2", "Rvo"},     {"Mr1", "Rmr1"},       {"Mr2", "Rmr2"},
                                     {"Rpk_Star", "Rpk*"}, {"Rvk_Star", "Rvk*"}};
constexpr NamePair kToJob[] = {{"Rz", "RzDIN"}, {"RSm", "Rsm"},          {"CV", "Rvo"},          {"Mr1", "Rmr1"},
                               {"Mr2", "Rmr2"}, {"Rpk_Star", "Rpk*"}, {"Rvk_Star", "Rvk*"}};

// A linear scan with the array length deduced from the reference, so one helper serves both name
// lists.
template <std::size_t N>
bool InList(std::string_view name, const std::string_view (&list)[N]) {
    for (std::string_view entry : list)
        if (EqualsNoCase(name, entry)) return true;
    return false;
}

} // namespace

bool IsRkParameter(std::string_view name) { return InList(name, kRkNames); }
bool IsMotifParameter(std::string_view name) { return InList(name, kMotifNames); }

std::string JobNameToParameterName(std::string_view jobName) {
    // The first pair that matches wins, and the comparison is case-sensitive: "rz" stays "rz"
    // while "Rz" becomes "RzDIN".
    for (const NamePair& p : kToCatalogue)
        if (p.job == jobName) return std::string(p.catalogue);
    return std::string(jobName);
}

std::string ParameterNameToJobName(std::string_view parameterName) {
    for (const NamePair& p : kToJob)
        if (p.catalogue == parameterName) return std::string(p.job);
    return std::string(parameterName);
}

// Four or more pieces still keep only the first two: "A_B_C_D" gives "A_B". An empty key returns
// empty before any split is tried.
std::string JobKeyBaseName(std::string_view key) {
    if (key.empty()) return {};
    std::vector<std::string> pieces;
    SplitIntoTokens(key, '_', pieces);
    if (pieces.empty()) return {};
    // With one or two pieces the first stands alone: "Rz_Max" gives "Rz".
    if (pieces.size() < 3) return pieces[0];
    return pieces[0] + "_" + pieces[1];
}

} // namespace rg
