// The memory a text profile costs while it is read: the peak of heap bytes during a load through
// the dispatcher, beside the file's size. The height buffer is the caller's and is allocated
// before; what the load adds should be the file's size once (its text) and little else.
#include "BenchLoad.h"

#include "importers/ProfileDispatcher.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "platform/core/ScriptedHost.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Bytes live now, by usable size, and the highest value since the peak was last reset.
std::atomic<std::size_t> g_current{0};
std::atomic<std::size_t> g_peak{0};

// Raises the peak with compare_exchange_weak; a failed exchange reloads peak, so the loop ends
// once peak is at least now.
void Count(std::size_t bytes) {
    const std::size_t now = g_current.fetch_add(bytes) + bytes;
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
}

} // namespace

// Every allocation of this program is counted by its usable size.
void* operator new(std::size_t size) {
    // A zero-size request takes one byte, so it still gets a distinct non-null pointer.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    // Usable size includes the allocator's rounding, so a 20-byte request may count as 24; delete
    // subtracts the same figure, which keeps the total balanced.
    Count(::malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_current.fetch_sub(::malloc_usable_size(p));
    std::free(p);
}
// The sized and array forms forward here, so every allocation and release path is counted the same
// way.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

std::filesystem::path Folder() {
    const auto dir = std::filesystem::temp_directory_path() / ("rg_bench_textmem_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Either one 12-wide height per line (13 bytes) or index, height and negated height separated by
// tabs (about 26 bytes); reserve uses those sizes.
std::string Heights(int count, bool columns) {
    std::string s;
    s.reserve(static_cast<std::size_t>(count) * (columns ? 26 : 13));
    for (int i = 0; i < count; ++i) {
        const double z = 3.0 * std::sin(i * 0.001) + 0.01 * (i % 17);
        s += columns ? rg::FormatC("%d\t%12.6lf\t%.3lf\n", i, z, -z) : rg::FormatC("%12.6lf\n", z);
    }
    return s;
}

// Resets the peak to the current total just before each load, so extra is the highest growth over
// that baseline during the load; the counters report the last iteration.
void MeasureLoad(benchmark::State& state, const std::filesystem::path& path, std::size_t fileBytes,
                 const std::string& prompt) {
    rg::ScriptedHost host;
    rg::bench::BenchLoad load(host);  // the height buffer is allocated before anything is counted
    std::size_t extra = 0;
    for (auto _ : state) {
        // Refilled on every iteration, so each load sees the same scripted answer.
        host.promptAnswers = {prompt};
        const std::size_t before = g_current.load();
        g_peak.store(before);
        if (!load.Load(path) || load.count != rg::kMaxProfilePoints) state.SkipWithError("load failed");
        extra = g_peak.load() - before;
    }
    state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(extra) / 1e6;
    // For example, a 9.75 MB file and 10 MB of extra gives about 1.03.
    state.counters["peak_per_file"] = static_cast<double>(extra) / static_cast<double>(fileBytes);
}

void BM_TextMemoryTwk750k(benchmark::State& state) {
    const auto dir = Folder();
    // Six header lines, then 750,000 lines of 13 bytes, so about 9.75 MB of heights.
    std::string text = "Tarnwick_Data 1.0\nIDENTIFICATION: memory\nDATE: 1 Jan 2024 - 00:00:00\n"
                       "SPACING_UM: 0.100000\nNUMBER_OF_POINTS: 750000\nPROFILE_UM:\n";
    text += Heights(rg::kMaxProfilePoints, false);
    const auto path = dir / "full.twk";
    rg::WriteFileAtomically(path, text);
    MeasureLoad(state, path, text.size(), "");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TextMemoryTwk750k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The .TWKH file holds only the header; the heights are in the .TWKd file beside it, so fileBytes
// is that file's size, and the load's prompt is answered "2".
void BM_TextMemoryTwkhColumns750k(benchmark::State& state) {
    const auto dir = Folder();
    const std::string columns = Heights(rg::kMaxProfilePoints, true);
    rg::WriteFileAtomically(dir / "full.TWKd", columns);
    const auto path = dir / "full.TWKH";
    rg::WriteFileAtomically(path, "Tarnwick_Data 1.0\nIDENTIFICATION: memory\nDATE: d\nSPACING_UM: 0.1\n"
                                  "NUMBER_OF_POINTS: 750000\n");
    MeasureLoad(state, path, columns.size(), "2");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TextMemoryTwkhColumns750k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
