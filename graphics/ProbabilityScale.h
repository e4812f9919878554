#pragma once
// The scales of every normal-probability plot (the bearing-ratio view's and the probability
// dialog's): the labelled and unlabelled material ratios under the plot and the standard
// deviations above it, with their label texts.
#include "platform/core/Numbers.h"

#include <array>
#include <string>

namespace rg::probability_scale {

inline constexpr std::array<double, 9> kLabelledPercents = {0.1, 1, 10, 30, 50, 70, 90, 99, 99.9};
inline constexpr std::array<double, 22> kMinorPercents = {0.2,  0.3,  0.4,  0.5,  0.6,  0.7,  0.8,  0.9,
                                                          5,    20,   40,   60,   80,   95,   99.1, 99.2,
                                                          99.3, 99.4, 99.5, 99.6, 99.7, 99.8};
inline constexpr int kFirstSigma = -3;
inline constexpr int kLastSigma = 3;
// The horizontal axis runs from -3.5 to +3.5 standard deviations.
inline constexpr double kQuantileHalfRange = 3.5;

// "0.1" and "99.9" with one decimal, the others whole.
inline std::string PercentLabel(double percent) {
    return (percent == 0.1 || percent == 99.9) ? FormatC("%.1f", percent) : FormatC("%.f", percent);
}
// "-3s" .. "+3s", and "0" in the middle.
inline std::string SigmaLabel(int sigma) { return sigma == 0 ? std::string("0") : FormatC("%+ds", sigma); }

} // namespace rg::probability_scale
