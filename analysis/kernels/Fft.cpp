#include "analysis/kernels/Fft.h"

#include "analysis/kernels/FftAvx.h"
#include "analysis/kernels/FftButterflies.h"
#include "analysis/kernels/FftPass.h"
#include "analysis/kernels/FftSimd.h"
#include "analysis/kernels/FftTwiddleLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace rg {

bool FactorFftLength(int n, std::vector<int>& factors) {
    factors.clear();
    if (n < 1) return false;
    int m = n;
    for (int radix : {10, 8, 5, 4, 3, 2}) {
        while (m % radix == 0) {
            factors.push_back(radix);
            m /= radix;
        }
    }
    for (int p = 7; p * p <= m; p += 2) {
        while (m % p == 0) {
            factors.push_back(p);
            m /= p;
        }
    }
    if (m > 1) factors.push_back(m);
    // A lone 2 after an 8 makes two radix-4 passes, which are cheaper than 8 and 2.
    int twoAt = -1, lastEightAt = -1;
    for (int i = 0; i < static_cast<int>(factors.size()); ++i) {
        if (factors[i] == 2) twoAt = i;
        if (factors[i] == 8) lastEightAt = i;
    }
    if (twoAt >= 0 && lastEightAt >= 0) {
        factors[lastEightAt] = 4;
        factors[twoAt] = 4;
    }
    for (int f : factors)
        if (f > kLargestFftFactor) return false;
    return true;
}

bool IsAcceptedFftLength(int n) {
    if (n < 1) return false;
    int m = n;
    for (int p : {2, 3, 5}) while (m % p == 0) m /= p;
    for (int p = 7; p * p <= m; p += 2)
        while (m % p == 0) {
            if (p > kLargestFftFactor) return false;
            m /= p;
        }
    return m <= kLargestFftFactor;
}

int LongestAcceptedFftLength(int n, int minimum) {
    for (int m = n; m >= minimum && m >= 1; --m)
        if (IsAcceptedFftLength(m)) return m;
    return 0;
}

int SmoothEvenFftLength(int minimum) {
    if (minimum < 1) return 0;
    for (long long m = minimum + (minimum % 2); m <= 2147483646LL; m += 2) {
        long long r = m;
        for (int p : {2, 3, 5}) while (r % p == 0) r /= p;
        if (r == 1) return static_cast<int>(m);
    }
    return 0;
}

FftUnitRoots::FftUnitRoots(long long N) { Reset(N); }

void FftUnitRoots::Reset(long long N) {
    N_ = N < 1 ? 1 : N;
    block_ = static_cast<long long>(std::ceil(std::sqrt(static_cast<double>(N_))));
    if (block_ < 1) block_ = 1;
    const long long coarseCount = N_ / block_ + 1;
    fineRe_.resize(block_); fineIm_.resize(block_);
    coarseRe_.resize(coarseCount); coarseIm_.resize(coarseCount);
    const double step = -2.0 * std::numbers::pi / static_cast<double>(N_);
    for (long long b = 0; b < block_; ++b) {
        fineRe_[b] = std::cos(step * static_cast<double>(b));
        fineIm_[b] = std::sin(step * static_cast<double>(b));
    }
    for (long long a = 0; a < coarseCount; ++a) {
        coarseRe_[a] = std::cos(step * static_cast<double>(a * block_));
        coarseIm_[a] = std::sin(step * static_cast<double>(a * block_));
    }
}

void FftUnitRoots::Get(long long k, double& re, double& im) const {
    k %= N_;
    const long long a = k / block_, b = k % block_;
    re = coarseRe_[a] * fineRe_[b] - coarseIm_[a] * fineIm_[b];
    im = coarseRe_[a] * fineIm_[b] + coarseIm_[a] * fineRe_[b];
}

