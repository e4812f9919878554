/*
 * Runs the robust spline filter: a spline pass with all weights 1 gives a first mean line, then
 * Tukey biweights of the residuals and a robust scale drive repeated weighted spline passes until
 * the scale settles. RobustSplineFilter centres the profile, calls RobustFilterIterate and adds
 * the mean back to the mean line. Weights, residuals and the centred copy live in their own
 * workspace slots.
 */
#include "analysis/kernels/RobustFilter.h"

#include "analysis/kernels/SplineFilter.h"
#include "analysis/numeric/AsideFailure.h"
#include "analysis/numeric/Rounding.h"
#include "platform/core/Host.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace rg {

namespace {
constexpr double kEpsilon = 2.220446049250313e-16;  // 2^−52
constexpr double kConvergedChange = 0.001;
constexpr int kMaxPasses = 50;
} // namespace

void SortAscending(double* values, int first, int last) {
    if (!values || last <= first) return;
    // last is inclusive, hence the + 1.
    std::sort(values + first, values + last + 1);
}

double RobustScale(const double* input, const double* meanLine, int n, double coefficient, double* work) {
    if (n <= 0) return 0.0;
    std::vector<double> own;
    if (!work) {
        own.resize(n);
        work = own.data();
    }
    // E.g. residuals 3, 1, 2, 5 give n/2 = 2, the element 3 of the sorted 1, 2, 3, 5.
    for (int i = 0; i < n; ++i) work[i] = std::fabs(input[i] - meanLine[i]);
    // The sorted element at n/2 without sorting the whole array.
    std::nth_element(work, work + n / 2, work + n);
    return coefficient * work[n / 2];
}

void BiweightWeights(const double* input, const double* meanLine, double* weights, int n, double scale) {
    const double c2 = scale * scale;
    // A scale this small would divide by nearly zero, so every weight is set to 0 instead.
    if (c2 < kEpsilon) {
        std::fill(weights, weights + n, 0.0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const double r = std::fabs(input[i] - meanLine[i]);
        // A residual beyond the scale gets weight 0, so such a point does not pull the mean line;
        // e.g. scale 2 and r = 1 give t = 0.75 and weight 0.5625.
        if (r > scale) {
            weights[i] = 0.0;
        } else {
            const double t = 1.0 - r * r / c2;
            weights[i] = t * t;
        }
    }
}

std::string RobustFilterProgressText(double lambdaC) {
    // Cutoffs of 0.08 mm and above are shown in mm, smaller ones multiplied by 1000, e.g. 0.025 as
    // 25.000.
    if (lambdaC >= 0.08) return FormatC("%.3f mm Robust Filter ...", lambdaC);
    return FormatC("%.3f \xC2\xB5m Robust Filter ...", lambdaC * 1000.0);
}

bool RobustFilterIterate(const double* input, double* output, double spacing, int n, double lambdaC,
                         double coefficient, double beta, Host* host, KernelWorkspace* workspace) {
    if (n <= 0) return false;
    // With no usable cutoff the profile is copied so output holds defined values.
    if (lambdaC <= kEpsilon) {
        std::copy(input, input + n, output);
        return false;
    }
    std::unique_ptr<ProgressWindow> progress;
    bool open = false;
    bool ok = true;
    try {
        WorkspaceRef ws(workspace);
        double* weights = ws->Doubles(WorkSlot::RobustWeights, n);
        double* residuals = ws->Doubles(WorkSlot::RobustResiduals, n);
        int first = 0, last = 0, count = 0;
        // Unit weights make the first pass an ordinary spline filter.
        std::fill(weights, weights + n, 1.0);
        // The valid stretch the spline reports is not used here; RobustSplineFilter reports the
        // whole profile.
        if (!WeightedSpline(input, output, weights, spacing, n, lambdaC, first, last, count, beta, ws.get()))
            return false;
        // The residuals array doubles as the median's work array.
        double scale = RobustScale(input, output, n, coefficient, residuals);

        if (host) {
            progress = host->CreateProgress();
            open = progress->Open(kProgramTitle, RobustFilterProgressText(lambdaC));
        }
        int shown = -1;
        int passes = 0;
        double change = 1.0;
        do {
            // A zero scale means more than half the residuals are zero: the mean line already fits,
            // and the biweight of a zero scale (all weights 0) would make the system singular.
            if (scale * scale < kEpsilon) break;
            BiweightWeights(input, output, weights, n, scale);
            if (!WeightedSpline(input, output, weights, spacing, n, lambdaC, first, last, count, beta, ws.get())) {
                ok = false;
                break;
            }
            ++passes;
            const double newScale = RobustScale(input, output, n, coefficient, residuals);
            // Relative change of the scale, e.g. 1.0 to 1.0005 gives about 0.0005 and ends the
            // loop; a scale falling below 2^−52 counts as change 2^−52, which ends it too.
            change = newScale < kEpsilon ? kEpsilon : std::fabs(newScale - scale) / newScale;
            scale = newScale;
            if (open) {
                progress->PumpMessages();
                // Closing the window cancels: the loop ends but ok stays true, so the last mean
                // line counts as done.
                if (!progress->IsOpen()) {
                    open = false;
                    break;
                }
                // Progress follows −log10 of the change: 0.1 shows 33 %, the converged 0.001 shows
                // 100 %.
                const double percent = 100.0 * (-std::log10(change)) / 3.0;
                const int p = RoundHalfAway(std::clamp(percent, 0.0, 100.0));
                if (p > shown) {
                    shown = p;
                    progress->SetPos(p);
                }
            }
        } while (change > kConvergedChange && passes < kMaxPasses);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        ok = false;
    }
    // A window still open is closed here; the early return above happens before one is created.
    if (open && progress->IsOpen()) progress->OnCancel();
    if (!ok) return false;
    // A single non-finite mean-line point fails the whole result.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(output[i])) return false;
    return true;
}

bool RobustSplineFilter(const double* input, double* output, double spacing, int n, double lambdaC, int& first,
                        int& last, int& count, double beta, Host* host, KernelWorkspace* workspace) {
    first = 0;
    last = -1;
    count = 0;
    if (n <= 0) return false;
    try {
        WorkspaceRef ws(workspace);
        // The iteration works on a copy of zero mean, so the caller's profile stays bit-identical.
        double* centred = ws->Doubles(WorkSlot::RobustInput, n);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += input[i];
        const double mean = sum / n;
        // E.g. heights 10 and 12 give mean 11 and centred −1 and 1.
        for (int i = 0; i < n; ++i) centred[i] = input[i] - mean;
        const bool done =
            RobustFilterIterate(centred, output, spacing, n, lambdaC, kRobustFilterCoefficient, beta, host, ws.get());
        // The mean is added back even on failure, so output is not left centred.
        for (int i = 0; i < n; ++i) output[i] += mean;
        if (!done) return false;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    // The valid stretch is the whole profile.
    first = 0;
    last = n - 1;
    count = n;
    return true;
}

} // namespace rg
