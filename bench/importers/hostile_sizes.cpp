// Files far larger than any profile, as a hostile or mistaken pick brings them: a 300 MB NDS
// trace of hex samples, a 300 MB XML profile of Base64 points, a 300 MB text that is no profile
// at all, and NDS and XML files of 300 MB made of markup (78 million empty elements between the
// header and the samples, or elements nested 43 million deep), each generated in a temporary
// folder and loaded once in a child process, whose time and peak resident memory are the
// counters. A profile holds at most 750,000 points, so what a load may cost is the file's size
// once and what the points need.
//
// Measured (8 processors, loaded; peak in MiB, file 300 MiB): hex NDS 0.74 s, 308; Base64 XML
// 1.7 s, 340; text 1.1 s, 311. The markup files are refused before they are parsed: dense NDS
// 0.49 s, 308; nested NDS 0.10 s, 308; dense XML 0.10 s, 311 (parsed, they took 25 s and 5.0 GiB,
// 14 s and 3.0 GiB, 21 s and 4.7 GiB).
#include "BenchLoad.h"

#include "importers/ProfileDispatcher.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t kFileBytes = 300u << 20;

std::filesystem::path Folder() {
    const auto dir = std::filesystem::temp_directory_path() / ("rg_bench_hostile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct Segment {
    std::string piece;
    std::size_t bytes = 0;  // the piece repeated to this many bytes (whole pieces); 0: once
};

// The segments one after another.
std::filesystem::path WriteSegments(const char* name, const std::vector<Segment>& segments) {
    const auto path = Folder() / name;
    std::ofstream out(path, std::ios::binary);
    for (const Segment& s : segments) {
        if (s.bytes == 0) {
            out << s.piece;
            continue;
        }
        std::string block;
        while (block.size() < (1u << 20)) block += s.piece;
        std::size_t written = 0;
        for (; written + block.size() <= s.bytes; written += block.size()) out << block;
        for (; written + s.piece.size() <= s.bytes; written += s.piece.size()) out << s.piece;
    }
    return path;
}

// head, then the repeated piece until the file holds kFileBytes, then tail.
std::filesystem::path WriteFile(const char* name, const std::string& head, const std::string& piece,
                                const std::string& tail) {
    return WriteSegments(name, {{head}, {piece, kFileBytes - head.size() - tail.size()}, {tail}});
}

const std::string kNdsHead = "<?xml version=\"1.0\"?>\n<Nds><Trace><Time>1 Jan 2024</Time><Polarity>Positive"
                            "</Polarity><Name>hostile</Name><Gain>1</Gain><Sensitivity>1</Sensitivity>"
                            "<CalibrationFactor>1</CalibrationFactor><ZeroShift>0</ZeroShift><SampleSpacing>"
                            "0.0001</SampleSpacing>";
const std::string kNdsTail = "</Trace></Nds>\n";

std::filesystem::path NdsFile() {
    return WriteFile("huge.nds", kNdsHead + "<Samples>", "0A1B2C3D4E5F6071", "</Samples>" + kNdsTail);
}

// 750,000 samples after the markup.
const Segment kNdsSamples[] = {{"<Samples>"}, {"0A1B2C3D4E5F6071", 3'000'000}, {"</Samples>" + kNdsTail}};

std::filesystem::path ElementDenseNdsFile() {
    return WriteSegments("dense.nds", {{kNdsHead}, {"<x/>", kFileBytes - 3'000'100}, kNdsSamples[0], kNdsSamples[1],
                                       kNdsSamples[2]});
}

std::filesystem::path DeeplyNestedNdsFile() {
    const std::size_t depth = (kFileBytes - 3'000'100) / 7;
    return WriteSegments("deep.nds", {{kNdsHead}, {"<a>", 3 * depth}, {"</a>", 4 * depth}, kNdsSamples[0],
                                      kNdsSamples[1], kNdsSamples[2]});
}

// Three 25-byte point records (x, y, z in mm and a spare byte) in Base64: 100 characters.
std::string Base64Records() {
    std::string bytes;
    for (int i = 0; i < 3; ++i) {
        const double xyz[3] = {i * 0.001, 0.0, 0.0001 * i};
        bytes.append(reinterpret_cast<const char*>(xyz), sizeof xyz);
        bytes += '\0';
    }
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) text += alphabet[(v >> shift) & 63];
    }
    return text;
}

std::filesystem::path Base64XmlFile() {
    return WriteFile("huge.xml",
                     "<?xml version=\"1.0\"?>\n<Root><DataElements><ListEntry><Version>100</Version>"
                     "<LastChangedDate>1 Jan 2024</LastChangedDate><Name>hostile</Name><Profile>"
                     "<IsEquidistantSpaced>true</IsEquidistantSpaced><ProbeTipRadius>0.002</ProbeTipRadius>"
                     "<ProfilePoints>",
                     Base64Records() + "\n",
                     "</ProfilePoints></Profile></ListEntry></DataElements></Root>\n");
}

std::filesystem::path ElementDenseXmlFile() {
    return WriteSegments("dense.xml",
                         {{"<?xml version=\"1.0\"?>\n<Root><DataElements><ListEntry><Version>100</Version>"
                           "<LastChangedDate>1 Jan 2024</LastChangedDate><Name>hostile</Name><Profile>"
                           "<IsEquidistantSpaced>true</IsEquidistantSpaced><ProbeTipRadius>0.002</ProbeTipRadius>"},
                          {"<x/>", kFileBytes - 25'000'100},
                          {"<ProfilePoints>"},
                          {Base64Records() + "\n", 25'000'000},
                          {"</ProfilePoints></Profile></ListEntry></DataElements></Root>\n"}});
}

std::filesystem::path PlainTextFile() {
    return WriteFile("huge.txt", "", "The quick brown fox jumps over the lazy dog; no numbers here at all.\n", "");
}

// Loads in a child; the counters are its wall time and its peak resident set.
void LoadInChild(benchmark::State& state, const std::filesystem::path& path) {
    double seconds = 0.0, peakMB = 0.0;
    int loaded = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            rg::SilentHost host;
            rg::bench::BenchLoad load(host);
            ::_exit(load.Load(path) ? 1 : 0);
        }
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        loaded = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    state.counters["seconds"] = seconds;
    state.counters["peak_MB"] = peakMB;
    state.counters["loaded"] = loaded;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}

void BM_HostileNds300MB(benchmark::State& state) { LoadInChild(state, NdsFile()); }
void BM_HostileBase64Xml300MB(benchmark::State& state) { LoadInChild(state, Base64XmlFile()); }
void BM_HostileText300MB(benchmark::State& state) { LoadInChild(state, PlainTextFile()); }
void BM_HostileElementDenseNds300MB(benchmark::State& state) { LoadInChild(state, ElementDenseNdsFile()); }
void BM_HostileDeeplyNestedNds300MB(benchmark::State& state) { LoadInChild(state, DeeplyNestedNdsFile()); }
void BM_HostileElementDenseXml300MB(benchmark::State& state) { LoadInChild(state, ElementDenseXmlFile()); }

BENCHMARK(BM_HostileNds300MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileBase64Xml300MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileText300MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileElementDenseNds300MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileDeeplyNestedNds300MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileElementDenseXml300MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
