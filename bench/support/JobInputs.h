#pragma once
// The files of the whole-job benchmarks in a fresh temporary folder, which is also the current
// folder (a job writes its status file and event log there): the 750,000-point SDF profile
// (which the peer reads too), the module peer's grid of the same heights, the Pa/Pq and the
// all-parameter job settings, and the output folder. Removed at the end. Making them limits the
// benchmark to its processors (BenchProcessors.h).
#include "bench/support/BenchProcessors.h"
#include "bench/support/JobFixtures.h"
#include "bench/support/PeerProgram.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace rg::bench {

struct JobInputs {
    std::filesystem::path folder, data, moduleGrid, paPq, all, out;
    explicit JobInputs(const std::string& prefix) {
        BenchProcessors();
        folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        data = folder / "Profile750k.sdf";
        paPq = folder / "PaPq.ini";
        all = folder / "AllParameters.ini";
        out = folder / "out";
        moduleGrid = folder / "ModulePeerGrid750k.sdf";
        const std::vector<double> heights = fixtures::MakeJobProfile();
        fixtures::WriteSdfProfile(data, heights, fixtures::kJobSpacingUM);
        if (kPeersBuilt) WriteModulePeerData(moduleGrid, heights, fixtures::kJobSpacingUM);
        WriteFileAtomically(paPq, fixtures::PaPqJobSettings());
        WriteFileAtomically(all, fixtures::AllParameterJobSettings());
        std::filesystem::current_path(folder);
    }
    PeerFiles Peers() const { return {data, moduleGrid}; }
    ~JobInputs() {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(folder, ec);
    }
    JobInputs(const JobInputs&) = delete;
    JobInputs& operator=(const JobInputs&) = delete;
};

} // namespace rg::bench
