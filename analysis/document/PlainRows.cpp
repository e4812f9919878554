// The rows whose routines read only their stretch and the settings: on the desktop they are
// computed aside in a few groups, so that the main thread is left with the rows that need the
// pass's memory, its messages or the other rows' computations.
#include "analysis/document/ParameterPass.h"

#include <algorithm>
#include <cstddef>
#include <optional>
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

void ParameterPass::StartPlainGroups(const ParameterEntry* rows, int count) {
    if (plainStarted_ || !helpers_.TakesPieces() || doc_.CommandLineMode) return;
    plainStarted_ = true;
    plainTable_ = rows;
    plainTableRows_ = std::clamp(count, 0, kParameterCapacity);
    plainGroupOf_.fill(-1);
    std::vector<int> plain;
    for (int i = 0; i < plainTableRows_; ++i)
        if (rows[i].Selected && IsPlainRow(rows[i].Name)) plain.push_back(i);
    const std::size_t n = plain.size();
    for (int g = 0; g < kPlainGroups; ++g) {
        // Groups of rows in table order, of sizes that differ by at most one.
        const std::size_t from = n * static_cast<std::size_t>(g) / kPlainGroups;
        const std::size_t to = n * static_cast<std::size_t>(g + 1) / kPlainGroups;
        if (from == to) continue;
        std::vector<int>& group = plainRows_[static_cast<std::size_t>(g)];
        group.assign(plain.begin() + static_cast<std::ptrdiff_t>(from), plain.begin() + static_cast<std::ptrdiff_t>(to));
        const bool started = plainAside_[static_cast<std::size_t>(g)].Start(helpers_, [this, group] {
            PlainGroupResults r;
            for (const int i : group) r.results[r.count++] = ComputeOwn(plainTable_[i]);
            return r;
        });
        if (!started) continue;  // its rows are computed in their turn
        for (const int i : group) plainGroupOf_[static_cast<std::size_t>(i)] = static_cast<signed char>(g);
    }
}

int ParameterPass::PlainIndexOf(const ParameterEntry& row) const {
    if (!plainStarted_) return -1;
    const std::ptrdiff_t index = &row - plainTable_;
    if (index < 0 || index >= plainTableRows_) return -1;
    return plainGroupOf_[static_cast<std::size_t>(index)] >= 0 ? static_cast<int>(index) : -1;
}

const ParameterPass::RowResult& ParameterPass::TakePlain(int index) {
    const auto g = static_cast<std::size_t>(plainGroupOf_[static_cast<std::size_t>(index)]);
    if (!plainTaken_[g]) {
        plainTaken_[g] = true;
        const std::vector<int>& group = plainRows_[g];
        const std::optional<PlainGroupResults> taken = plainAside_[g].Take();
        // A group that ran short of memory aside is computed here, row by row, as in turn.
        const bool whole = taken && taken->count == group.size();
        for (std::size_t k = 0; k < group.size(); ++k) {
            const auto i = static_cast<std::size_t>(group[k]);
            plainResults_[i] = whole ? taken->results[k] : ComputeOwn(plainTable_[i]);
        }
    }
    return plainResults_[static_cast<std::size_t>(index)];
}

} // namespace rg::pass
