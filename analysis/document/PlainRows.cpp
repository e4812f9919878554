// The rows whose routines read only their stretch and the settings: on the desktop they are
// computed aside in a few groups, so that the main thread is left with the rows that need the
// pass's memory, its messages or the other rows' computations.
#include "analysis/document/ParameterPass.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace rg::pass {

namespace {

// The tails whose routines need no work memory of the pass and write nothing of the document.
constexpr std::string_view kPlainTails[] = {"t",  "a",     "q",   "p",  "v",   "sk",    "ku",  "m0",
                                            "tc", "pl",    "pr",  "hsc", "vc", "pc",    "zDIN", "3z",
                                            "pm", "vm",    "pm/3z", "max", "y", "z1max", "zJIS", "s",
                                            "c",  "sm"};

} // namespace

bool ParameterPass::IsPlainRow(std::string_view name) {
    if (name.size() < 2 || MotifIndex(name) >= 0) return false;
    const char letter = Fold(name[0]);
    if (letter != 'F' && letter != 'P' && letter != 'W' && letter != 'R') return false;
    return IndexIn(kPlainTails, name.substr(1)) >= 0 && SharedComputationOf(name).kind == SharedComputation::None;
}

void ParameterPass::StartPlainGroups(const ParameterEntry* rows, int count, bool primaryOnly) {
    if (!helpers_.TakesPieces() || !plan_.everyRowAside) return;
    if (!plainTable_) {
        plainTable_ = rows;
        plainTableRows_ = std::clamp(count, 0, kParameterCapacity);
        plainGroupOf_.fill(-1);
    }
    if (rows != plainTable_) return;  // one table per pass
    // The form's and the primary's rows in the first group, which may begin once the primary is
    // final; the waviness's and the roughness's in the others, in table order, of sizes that
    // differ by at most one.
    std::vector<int> early, late;
    for (int i = 0; i < plainTableRows_; ++i) {
        if (!rows[i].Selected || !IsPlainRow(rows[i].Name)) continue;
        const char letter = Fold(rows[i].Name[0]);
        (letter == 'F' || letter == 'P' ? early : late).push_back(i);
    }
    const auto start = [this](std::size_t g, std::vector<int> group) {
        if (plainAside_[g].Pending() || group.empty()) return;
        const bool started = plainAside_[g].Start(helpers_, [this, group] { return ComputePlainGroup(group); });
        if (!started) return;  // its rows are computed in their turn
        plainRows_[g] = std::move(group);
        for (const int i : plainRows_[g]) plainGroupOf_[static_cast<std::size_t>(i)] = static_cast<signed char>(g);
    };
    start(0, early);
    if (primaryOnly) return;
    constexpr std::size_t kLateGroups = kPlainGroups - 1;
    for (std::size_t g = 0; g < kLateGroups; ++g) {
        const auto from = static_cast<std::ptrdiff_t>(late.size() * g / kLateGroups);
        const auto to = static_cast<std::ptrdiff_t>(late.size() * (g + 1) / kLateGroups);
        start(g + 1, std::vector<int>(late.begin() + from, late.begin() + to));
    }
}

int ParameterPass::PlainIndexOf(const ParameterEntry& row) const {
    if (!plainTable_) return -1;
    const std::ptrdiff_t index = &row - plainTable_;
    if (index < 0 || index >= plainTableRows_) return -1;
    return plainGroupOf_[static_cast<std::size_t>(index)] >= 0 ? static_cast<int>(index) : -1;
}

ParameterPass::PlainGroupResults ParameterPass::ComputePlainGroup(const std::vector<int>& group) {
    PlainGroupResults r;
    for (const int i : group) r.results[static_cast<std::size_t>(i)] = ComputeOwn(plainTable_[i]);
    return r;
}

const ParameterPass::RowResult& ParameterPass::TakePlain(int index) {
    const auto g = static_cast<std::size_t>(plainGroupOf_[static_cast<std::size_t>(index)]);
    const PlainGroupResults& group = plainAside_[g].Take([this, g] { return ComputePlainGroup(plainRows_[g]); });
    return group.results[static_cast<std::size_t>(index)];
}

} // namespace rg::pass
