#include "platform/core/Processors.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <sched.h>

namespace rg {

namespace {

std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole decimal integer, or none.
std::optional<long long> WholeNumber(std::string_view s) {
    s = Trimmed(s);
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::optional<double> Ratio(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return std::nullopt;
    return static_cast<double>(quota) / static_cast<double>(period);
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines = Split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool ListHas(std::string_view commaList, std::string_view item) {
    for (const std::string_view part : Split(commaList, ','))
        if (part == item) return true;
    return false;
}

// Mount points in mountinfo write a blank, a tab, a newline and a backslash as octal escapes.
std::string Unescaped(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto octal = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '7'; };
        if (s[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out.push_back(static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// A cgroup hierarchy as mounted: where, and which of its cgroups the mount's folder is.
struct CgroupMount {
    std::string root, point;
};

// The folder of the cgroup at path in a hierarchy mounted so; empty when it lies outside the mount.
std::string CgroupFolder(const CgroupMount& mount, std::string_view path) {
    std::string_view relative = path;
    if (mount.root != "/") {
        if (path.substr(0, mount.root.size()) != mount.root) return {};
        relative = path.substr(mount.root.size());
        if (!relative.empty() && relative.front() != '/') return {};
    }
    while (!relative.empty() && relative.back() == '/') relative.remove_suffix(1);
    std::string point = mount.point;
    while (point.size() > 1 && point.back() == '/') point.pop_back();
    if (point == "/") return relative.empty() ? point : std::string(relative);
    return point + std::string(relative);
}

// The smallest limit set in the folder or the folders above it up to the mount point.
std::optional<double> SmallestLimitUpTo(std::string folder, const std::string& mountPoint,
                                        const std::function<std::optional<double>(const std::string&)>& limitIn) {
    std::optional<double> smallest;
    for (;;) {
        if (const std::optional<double> limit = limitIn(folder))
            smallest = smallest ? std::min(*smallest, *limit) : limit;
        if (folder.size() <= mountPoint.size()) return smallest;
        const std::size_t slash = folder.rfind('/');
        if (slash == std::string::npos || slash < mountPoint.size()) return smallest;
        folder.resize(std::max(slash, mountPoint.size()));
    }
}

std::optional<std::string> ReadProcText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// A file's text as it was at the first read of it in this process.
std::optional<std::string> ReadOnce(const std::string& path) {
    static std::mutex guard;
    static std::map<std::string, std::optional<std::string>> texts;
    const std::lock_guard<std::mutex> lock(guard);
    const auto [at, first] = texts.try_emplace(path);
    if (first) at->second = ReadProcText(path);
    return at->second;
}

int AffinityCount() {
    for (int cpus = 1024; cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr) break;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const bool got = ::sched_getaffinity(0, size, set) == 0;
        const int count = got ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (got) return count;
        if (errno != EINVAL) break;  // EINVAL: the mask is wider than the set
    }
    return static_cast<int>(std::thread::hardware_concurrency());
}

} // namespace

std::optional<double> CpuMaxLimit(std::string_view text) {
    const std::vector<std::string_view> fields = Split(Trimmed(text), ' ');
    if (fields.empty() || fields.size() > 2 || fields[0] == "max") return std::nullopt;
    const std::optional<long long> quota = WholeNumber(fields[0]);
    // The period is 100 ms where the file names none.
    const std::optional<long long> period = fields.size() == 2 ? WholeNumber(fields[1]) : 100000LL;
    if (!quota || !period) return std::nullopt;
    return Ratio(*quota, *period);
}

std::optional<double> CfsQuotaLimit(std::string_view quota, std::string_view period) {
    const std::optional<long long> q = WholeNumber(quota);
    const std::optional<long long> p = WholeNumber(period);
    if (!q || !p) return std::nullopt;
    return Ratio(*q, *p);
}

std::optional<double> CgroupCpuLimit(const ReadText& read) {
    const std::optional<std::string> groups = read("/proc/self/cgroup");
    const std::optional<std::string> mounts = read("/proc/self/mountinfo");
    if (!groups || !mounts) return std::nullopt;
    // "<hierarchy>:<controllers>:<path>": v2 has hierarchy 0 and no controllers.
    std::optional<std::string> v2Path, v1CpuPath;
    for (const std::string_view line : Lines(*groups)) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view hierarchy = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string path(line.substr(second + 1));
        if (hierarchy == "0" && controllers.empty()) v2Path = path;
        else if (ListHas(controllers, "cpu")) v1CpuPath = path;
    }
    const auto v2Limit = [&read](const std::string& folder) -> std::optional<double> {
        const std::optional<std::string> max = read(folder + "/cpu.max");
        return max ? CpuMaxLimit(*max) : std::nullopt;
    };
    const auto v1Limit = [&read](const std::string& folder) -> std::optional<double> {
        const std::optional<std::string> quota = read(folder + "/cpu.cfs_quota_us");
        const std::optional<std::string> period = read(folder + "/cpu.cfs_period_us");
        return quota && period ? CfsQuotaLimit(*quota, *period) : std::nullopt;
    };
    std::optional<double> smallest;
    // "<id> <parent> <dev> <root> <point> <options> [optional fields] - <type> <source> <super options>"
    for (const std::string_view line : Lines(*mounts)) {
        const std::vector<std::string_view> fields = Split(line, ' ');
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        if (fields.size() < 6 || dash == fields.end() || std::distance(dash, fields.end()) < 4) continue;
        const std::string_view type = *(dash + 1);
        const std::string_view superOptions = *(dash + 3);
        const CgroupMount mount{Unescaped(fields[3]), Unescaped(fields[4])};
        std::optional<double> limit;
        if (type == "cgroup2" && v2Path) {
            const std::string folder = CgroupFolder(mount, *v2Path);
            if (!folder.empty()) limit = SmallestLimitUpTo(folder, mount.point, v2Limit);
        } else if (type == "cgroup" && v1CpuPath && ListHas(superOptions, "cpu")) {
            const std::string folder = CgroupFolder(mount, *v1CpuPath);
            if (!folder.empty()) limit = SmallestLimitUpTo(folder, mount.point, v1Limit);
        }
        if (limit) smallest = smallest ? std::min(*smallest, *limit) : limit;
    }
    return smallest;
}

int ProcessorsWithin(int affinityCount, std::optional<double> cpuLimit) {
    int count = std::max(1, affinityCount);
    // A limit of 1.5 processors still lets two threads run at once part of the time.
    if (cpuLimit && *cpuLimit > 0.0 && *cpuLimit < count) count = static_cast<int>(std::ceil(*cpuLimit));
    return std::max(1, count);
}

int UsableProcessors(int affinityCount, const ReadText& read) {
    return ProcessorsWithin(affinityCount, CgroupCpuLimit(read));
}

int UsableProcessors() {
    // The cgroup's limit is the container's or the service's, set before the process starts: its
    // files are read once. The affinity can be changed while the process runs (taskset -p) and is
    // asked each time, which costs one system call.
    return UsableProcessors(AffinityCount(), ReadOnce);
}

} // namespace rg
