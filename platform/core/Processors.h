#pragma once
// How many processors this process may run on. Helper threads and the parts of long scans are
// sized by it rather than by the machine's count: a process pinned to a few processors (taskset,
// a cpuset) or held to a CPU limit by its container would otherwise start threads that can only
// take turns, paying for their stacks, heaps and switches without finishing sooner.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rg {

// The processors of the calling thread's affinity mask, cut to the CPU limit of the process's
// cgroups (rounded up to whole processors); at least 1. The cgroup files are read once, at the
// first call: their limits are set before the process starts.
int UsableProcessors();

// The count from the processors of an affinity mask and a CPU limit in processors (none: no limit).
int ProcessorsWithin(int affinityCount, std::optional<double> cpuLimit);

// The limit that a cgroup v2 "cpu.max" text ("<quota> <period>", or "max <period>") sets, in
// processors; none for "max" and for a text that sets no limit it can be sure of.
std::optional<double> CpuMaxLimit(std::string_view text);
// The same for the texts of cgroup v1's "cpu.cfs_quota_us" (-1: none) and "cpu.cfs_period_us".
std::optional<double> CfsQuotaLimit(std::string_view quota, std::string_view period);

// A file's text; none when it cannot be read.
using ReadText = std::function<std::optional<std::string>(const std::string& path)>;
// The smallest CPU limit set on the way from the process's cgroups ("/proc/self/cgroup") up to
// the root of each cgroup hierarchy mounted ("/proc/self/mountinfo"), of v2 and of v1's cpu
// controller, all files read through read; none when nothing limits the process.
std::optional<double> CgroupCpuLimit(const ReadText& read);

// The processors of an affinity mask of affinityCount, cut to the CPU limit that the cgroup files
// read through read set: what UsableProcessors() gives over the texts of the process's own files.
int UsableProcessors(int affinityCount, const ReadText& read);

} // namespace rg
