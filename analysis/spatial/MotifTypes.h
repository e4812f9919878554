#pragma once
// Inputs and outputs of the motif analysis of ISO 12085, as plain values the document passes in.
#include <array>

namespace rg {

// Order of the motif results: mean depth R, largest depth Rx, mean length AR of the roughness
// motifs; total height Wte, mean depth W, largest depth Wx and mean length AW of the waviness.
enum MotifResultIndex { kMotifR = 0, kMotifRx, kMotifAR, kMotifWte, kMotifW, kMotifWx, kMotifAW, kMotifResultCount };

struct MotifResults {
    std::array<bool, kMotifResultCount> valid{};
    std::array<double, kMotifResultCount> value{};  // µm
};

struct MotifConstants {
    double aMM = 0.1;                  // MotifAMM: limit of the roughness motifs
    double bMM = 0.5;                  // MotifBMM: limit of the waviness motifs
    bool useAnalyzerObject = false;    // job mode or UseWXMotif: CMotifAnalyzer, else the procedural one
    bool shortMotifCombination = false;  // UseWXShortMotifCombination (analyser object only)
};

// A motif polyline for the profile view and the job's motif files: four points per motif,
// x in mm, heights in µm, in the caller's buffers of `room` points.
struct MotifDrawList {
    double* x = nullptr;
    double* z = nullptr;
    int room = 0;
    int count = 0;
    bool valid = false;
};

// The marker the analyser object leaves in a result no step has set.
inline constexpr double kMotifMarker = 3.4028234663852886e38;

} // namespace rg
