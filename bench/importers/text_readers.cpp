// Every text reader family on a full-size file (750,000 points) and on one of 3,000,000 points
// (the first 750,000 kept), loaded through the dispatcher as File Open does, beside a plain parse
// of the same file: the file read into one string and the numbers of the kept rows taken with a
// from_chars loop. "ratio" is the load's best time over the plain parse's best; the load also
// finds its reader, checks the layout, converts and resamples, so a ratio of a few is what
// reading at the speed of the file looks like. Every reader before the one that takes a file
// looks at all of it to refuse it (a word, a key line, a line without its separator may come
// anywhere), so a longer file costs a larger ratio although no reader parses past what it keeps.
//
// Measured on the shared 8-core machine under load (ratios, best of runs side by side):
//   750,000 points: Sdf 1.3, Twk 1.2-1.4, CSV layouts 1.0-2.6, comma and tab pairs 2.2-2.4,
//     linear contour 1.5, three columns 2.3-2.7, six columns 1.8-2.0, decimal commas 2.2-2.4
//     (4.5-5.0 while its words were copied to strings and every comma line was split for the
//     two-sided scan's keys).
//   3,000,000 points: Sdf and Twk 1.6, CSV layouts 1.4-3.3, comma and tab pairs 4.0-5.2,
//     three columns 4.4-5.0, six columns 4.2, decimal commas 4.4-4.9 (10.6-10.9 before).
// Since every record is read whole in its layout (best of three runs beside the build before,
// whose figures follow in brackets): 750,000 points: Sdf 1.4 (1.2), Twk 1.3 (1.4), CSV layouts
//   0.9-2.2 (1.2-2.4), comma and tab pairs 2.2-2.3 (2.1-2.3), linear contour 1.4 (1.4), three
//   columns 2.4 (2.5), six columns 2.0 (1.9), decimal commas 2.5 (2.4); 3,000,000 points: Sdf and
//   Twk 1.7-1.8 (1.8-1.9), CSV layouts 1.4-3.2 (1.7-3.5), comma and tab pairs 4.2 (3.0-4.7), three
//   columns 4.1 (3.7), six columns 3.7 (4.1), decimal commas 4.3 (4.6).
// Since a count that a file states bounds its values and lines are looked at for comments, cuts
// and their number of values, the instructions of one 750,000-point load under callgrind beside
// the build before: Sdf -0.2 %, Twk 0, CSV layouts -0.5 to -1.3 %, comma and tab pairs 0, linear
// contour -0.7 %, three columns -0.3 %, six columns +0.1 %, decimal commas -10 %.
// The "X;Y" pairs with decimal commas and CR LF, on two processors beside the build before (two
// runs of each, by turns): best 40-43 ms (128-144 ms), 0.86-0.90 x the plain parse (2.7-3.1), since
// short decimals with a comma are read in the pairs' one walk and CR LF text is moved a line at a
// time.
#include "BenchLoad.h"

#include "importers/ProfileDispatcher.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kKept = 750000;  // the profile buffer

struct TextLayout {
    const char* name;
    const char* fileName;
    std::string header;
    // One row from the point number, x in mm and the height in µm.
    std::function<std::string(int, double, double)> row;
    int headerLines;  // lines before the first row, skipped by the plain parse
};

// The row with every decimal point a comma.
std::string WithDecimalCommas(std::string row) {
    std::replace(row.begin(), row.end(), '.', ',');
    return row;
}

double X(int i) { return i * 0.0005; }
double Z(int i) { return 3.0 * std::sin(i * 0.001) + 0.01 * (i % 17); }

