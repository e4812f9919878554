// The transforms against their plain form, bit for bit: the results and profile files of a job
// print what the filters make of them, so the passes may be arranged for speed (blocks, pairs of
// butterflies, fused copies) but every butterfly must see the same values and round the same way.
// The plain form: the input in mixed-radix digit-reversed order, then each pass over the whole
// array in turn, one scalar butterfly at a time, with the twiddles from FftUnitRoots; the real
// transforms untangle the half-length complex one as written out below.
#include "analysis/kernels/Fft.h"
#include "analysis/kernels/FftAvx.h"
#include "analysis/kernels/FftButterflies.h"

#include "KernelTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace rg {
namespace {

template <int R>
void RunFixed(double* xr, double* xi) {
    Butterfly<R>::Run(xr, xi);
}

// The radix-r DFT of x in place.
void PlainButterfly(int r, double* xr, double* xi) {
    switch (r) {
    case 2: RunFixed<2>(xr, xi); return;
    case 3: RunFixed<3>(xr, xi); return;
    case 4: RunFixed<4>(xr, xi); return;
    case 5: RunFixed<5>(xr, xi); return;
    case 8: RunFixed<8>(xr, xi); return;
    case 10: RunFixed<10>(xr, xi); return;
    default: break;
    }
    std::vector<double> c(r), s(r), outR(r), outI(r);
    for (int k = 0; k < r; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / r;
        c[k] = std::cos(angle);
        s[k] = std::sin(angle);
    }
    OddButterfly(r, c.data(), s.data(), xr, xi, [&](int q, double vr, double vi) {
        outR[q] = vr;
        outI[q] = vi;
    });
    std::copy(outR.begin(), outR.end(), xr);
    std::copy(outI.begin(), outI.end(), xi);
}

void PlainForward(int n, const double* inRe, const double* inIm, double* outRe, double* outIm) {
    std::vector<int> f;
    ASSERT_TRUE(FactorFftLength(n, f));
    const int stages = static_cast<int>(f.size());
    std::vector<long long> before(stages, 1), after(stages, 1);
    for (int s = 1; s < stages; ++s) before[s] = before[s - 1] * f[s - 1];
    for (int s = stages - 2; s >= 0; --s) after[s] = after[s + 1] * f[s + 1];
    // Output position Σ d_s·before[s] takes the input Σ d_s·after[s].
    for (int o = 0; o < n; ++o) {
        long long rest = o, from = 0;
        for (int s = 0; s < stages; ++s) {
            from += (rest % f[s]) * after[s];
            rest /= f[s];
        }
        outRe[o] = inRe[from];
        outIm[o] = inIm[from];
    }
    std::vector<double> xr(kLargestFftFactor), xi(kLargestFftFactor);
    for (int s = 0; s < stages; ++s) {
        const int r = f[s];
        const long long P = before[s];
        const FftUnitRoots roots(P * r);
        for (long long base = 0; base < n; base += P * r) {
            for (long long m = 0; m < P; ++m) {
                for (int j = 0; j < r; ++j) {
                    const double a = outRe[base + m + j * P], b = outIm[base + m + j * P];
                    if (s == 0 || j == 0) {
                        xr[j] = a;
                        xi[j] = b;
                        continue;
                    }
                    double wr = 0.0, wi = 0.0;
                    roots.Get(m * j, wr, wi);
                    xr[j] = a * wr - b * wi;
                    xi[j] = a * wi + b * wr;
                }
                PlainButterfly(r, xr.data(), xi.data());
                for (int q = 0; q < r; ++q) {
                    outRe[base + m + q * P] = xr[q];
                    outIm[base + m + q * P] = xi[q];
                }
            }
        }
    }
}

// Lines 0 … n/2 of count real inputs followed by zeros, n even.
void PlainRealForward(int n, const double* input, int count, double* outRe, double* outIm) {
    const int N = n / 2;
    std::vector<double> zr(N, 0.0), zi(N, 0.0), Zr(N), Zi(N);
    for (int j = 0; j < count; ++j) (j % 2 == 0 ? zr : zi)[j / 2] = input[j];
    PlainForward(N, zr.data(), zi.data(), Zr.data(), Zi.data());
    const FftUnitRoots roots(n);
    for (int k = 0; k <= N; ++k) {
        const int a = k % N, b = (N - k) % N;
        const double er = 0.5 * (Zr[a] + Zr[b]), ei = 0.5 * (Zi[a] - Zi[b]);
        const double or_ = 0.5 * (Zi[a] + Zi[b]), oi = -0.5 * (Zr[a] - Zr[b]);
        double wr = 0.0, wi = 0.0;
        roots.Get(k, wr, wi);
        outRe[k] = er + wr * or_ - wi * oi;
        outIm[k] = ei + wr * oi + wi * or_;
    }
}

// The n real values of the lines 0 … n/2, scaled by 1/n: the conjugate-symmetric spectrum folded
// into one of half the length, whose inverse transform (by swapping real and imaginary parts of
// the forward one) holds the even values as real parts and the odd ones as imaginary parts.
void PlainRealInverse(int n, const double* inRe, const double* inIm, double* output) {
    const int N = n / 2;
    std::vector<double> Zr(N), Zi(N), zr(N), zi(N);
    const FftUnitRoots roots(n);
    for (int k = 0; k < N; ++k) {
        const double xr = inRe[k], xi = k == 0 ? 0.0 : inIm[k];
        const double yr = inRe[N - k], yi = (N - k == N || N - k == 0) ? 0.0 : inIm[N - k];
        const double er = 0.5 * (xr + yr), ei = 0.5 * (xi - yi);
        const double dr = 0.5 * (xr - yr), di = 0.5 * (xi + yi);
        double wr = 0.0, wi = 0.0;
        roots.Get(k, wr, wi);
        const double or_ = dr * wr + di * wi, oi = di * wr - dr * wi;
        Zr[k] = er - oi;
        Zi[k] = ei + or_;
    }
    PlainForward(N, Zi.data(), Zr.data(), zi.data(), zr.data());
    const double scale = 1.0 / N;
    for (int k = 0; k < N; ++k) {
        output[2 * k] = zr[k] * scale;
        output[2 * k + 1] = zi[k] * scale;
    }
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Every dedicated radix and the general odd one up to the largest prime factor, and lengths whose
// passes fit one cache block and lengths that need several (the first pass then reads the input
// in sequence). The real transforms below take the profile lengths themselves.
const std::vector<int> kComplexLengths{1,    2,    3,     7,     8,     16,    48,     210,   499,
                                       1000, 1008, 2994,  32768, 40000, 65536, 100000, 262144};

// The passes of two butterflies and, where the processor has them, of four.
class FftSameBits : public ::testing::TestWithParam<bool> {};

TEST_P(FftSameBits, ForwardAndInverseAsThePlainPasses) {
    for (const int n : kComplexLengths) {
        const auto re = test::RandomVector(n, 5u + n, 3.0), im = test::RandomVector(n, 9u + n, 2.0);
        std::vector<double> plainRe(n), plainIm(n), outRe(n), outIm(n);
        PlainForward(n, re.data(), im.data(), plainRe.data(), plainIm.data());
        FftPlan plan;
        plan.PreferWideLanes(GetParam());
        ASSERT_TRUE(plan.Prepare(n)) << n;
        if (GetParam() && FftWideLanesAvailable()) {
            EXPECT_TRUE(plan.UsesWideLanes());
        }
        plan.Forward(re.data(), im.data(), outRe.data(), outIm.data());
        EXPECT_TRUE(SameBits(outRe, plainRe) && SameBits(outIm, plainIm)) << "forward, n = " << n;
        // The inverse: the forward transform with real and imaginary parts swapped, scaled by 1/n.
        PlainForward(n, im.data(), re.data(), plainIm.data(), plainRe.data());
        const double scale = 1.0 / n;
        for (int k = 0; k < n; ++k) {
            plainRe[k] *= scale;
            plainIm[k] *= scale;
        }
        plan.Inverse(re.data(), im.data(), outRe.data(), outIm.data());
        EXPECT_TRUE(SameBits(outRe, plainRe) && SameBits(outIm, plainIm)) << "inverse, n = " << n;
    }
}

TEST_P(FftSameBits, RealTransformsAsThePlainUntangling) {
    struct Case {
        int n, count;
    };
    for (const Case c : std::vector<Case>{{2, 2}, {4, 3}, {16, 16}, {30, 17}, {1000, 1000}, {2994, 2000},
                                          {65536, 65536}, {200000, 199999}, {524288, 400001},
                                          {750000, 750000}}) {
        const auto x = test::RandomVector(c.n, 21u + c.n, 4.0);
        const int lines = c.n / 2 + 1;
        std::vector<double> plainRe(lines), plainIm(lines), re(lines), im(lines), work(2 * c.n);
        PlainRealForward(c.n, x.data(), c.count, plainRe.data(), plainIm.data());
        RealFftPlan plan;
        plan.PreferWideLanes(GetParam());
        ASSERT_TRUE(plan.Prepare(c.n)) << c.n;
        plan.ForwardZeroPadded(x.data(), c.count, re.data(), im.data(), work.data());
        EXPECT_TRUE(SameBits(re, plainRe) && SameBits(im, plainIm)) << "forward, n = " << c.n << ", " << c.count;

        // A spectrum as the Gaussian filter leaves it: weighted lines, imaginary parts of the
        // lines 0 and n/2 not zero (they are to be ignored).
        for (int k = 0; k < lines; ++k) {
            const double weight = std::exp(-1e-4 * k);
            re[k] *= weight;
            im[k] *= weight;
        }
        std::vector<double> plainOut(c.n), out(c.n);
        PlainRealInverse(c.n, re.data(), im.data(), plainOut.data());
        plan.Inverse(re.data(), im.data(), out.data(), work.data());
        EXPECT_TRUE(SameBits(out, plainOut)) << "inverse, n = " << c.n;
        plan.Inverse(re.data(), im.data(), work.data(), work.data());
        EXPECT_TRUE(SameBits(std::vector<double>(work.begin(), work.begin() + c.n), plainOut))
                << "inverse into its work, n = " << c.n;
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, FftSameBits, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

} // namespace
} // namespace rg
