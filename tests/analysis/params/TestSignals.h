#pragma once
// Synthetic profiles of the parameter tests. The noise comes from our own generator so that the
// same seed gives the same heights with every standard library.
#include <cmath>
#include <cstdint>
#include <vector>

namespace rg::test {

constexpr double kPi = 3.14159265358979323846;

class Xorshift {
public:
    explicit Xorshift(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Uniform in (0, 1): never 0, so that the logarithm below is finite.
    double Uniform() { return (static_cast<double>(Next() >> 11) + 0.5) * (1.0 / 9007199254740992.0); }
    // Box-Muller, one value per call.
    double Gaussian() {
        const double u1 = Uniform(), u2 = Uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
    }

private:
    std::uint64_t state_;
};

inline std::vector<double> Sine(double amplitude, int samplesPerPeriod, int periods, double phaseSamples = 0.0) {
    std::vector<double> z(static_cast<size_t>(samplesPerPeriod) * periods);
    for (size_t i = 0; i < z.size(); ++i)
        z[i] = amplitude * std::sin(2.0 * kPi * (static_cast<double>(i) + phaseSamples) / samplesPerPeriod);
    return z;
}

// Symmetric triangle from -A to +A, starting at -A (so tips fall on samples when the period is even).
inline double TriangleAt(double amplitude, double period, double x) {
    const double u = x / period - std::floor(x / period);  // 0..1
    return u < 0.5 ? amplitude * (4.0 * u - 1.0) : amplitude * (3.0 - 4.0 * u);
}

inline std::vector<double> Triangle(double amplitude, int samplesPerPeriod, int periods) {
    std::vector<double> z(static_cast<size_t>(samplesPerPeriod) * periods);
    for (size_t i = 0; i < z.size(); ++i) z[i] = TriangleAt(amplitude, samplesPerPeriod, static_cast<double>(i));
    return z;
}

inline std::vector<double> Square(double amplitude, int samplesPerPeriod, int periods) {
    std::vector<double> z(static_cast<size_t>(samplesPerPeriod) * periods);
    for (size_t i = 0; i < z.size(); ++i) z[i] = (i % samplesPerPeriod) < static_cast<size_t>(samplesPerPeriod / 2) ? amplitude : -amplitude;
    return z;
}

inline std::vector<double> Gaussian(int n, double sigma, std::uint64_t seed) {
    Xorshift rng(seed);
    std::vector<double> z(static_cast<size_t>(n));
    for (auto& v : z) v = sigma * rng.Gaussian();
    return z;
}

// Fisher-Yates with our generator.
inline void Shuffle(std::vector<double>& v, std::uint64_t seed) {
    Xorshift rng(seed);
    for (size_t i = v.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(rng.Next() % i);
        std::swap(v[i - 1], v[j]);
    }
}

} // namespace rg::test