std::vector<TextLayout> Layouts(int points) {
    using rg::FormatC;
    const auto Count = [points] { return std::to_string(points); };
    return {
        {"Sdf", "full.sdf",
         "aNIST-1.0\nManufacID   = bench\nCreateDate  = 050320241407\nModDate     = 050320241407\nNumPoints   = " +
             Count() + "\nNumProfiles = 1\nXscale      = 5.000000e-07\nYscale      = 1.000000\nZscale      = "
                       "1.000000e-06\nZresolution = -1\nCompression = 0\nDataType    = 7\nCheckType   = 0\n*\n",
         [](int, double, double z) { return FormatC("%lf\n", z); }, 14},
        {"Twk", "full.twk",
         "Tarnwick_Data 1.0\nIDENTIFICATION: bench\nDATE: 1 Jan 2024 - 00:00:00\nSPACING_UM: 0.500000\n"
         "NUMBER_OF_POINTS: " + Count() + "\nPROFILE_UM:\n",
         [](int, double, double z) { return FormatC("%12.6lf\n", z); }, 6},
        {"OwnCsv", "own.csv",
         "\"File:\", \"bench.prf\"\n\"Identification:\", \"bench\"\n\n\"Primary Profile\"\n\n\"Least squares line\"\n"
         "\"Short Cutoff = 0.0025 mm\"\n\n\"Number of Points\", " + Count() + "\n\"X\", \"Height\"\n\"mm\", \"um\"\n",
         [](int, double x, double z) { return FormatC("%.6lf, %.6lf\n", x, z); }, 11},
        {"XzdCsv", "xzd.csv",
         "FILE:,part.xzd\nTitle,bench\nRevised Date,2024-03-05 10:11:12\nDATAAXIS:,X,Z,D\nDATAUNIT:,mm,um\n"
         "XPITCH:,0.0005\nDATANUM:," + Count() + "\n",
         [](int i, double x, double z) { return FormatC("%d,%.4lf,%.6lf,0.0\n", i + 1, x, z); }, 7},
        {"MitutoyoCsv", "mitutoyo.csv", "Mitutoyo SJ export\nTitle,bench\nRevision,2\nblank\nmm,um\na\nb\nc\n" + Count() + "\n",
         [](int i, double x, double z) { return FormatC("%.4lf,%.6lf,%d\n", x, z, i % 7); }, 9},
        {"UnitPairCsv", "unitpair.csv", "mm,um\nx,z\n",
         [](int, double x, double z) { return FormatC("%.4lf,%.6lf\n", x, z); }, 2},
        {"SevenColumnCsv", "seven.csv", "",
         [](int, double x, double z) { return FormatC("%.4lf,a,b,c,d,e,%.9lf\n", x, z * 0.001); }, 0},
        {"SemicolonCsv", "semicolon.csv", "",
         [](int, double x, double z) { return FormatC("%.4lf;%.9lf\n", x, z * 0.001); }, 0},
        {"CommaPairTxt", "pairs.txt", "", [](int, double x, double z) { return FormatC("%.4lf,%.6lf\n", x, z); }, 0},
        {"TabPairTxt", "tabs.txt", "", [](int, double x, double z) { return FormatC("%.4lf\t%.6lf\n", x, z); }, 0},
        {"LinearContourTxt", "contour.txt",
         std::string(62, '-') + " report\nTitle,bench\nProgram,contour\nLinear Contour<LCon_1>,x\nUnits,mm\n"
                                "Element,Name,Data Size\n1,LCon_1," + Count() + ",extra,2\nNo,Kind,X,Z\n",
         [](int i, double x, double z) { return FormatC("%d,P,%.4lf,%.6lf\n", i + 1, x, z); }, 8},
        {"ThreeColumnTxt", "three.txt", "",
         [](int, double x, double z) { return FormatC("%.4lf %.9lf 7\n", x, z * 0.001); }, 0},
        {"GenericSixColumnTxt", "six.txt", "",
         [](int, double x, double z) { return FormatC("p1 %.4lf %.9lf a b c\n", x, z * 0.001); }, 0},
        {"DecimalCommaTxt", "commas.txt", "",
         [](int, double x, double z) { return WithDecimalCommas(FormatC("%.4lf %.9lf\n", x, z * 0.001)); }, 0},
        // The "X;Y" layout of the .TXT chain as instruments in comma-decimal locales write it.
        {"SemicolonDecimalCommaCrLfTxt", "semicolon.txt", "X;Y mm;mm\r\n",
         [](int, double x, double z) { return WithDecimalCommas(FormatC("%.4lf;%.9lf\r\n", x, z * 0.001)); }, 1},
    };
}

