#pragma once
// One profile's worth of load outputs for the reader benchmarks, loaded through the dispatcher
// as File Open does.
#include "importers/ProfileDispatcher.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rg::bench {

struct BenchLoad {
    explicit BenchLoad(Host& host) : context{host, importerState, {}} {}

    bool Load(const std::filesystem::path& path) {
        fileName = path.filename().string();
        return LoadProfileByExtension(path, fileName, heights.data(), spacing, count, identification, date,
                                      kMaxProfilePoints, tipRadius, tipApplied, false, -1, context);
    }

    ImporterState importerState;
    ImportContext context;
    std::vector<double> heights = std::vector<double>(kMaxProfilePoints);
    std::string fileName, identification, date;
    double spacing = 0.0, tipRadius = -1.0;
    int count = 0;
    bool tipApplied = false;
};

} // namespace rg::bench
