/*
 * Computes five parameters by brute force: the sweeping Ra and Rpm, Wseg, the largest local slope
 * and the correlation length. The four windowed routines round the window to whole points and
 * clamp it to the profile. They slide the window one point at a time and keep the first window
 * with the strictly greatest result. Results leave through value and locationMM, and a profile
 * with no points or a spacing that is not positive gives false.
 */
#include "analysis/spatial/ReferenceForms.h"

#include "analysis/numeric/Rounding.h"
#include "analysis/spatial/SamplingLengthParams.h"
#include "analysis/spatial/SpatialSupport.h"
#include "analysis/spatial/WindowedWaviness.h"

#include <cstddef>
#include <cmath>
#include <vector>

namespace rg::reference {

bool SweepingRa(const double* z, int n, double windowMM, double spacingMM, double* value, double* locationMM) {
    if (n <= 0 || !(spacingMM > 0.0)) return false;
    // The window in points: 0.8 mm at 0.0005 mm spacing gives 1600. A window longer than the
    // profile shrinks to the whole profile, so one window is still evaluated.
    int w = RoundHalfAway(windowMM / spacingMM);
    if (w <= 0) return false;
    if (w > n) w = n;
    // Because best starts at 0, a profile whose every window gives Ra 0 reports 0 at the middle of
    // the first window. The strict comparison keeps the earliest of equal windows.
    double best = 0.0, location = spacingMM * w * 0.5;
    for (int s = 0; s <= n - w; ++s) {
        const double ra = spatial_detail::MeanAbsHeight(z + s, w);
        if (ra > best) {
            best = ra;
            location = spacingMM * (s + w * 0.5);
        }
    }
    *value = best;
    *locationMM = location;
    return true;
}

bool SweepingRpm(const double* z, int n, int samplingLengths, double samplingLengthMM, double spacingMM,
                 double* value, double* locationMM) {
    if (n <= 0 || !(spacingMM > 0.0)) return false;
    // The window spans samplingLengths sampling lengths: 5 × 0.8 mm at 0.001 mm spacing gives 4000
    // points.
    int w = RoundHalfAway(samplingLengths * samplingLengthMM / spacingMM);
    if (w <= 0) return false;
    if (w > n) w = n;
    double best = 0.0, location = spacingMM * w * 0.5;
    for (int s = 0; s <= n - w; ++s) {
        double rpm = 0.0;
        int count = 0;
        // A window where ParamMeanPeakHeight fails counts as 0 instead of ending the sweep. A
        // negative Rpm never beats the starting 0 either.
        if (!ParamMeanPeakHeight(z + s, w, samplingLengthMM, spacingMM, &rpm, &count)) rpm = 0.0;
        if (rpm > best) {
            best = rpm;
            location = spacingMM * (s + w * 0.5);
        }
    }
    *value = best;
    *locationMM = location;
    return true;
}

bool Wseg(const double* z, int n, double spacingMM, double windowMM, double* value, double* locationMM) {
    *value = 0.0;
    *locationMM = 0.0;
    if (n < 2 || !(spacingMM > 0.0)) return false;
    int w = RoundHalfAway(windowMM / spacingMM);
    // The window is held to at most n - 1 points, so the sweep bound n - w - 1 still admits one
    // start. Fewer than two points cannot carry a trend line.
    if (w > n - 1) w = n - 1;
    if (w < 2) return false;
    std::vector<double> d(static_cast<std::size_t>(w));
    // This starts far below any range, so the first window always sets peak and valley.
    double best = -9.9e100;
    int peak = 0, valley = 0;
    for (int s = 0; s <= n - w - 1; ++s) {
        // Each window has its own linear trend removed before its peak-to-valley range is taken.
        RemoveLinearTrend(z + s, w, d.data());
        double high = d[0], low = d[0];
        int hi = 0, lo = 0;
        for (int i = 1; i < w; ++i) {
            if (d[i] > high) {
                high = d[i];
                hi = i;
            } else if (d[i] < low) {
                low = d[i];
                lo = i;
            }
        }
        // Ties keep the earlier window; peak and valley are stored as indices into the whole
        // profile.
        if (high - low > best) {
            best = high - low;
            peak = s + hi;
            valley = s + lo;
        }
    }
    *value = best;
    *locationMM = (peak + valley) * 0.5 * spacingMM;
    return true;
}

bool LargestLocalSlope(const double* z, int n, double spacingMM, double windowMM, double* value,
                       double* locationMM) {
    *value = 0.0;
    *locationMM = 0.0;
    if (n < 2 || !(spacingMM > 0.0)) return false;
    int w = RoundHalfAway(windowMM / spacingMM);
    if (w > n - 1) w = n - 1;
    // Positions are in µm (mm × 1000), so with heights in µm the fitted slope has no unit.
    std::vector<double> x(static_cast<std::size_t>(w > 0 ? w : 0));
    for (int i = 0; i < w; ++i) x[i] = spacingMM * i * 1000.0;
    double best = 0.0;
    for (int s = 0; s <= n - w - 1; ++s) {
        double slope = 0.0, intercept = 0.0;
        // With w < 2 no line is fitted, slope stays 0, and the result is 0.
        if (w >= 2) spatial_detail::FitLineSums(x.data(), z + s, w, &slope, &intercept);
        if (std::fabs(slope) > best) {
            best = std::fabs(slope);
            *locationMM = spacingMM * (w * 0.5 + s);
        }
    }
    *value = std::atan(best) * 180.0 / (4.0 * std::atan(1.0)) * 60.0;
    return true;
}

bool CorrelationLength(const double* z, int n, double spacingUM, double thresholdPercent, double* value) {
    *value = 0.0;
    if (n < 4) return false;
    double acf0 = 0.0;
    for (int i = 0; i < n; ++i) acf0 += z[i] * z[i];
    // acf0 is the mean square height; an all-zero profile fails because nothing can be normalised
    // by it.
    acf0 /= n;
    if (!(acf0 > 0.0)) return false;
    double previous = 100.0;
    // Only lags up to n / 4 are searched, with the autocorrelation in percent of lag 0.
    for (int lag = 1; lag <= n / 4; ++lag) {
        double sum = 0.0;
        for (int k = 0; k < n - lag; ++k) sum += z[k] * z[k + lag];
        const double acf = 100.0 * sum / (n - lag) / acf0;
        if (acf < thresholdPercent) {
            *value = spacingUM * (lag - (thresholdPercent - acf) / (previous - acf));
            return true;
        }
        previous = acf;
    }
    // No crossing within n / 4 lags gives false with value 0.
    return false;
}

} // namespace rg::reference