namespace {

using UnitRoots = FftUnitRoots;

// Points of one block of the blocked passes: real and imaginary parts together take 512 KiB.
constexpr int kCacheBlockPoints = 32768;

bool HasDedicatedButterfly(int r) { return r == 2 || r == 3 || r == 4 || r == 5 || r == 8 || r == 10; }

// The input index of the first point of output block `base` (a multiple of the first radix): the
// mixed-radix digits of base / R over the factors after the first, least significant first.
void StartDigits(int base, int radix, const std::vector<int>& factors, const std::vector<int>& after,
                 std::vector<int>& digit, long long& idx) {
    const int stages = static_cast<int>(factors.size());
    digit.assign(stages, 0);
    idx = 0;
    long long q = base / radix;
    for (int s = 1; s < stages && q > 0; ++s) {
        digit[s] = static_cast<int>(q % factors[s]);
        q /= factors[s];
        idx += static_cast<long long>(digit[s]) * after[s];
    }
}

// The next output block's input index: the mixed-radix counter of the digits 1 … stages−1, least
// significant first.
void NextInputBlock(const std::vector<int>& factors, const std::vector<int>& after, std::vector<int>& digit,
                    long long& idx) {
    for (int s = 1; s < static_cast<int>(factors.size()); ++s) {
        idx += after[s];
        if (++digit[s] < factors[s]) break;
        digit[s] = 0;
        idx -= static_cast<long long>(factors[s]) * after[s];
    }
}

// The first pass's inputs: complex numbers as two arrays, or as pairs of neighbouring doubles
// (the even and the odd samples of a real sequence, which the real transform takes as one complex
// sequence of half its length without copying them apart first).
struct SplitInput {
    static constexpr int kStreamsPerInput = 2;
    const double* re;
    const double* im;
    double Re(long long i) const { return re[i]; }
    double Im(long long i) const { return im[i]; }
};

struct PairedInput {
    static constexpr int kStreamsPerInput = 1;
    const double* pairs;
    double Re(long long i) const { return pairs[2 * i]; }
    double Im(long long i) const { return pairs[2 * i + 1]; }
};

// One butterfly of the first pass: the R inputs from idx on, stride apart, to the outputs from base on.
template <int R, class Input>
void FirstButterfly(const Input& in, long long idx, int stride, double* outRe, double* outIm, long long base) {
    double xr[R], xi[R];
    for (int j = 0; j < R; ++j) {
        xr[j] = in.Re(idx + static_cast<long long>(j) * stride);
        xi[j] = in.Im(idx + static_cast<long long>(j) * stride);
    }
    Butterfly<R>::Run(xr, xi);
    for (int q = 0; q < R; ++q) {
        outRe[base + q] = xr[q];
        outIm[base + q] = xi[q];
    }
}

// The first pass over the outputs begin … end − 1 (whole blocks of R), reading the input in
// digit-reversed order.
template <int R, class Input>
void FirstStageFixed(int begin, int end, int stride, const std::vector<int>& factors, const std::vector<int>& after,
                     const Input& in, double* outRe, double* outIm) {
    std::vector<int> digit;
    long long idx = 0;
    StartDigits(begin, R, factors, after, digit, idx);
    for (int base = begin; base < end; base += R) {
        FirstButterfly<R>(in, idx, stride, outRe, outIm, base);
        NextInputBlock(factors, after, digit, idx);
    }
}

// Advances the digits of the factors lowest … last (the last counting fastest) by one, and the
// input index and the output block with them.
inline void NextInputOrderBlock(int lowest, const std::vector<int>& factors, const std::vector<int>& after,
                                const std::vector<int>& before, std::vector<int>& digit, long long& idx,
                                long long& base) {
    for (int s = static_cast<int>(factors.size()) - 1; s >= lowest; --s) {
        idx += after[s];
        base += before[s];
        if (++digit[s] < factors[s]) break;
        digit[s] = 0;
        idx -= static_cast<long long>(factors[s]) * after[s];
        base -= static_cast<long long>(factors[s]) * before[s];
    }
}

// The whole first pass with the butterflies taken in the order of their inputs: the digit of the
// last factor (input step 1) counts fastest, so each of the R input streams is read in sequence and
// only the writes jump, a whole block of R outputs at a time.
template <int R, class Input>
void FirstStageFixedInInputOrder(int n, int stride, const std::vector<int>& factors, const std::vector<int>& after,
                                 const std::vector<int>& before, const Input& in, double* outRe, double* outIm) {
    const int stages = static_cast<int>(factors.size());
    std::vector<int> digit(stages, 0);
    long long idx = 0;
    long long base = 0;
    // Where the butterflies read more streams than the processor follows well, and the second
    // factor's input step is not a multiple of 4 KiB, its digit counts fastest instead: the
    // outputs are then written in sequence too, and the few input lines each run of it touches
    // stay in the cache until the next run reads their neighbouring values. (With power-of-two
    // steps those lines would all compete for one set of the cache.)
    constexpr int kFollowedStreams = 16;
    if (R * Input::kStreamsPerInput > kFollowedStreams && stages >= 3 && after[1] % 512 != 0) {
        const int inner = factors[1];
        for (int count = 0; count < n; count += R * inner) {
            long long i = idx, b = base;
            for (int d = 0; d < inner; ++d, i += after[1], b += R) FirstButterfly<R>(in, i, stride, outRe, outIm, b);
            NextInputOrderBlock(2, factors, after, before, digit, idx, base);
        }
        return;
    }
    for (int count = 0; count < n; count += R) {
        FirstButterfly<R>(in, idx, stride, outRe, outIm, base);
        NextInputOrderBlock(1, factors, after, before, digit, idx, base);
    }
}

template <class Input>
void FirstStageOdd(int begin, int end, int r, int stride, const std::vector<int>& factors,
                   const std::vector<int>& after, const double* cosT, const double* sinT, const Input& in,
                   double* outRe, double* outIm) {
    std::vector<int> digit;
    long long idx = 0;
    StartDigits(begin, r, factors, after, digit, idx);
    double xr[kLargestFftFactor], xi[kLargestFftFactor];
    for (int base = begin; base < end; base += r) {
        for (int j = 0; j < r; ++j) {
            xr[j] = in.Re(idx + static_cast<long long>(j) * stride);
            xi[j] = in.Im(idx + static_cast<long long>(j) * stride);
        }
        OddButterfly(r, cosT, sinT, xr, xi, [&](int q, double vr, double vi) {
            outRe[base + q] = vr;
            outIm[base + q] = vi;
        });
        NextInputBlock(factors, after, digit, idx);
    }
}

using fft_layout::TwiddleIndex;
using fft_layout::TwiddleStep;

struct ScalarLanes {
    using Value = double;
    static constexpr int kWidth = 1;
    static double Load(const double* p) { return *p; }
    static void Store(double* p, double v) { *p = v; }
};

// The butterflies m = mBegin … P − 1 of a pass (those before it done four at a time elsewhere):
// two at a time, the last one alone.
template <int R>
void StageFixed(int n, int P, const double* twRe, const double* twIm, double* re, double* im, int mBegin = 0) {
    int m = mBegin;
#if defined(RG_FFT_PAIRS)
    m += (P - mBegin) & ~1;
    PassInLanes<R, PairLanes>(n, P, mBegin, m, twRe, twIm, re, im);
#endif
    PassInLanes<R, ScalarLanes>(n, P, m, P, twRe, twIm, re, im);
}

void StageOdd(int n, int P, int r, const double* twRe, const double* twIm, const double* cosT, const double* sinT,
              double* re, double* im) {
    const int span = P * r;
    for (int base = 0; base < n; base += span) {
        double* br = re + base;
        double* bi = im + base;
        int m = 0;
#if defined(RG_FFT_PAIRS)
        Pair pr[kLargestFftFactor], pi[kLargestFftFactor];
        for (; m + 1 < P; m += 2) {
            pr[0] = LoadPair(br + m);
            pi[0] = LoadPair(bi + m);
            const int first = TwiddleIndex(P, r, m, 1), step = TwiddleStep(P, m);
            const double* pairRe = twRe + first;
            const double* pairIm = twIm + first;
            for (int j = 1; j < r; ++j) {
                const Pair a = LoadPair(br + m + j * P), b = LoadPair(bi + m + j * P);
                const Pair wr = LoadPair(pairRe + step * (j - 1)), wi = LoadPair(pairIm + step * (j - 1));
                pr[j] = a * wr - b * wi;
                pi[j] = a * wi + b * wr;
            }
            OddButterfly(r, cosT, sinT, pr, pi, [&](int q, Pair vr, Pair vi) {
                StorePair(br + m + q * P, vr);
                StorePair(bi + m + q * P, vi);
            });
        }
#endif
        double xr[kLargestFftFactor], xi[kLargestFftFactor];
        for (; m < P; ++m) {
            xr[0] = br[m];
            xi[0] = bi[m];
            for (int j = 1; j < r; ++j) {
                const double a = br[m + j * P], b = bi[m + j * P];
                const int t = TwiddleIndex(P, r, m, j);
                const double wr = twRe[t], wi = twIm[t];
                xr[j] = a * wr - b * wi;
                xi[j] = a * wi + b * wr;
            }
            OddButterfly(r, cosT, sinT, xr, xi, [&](int q, double vr, double vi) {
                br[m + q * P] = vr;
                bi[m + q * P] = vi;
            });
        }
    }
}

} // namespace

