#pragma once
// Mixed-radix FFT of any length whose prime factors are all at most 500. Complex sequences are
// two separate arrays (real parts, imaginary parts). The transform keeps no global state: a plan
// holds the factors and twiddle factors of one length and may be reused for any number of
// transforms of that length.
#include "analysis/numeric/LargeArray.h"

#include <vector>

namespace rg {

inline constexpr int kLargestFftFactor = 500;

// Factors n by the preferred radices 10, 8, 5, 4, 3, 2 and then the remaining primes (an 8
// followed by a lone 2 becomes 4·4). False when n < 1 or a factor exceeds 500.
bool FactorFftLength(int n, std::vector<int>& factors);
// True when the transform accepts the length n.
bool IsAcceptedFftLength(int n);
// The longest length ≤ n that the transform accepts and that is at least minimum; 0 when none.
int LongestAcceptedFftLength(int n, int minimum);
// The shortest even length ≥ minimum whose only prime factors are 2, 3 and 5 (the fast radices);
// 0 when minimum < 1 or no such length fits an int.
int SmoothEvenFftLength(int minimum);

class FftPlan {
public:
    // False (and an empty plan) when the length is refused; throws std::bad_alloc when short of memory.
    bool Prepare(int n);
    int Length() const { return n_; }
    const std::vector<int>& Factors() const { return factors_; }
    // Whether the passes take four butterflies at a time where the processor can (the default), or
    // two; the values are the same either way. Takes effect at the next Prepare.
    void PreferWideLanes(bool wanted) { wideLanesWanted_ = wanted; }
    bool UsesWideLanes() const { return wideLanes_; }
    // Commits room for the twiddles of lengths up to count + 1 now, so that a later Prepare
    // writes into memory already committed (see CommitPagesNow).
    void CommitTwiddleMemory(std::size_t count);

    // Unscaled forward transform X_k = Σ x_j·e^(−2πi·jk/n). Input and output are distinct arrays
    // of Length() elements; the input is not changed.
    void Forward(const double* inRe, const double* inIm, double* outRe, double* outIm) const;
    // The same for the input as pairs: pairs[2j] + i·pairs[2j + 1], j < Length().
    void ForwardPaired(const double* pairs, double* outRe, double* outIm) const;
    // Inverse transform x_j = (1/n)·Σ X_k·e^(+2πi·jk/n); the input is not changed.
    void Inverse(const double* inRe, const double* inIm, double* outRe, double* outIm) const;

private:
    template <class Input>
    void Run(const Input& in, double* outRe, double* outIm) const;
    // The first pass for the outputs begin … end − 1; a later pass over the n points at re, im.
    template <class Input>
    void FirstStage(int begin, int end, const Input& in, double* outRe, double* outIm) const;
    void Stage(int s, int n, double* re, double* im) const;
    // The whole first pass with the inputs read in sequence; false for the general odd radices.
    template <class Input>
    bool FirstStageInInputOrder(const Input& in, double* outRe, double* outIm) const;

    int n_ = 0;
    bool wideLanesWanted_ = true, wideLanes_ = false;
    std::vector<int> factors_;
    std::vector<int> before_;    // product of the factors before each position
    std::vector<int> after_;     // product of the factors after each position
    std::vector<int> twOffset_;  // start of each stage's twiddles in twRe_/twIm_
    // Twiddles in blocks with huge pages: a plan for 750,000 points holds 6 MB of them.
    LargeArray<double> twRe_, twIm_;
    // cos(2πk/r) and sin(2πk/r) for the general odd butterfly, per stage (empty for dedicated radices)
    std::vector<std::vector<double>> oddCos_, oddSin_;
};

// e^(−2πi·k/N) through a coarse and a fine table of about √N entries each (every value within a
// few ulps, and the same value however it is reached): the plans' twiddle factors.
class FftUnitRoots {
public:
    FftUnitRoots() = default;
    explicit FftUnitRoots(long long N);
    void Reset(long long N);
    void Get(long long k, double& re, double& im) const;

    // The roots for k = 0, 1, 2, … in turn, without a division per step.
    class Walk {
    public:
        explicit Walk(const FftUnitRoots& r) : r_(r) { Form(); }
        void Next() {
            if (++b_ == r_.block_) {
                b_ = 0;
                ++a_;
            }
            Form();
        }
        double Re() const { return re_; }
        double Im() const { return im_; }

    private:
        void Form() {
            re_ = r_.coarseRe_[a_] * r_.fineRe_[b_] - r_.coarseIm_[a_] * r_.fineIm_[b_];
            im_ = r_.coarseRe_[a_] * r_.fineIm_[b_] + r_.coarseIm_[a_] * r_.fineRe_[b_];
        }
        const FftUnitRoots& r_;
        long long a_ = 0, b_ = 0;
        double re_ = 0.0, im_ = 0.0;
    };

private:
    long long N_ = 1, block_ = 1;
    std::vector<double> fineRe_, fineIm_, coarseRe_, coarseIm_;
};

// Transform of real sequences of even length n through one complex transform of length n/2, half
// the work of the complex transform. The spectrum is Hermitian, so only lines 0 … n/2 are kept.
class RealFftPlan {
public:
    // False when n is odd or refused.
    bool Prepare(int n);
    int Length() const { return n_; }
    // As FftPlan::PreferWideLanes.
    void PreferWideLanes(bool wanted) { half_.PreferWideLanes(wanted); }
    bool UsesWideLanes() const { return half_.UsesWideLanes(); }
    // Commits the memory of plans of even lengths up to n now (CommitTwiddleMemory).
    void CommitMemory(int n) { half_.CommitTwiddleMemory(static_cast<std::size_t>(n < 2 ? 1 : n / 2)); }
    // X_k for k = 0 … n/2 (n/2 + 1 values each) of the n real inputs. work holds 2·n doubles.
    void Forward(const double* input, double* outRe, double* outIm, double* work) const;
    // The same for count ≤ n inputs followed by n − count zeros, which need not be stored.
    void ForwardZeroPadded(const double* input, int count, double* outRe, double* outIm, double* work) const;
    // The n real values whose spectrum has the lines 0 … n/2 given (the imaginary parts of lines 0
    // and n/2 are ignored), scaled by 1/n. work holds 2·n doubles; output may be work itself (the
    // result then occupies its first n doubles).
    void Inverse(const double* inRe, const double* inIm, double* output, double* work) const;

private:
    int n_ = 0;
    FftPlan half_;
    FftUnitRoots roots_;  // e^(−2πi·k/n), formed where the untangling needs them
};

// 1 on success, 0 when n has a prime factor above 500 (or n < 1). Input and output arrays are
// distinct; the input is left unchanged. Builds a plan per call: callers transforming many
// profiles of one length keep an FftPlan (or a KernelWorkspace) instead.
int MixedRadixFFT(int n, const double* inRe, const double* inIm, double* outRe, double* outIm);
// The inverse transform, scaled by 1/n; 1 on success, 0 when the length is refused. Unlike the
// transform's historic form it does not negate the caller's imaginary input.
int InverseFFT(int n, const double* inRe, const double* inIm, double* outRe, double* outIm);

} // namespace rg
