#pragma once
// Probability (Rxq) analysis of ISO 13565-3: the heights sorted descending against the standard
// normal quantile of their plotting position; a line fitted to the plateau region and one to the
// valley region give Rpq and Rvq (their sign-reversed slopes) and Rmq (the material ratio at
// their crossing).
#include "analysis/numeric/LargeArray.h"

#include <vector>

namespace rg {

class Host;
class KernelWorkspace;
class ProgressWindow;

// The record the fits work on (the probability dialog holds one too). The arrays belong to the
// caller and are only read.
struct ProbabilityFitState {
    bool FitSucceeded = false;
    int LimitsFromUser = 0;            // 1 after the manual fit
    int Count = 0;
    const double* Heights = nullptr;        // profile order, read by the valley fit only
    const double* SortedHeights = nullptr;  // descending
    const double* Quantiles = nullptr;      // InverseNormalCdf((j + 1) / (n + 1)), ascending
    double UplPercent = 0.0, LplPercent = 70.0, UvlPercent = 95.0, LvlPercent = 99.9;
    double UplQuantile = 0.0, LplQuantile = 0.0, UvlQuantile = 0.0, LvlQuantile = 0.0;
    double Rpq = 0.0, Rvq = 0.0;            // um per standard deviation
    double Rmq = 0.0;                       // %
    double Intercept1 = 0.0, Intercept2 = 0.0;
    double ValleyCountHeight = -1.0;        // um
    int MinValleyCount = 20;
    double UpperValleyCountPercent = 90.0, LowerValleyCountPercent = 20.0;
    int MethodUsed = 0;                     // 0 automatic (and valley), 1 manual
};

// Work arrays of one fit (derivatives, valley-count index), kept by the caller between runs.
struct ProbabilityFitWork {
    LargeArray<double> d1, d2;  // the two derivatives of the curve, one value per point
    // When set, the derivatives take its scratch pair instead of d1 and d2.
    KernelWorkspace* shared = nullptr;
    std::vector<double> valleyLowerEnds, valleyUpperEnds;
};

// The fits. The progress window, when given, shows the automatic and valley fits' steps; it is
// never polled, so a fit cannot be cancelled. Each returns FitSucceeded.
bool FitAutomatic(ProbabilityFitState& state, ProgressWindow* progress = nullptr, ProbabilityFitWork* work = nullptr);
bool FitValley(ProbabilityFitState& state, ProgressWindow* progress = nullptr, ProbabilityFitWork* work = nullptr);
bool FitManual(ProbabilityFitState& state);

// The valley region from counts of valleys below levels of the sorted heights: out the upper and
// lower valley limits in %. False when fewer valleys than minCount lie below `level`.
bool BreakPointsFromValleyCounts(const double* profile, const double* sorted, int n, double level, int minCount,
                                 double upperPercent, double lowerPercent, double& uvlPercent, double& lvlPercent,
                                 ProbabilityFitWork* work = nullptr);

// The literal form of the valley-count search (one pass over the profile per count): the
// reference of the fast form in the tests.
bool BreakPointsFromValleyCountsByScan(const double* profile, const double* sorted, int n, double level,
                                       int minCount, double upperPercent, double lowerPercent, double& uvlPercent,
                                       double& lvlPercent);

// Settings of the [RXQ_PARAMETERS] section; the limits are written back after a successful fit.
struct ProbabilitySettings {
    double UplPercent = 0.0, LplPercent = 70.0, UvlPercent = 95.0, LvlPercent = 99.9;
    double ValleyCountHeightUm = -1.0;
    int MinimumValleyCount = 20;
    double UpperValleyCountPercent = 90.0, LowerValleyCountPercent = 20.0;
    int Method = 0;  // 0 automatic, 1 manual, any other valley
};

struct ProbabilityResults {
    double Rpq = 0.0, Rvq = 0.0, Rmq = 0.0;
    double Intercept1 = 0.0, Intercept2 = 0.0;
    double LimitQuantiles[4] = {0.0, 0.0, 0.0, 0.0};  // UPL, LPL, UVL, LVL
};

struct ProbabilityWorkspace {
    std::vector<double> sorted, quantiles;
    ProbabilityFitWork fit;
};

// Sorts a copy of the heights, builds the quantiles and runs the chosen fit. False (every result
// 0, settings unchanged) when the fit fails or the heights are unusable. The host, when given,
// shows the fits' progress window.
bool ComputeProbabilityParams(ProbabilityResults& results, ProbabilitySettings& settings, const double* heights,
                              int n, Host* host = nullptr, ProbabilityWorkspace* work = nullptr);

// The same on a curve already built: the heights in profile order, their copy sorted descending
// and the quantiles InverseNormalCdf((j + 1) / (n + 1)) (a bearing curve of the same stretch). The
// fit only reads them.
bool ComputeProbabilityParamsOnCurve(ProbabilityResults& results, ProbabilitySettings& settings,
                                     const double* heights, const double* sortedDescending, const double* quantiles,
                                     int n, Host* host = nullptr, ProbabilityWorkspace* work = nullptr);

} // namespace rg