void FftPlan::CommitTwiddleMemory(std::size_t count) {
    CommitPagesNow(twRe_.Ensure(count), count * sizeof(double));
    CommitPagesNow(twIm_.Ensure(count), count * sizeof(double));
}

bool FftPlan::Prepare(int n) {
    n_ = 0;
    factors_.clear();
    if (!FactorFftLength(n, factors_)) {
        factors_.clear();
        return false;
    }
    const int stages = static_cast<int>(factors_.size());
    before_.assign(stages, 1);
    after_.assign(stages, 1);
    for (int s = 1; s < stages; ++s) before_[s] = before_[s - 1] * factors_[s - 1];
    for (int s = stages - 2; s >= 0; --s) after_[s] = after_[s + 1] * factors_[s + 1];

    // Twiddles of stage s: e^(−2πi·m·j/(P·r)) for 1 ≤ j < r, m < P; all stages together hold n − 1.
    twOffset_.assign(stages, 0);
    std::size_t total = 0;
    for (int s = 0; s < stages; ++s) {
        twOffset_[s] = static_cast<int>(total);
        total += static_cast<std::size_t>(before_[s]) * (factors_[s] - 1);
    }
    double* const twRe = twRe_.Ensure(total);
    double* const twIm = twIm_.Ensure(total);
    // The first pass reads the input in digit-reversed order and needs no twiddles.
    if (stages > 0) {
        std::fill(twRe, twRe + (factors_[0] - 1), 0.0);
        std::fill(twIm, twIm + (factors_[0] - 1), 0.0);
    }
    for (int s = 1; s < stages; ++s) {
        const int P = before_[s], r = factors_[s];
        UnitRoots roots(static_cast<long long>(P) * r);
        double* tr = twRe + twOffset_[s];
        double* ti = twIm + twOffset_[s];
        for (int m = 0; m < P; ++m)
            for (int j = 1; j < r; ++j) {
                const int t = TwiddleIndex(P, r, m, j);
                roots.Get(static_cast<long long>(m) * j, tr[t], ti[t]);
            }
    }
    oddCos_.assign(stages, {});
    oddSin_.assign(stages, {});
    for (int s = 0; s < stages; ++s) {
        const int r = factors_[s];
        if (HasDedicatedButterfly(r)) continue;
        oddCos_[s].resize(r);
        oddSin_[s].resize(r);
        for (int k = 0; k < r; ++k) {
            const double angle = 2.0 * std::numbers::pi * k / r;
            oddCos_[s][k] = std::cos(angle);
            oddSin_[s][k] = std::sin(angle);
        }
    }
    wideLanes_ = wideLanesWanted_ && FftWideLanesAvailable();
    n_ = n;
    return true;
}

