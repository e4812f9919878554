/*
 * Computes local slopes with the seven-point formula and the parameters built from them. The four
 * angle parameters go through FromAngles. It allocates n - 6 angles, fills them with SlopeAngles
 * and reduces them with one statistic. The spectral moments place slopes, and for the fourth
 * moment the slopes of the slopes, either in the caller's memory through the With forms or in
 * arrays allocated here. An allocation failure is noted with NoteShortOfMemory and returned as
 * false.
 */
#include "analysis/spatial/SlopeParams.h"

#include "analysis/numeric/AsideFailure.h"
#include "analysis/numeric/LargeArray.h"
#include "analysis/numeric/ParallelParts.h"
#include "analysis/spatial/SpatialSupport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

namespace rg {

namespace {

const double kPi = 4.0 * std::atan(1.0);

std::size_t Size(int n) { return static_cast<std::size_t>(n); }

template <class Statistic>
bool FromAngles(const double* z, int n, double spacingUM, double* value, Statistic statistic) {
    *value = 0.0;
    // SlopeAngles needs n > 8, so n = 9 is the smallest profile and yields 3 angles.
    if (n <= 8) return false;
    try {
        LargeArray<double> angles;
        double* a = angles.Ensure(Size(n - 6));
        SlopeAngles(z, n, spacingUM, a);
        *value = statistic(a, n - 6);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    return true;
}

} // namespace

namespace {

// The seven-point slope at point i (3 <= i <= n - 4); d = 60 x spacing.
double LocalSlope(const double* z, int i, double d) {
    // The coefficients 1, -9, 45, 0, -45, 9, -1 sum to 60 on a straight line: z = c·i gives a
    // numerator of 60c, so dividing by d yields c / spacing.
    return (z[i + 3] - 9.0 * z[i + 2] + 45.0 * z[i + 1] - 45.0 * z[i - 1] + 9.0 * z[i - 2] - z[i - 3]) / d;
}

} // namespace

bool LocalSlopes(const double* z, int n, double spacingUM, double* out) {
    if (n < 7) return false;
    const double d = 60.0 * spacingUM;
    // out[0] is the slope at point 3, and n - 6 values are written.
    for (int i = 3; i <= n - 4; ++i) out[i - 3] = LocalSlope(z, i, d);
    return true;
}

bool SlopeAngles(const double* z, int n, double spacingUM, double* out) {
    if (n <= 8) return false;
    const double d = 60.0 * spacingUM;
    // Each angle depends on its own seven heights alone: the angles are computed in parts at once.
    RunInParallelParts(n - 6, ParallelPartsFor(n), [&](int, int from, int to) {
        // atan turns the slope into an angle converted to degrees: a slope of 1 gives 45.
        for (int k = from; k < to; ++k) out[k] = std::atan(LocalSlope(z, k + 3, d)) * 180.0 / kPi;
    });
    return true;
}

double RmsOfSlopeAngles(const double* a, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += a[i] * a[i];
    return std::sqrt(sum / Size(count));
}

double MeanOfSlopeAngles(const double* a, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += a[i];
    return sum / Size(count);
}

double SkewnessOfSlopeAngles(const double* a, int count) { return spatial_detail::Skewness(a, count); }

double MedianOfSlopeAngles(double* a, int count) {
    // The element at count / 2 of the ascending order (the upper one of an even count).
    double* middle = a + count / 2;
    // nth_element places only the middle element in sorted position and leaves the rest partly
    // ordered.
    std::nth_element(a, middle, a + count);
    return *middle;
}

bool ParamRmsSlopeAngle(const double* z, int n, double spacingUM, double* value) {
    return FromAngles(z, n, spacingUM, value, RmsOfSlopeAngles);
}

bool ParamMeanSlopeAngle(const double* z, int n, double spacingUM, double* value) {
    return FromAngles(z, n, spacingUM, value, MeanOfSlopeAngles);
}

bool ParamMedianSlopeAngle(const double* z, int n, double spacingUM, double* value) {
    return FromAngles(z, n, spacingUM, value, MedianOfSlopeAngles);
}

bool ParamSlopeAngleSkewness(const double* z, int n, double spacingUM, double* value) {
    return FromAngles(z, n, spacingUM, value, SkewnessOfSlopeAngles);
}

bool SecondMomentWith(const double* z, int n, double spacingUM, double* s, double* value) {
    *value = 0.0;
    if (n <= 8) return false;
    // s must hold n - 6 doubles. The result of LocalSlopes can be ignored because n > 8 already
    // satisfies its n ≥ 7.
    LocalSlopes(z, n, spacingUM, s);
    double sum = 0.0;
    for (int i = 0; i < n - 6; ++i) sum += s[i] * s[i];
    *value = sum / Size(n - 6);
    return true;
}

bool FourthMomentWith(const double* z, int n, double spacingUM, double* s, double* c, double* value) {
    *value = 0.0;
    if (n <= 12) return false;
    LocalSlopes(z, n, spacingUM, s);
    // Slopes of the n - 6 slopes give n - 12 values. This needs n - 6 ≥ 7, which the n > 12 check
    // ensures.
    LocalSlopes(s, n - 6, spacingUM, c);
    double sum = 0.0;
    for (int i = 0; i < n - 12; ++i) sum += c[i] * c[i];
    *value = sum / Size(n - 12);
    return true;
}

bool ParamSecondMoment(const double* z, int n, double spacingUM, double* value) {
    *value = 0.0;
    if (n <= 8) return false;
    try {
        LargeArray<double> slopes;
        // A bad_alloc from Ensure lands in the handler below, so the caller sees false with value
        // 0.
        return SecondMomentWith(z, n, spacingUM, slopes.Ensure(Size(n - 6)), value);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

bool ParamFourthMoment(const double* z, int n, double spacingUM, double* value) {
    *value = 0.0;
    if (n <= 12) return false;
    try {
        LargeArray<double> slopes, second;
        // Both buffers are sized before FourthMomentWith runs, so a failed allocation leaves value
        // at 0.
        return FourthMomentWith(z, n, spacingUM, slopes.Ensure(Size(n - 6)), second.Ensure(Size(n - 12)), value);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

} // namespace rg
