#pragma once
// Work split into contiguous parts that run at once: the caller's thread takes part 0, helper
// threads the others. The parts are numbered in order, so a caller that keeps one result per
// part and combines them in part order gets exactly what one pass over the whole gives.
#include "platform/core/Processors.h"

#include <algorithm>
#include <exception>
#include <system_error>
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
// returns once every part is done; the first part's exception (in part order) is rethrown here.
// A helper thread that cannot be started leaves its part to the caller's thread.
template <class Part>
void RunInParallelParts(int count, int parts, Part&& part) {
    parts = std::clamp(parts, 1, std::max(1, count));
    const auto first = [count, parts](int k) { return static_cast<int>(static_cast<long long>(count) * k / parts); };
    std::vector<std::exception_ptr> failed(static_cast<std::size_t>(parts));
    const auto run = [&](int k) {
        try {
            part(k, first(k), first(k + 1));
        } catch (...) {
            failed[static_cast<std::size_t>(k)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    std::vector<int> leftOver;
    for (int k = 1; k < parts; ++k) {
        try {
            helpers.emplace_back(run, k);
        } catch (const std::system_error&) {
            leftOver.push_back(k);
        }
    }
    run(0);
    for (int k : leftOver) run(k);
    for (std::thread& t : helpers) t.join();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

} // namespace rg