template <class Input>
void FftPlan::FirstStage(int begin, int end, const Input& in, double* outRe, double* outIm) const {
    const int r = factors_[0];
    const int stride = after_[0];
    switch (r) {
    case 2: FirstStageFixed<2>(begin, end, stride, factors_, after_, in, outRe, outIm); break;
    case 3: FirstStageFixed<3>(begin, end, stride, factors_, after_, in, outRe, outIm); break;
    case 4: FirstStageFixed<4>(begin, end, stride, factors_, after_, in, outRe, outIm); break;
    case 5: FirstStageFixed<5>(begin, end, stride, factors_, after_, in, outRe, outIm); break;
    case 8: FirstStageFixed<8>(begin, end, stride, factors_, after_, in, outRe, outIm); break;
    case 10: FirstStageFixed<10>(begin, end, stride, factors_, after_, in, outRe, outIm); break;
    default:
        FirstStageOdd(begin, end, r, stride, factors_, after_, oddCos_[0].data(), oddSin_[0].data(), in, outRe, outIm);
    }
}

template <class Input>
bool FftPlan::FirstStageInInputOrder(const Input& in, double* outRe, double* outIm) const {
    const int stride = after_[0];
    switch (factors_[0]) {
    case 2: FirstStageFixedInInputOrder<2>(n_, stride, factors_, after_, before_, in, outRe, outIm); return true;
    case 3: FirstStageFixedInInputOrder<3>(n_, stride, factors_, after_, before_, in, outRe, outIm); return true;
    case 4: FirstStageFixedInInputOrder<4>(n_, stride, factors_, after_, before_, in, outRe, outIm); return true;
    case 5: FirstStageFixedInInputOrder<5>(n_, stride, factors_, after_, before_, in, outRe, outIm); return true;
    case 8: FirstStageFixedInInputOrder<8>(n_, stride, factors_, after_, before_, in, outRe, outIm); return true;
    case 10: FirstStageFixedInInputOrder<10>(n_, stride, factors_, after_, before_, in, outRe, outIm); return true;
    default: return false;
    }
}

