#pragma once
// The peers of the whole-job benchmarks, two small programs on Gwyddion's library (bench/peer)
// that read the job's heights, level the profile and compute Ra and Rq. "peer", the one the job
// goals are set against, reads the job's own SDF text with the C library's strtod; "module_peer"
// reads the same heights through Gwyddion's file module. They are built only where that library
// is installed; elsewhere the benchmarks measure the jobs alone and say so.
#include "bench/support/JobFixtures.h"
#include "bench/support/SpawnedProgram.h"

#include <filesystem>
#include <vector>

namespace rg::bench {

#if defined(RUGOLITH_PEER_PROGRAM) && defined(RUGOLITH_MODULE_PEER_PROGRAM)
inline constexpr const char* kPeerProgram = RUGOLITH_PEER_PROGRAM;
inline constexpr const char* kModulePeerProgram = RUGOLITH_MODULE_PEER_PROGRAM;
#else
inline constexpr const char* kPeerProgram = nullptr;
inline constexpr const char* kModulePeerProgram = nullptr;
#endif
inline constexpr bool kPeersBuilt = kPeerProgram != nullptr;
inline constexpr const char* kNoPeerMessage = "no peer measured: built without Gwyddion's library";

// Gwyddion's SDF module takes at most 65,536 points along a side: the module peer reads the job's
// heights, in their order, as profiles of this many points, one after another.
inline constexpr int kModulePeerProfilePoints = 1000;

inline bool WriteModulePeerData(const std::filesystem::path& path, const std::vector<double>& heightsUM,
                                double spacingUM) {
    return fixtures::WriteSdfProfile(path, heightsUM, spacingUM, kModulePeerProfilePoints);
}

// The files the peers read: the job's own data file, and its heights as the module peer's grid.
struct PeerFiles {
    std::filesystem::path jobData, moduleGrid;
};

// One run of a peer program on its file, to its exit (not ok when no peers were built).
inline ProcessUsage RunPeerProgram(const char* program, const std::filesystem::path& data) {
    if (program == nullptr) return {};
    return RunProgramFile({program, data.string()}, {}, {}, "/dev/null");
}

} // namespace rg::bench
