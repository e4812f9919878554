#pragma once
// Shared pieces of the job and export tests: a working folder that holds the event log and the
// status file for the whole test run, fresh folders per test, a profile file in the program's
// own format, and the lines of text files.
#include "output/ini/EventLog.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "tests/support/TextFiles.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace rg::test {

inline std::filesystem::path FreshFolder(const std::string& tag) {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("rg_job_" + tag + "_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

// The event log keeps the folder that was current at its first use in the process: every job
// test runs in this one folder, made current before the first test.
inline const std::filesystem::path& JobWorkingFolder() {
    static const std::filesystem::path folder = [] {
        auto p = FreshFolder("work");
        std::filesystem::current_path(p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
            std::filesystem::remove_all(JobWorkingFolder(), ec);
        });
        return p;
    }();
    return folder;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Texts of the event-log entries written after the given byte offset (indent and time cut off).
inline std::vector<std::string> LogEntriesAfter(size_t offset) {
    const std::string all = ReadText(JobWorkingFolder() / CEventLog::kLogFileName);
    std::vector<std::string> texts;
    if (offset > all.size()) offset = 0;
    for (const std::string& line : SplitLines(all.substr(offset))) {
        // "    Mon, 07 Sep 2026 03:04:05: text"
        if (line.size() >= 31 && line.compare(0, 4, "    ") == 0) texts.push_back(line.substr(31));
    }
    return texts;
}

inline size_t LogSize() { return ReadText(JobWorkingFolder() / CEventLog::kLogFileName).size(); }

// A profile in the program's own format: a roughness sine (amplitude 1 µm, wavelength 0.1 mm)
// on a waviness sine (5 µm, 2.5 mm) with a small deterministic ripple, 0.5 µm spacing (fine enough for the 2.5 µm λs filter).
inline void WriteTestProfile(const std::filesystem::path& path, int count = 16000) {
    std::string text = "Tarnwick_Data 1.0\nIDENTIFICATION: Job test profile\nDATE: 14 Dec 2026 - 10:30:00\n"
                       "SPACING_UM: 0.500000\n";
    text += FormatC("NUMBER_OF_POINTS: %d\nPROFILE_UM:\n", count);
    unsigned state = 12345u;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const double ripple = ((state >> 16) % 1000) / 1000.0 - 0.5;
        const double x = i * 0.0005;  // mm
        const double z = std::sin(2 * pi * x / 0.1) + 5.0 * std::sin(2 * pi * x / 2.5) + 0.2 * ripple;
        text += FormatC("    %.6lf\n", z);
    }
    WriteText(path, text);
}

} // namespace rg::test