void FftPlan::Stage(int s, int n, double* re, double* im) const {
    const int P = before_[s], r = factors_[s];
    const double* tr = twRe_.data() + twOffset_[s];
    const double* ti = twIm_.data() + twOffset_[s];
    int mBegin = 0;
    if (wideLanes_ && HasDedicatedButterfly(r) && fft_layout::QuadEnd(P) > 0) {
        FftStageQuads(r, n, P, tr, ti, re, im);
        mBegin = fft_layout::QuadEnd(P);
        if (mBegin == P) return;
    }
    switch (r) {
    case 2: StageFixed<2>(n, P, tr, ti, re, im, mBegin); break;
    case 3: StageFixed<3>(n, P, tr, ti, re, im, mBegin); break;
    case 4: StageFixed<4>(n, P, tr, ti, re, im, mBegin); break;
    case 5: StageFixed<5>(n, P, tr, ti, re, im, mBegin); break;
    case 8: StageFixed<8>(n, P, tr, ti, re, im, mBegin); break;
    case 10: StageFixed<10>(n, P, tr, ti, re, im, mBegin); break;
    default: StageOdd(n, P, r, tr, ti, oddCos_[s].data(), oddSin_[s].data(), re, im);
    }
}

#if defined(RG_FFT_AVX)
bool FftWideLanesAvailable() {
    static const bool available = __builtin_cpu_supports("avx");
    return available;
}
#else
bool FftWideLanesAvailable() { return false; }
#endif

void FftPlan::Forward(const double* inRe, const double* inIm, double* outRe, double* outIm) const {
    Run(SplitInput{inRe, inIm}, outRe, outIm);
}

void FftPlan::ForwardPaired(const double* pairs, double* outRe, double* outIm) const {
    Run(PairedInput{pairs}, outRe, outIm);
}

template <class Input>
void FftPlan::Run(const Input& in, double* outRe, double* outIm) const {
    if (n_ < 1) throw std::logic_error("FftPlan used before Prepare");
    if (n_ == 1) {
        outRe[0] = in.Re(0);
        outIm[0] = in.Im(0);
        return;
    }
    // The first pass reads the input in digit-reversed order, so no separate permutation is needed.
    // The passes whose butterflies stay within blocks that fit the cache run block by block, all of
    // them on one block before the next; only the last, long-span passes sweep the whole array.
    // Every butterfly sees the same values either way.
    const int stages = static_cast<int>(factors_.size());
    int blocked = 0;  // passes 0 … blocked run block by block
    while (blocked + 1 < stages && before_[blocked + 1] * factors_[blocked + 1] <= kCacheBlockPoints) ++blocked;
    const int block = blocked > 0 ? before_[blocked] * factors_[blocked] : n_;
    const bool firstDone = n_ > kCacheBlockPoints && FirstStageInInputOrder(in, outRe, outIm);
    for (int begin = 0; begin < n_; begin += block) {
        if (!firstDone) FirstStage(begin, begin + block, in, outRe, outIm);
        for (int s = 1; s <= blocked; ++s) Stage(s, block, outRe + begin, outIm + begin);
    }
    for (int s = blocked + 1; s < stages; ++s) Stage(s, n_, outRe, outIm);
}

void FftPlan::Inverse(const double* inRe, const double* inIm, double* outRe, double* outIm) const {
    // Swapping real and imaginary parts on both sides turns the forward transform into the
    // unscaled inverse one, without touching the caller's input.
    Forward(inIm, inRe, outIm, outRe);
    const double scale = 1.0 / n_;
    for (int k = 0; k < n_; ++k) {
        outRe[k] *= scale;
        outIm[k] *= scale;
    }
}

bool RealFftPlan::Prepare(int n) {
    n_ = 0;
    if (n < 2 || n % 2 != 0 || !half_.Prepare(n / 2)) return false;
    roots_.Reset(n);
    n_ = n;
    return true;
}

