#pragma once
// Small oracles shared by the kernel tests.
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace rg::test {

// The O(n²) DFT with the forward sign, in long double so it is the more accurate of the two.
inline void NaiveDft(const std::vector<double>& re, const std::vector<double>& im, std::vector<double>& outRe,
                     std::vector<double>& outIm) {
    const std::size_t n = re.size();
    outRe.assign(n, 0.0);
    outIm.assign(n, 0.0);
    std::vector<long double> cosT(n), sinT(n);
    for (std::size_t m = 0; m < n; ++m) {
        const long double angle = -2.0L * std::numbers::pi_v<long double> * m / n;
        cosT[m] = std::cos(angle);
        sinT[m] = std::sin(angle);
    }
    for (std::size_t k = 0; k < n; ++k) {
        long double sr = 0.0L, si = 0.0L;
        std::size_t jk = 0;
        for (std::size_t j = 0; j < n; ++j, jk = (jk + k) % n) {
            const long double c = cosT[jk], s = sinT[jk];
            sr += re[j] * c - im[j] * s;
            si += re[j] * s + im[j] * c;
        }
        outRe[k] = static_cast<double>(sr);
        outIm[k] = static_cast<double>(si);
    }
}

inline std::vector<double> RandomVector(std::size_t n, unsigned seed, double amplitude = 1.0) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-amplitude, amplitude);
    std::vector<double> v(n);
    for (auto& x : v) x = dist(gen);
    return v;
}

// Amplitude of the sine/cosine of the given wavelength (in points) in v[from … to], by least squares
// on sin and cos (the window need not hold whole periods).
inline double FittedAmplitude(const std::vector<double>& v, int from, int to, double wavelengthPoints) {
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (int i = from; i <= to; ++i) {
        const double a = 2.0 * std::numbers::pi * i / wavelengthPoints;
        const double s = std::sin(a), c = std::cos(a);
        ss += s * s; cc += c * c; sc += s * c; ys += v[i] * s; yc += v[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double A = (ys * cc - yc * sc) / det;
    const double B = (yc * ss - ys * sc) / det;
    return std::hypot(A, B);
}

} // namespace rg::test
