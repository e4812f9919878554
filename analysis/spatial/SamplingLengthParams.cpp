/*
 * Cuts the profile into consecutive whole sampling lengths of g points and reduces each piece.
 * RzDIN, Rzi, Rmax, Rpm and Rvm share ForEachSamplingLength, which hands on each piece's highest
 * and lowest height. RzJIS works from the runs above and below zero inside each piece, and R3z
 * from the strict local peaks and valleys. Points after the last whole sampling length are
 * ignored. Each routine zeroes its outputs before any check.
 */
#include "analysis/spatial/SamplingLengthParams.h"

#include "analysis/spatial/SpatialSupport.h"

#include <algorithm>
#include <functional>

namespace rg {

namespace {

using spatial_detail::WholePointsIn;

// Highest and lowest height of each whole sampling length, handed to the visitor in order.
// False when a sampling length holds fewer than two points or none fits.
template <typename Visit>
bool ForEachSamplingLength(const double* z, int n, double samplingLengthMM, double spacingMM, int* count,
                           Visit visit) {
    *count = 0;
    if (n < 1) return false;
    // g is the number of points per sampling length. Clamping it to n treats a sampling length
    // longer than the profile as the whole profile, giving one piece.
    int g = WholePointsIn(samplingLengthMM, spacingMM);
    if (g > n) g = n;
    if (g < 2) return false;
    // The remainder after the whole pieces is dropped: n = 4100 and g = 800 give 5 pieces, and the
    // last 100 points go unused.
    const int s = n / g;
    if (s < 1) return false;
    for (int k = 0; k < s; ++k) {
        const double* piece = z + static_cast<long long>(k) * g;
        double high = piece[0], low = piece[0];
        for (int i = 1; i < g; ++i) {
            if (piece[i] > high) high = piece[i];
            if (piece[i] < low) low = piece[i];
        }
        // The visitor receives the piece index with that piece's highest and lowest height.
        visit(k, high, low);
    }
    *count = s;
    return true;
}

} // namespace

bool ParamMeanRz(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                 int* samplingLengths) {
    double sum = 0.0;
    *value = 0.0;
    if (!ForEachSamplingLength(z, n, samplingLengthMM, spacingMM, samplingLengths,
                               [&](int, double high, double low) { sum += high - low; }))
        return false;
    *value = sum / *samplingLengths;
    return true;
}

bool ParamRzPerSamplingLength(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                              int* samplingLengths, double* values, int capacity, int* stored) {
    double sum = 0.0;
    *value = 0.0;
    *stored = 0;
    if (!ForEachSamplingLength(z, n, samplingLengthMM, spacingMM, samplingLengths, [&](int k, double high, double low) {
            sum += high - low;
            // Pieces beyond capacity still enter the mean but are not written; a negative capacity
            // stores none.
            if (k < capacity) values[k] = high - low;
        }))
        return false;
    *stored = std::min(*samplingLengths, std::max(capacity, 0));
    *value = sum / *samplingLengths;
    return true;
}

bool ParamMaxRz(const double* z, int n, double samplingLengthMM, double spacingMM, double* value) {
    int count = 0;
    double best = 0.0;
    *value = 0.0;
    if (!ForEachSamplingLength(z, n, samplingLengthMM, spacingMM, &count, [&](int k, double high, double low) {
            // The first piece seeds best, and a later piece replaces it only when strictly larger.
            if (k == 0 || high - low > best) best = high - low;
        }))
        return false;
    *value = best;
    return true;
}

bool ParamMeanPeakHeight(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                         int* samplingLengths) {
    double sum = 0.0;
    *value = 0.0;
    if (!ForEachSamplingLength(z, n, samplingLengthMM, spacingMM, samplingLengths,
                               [&](int, double high, double) { sum += high; }))
        return false;
    *value = sum / *samplingLengths;
    return true;
}

bool ParamMeanValleyDepth(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                          int* samplingLengths) {
    double sum = 0.0;
    *value = 0.0;
    if (!ForEachSamplingLength(z, n, samplingLengthMM, spacingMM, samplingLengths,
                               [&](int, double, double low) { sum += low; }))
        return false;
    *value = -(sum / *samplingLengths);
    return true;
}

int CollectRunPeakHeights(const double* z, int n, std::vector<double>& peaks) {
    peaks.clear();
    bool inRun = false;
    double high = 0.0;
    for (int i = 0; i < n; ++i) {
        // A run is a stretch of points strictly above zero. A point at exactly zero ends it just
        // as a negative one does, and a one-point run still counts.
        if (z[i] > 0.0) {
            if (!inRun || z[i] > high) high = z[i];
            inRun = true;
        } else if (inRun) {
            peaks.push_back(high);
            inRun = false;
        }
    }
    // A run still open at the last point is closed here, so it is not lost.
    if (inRun) peaks.push_back(high);
    return static_cast<int>(peaks.size());
}

int CollectRunValleyDepths(const double* z, int n, std::vector<double>& depths) {
    depths.clear();
    bool inRun = false;
    double deep = 0.0;
    for (int i = 0; i < n; ++i) {
        // This mirrors the peak scan on negated heights, so depths come out positive.
        if (-z[i] > 0.0) {
            if (!inRun || -z[i] > deep) deep = -z[i];
            inRun = true;
        } else if (inRun) {
            depths.push_back(deep);
            inRun = false;
        }
    }
    if (inRun) depths.push_back(deep);
    return static_cast<int>(depths.size());
}

void SortDescending(double* values, int count) {
    if (count > 1) std::sort(values, values + count, std::greater<double>());
}

bool ParamRzJis(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                int* contributing) {
    *value = 0.0;
    *contributing = 0;
    if (n < 1) return false;
    // Unlike ForEachSamplingLength, g is not clamped here, so a sampling length longer than the
    // profile gives s = 0 and false.
    const int g = WholePointsIn(samplingLengthMM, spacingMM);  // not limited to n
    if (g < 2) return false;
    const int s = n / g;
    if (s < 1) return false;
    std::vector<double> peaks, depths;
    double sum = 0.0;
    for (int k = 0; k < s; ++k) {
        const double* piece = z + static_cast<long long>(k) * g;
        const int np = CollectRunPeakHeights(piece, g, peaks);
        const int nv = CollectRunValleyDepths(piece, g, depths);
        // A piece without at least one run above zero and one below is skipped and not counted.
        if (np < 1 || nv < 1) continue;
        // f is at most 5 and limited by the scarcer kind: 3 peaks and 7 valleys give f = 3.
        const int f = std::min({np, nv, 5});
        SortDescending(peaks.data(), np);
        SortDescending(depths.data(), nv);
        double part = 0.0;
        for (int i = 0; i < f; ++i) part += peaks[i];
        for (int i = 0; i < f; ++i) part += depths[i];
        // part / f is the mean of the f highest peaks plus the mean of the f deepest valleys.
        sum += part / f;
        ++*contributing;
    }
    // No contributing sampling length: 0, and still a valid result.
    if (*contributing > 0) *value = sum / *contributing;
    return true;
}

bool ParamR3z(const double* z, int n, double samplingLengthMM, double spacingMM, double* value, int* contributing) {
    *value = 0.0;
    *contributing = 0;
    if (n < 1) return false;
    const int g = WholePointsIn(samplingLengthMM, spacingMM);
    if (g < 2) return false;
    const int s = n / g;
    if (s < 1) return false;
    std::vector<double> peaks, depths;
    double sum = 0.0;
    for (int k = 0; k < s; ++k) {
        peaks.clear();
        depths.clear();
        const int first = k * g;
        // Starting at max(first, 1) and stopping before n - 1 keeps both neighbours inside the
        // array, even where they lie in an adjacent piece. A plateau never counts as a peak or
        // valley.
        for (int i = std::max(first, 1); i < first + g && i < n - 1; ++i) {
            if (z[i] > z[i - 1] && z[i] > z[i + 1]) peaks.push_back(z[i]);
            else if (z[i] < z[i - 1] && z[i] < z[i + 1]) depths.push_back(-z[i]);
        }
        // Each piece needs at least three peaks and three valleys, because index 2 is the third
        // highest peak and the third deepest valley.
        if (peaks.size() <= 2 || depths.size() <= 2) continue;
        SortDescending(peaks.data(), static_cast<int>(peaks.size()));
        SortDescending(depths.data(), static_cast<int>(depths.size()));
        sum += depths[2] + peaks[2];
        ++*contributing;
    }
    // Unlike RzJIS, having no contributing piece is a failure here.
    if (*contributing == 0) return false;
    *value = sum / *contributing;
    return true;
}

} // namespace rg
