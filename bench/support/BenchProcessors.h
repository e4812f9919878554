#pragma once
// The whole-job benchmarks measure on two processors, as a small lab computer or a CI machine
// has them: the benchmark process keeps the first two processors it may run on, and every job and
// peer it starts inherits that set (and sizes its helper threads by it).
// RUGOLITH_BENCH_PROCESSORS=<count> sets another count; 0 keeps every processor given.
#include <cstdlib>
#include <sched.h>

namespace rg::bench {

inline constexpr int kBenchProcessors = 2;

// Limits this process to the first count processors of its set (kBenchProcessors by default);
// returns the number it runs on afterwards (0 when the set cannot be read).
inline int LimitBenchProcessors() {
    int wanted = kBenchProcessors;
    if (const char* given = std::getenv("RUGOLITH_BENCH_PROCESSORS"); given && *given) wanted = std::atoi(given);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    if (wanted > 0 && CPU_COUNT(&set) > wanted) {
        cpu_set_t first;
        CPU_ZERO(&first);
        int kept = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && kept < wanted; ++cpu) {
            if (!CPU_ISSET(cpu, &set)) continue;
            CPU_SET(cpu, &first);
            ++kept;
        }
        if (sched_setaffinity(0, sizeof first, &first) == 0) set = first;
    }
    return CPU_COUNT(&set);
}

// The count, fixed at the first call.
inline int BenchProcessors() {
    static const int count = LimitBenchProcessors();
    return count;
}

} // namespace rg::bench
