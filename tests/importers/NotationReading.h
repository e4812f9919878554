#pragma once
// One written notation file loaded through the program's reader chains as the document loads it,
// and its reading in the one-line form that the record of an earlier build keeps.
#include "NotationFiles.h"

#include "importers/ProfileDispatcher.h"
#include "platform/core/ScriptedHost.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace rg::notation {

struct Reading {
    bool accepted = false;
    int count = 0;
    double spacing = 0.0;
    std::vector<double> heights;
    std::vector<std::string> messages;  // every box the load showed
};

// Writes the files into the folder (which must exist; a name may hold folders below it) and loads
// the first.
inline Reading LoadWritten(const Written& w, const std::filesystem::path& folder,
                           const std::vector<ExtensionRoute>* routes = nullptr) {
    for (const File& f : w.files) {
        std::filesystem::create_directories((folder / f.name).parent_path());
        std::ofstream out(folder / f.name, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    }
    ScriptedHost host;
    for (int i = 0; i < 4; ++i) host.answers.push_back(Answer::No);  // no inversion of the scans
    for (const std::string& p : w.prompts) host.promptAnswers.push_back(p);
    ImporterState state;
    ImportContext context{host, state, {}};
    static std::vector<double> heights(static_cast<size_t>(kMaxProfilePoints), 0.0);
    std::string fileName = w.files[0].name, identification = "Rugolith", date;
    double spacing = 0.0, tipRadius = -1.0;
    bool tipApplied = false;
    Reading r;
    int count = 0;
    const std::filesystem::path path = folder / w.files[0].name;
    r.accepted = routes ? LoadProfileByExtension(*routes, path, fileName, heights.data(), spacing, count, identification,
                                                 date, kMaxProfilePoints, tipRadius, tipApplied, false, w.recordIndex,
                                                 context)
                        : LoadProfileByExtension(path, fileName, heights.data(), spacing, count, identification, date,
                                                 kMaxProfilePoints, tipRadius, tipApplied, false, w.recordIndex, context);
    for (const File& f : w.files) {
        std::filesystem::remove(folder / f.name);
        // Folders the names made, once empty.
        std::error_code ec;
        for (auto sub = (folder / f.name).parent_path(); sub != folder && std::filesystem::is_empty(sub, ec);
             sub = sub.parent_path())
            std::filesystem::remove(sub, ec);
    }
    r.count = r.accepted ? count : 0;
    r.spacing = r.accepted ? spacing : 0.0;
    r.heights.assign(heights.begin(), heights.begin() + r.count);
    for (const auto& m : host.messages) r.messages.push_back(m.text);
    return r;
}

// Read right: the count, the spacing and every height as written.
inline bool ReadRight(const Written& w, const Reading& r) {
    if (!r.accepted || r.count != w.count || static_cast<int>(w.heights.size()) != r.count) return false;
    const auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
    if (!close(r.spacing, w.spacing)) return false;
    for (int i = 0; i < r.count; ++i)
        if (!close(r.heights[static_cast<size_t>(i)], w.heights[static_cast<size_t>(i)])) return false;
    return true;
}

// FNV-1a over the bytes of the heights.
inline std::uint64_t HeightsDigest(const std::vector<double>& heights) {
    std::uint64_t h = 1469598103934665603ULL;
    for (double v : heights) {
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        for (unsigned char c : b) {
            h ^= c;
            h *= 1099511628211ULL;
        }
    }
    return h;
}

// "<name> <read right: 0/1> <accepted: 0/1> <count> <spacing as %a> <digest of the heights>"
inline std::string ReadingLine(const Written& w, const Reading& r) {
    char line[512];
    std::snprintf(line, sizeof line, "%s %d %d %d %a %016llx", w.name.c_str(), ReadRight(w, r) ? 1 : 0,
                  r.accepted ? 1 : 0, r.count, r.spacing, static_cast<unsigned long long>(HeightsDigest(r.heights)));
    return line;
}

struct RecordedReading {
    bool right = false;
    std::string line;
};

// The record of an earlier build, by file name.
inline std::map<std::string, RecordedReading> ReadRecordedReadings(const std::filesystem::path& path) {
    std::map<std::string, RecordedReading> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        int right = 0;
        fields >> name >> right;
        out[name] = {right == 1, line};
    }
    return out;
}

} // namespace rg::notation
