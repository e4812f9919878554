#include "analysis/kernels/Fft.h"

#include "KernelTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace rg {
namespace {

// Largest elementwise difference; b must be at least as long as a.
double MaxAbs(const std::vector<double>& a, const std::vector<double>& b) {
    double m = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}

// Lengths that exercise every dedicated radix, the general odd butterfly (7, 11, 13, 499), the
// 8·2 → 4·4 rule (16, 48), a single factor as the whole transform and long mixed sequences.
class FftAgainstDft : public ::testing::TestWithParam<int> {};

TEST_P(FftAgainstDft, MatchesNaiveTransform) {
    const int n = GetParam();
    const auto re = test::RandomVector(n, 11u + n), im = test::RandomVector(n, 97u + n);
    std::vector<double> expRe, expIm;
    test::NaiveDft(re, im, expRe, expIm);
    // Copies that show the forward transform does not modify its inputs.
    const auto reCopy = re, imCopy = im;
    std::vector<double> outRe(n), outIm(n);
    ASSERT_EQ(1, MixedRadixFFT(n, re.data(), im.data(), outRe.data(), outIm.data()));
    // The tolerance grows with n: at n = 1000 it is 1e-10.
    const double tol = 1e-13 * n;
    EXPECT_LT(MaxAbs(outRe, expRe), tol) << "n = " << n;
    EXPECT_LT(MaxAbs(outIm, expIm), tol) << "n = " << n;
    EXPECT_EQ(re, reCopy);
    EXPECT_EQ(im, imCopy);

    // The inverse brings the input back and leaves its own input alone.
    std::vector<double> backRe(n), backIm(n);
    // Kept to show the inverse does not write into its input spectrum.
    const auto specIm = outIm;
    ASSERT_EQ(1, InverseFFT(n, outRe.data(), outIm.data(), backRe.data(), backIm.data()));
    // Recovering re itself shows that the inverse applies the 1/n scaling.
    EXPECT_LT(MaxAbs(backRe, re), 1e-14 * n);
    EXPECT_LT(MaxAbs(backIm, im), 1e-14 * n);
    EXPECT_EQ(outIm, specIm);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FftAgainstDft,
                         ::testing::Values(1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 16, 20, 21, 24, 45, 48, 64, 80, 100, 120, 210, 243,
                                           360, 499, 500, 998, 1000, 1008, 1155, 2310, 2994));

TEST(FftLengthRule, FactorsByPreferredRadices) {
    std::vector<int> f;
    ASSERT_TRUE(FactorFftLength(16, f));
    EXPECT_EQ(f, (std::vector<int>{4, 4}));
    ASSERT_TRUE(FactorFftLength(1000, f));
    EXPECT_EQ(f, (std::vector<int>{10, 10, 10}));
    ASSERT_TRUE(FactorFftLength(750000, f));
    // 750000 = 10⁴·5²·3, so radix 10 is used as often as possible, then 5, then 3.
    EXPECT_EQ(f, (std::vector<int>{10, 10, 10, 10, 5, 5, 3}));
    ASSERT_TRUE(FactorFftLength(1008, f));  // 2^4·3^2·7
    EXPECT_EQ(f, (std::vector<int>{4, 3, 3, 4, 7}));  // 8, 3, 3, 2, 7 with 8·2 → 4·4
    ASSERT_TRUE(FactorFftLength(2 * 499, f));
    // 499 is prime and goes to the general odd butterfly.
    EXPECT_EQ(f, (std::vector<int>{2, 499}));
}

TEST(FftLengthRule, RefusesPrimeFactorsAbove500) {
    struct Case { int n; bool accepted; };
    // 1009 and 503 are primes above 500; 499·499 and 501 = 3·167 have no factor above 500; 0 is
    // refused outright.
    for (const Case c : {Case{1009, false}, Case{503, false}, Case{2 * 503, false}, Case{499 * 499, true},
                         Case{501, true}, Case{1008, true}, Case{0, false}, Case{749999, false}}) {
        std::vector<int> f;
        EXPECT_EQ(c.accepted, IsAcceptedFftLength(c.n)) << c.n;
        EXPECT_EQ(c.accepted, FactorFftLength(c.n, f)) << c.n;
    }
    std::vector<double> x(1009, 1.0), out(1009);
    // A refused length returns 0.
    EXPECT_EQ(0, MixedRadixFFT(1009, x.data(), x.data(), out.data(), out.data()));
}

TEST(FftLengthRule, ShortensToTheLongestAcceptedLength) {
    // 1009 is a prime above 500, so the result steps down to 1008; 1006 = 2·503 steps down to
    // 1005.
    EXPECT_EQ(1008, LongestAcceptedFftLength(1009, 5));
    EXPECT_EQ(1005, LongestAcceptedFftLength(1006, 5));  // 1006 = 2·503
    EXPECT_EQ(0, LongestAcceptedFftLength(4, 5));
}

TEST(FftPlan, ShortenedLengthMatchesNaiveTransformOfTheFirstPoints) {
    // 1009 → 1008: the spectrum and the Gaussian filter transform the first 1008 points.
    const int n = LongestAcceptedFftLength(1009, 5);
    const auto re = test::RandomVector(1009, 5u);
    std::vector<double> head(re.begin(), re.begin() + n), zero(n, 0.0), expRe, expIm;
    test::NaiveDft(head, zero, expRe, expIm);
    FftPlan plan;
    ASSERT_TRUE(plan.Prepare(n));
    std::vector<double> outRe(n), outIm(n);
    // re holds 1009 values, but the plan for 1008 reads only the first 1008.
    plan.Forward(re.data(), zero.data(), outRe.data(), outIm.data());
    EXPECT_LT(MaxAbs(outRe, expRe), 1e-10);
    EXPECT_LT(MaxAbs(outIm, expIm), 1e-10);
}

TEST(RealFftPlan, MatchesTheComplexTransformAndRoundTrips) {
    for (int n : {2, 4, 6, 10, 16, 30, 250, 998, 1000, 2994}) {
        const auto x = test::RandomVector(n, 40u + n);
        const std::vector<double> zero(n, 0.0);
        std::vector<double> expRe, expIm;
        test::NaiveDft(x, zero, expRe, expIm);
        RealFftPlan plan;
        ASSERT_TRUE(plan.Prepare(n)) << n;
        // A real transform of length n yields n/2+1 lines and needs a work array of 2n.
        std::vector<double> re(n / 2 + 1), im(n / 2 + 1), work(2 * n), back(n);
        plan.Forward(x.data(), re.data(), im.data(), work.data());
        for (int k = 0; k <= n / 2; ++k) {
            EXPECT_NEAR(expRe[k], re[k], 1e-13 * n) << n << ' ' << k;
            EXPECT_NEAR(expIm[k], im[k], 1e-13 * n) << n << ' ' << k;
        }
        plan.Inverse(re.data(), im.data(), back.data(), work.data());
        for (int j = 0; j < n; ++j) EXPECT_NEAR(x[j], back[j], 1e-14 * n) << n << ' ' << j;
    }
    RealFftPlan odd;
    // 1001 is odd; 2·1009 is even but has the prime 1009 above 500.
    EXPECT_FALSE(odd.Prepare(1001));
    EXPECT_FALSE(odd.Prepare(2 * 1009));
}

TEST(RealFftPlan, ZeroPaddingNeedsNoStoredZerosAndTheInverseMayWriteIntoItsWork) {
    for (const auto& [n, count] : std::vector<std::pair<int, int>>{{1000, 801}, {1000, 800}, {250, 1}, {30, 30}}) {
        auto padded = test::RandomVector(n, 70u + count);
        // With the tail zeroed, the full-length forward transform is the reference for the
        // zero-padded one.
        std::fill(padded.begin() + count, padded.end(), 0.0);
        RealFftPlan plan;
        ASSERT_TRUE(plan.Prepare(n));
        std::vector<double> re(n / 2 + 1), im(n / 2 + 1), re2(n / 2 + 1), im2(n / 2 + 1), work(2 * n), back(n);
        plan.Forward(padded.data(), re.data(), im.data(), work.data());
        // Only the count heights exist; what lies beyond them must not be read.
        std::vector<double> shortInput(padded.begin(), padded.begin() + count);
        // Filling the work array with NaN makes any use of stale work contents show up as a
        // mismatch.
        std::fill(work.begin(), work.end(), std::nan(""));
        plan.ForwardZeroPadded(shortInput.data(), count, re2.data(), im2.data(), work.data());
        EXPECT_EQ(re, re2) << n << ' ' << count;
        EXPECT_EQ(im, im2) << n << ' ' << count;
        plan.Inverse(re.data(), im.data(), back.data(), work.data());
        // Writing the output over the work array must give the same values as a separate output.
        plan.Inverse(re.data(), im.data(), work.data(), work.data());
        EXPECT_EQ(back, std::vector<double>(work.begin(), work.begin() + n)) << n;
    }
}

TEST(FftLengthRule, SmoothEvenLengths) {
    // The first even number at or above the minimum with prime factors 2, 3 and 5 only, by brute force.
    const auto firstSmoothEven = [](int minimum) {
        // Starts at the first even number at or above the minimum, e.g. 7 → 8.
        for (int m = minimum + minimum % 2;; m += 2) {
            int r = m;
            for (int p : {2, 3, 5}) while (r % p == 0) r /= p;
            if (r == 1) return m;
        }
    };
    for (int minimum : {1, 2, 7, 13, 1009, 937501, 1499999}) {
        const int m = SmoothEvenFftLength(minimum);
        EXPECT_EQ(m, firstSmoothEven(minimum)) << minimum;
        EXPECT_TRUE(IsAcceptedFftLength(m)) << minimum;
    }
    // 1500000 = 2⁵·3·5⁶ is already smooth, even and larger than 1499999.
    EXPECT_EQ(SmoothEvenFftLength(1499999), 1500000);
    EXPECT_EQ(SmoothEvenFftLength(0), 0);
}

} // namespace
} // namespace rg