std::filesystem::path Folder() {
    const auto dir = std::filesystem::temp_directory_path() / ("rg_bench_readers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path WriteLayout(const TextLayout& layout, int points) {
    std::string s = layout.header;
    s.reserve(s.size() + static_cast<size_t>(points) * 32);
    for (int i = 0; i < points; ++i) s += layout.row(i, X(i), Z(i));
    const auto path = Folder() / layout.fileName;
    rg::WriteFileAtomically(path, s);
    return path;
}

bool IsSeparator(char c, bool decimalComma) {
    return c == ' ' || c == '\t' || c == ';' || c == '\r' || (c == ',' && !decimalComma);
}

// from_chars on a copy of the number with its decimal comma made a point.
std::from_chars_result ParseCommaNumber(const char* p, const char* end, double& v) {
    char buffer[64];
    size_t n = 0;
    while (p + n < end && n < sizeof(buffer) && !IsSeparator(p[n], true) && p[n] != '\n') {
        buffer[n] = p[n] == ',' ? '.' : p[n];
        ++n;
    }
    auto r = std::from_chars(buffer, buffer + n, v);
    r.ptr = p + (r.ptr - buffer);
    return r;
}

// The reference: one read of the file, then every number of every row with from_chars (a
// decimal comma made a point first), up to the rows the profile keeps; the first two of a row
// are kept (the second is the height of a one-column file's next row).
int PlainParse(const std::filesystem::path& path, int headerLines, bool decimalComma, std::vector<double>& a,
               std::vector<double>& b) {
    std::string text;
    if (!rg::ReadFileBytes(path, text)) return 0;
    const char* p = text.data();
    const char* end = p + text.size();
    for (int i = 0; i < headerLines && p < end; ++i) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        p = p ? p + 1 : end;
    }
    int rows = 0;
    while (p < end && rows < static_cast<int>(a.size())) {
        int column = 0;
        while (p < end && *p != '\n') {
            while (p < end && IsSeparator(*p, decimalComma)) ++p;
            if (p >= end || *p == '\n') break;
            double v = 0.0;
            const auto r = decimalComma ? ParseCommaNumber(p, end, v) : std::from_chars(p, end, v);
            if (r.ec == std::errc() && r.ptr != p) {
                if (column == 0) a[static_cast<size_t>(rows)] = v;
                else if (column == 1) b[static_cast<size_t>(rows)] = v;
                ++column;
                p = r.ptr;
            } else {
                while (p < end && !IsSeparator(*p, decimalComma) && *p != '\n') ++p;  // a word
            }
        }
        ++rows;
        ++p;
    }
    return rows;
}

template <class F>
double TimedMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times the plain parse (outside the measured time) and the load one after the
// other, so that both meet the same load of the machine; the ratio is of the best of each.
// A file of more points than the profile keeps is loaded to its kept 750,000; the plain parse
// stops there too.
void LoadLayout(benchmark::State& state, const TextLayout& layout, int points) {
    const auto path = WriteLayout(layout, points);
    const bool decimalComma = std::string_view(layout.name).ends_with("DecimalCommaTxt") ||
                              std::string_view(layout.name).ends_with("DecimalCommaCrLfTxt");
    std::vector<double> a(kKept), b(kKept);
    rg::SilentHost host;
    rg::bench::BenchLoad load(host);
    double bestPlain = 1e300, bestLoad = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        bestPlain = std::min(bestPlain, TimedMs([&] {
            benchmark::DoNotOptimize(PlainParse(path, layout.headerLines, decimalComma, a, b));
        }));
        state.ResumeTiming();
        bestLoad = std::min(bestLoad, TimedMs([&] {
            if (!load.Load(path) || load.count != kKept) state.SkipWithError("load failed");
        }));
        benchmark::DoNotOptimize(load.heights.data());
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["best_ms"] = bestLoad;
    state.counters["plain_ms"] = bestPlain;
    state.counters["ratio"] = bestLoad / bestPlain;
    std::filesystem::remove(path);
}

void Register(int points, const char* suffix) {
    static std::deque<std::vector<TextLayout>> kept;  // the layouts stay where the benchmarks find them
    kept.push_back(Layouts(points));
    for (const TextLayout& layout : kept.back())
        benchmark::RegisterBenchmark((std::string("BM_Load") + layout.name + suffix).c_str(),
                                     [&layout, points](benchmark::State& state) { LoadLayout(state, layout, points); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
}

const bool g_registered = [] {
    // The program's start keeps freed work memory in the heap; without it every load here would
    // fault its point lists in afresh, which a 3,000,000-point file makes the larger part of its time.
    ::mallopt(M_MMAP_THRESHOLD, 256 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Register(kKept, "750k");
    Register(4 * kKept, "3M");
    return true;
}();

} // namespace
