/*
 * Holds the shared helpers for the profile routines: whole point counts of a length, mean absolute
 * height, skewness, a least-squares line, and the sweep progress bar. Each helper works alone on
 * the arrays it is given.
 */
#include "analysis/spatial/SpatialSupport.h"

#include <climits>

namespace rg::spatial_detail {

int WholePointsIn(double lengthMM, double spacingMM) {
    if (!(spacingMM > 0.0) || !(lengthMM > 0.0)) return 0;
    const double ratio = lengthMM / spacingMM;
    // Ratios at or beyond INT_MAX, infinity included, are clamped before the cast, which would
    // otherwise be undefined.
    if (!(ratio < static_cast<double>(INT_MAX))) return INT_MAX;
    // The factor lifts a ratio lying within a relative 1e-12 below a whole number onto it before
    // flooring.
    return static_cast<int>(std::floor(ratio * (1.0 + 1e-12)));
}

double MeanAbsHeight(const double* z, int n) {
    if (n < 1) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += std::fabs(z[i]);
    return sum / n;
}

double Skewness(const double* z, int n) {
    if (n < 1) return 0.0;
    double sq = 0.0, cube = 0.0;
    for (int i = 0; i < n; ++i) {
        sq += z[i] * z[i];
        cube += z[i] * z[i] * z[i];
    }
    const double rq = std::sqrt(sq / n);
    const double denominator = n * rq * rq * rq;
    // A profile of all zeros makes the denominator 0, so the result is 0 rather than a division by
    // zero.
    if (std::fabs(denominator) < 2.220446049250313e-16) return 0.0;
    return cube / denominator;
}

bool FitLineSums(const double* x, const double* z, int n, double* slope, double* intercept) {
    *slope = 0.0;
    *intercept = 0.0;
    if (n < 2) return false;
    double sx = 0.0, sxx = 0.0, sz = 0.0, sxz = 0.0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sxx += x[i] * x[i];
        sz += z[i];
        sxz += x[i] * z[i];
    }
    // d is n times the variance of x; it is 0 when every x is equal, and then no slope exists.
    const double d = sxx - sx * sx / n;
    if (d == 0.0) return false;
    *slope = (sxz - sx * sz / n) / d;
    *intercept = (sz - sx * *slope) / n;
    return true;
}

SweepProgress::SweepProgress(Host* host, const char* text, long long steps) : steps_(steps) {
    if (!host) return;
    window_ = host->CreateProgress();
    // A window that fails to open is dropped, so Done and the destructor do nothing.
    if (window_ && !window_->Open(kProgramTitle, text)) window_.reset();
}

SweepProgress::~SweepProgress() {
    if (window_) window_->OnCancel();
}

void SweepProgress::Done(long long stepsDone) {
    if (!window_ || steps_ <= 0) return;
    // Whole percent, truncated: 3 of 7 steps gives 300 / 7 = 42. shown_ then keeps SetPos from
    // being called until the percent rises.
    const int percent = static_cast<int>(stepsDone * 100 / steps_);
    if (percent > shown_) {
        shown_ = percent;
        window_->SetPos(percent);
    }
}

} // namespace rg::spatial_detail
