#pragma once
// Synthetic profiles for the form tests (heights in µm at spacing Δ µm, x = i·Δ).
#include <cmath>
#include <numbers>
#include <vector>

namespace rg::formtest {

// Circle of radius r (µm, positive: concave, centre above) through the centre cx, cz, lower or
// upper arc, sampled at x = i·Δ.
inline std::vector<double> ArcProfile(int n, double spacing, double r, double cx, double cz, bool concave) {
    std::vector<double> z(n);
    for (int i = 0; i < n; ++i) {
        const double dx = i * spacing - cx;
        const double h = std::sqrt(r * r - dx * dx);
        z[i] = concave ? cz - h : cz + h;
    }
    return z;
}

inline void AddSine(std::vector<double>& z, double spacing, double amplitude, double wavelength, double phase = 0.0) {
    for (std::size_t i = 0; i < z.size(); ++i)
        z[i] += amplitude * std::sin(2.0 * std::numbers::pi * i * spacing / wavelength + phase);
}

inline void AddLine(std::vector<double>& z, double spacing, double slope, double intercept) {
    for (std::size_t i = 0; i < z.size(); ++i) z[i] += slope * i * spacing + intercept;
}

// The textbook least-squares line with raw sums: the oracle of the fitted line.
inline void NaiveLine(const std::vector<double>& x, const std::vector<double>& z, double& slope, double& intercept) {
    long double sx = 0, sz = 0, sxx = 0, sxz = 0;
    const long double n = x.size();
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sz += z[i];
        sxx += (long double)x[i] * x[i];
        sxz += (long double)x[i] * z[i];
    }
    slope = (double)((sxz - sx * sz / n) / (sxx - sx * sx / n));
    intercept = (double)((sz - sx * slope) / n);
}

inline double MaxAbs(const double* v, int n, int from = 0, int to = -1) {
    if (to < 0) to = n;
    double m = 0.0;
    for (int i = from; i < to; ++i) m = std::fmax(m, std::fabs(v[i]));
    return m;
}

} // namespace rg::formtest
