/*
 * Tests how many processors the process counts as usable: the affinity mask's count, cut to the
 * CPU quota of its cgroups and rounded up. CpuMaxLimit parses the v2 "cpu.max" text into a
 * processor count or no limit, and CfsQuotaLimit does the same for the v1 quota/period pair.
 * CgroupCpuLimit locates the process's cgroups through /proc/self/cgroup and /proc/self/mountinfo
 * via a ReadText callback and keeps the smallest limit from the cgroup up to the root.
 * ProcessorsWithin combines a limit with an affinity count. Path-to-text maps turned into readers
 * by From fix the file system of each case, while the last tests fork children whose real affinity
 * is narrowed.
 */
#include "platform/core/Processors.h"
#include "tests/support/OneProcessorChild.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg {
namespace {

// The limit is quota divided by period: "200000 100000" gives 2.0. A negative quota, non-digits, a
// zero period, a third field or exponent notation all read as no limit, not as an error.
TEST(Processors, CpuLimitTextsAreReadAsProcessorsOrNoLimit) {
    const struct {
        const char* text;
        std::optional<double> limit;
    } cpuMax[] = {
        {"max 100000\n", std::nullopt}, {"200000 100000\n", 2.0}, {"150000 100000", 1.5},
        {"50000 100000\n", 0.5},        {"100000", 1.0},          {"", std::nullopt},
        {"-1 100000", std::nullopt},    {"abc 100000", std::nullopt}, {"100000 0", std::nullopt},
        {"100000 100000 7", std::nullopt}, {"1e5 100000", std::nullopt},
    };
    // The text is quoted in the message so that an empty text or a trailing newline shows.
    for (const auto& c : cpuMax) EXPECT_EQ(CpuMaxLimit(c.text), c.limit) << '"' << c.text << '"';

    // In the v1 pair, -1 means no quota. 300000 over 100000 gives 3.0; a zero quota or an empty
    // period gives no limit.
    const struct {
        const char *quota, *period;
        std::optional<double> limit;
    } cfs[] = {
        {"-1\n", "100000\n", std::nullopt}, {"300000\n", "100000\n", 3.0}, {"25000", "100000", 0.25},
        {"x", "100000", std::nullopt},      {"100000", "", std::nullopt},  {"0", "100000", std::nullopt},
    };
    for (const auto& c : cfs) EXPECT_EQ(CfsQuotaLimit(c.quota, c.period), c.limit) << c.quota << '/' << c.period;
}

// The limit is rounded up and capped at the affinity count: 1.5 gives 2, 7.01 gives 8, 0.25 gives
// 1. An affinity of 0 still yields 1, and a limit of 0.0 leaves the affinity as it is.
TEST(Processors, CountIsTheAffinityCutToTheLimitRoundedUp) {
    const struct {
        int affinity;
        std::optional<double> limit;
        int expected;
    } cases[] = {
        {8, std::nullopt, 8}, {8, 2.0, 2}, {8, 1.5, 2}, {8, 0.25, 1}, {1, 4.0, 1},
        {2, 8.0, 2},          {0, std::nullopt, 1}, {4, 0.0, 4}, {8, 7.01, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessorsWithin(c.affinity, c.limit), c.expected)
                << c.affinity << " processors, limit " << (c.limit ? *c.limit : -1.0);
}

using Files = std::map<std::string, std::string>;

// The map is captured by value, so the returned reader outlives the caller's map. A path not in
// the map reads as a file that does not exist.
ReadText From(const Files& files) {
    return [files](const std::string& path) -> std::optional<std::string> {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

// The hierarchies as systemd mounts them: v2 alone, or v1 controllers beside a v2 one.
const std::string kUnifiedMount = "30 23 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n";
// In this hybrid layout the v1 cpu controller is mounted at /sys/fs/cgroup/cpu,cpuacct and v2 at
// /sys/fs/cgroup/unified, so v2 files in hybrid cases sit under "unified".
const std::string kHybridMounts =
        "31 22 0:28 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
        "32 31 0:29 / /sys/fs/cgroup/cpu,cpuacct rw,relatime shared:9 - cgroup cgroup rw,cpu,cpuacct\n"
        "35 31 0:32 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
        "41 31 0:38 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";

// A limit file's path is the mount point plus the cgroup path with the mount's root removed. For
// example, "/docker/abc/inner" under a mount rooted at "/docker/abc" on /sys/fs/cgroup gives
// /sys/fs/cgroup/inner; its 3.0 and its parent's 2.5 leave 2.5. The "\040" in mountinfo is a
// blank, and a missing file on the way counts as no limit.
TEST(Processors, CgroupLimitIsTheSmallestOnTheWayToTheRoot) {
    const struct {
        const char* what;
        Files files;
        std::optional<double> limit;
    } cases[] = {
        {"v2, a service held to two processors",
         {{"/proc/self/cgroup", "0::/system.slice/job.service\n"},
          {"/proc/self/mountinfo", kUnifiedMount},
          {"/sys/fs/cgroup/system.slice/job.service/cpu.max", "200000 100000\n"},
          {"/sys/fs/cgroup/system.slice/cpu.max", "max 100000\n"}},
         2.0},
        {"v2, the tighter limit of a parent",
         {{"/proc/self/cgroup", "0::/a/b/c\n"},
          {"/proc/self/mountinfo", kUnifiedMount},
          {"/sys/fs/cgroup/a/b/c/cpu.max", "400000 100000\n"},
          {"/sys/fs/cgroup/a/cpu.max", "150000 100000\n"}},
         1.5},
        {"v2 without a limit", {{"/proc/self/cgroup", "0::/user.slice\n"},
                                {"/proc/self/mountinfo", kUnifiedMount},
                                {"/sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
         std::nullopt},
        {"v2 in a container: its cgroup is the mount's root",
         {{"/proc/self/cgroup", "0::/\n"},
          {"/proc/self/mountinfo", "600 590 0:30 / /sys/fs/cgroup ro,nosuid - cgroup2 cgroup rw\n"},
          {"/sys/fs/cgroup/cpu.max", "100000 100000\n"}},
         1.0},
        {"v2 mounted from a cgroup below the root",
         {{"/proc/self/cgroup", "0::/docker/abc/inner\n"},
          {"/proc/self/mountinfo", "600 590 0:30 /docker/abc /sys/fs/cgroup rw - cgroup2 cgroup rw\n"},
          {"/sys/fs/cgroup/inner/cpu.max", "300000 100000\n"},
          {"/sys/fs/cgroup/cpu.max", "250000 100000\n"}},
         2.5},
        {"v1 cpu controller beside the others",
         {{"/proc/self/cgroup", "9:memory:/x\n4:cpu,cpuacct:/batch/job\n0::/\n"},
          {"/proc/self/mountinfo", kHybridMounts},
          {"/sys/fs/cgroup/cpu,cpuacct/batch/job/cpu.cfs_quota_us", "-1\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/batch/job/cpu.cfs_period_us", "100000\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_quota_us", "300000\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_period_us", "100000\n"}},
         3.0},
        {"v1 and v2 both limit: the smaller holds",
         {{"/proc/self/cgroup", "4:cpu,cpuacct:/\n0::/svc\n"},
          {"/proc/self/mountinfo", kHybridMounts},
          {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "400000\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"},
          {"/sys/fs/cgroup/unified/svc/cpu.max", "120000 100000\n"}},
         1.2},
        {"a limit of a cgroup the process is not in does not count",
         {{"/proc/self/cgroup", "0::/mine\n"},
          {"/proc/self/mountinfo", kUnifiedMount},
          {"/sys/fs/cgroup/other/cpu.max", "100000 100000\n"}},
         std::nullopt},
        {"a mount point with a blank in it",
         {{"/proc/self/cgroup", "0::/g\n"},
          {"/proc/self/mountinfo", "30 23 0:26 / /run/cg\\040root rw - cgroup2 cgroup2 rw\n"},
          {"/run/cg root/g/cpu.max", "100000 100000\n"}},
         1.0},
        {"no proc files", {}, std::nullopt},
        {"a malformed mount table",
         {{"/proc/self/cgroup", "0::/g\n"}, {"/proc/self/mountinfo", "garbage\n- -\n\n"}},
         std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CgroupCpuLimit(From(c.files)), c.limit) << c.what;
}

// What a process gets on an affinity mask of eight processors inside the cgroups these texts
// describe: the quota of "cpu.max" (v2) or "cpu.cfs_quota_us" (v1) cuts it, "max" and -1 do not.
TEST(Processors, UsableProcessorsAreTheAffinityCutToTheCgroupQuota) {
    // v1Group also places the process at the v2 root; with no unified cpu.max given, only the v1
    // quota can limit it.
    const std::string v2Group = "0::/system.slice/job.service\n";
    const std::string v2Max = "/sys/fs/cgroup/system.slice/job.service/cpu.max";
    const std::string v1Group = "4:cpu,cpuacct:/batch/job\n0::/\n";
    const std::string v1Quota = "/sys/fs/cgroup/cpu,cpuacct/batch/job/cpu.cfs_quota_us";
    const std::string v1Period = "/sys/fs/cgroup/cpu,cpuacct/batch/job/cpu.cfs_period_us";
    // With affinity 8, a quota of 1.5 rounds up to 2. A quota of 4.0 on a two-processor mask stays
    // 2, and with no cgroup files the mask alone decides.
    const struct {
        const char* what;
        int affinity;
        Files files;
        int expected;
    } cases[] = {
        {"v2 quota of one and a half processors", 8,
         {{"/proc/self/cgroup", v2Group}, {"/proc/self/mountinfo", kUnifiedMount}, {v2Max, "150000 100000\n"}}, 2},
        {"v2 without a quota", 8,
         {{"/proc/self/cgroup", v2Group}, {"/proc/self/mountinfo", kUnifiedMount}, {v2Max, "max 100000\n"}}, 8},
        {"v2 quota above the mask", 2,
         {{"/proc/self/cgroup", v2Group}, {"/proc/self/mountinfo", kUnifiedMount}, {v2Max, "400000 100000\n"}}, 2},
        {"v1 quota of one and a half processors", 8,
         {{"/proc/self/cgroup", v1Group},
          {"/proc/self/mountinfo", kHybridMounts},
          {v1Quota, "150000\n"},
          {v1Period, "100000\n"}},
         2},
        {"v1 without a quota", 8,
         {{"/proc/self/cgroup", v1Group}, {"/proc/self/mountinfo", kHybridMounts}, {v1Quota, "-1\n"}, {v1Period, "100000\n"}},
         8},
        {"no cgroup files", 8, {}, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(UsableProcessors(c.affinity, From(c.files)), c.expected) << c.what;
}

// The CPUs this process may run on, in order.
std::vector<int> AllowedCpus() {
    // The set is cleared first, so a failed sched_getaffinity cannot leave stray bits; the
    // function then returns an empty list.
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    // Scanning every index up to CPU_SETSIZE yields the CPUs in ascending order.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

// UsableProcessors() in a child process restricted to the given CPUs; -1 when that failed.
int UsableProcessorsOn(const std::vector<int>& cpus) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    // A forked child narrows its own affinity, so the test process keeps its full mask. The count
    // comes back through the pipe.
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::close(fds[0]);
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        // This stays -1 if sched_setaffinity fails, and the parent receives that -1 as its answer.
        int count = -1;
        if (::sched_setaffinity(0, sizeof set, &set) == 0) count = UsableProcessors();
        // _exit ends the child without running the parent's atexit handlers. Its status reports
        // whether the whole count was written.
        const bool sent = ::write(fds[1], &count, sizeof count) == static_cast<ssize_t>(sizeof count);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    int count = -1;
    if (::read(fds[0], &count, sizeof count) != static_cast<ssize_t>(sizeof count)) count = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The count is trusted only if the child exited normally with status 0. waitpid also reaps the
    // child.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? count : -1;
}

TEST(Processors, UsableProcessorsFollowTheAffinityMask) {
    const std::vector<int> allowed = AllowedCpus();
    ASSERT_FALSE(allowed.empty());
    // The machine's own cgroup limit holds in every row.
    const std::optional<double> limit = CgroupCpuLimit([](const std::string& path) -> std::optional<std::string> {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return std::nullopt;
        std::string text;
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, got);
        std::fclose(f);
        return text;
    });
    // The masks are one CPU alone, all CPUs, the first two, and the last with the middle one. The
    // last mask is two CPUs that need not be neighbours.
    std::vector<std::vector<int>> masks = {{allowed.front()}, allowed};
    if (allowed.size() >= 2) masks.push_back({allowed[0], allowed[1]});
    if (allowed.size() >= 3) masks.push_back({allowed.back(), allowed[allowed.size() / 2]});
    for (const std::vector<int>& mask : masks) {
        const int expected = ProcessorsWithin(static_cast<int>(mask.size()), limit);
        EXPECT_EQ(UsableProcessorsOn(mask), expected) << mask.size() << " CPUs in the mask";
    }
    // A single-CPU mask gives 1 whatever the quota, since ProcessorsWithin rounds up to at least
    // one and never exceeds the mask.
    EXPECT_EQ(UsableProcessorsOn({allowed.front()}), 1);
}

// The helper that runs work on one processor says how its child ended, so that a test that fails
// tells a differing result from a crash.
TEST(Processors, AChildOnOneProcessorTellsHowItEnded) {
    const struct {
        std::function<bool()> work;
        test::OneProcessorOutcome outcome;
        const char* said;
    } cases[] = {
        {[] { return true; }, test::OneProcessorOutcome::Finished, "finished"},
        {[] { return false; }, test::OneProcessorOutcome::WorkFailed, "its work failed"},
        {[]() -> bool { std::_Exit(3); }, test::OneProcessorOutcome::EndedOtherwise, "exited with status 3"},
        {[]() -> bool { std::signal(SIGABRT, SIG_DFL); std::abort(); }, test::OneProcessorOutcome::EndedOtherwise,
         "was ended by signal 6"},
    };
    for (const auto& c : cases) {
        const test::OneProcessorRun run = test::RunOnOneProcessor(c.work);
        // Skipping here ends the whole test, so the remaining rows do not run either.
        if (run.outcome == test::OneProcessorOutcome::CannotRestrict) GTEST_SKIP() << "no affinity here";
        EXPECT_EQ(run.outcome, c.outcome) << run.Describe();
        // The description must name how the child ended, such as its exit status or its signal
        // number.
        EXPECT_NE(run.Describe().find(c.said), std::string::npos) << run.Describe();
    }
}

} // namespace
} // namespace rg
