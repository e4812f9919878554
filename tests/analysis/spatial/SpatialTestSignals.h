#pragma once
// Synthetic profiles for the spatial tests: sines and a seeded generator of our own (so the
// random profiles are the same on every platform and library).
#include <cmath>
#include <cstdint>
#include <vector>

namespace rg::test {

inline const double kPi = 4.0 * std::atan(1.0);

// xorshift64*: uniform numbers in [-1, 1).
class SeededNoise {
public:
    explicit SeededNoise(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    double Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const std::uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
        return static_cast<double>(r >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    }

private:
    std::uint64_t state_;
};

// a·sin(2π i / period + phase) for i = 0 .. n - 1 (period in points).
inline std::vector<double> Sine(int n, double amplitude, double periodPoints, double phase = 0.0) {
    std::vector<double> z(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) z[i] = amplitude * std::sin(2.0 * kPi * i / periodPoints + phase);
    return z;
}

// Random walk plus white noise: a profile with structure on every scale.
inline std::vector<double> RandomProfile(int n, std::uint64_t seed, double noise = 0.3) {
    SeededNoise r(seed);
    std::vector<double> z(static_cast<size_t>(n));
    double walk = 0.0;
    for (int i = 0; i < n; ++i) {
        walk += r.Next();
        z[i] = walk + noise * r.Next();
    }
    return z;
}

} // namespace rg::test