void RealFftPlan::Forward(const double* input, double* outRe, double* outIm, double* work) const {
    ForwardZeroPadded(input, n_, outRe, outIm, work);
}

namespace {

// The count samples and the zeros after them as N complex numbers, even samples as real parts.
void FillPairs(const double* input, int count, int N, double* zr, double* zi) {
    const int pairs = count / 2;
    for (int k = 0; k < pairs; ++k) {
        zr[k] = input[2 * k];
        zi[k] = input[2 * k + 1];
    }
    for (int k = pairs; k < N; ++k) {
        zr[k] = 2 * k < count ? input[2 * k] : 0.0;
        zi[k] = 0.0;
    }
}

} // namespace

void RealFftPlan::ForwardZeroPadded(const double* input, int count, double* outRe, double* outIm,
                                    double* work) const {
    const int N = n_ / 2;
    double* zr = work;
    double* zi = work + N;
    double* Zr = work + 2 * static_cast<std::size_t>(N);
    double* Zi = work + 3 * static_cast<std::size_t>(N);
    // Even samples as real parts, odd samples as imaginary parts.
    count = count < 0 ? 0 : (count > n_ ? n_ : count);
    if (count == n_) {
        half_.ForwardPaired(input, Zr, Zi);
    } else {
        FillPairs(input, count, N, zr, zi);
        half_.Forward(zr, zi, Zr, Zi);
    }
    // Untangle: E_k = (Z_k + conj Z_(N−k))/2 is the spectrum of the even samples, O_k =
    // (Z_k − conj Z_(N−k))/(2i) that of the odd ones; X_k = E_k + W^k·O_k.
    FftUnitRoots::Walk w(roots_);
    for (int k = 0; k <= N; ++k, w.Next()) {
        const int a = k == N ? 0 : k, b = k == 0 ? 0 : N - k;  // k mod N and (N − k) mod N
        const double er = 0.5 * (Zr[a] + Zr[b]), ei = 0.5 * (Zi[a] - Zi[b]);
        const double or_ = 0.5 * (Zi[a] + Zi[b]), oi = -0.5 * (Zr[a] - Zr[b]);
        const double wr = w.Re(), wi = w.Im();
        outRe[k] = er + wr * or_ - wi * oi;
        outIm[k] = ei + wr * oi + wi * or_;
    }
}

void RealFftPlan::Inverse(const double* inRe, const double* inIm, double* output, double* work) const {
    const int N = n_ / 2;
    double* Zr = work;
    double* Zi = work + N;
    double* zr = work + 2 * static_cast<std::size_t>(N);
    double* zi = work + 3 * static_cast<std::size_t>(N);
    FftUnitRoots::Walk w(roots_);
    for (int k = 0; k < N; ++k, w.Next()) {
        // Lines 0 and N of a real sequence are real.
        const double xr = inRe[k], xi = k == 0 ? 0.0 : inIm[k];
        const double yr = inRe[N - k], yi = (N - k == N || N - k == 0) ? 0.0 : inIm[N - k];
        // E_k = (X_k + conj X_(N−k))/2, O_k = (X_k − conj X_(N−k))·W^(−k)/2, Z_k = E_k + i·O_k
        const double er = 0.5 * (xr + yr), ei = 0.5 * (xi - yi);
        const double dr = 0.5 * (xr - yr), di = 0.5 * (xi + yi);
        const double wr = w.Re(), wi = w.Im();
        const double or_ = dr * wr + di * wi, oi = di * wr - dr * wi;
        Zr[k] = er - oi;
        Zi[k] = ei + or_;
    }
    // The half-length inverse (the forward transform with real and imaginary parts swapped), its
    // scaling done as its values are laid out in order.
    half_.Forward(Zi, Zr, zi, zr);
    const double scale = 1.0 / N;
    for (int k = 0; k < N; ++k) {
        output[2 * k] = zr[k] * scale;
        output[2 * k + 1] = zi[k] * scale;
    }
}

int MixedRadixFFT(int n, const double* inRe, const double* inIm, double* outRe, double* outIm) {
    FftPlan plan;
    if (!plan.Prepare(n)) return 0;
    plan.Forward(inRe, inIm, outRe, outIm);
    return 1;
}

int InverseFFT(int n, const double* inRe, const double* inIm, double* outRe, double* outIm) {
    FftPlan plan;
    if (!plan.Prepare(n)) return 0;
    plan.Inverse(inRe, inIm, outRe, outIm);
    return 1;
}

} // namespace rg
