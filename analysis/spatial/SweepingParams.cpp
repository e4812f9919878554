#include "analysis/spatial/SweepingParams.h"

#include "analysis/numeric/LargeArray.h"
#include "analysis/numeric/Rounding.h"
#include "analysis/spatial/SamplingLengthParams.h"
#include "analysis/spatial/SpatialSupport.h"

#include <cstddef>
#include <cmath>
#include <deque>
#include <vector>

namespace rg {

namespace {

using spatial_detail::SweepProgress;

// A running sum that keeps the rounding error of the additions and removals (Neumaier), so that
// after hundreds of thousands of steps it still agrees with a fresh sum to the last bits.
class CompensatedSum {
public:
    void Add(double v) {
        const double t = sum_ + v;
        if (std::fabs(sum_) >= std::fabs(v)) carry_ += (sum_ - t) + v;
        else carry_ += (v - t) + sum_;
        sum_ = t;
    }
    double Value() const { return sum_ + carry_; }

private:
    double sum_ = 0.0;
    double carry_ = 0.0;
};

} // namespace

bool ParamSweepingRa(const double* z, int n, double windowMM, double spacingMM, Host* host, double* value,
                     double* locationMM) {
    if (n <= 0 || !(spacingMM > 0.0)) return false;
    int w = RoundHalfAway(windowMM / spacingMM);
    if (w <= 0) return false;
    if (w > n) w = n;
    const long long windows = static_cast<long long>(n) - w + 1;
    SweepProgress progress(host, "Calculating sweeping Ra...", windows);

    CompensatedSum sum;
    for (int i = 0; i < w; ++i) sum.Add(std::fabs(z[i]));
    double best = 0.0;
    int bestStart = -1;
    for (int s = 0;; ++s) {
        const double ra = sum.Value() / w;
        if (ra > best) {
            best = ra;
            bestStart = s;
        }
        progress.Done(s + 1);
        if (s + w >= n) break;
        sum.Add(-std::fabs(z[s]));
        sum.Add(std::fabs(z[s + w]));
    }
    if (bestStart < 0) {
        *value = 0.0;
        *locationMM = spacingMM * w * 0.5;
    } else {
        // The value reported is the plain mean of the winning window.
        *value = spatial_detail::MeanAbsHeight(z + bestStart, w);
        *locationMM = spacingMM * (bestStart + w * 0.5);
    }
    return true;
}

bool ParamSweepingRpm(const double* z, int n, int samplingLengths, double samplingLengthMM, double spacingMM,
                      Host* host, double* value, double* locationMM) {
    if (n <= 0 || !(spacingMM > 0.0)) return false;
    int w = RoundHalfAway(samplingLengths * samplingLengthMM / spacingMM);
    if (w <= 0) return false;
    if (w > n) w = n;
    const long long windows = static_cast<long long>(n) - w + 1;
    SweepProgress progress(host, "Calculating sweeping Rpm...", windows);

    // Inside every window the sampling lengths are g points long (g limited to the window), and
    // the window's Rpm is the mean of the maxima of w / g consecutive blocks of g points.
    int g = spatial_detail::WholePointsIn(samplingLengthMM, spacingMM);
    if (g > w) g = w;
    double best = 0.0;
    int bestStart = -1;
    if (g >= 2) {
        const int blocks = w / g;
        // blockMax[p] = max of z[p .. p + g - 1], by a monotonic deque of candidate indices.
        LargeArray<double> blockMaxima;  // fresh small pages would cost more than the sweep itself
        double* const blockMax = blockMaxima.Ensure(static_cast<std::size_t>(n - g + 1));
        std::deque<int> candidates;
        for (int i = 0; i < n; ++i) {
            while (!candidates.empty() && z[candidates.back()] <= z[i]) candidates.pop_back();
            candidates.push_back(i);
            if (candidates.front() <= i - g) candidates.pop_front();
            if (i >= g - 1) blockMax[i - g + 1] = z[candidates.front()];
        }
        for (long long s = 0; s < windows; ++s) {
            double sum = 0.0;
            for (int k = 0; k < blocks; ++k) sum += blockMax[s + static_cast<long long>(k) * g];
            const double rpm = sum / blocks;
            if (rpm > best) {
                best = rpm;
                bestStart = static_cast<int>(s);
            }
            progress.Done(s + 1);
        }
    } else {
        progress.Done(windows);  // every window's Rpm fails and counts as 0
    }
    *value = best;
    *locationMM = bestStart < 0 ? spacingMM * w * 0.5 : spacingMM * (bestStart + w * 0.5);
    return true;
}

} // namespace rg
