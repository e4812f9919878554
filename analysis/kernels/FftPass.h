#pragma once
// One pass of a dedicated radix R over the butterflies m = mBegin … mEnd − 1 of every block, taken
// Lanes::kWidth at a time (one, two or four neighbouring m in one register). Each lane does the
// same multiplications and additions in the same order, so every width gives the same values.
// Lanes: Value (the register type), kWidth, Load and Store. The template has internal linkage:
// the unit compiled for wider registers instantiates its own copy.
#include "analysis/kernels/FftButterflies.h"
#include "analysis/kernels/FftTwiddleLayout.h"

namespace rg {
namespace {

template <int R, class Lanes>
void PassInLanes(int n, int P, int mBegin, int mEnd, const double* twRe, const double* twIm, double* re, double* im) {
    using T = typename Lanes::Value;
    const int span = P * R;
    for (int base = 0; base < n; base += span) {
        double* br = re + base;
        double* bi = im + base;
        for (int m = mBegin; m + Lanes::kWidth <= mEnd; m += Lanes::kWidth) {
            T xr[R], xi[R];
            xr[0] = Lanes::Load(br + m);
            xi[0] = Lanes::Load(bi + m);
            // The lanes' twiddles lie side by side, those of the next j a step further.
            const int first = fft_layout::TwiddleIndex(P, R, m, 1), step = fft_layout::TwiddleStep(P, m);
            for (int j = 1; j < R; ++j) {
                const T a = Lanes::Load(br + m + j * P), b = Lanes::Load(bi + m + j * P);
                const T wr = Lanes::Load(twRe + first + step * (j - 1)), wi = Lanes::Load(twIm + first + step * (j - 1));
                xr[j] = a * wr - b * wi;
                xi[j] = a * wi + b * wr;
            }
            Butterfly<R>::Run(xr, xi);
            for (int q = 0; q < R; ++q) {
                Lanes::Store(br + m + q * P, xr[q]);
                Lanes::Store(bi + m + q * P, xi[q]);
            }
        }
    }
}

} // namespace
} // namespace rg
