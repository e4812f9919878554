#pragma once
// Work split into contiguous parts that run at once: the caller's thread takes part 0, helper
// threads the others. The parts are numbered in order, so a caller that keeps one result per
// part and combines them in part order gets exactly what one pass over the whole gives.
#include "analysis/numeric/AsideFailure.h"
#include "platform/core/Processors.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace rg {

// How many parts work of the given size is worth (1 for small work, at most 4 and never more
// than the processors the process may run on: one part, and no helper, where there is one).
inline int ParallelPartsFor(long long items, long long itemsPerPart = 20000) {
    const long long processors = UsableProcessors();
    const long long wanted = items / std::max(1LL, itemsPerPart);
    return static_cast<int>(std::clamp(std::min(wanted, processors), 1LL, 4LL));
}

// Calls part(k, first, last) for k = 0 .. parts - 1 over [first, last) slices of [0, count) and
// returns once every part is done. A part that failed as the parts ran at once follows the rule of
// AsideFailure.h: short of memory, it is done again in turn once the others have ended (a part
// must give the same result however often it runs); what else a part threw is thrown here, the
// first in part order. A helper thread that cannot be started leaves its part to the caller's
// thread.
template <class Part>
void RunInParallelParts(int count, int parts, Part&& part) {
    parts = std::clamp(parts, 1, std::max(1, count));
    const auto first = [count, parts](int k) { return static_cast<int>(static_cast<long long>(count) * k / parts); };
    if (parts == 1) {
        part(0, first(0), first(1));
        return;
    }
    std::vector<AsideEnd> ends(static_cast<std::size_t>(parts));
    const auto run = [&](int k) { ends[static_cast<std::size_t>(k)] = RunCaught([&] { part(k, first(k), first(k + 1)); }); };
    std::vector<std::thread> helpers;
    std::vector<int> leftOver;
    // Room for every part first: nothing may fail to allocate once a helper runs.
    helpers.reserve(static_cast<std::size_t>(parts));
    leftOver.reserve(static_cast<std::size_t>(parts));
    for (int k = 1; k < parts; ++k) {
        try {
            helpers.emplace_back(run, k);
        } catch (const std::exception&) {
            leftOver.push_back(k);  // no thread (nor memory for one) to be had
        }
    }
    run(0);
    for (int k : leftOver) run(k);
    for (std::thread& t : helpers) t.join();
    for (const AsideEnd& end : ends)
        if (end.kind == AsideEnd::Kind::Failed) end.Rethrow();
    for (int k = 0; k < parts; ++k)
        if (ends[static_cast<std::size_t>(k)].ShortOfMemory()) part(k, first(k), first(k + 1));
}

} // namespace rg
