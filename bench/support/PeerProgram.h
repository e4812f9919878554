#pragma once
// The peer of the whole-job benchmarks: a program built on Gwyddion's library (bench/peer) that
// reads an SDF file, levels the profile and computes Ra and Rq. It is built only where that
// library is installed; elsewhere the benchmarks measure the jobs alone and say so.
#include "bench/support/JobFixtures.h"
#include "bench/support/SpawnedProgram.h"

#include <filesystem>
#include <vector>

namespace rg::bench {

#ifdef RUGOLITH_PEER_PROGRAM
inline constexpr const char* kPeerProgram = RUGOLITH_PEER_PROGRAM;
#else
inline constexpr const char* kPeerProgram = nullptr;
#endif
inline constexpr const char* kNoPeerMessage = "no peer measured: built without Gwyddion's library";

// Gwyddion's SDF reader takes at most 65,536 points along a side: the peer reads the job's
// heights, in their order, as profiles of this many points, one after another.
inline constexpr int kPeerProfilePoints = 1000;

inline bool WritePeerData(const std::filesystem::path& path, const std::vector<double>& heightsUM, double spacingUM) {
    return fixtures::WriteSdfProfile(path, heightsUM, spacingUM, kPeerProfilePoints);
}

// One run of the peer on its file, to its exit (not ok when there is no peer).
inline ProcessUsage RunPeer(const std::filesystem::path& data) {
    if (kPeerProgram == nullptr) return {};
    return RunProgramFile({kPeerProgram, data.string()}, {}, {}, "/dev/null");
}

} // namespace rg::bench
