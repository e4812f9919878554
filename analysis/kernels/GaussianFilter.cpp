#include "analysis/kernels/GaussianFilter.h"

#include "analysis/numeric/AsideFailure.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace rg {

namespace {
constexpr int kMinimumPoints = 5;
constexpr double kNegligibleWeight = 1e-100;

bool CutoffSpansThreePoints(double spacing, double lambdaC) {
    return spacing > 0.0 && std::isfinite(spacing) && std::isfinite(lambdaC) && lambdaC / 3.0 >= spacing / 1000.0;
}
} // namespace

double GaussianMeanLineTransmission(double lambda, double lambdaC) {
    const double ratio = lambdaC / lambda;
    const double exponent = -std::numbers::ln2 * ratio * ratio;
    // Below -746 the exponential is zero; the library reaches it only through its underflow
    // path, which costs many times the plain call, and a spectrum's short wavelengths all go there.
    if (exponent < -746.0) return 0.0;
    return std::exp(exponent);
}

bool GaussianFilterFFT(const double* input, double* output, double spacing, int count, double lambdaC, int& first,
                       int& last, int& outCount, KernelWorkspace* workspace) {
    first = 0;
    last = -1;
    outCount = 0;
    if (!CutoffSpansThreePoints(spacing, lambdaC)) return false;
    const int n = LongestAcceptedFftLength(count, kMinimumPoints);
    if (n < kMinimumPoints) return false;
    try {
        WorkspaceRef ws(workspace);
        const int half = n / 2;
        // Line i has the wavelength L/i with L the transform length in mm. Returns false once the
        // weights have become negligible (they fall with i: every shorter wavelength is stopped).
        const double lengthMM = n * spacing / 1000.0;
        auto weightOf = [&](int i, double& weight) {
            weight = GaussianMeanLineTransmission(lengthMM / i, lambdaC);
            return weight >= kNegligibleWeight;
        };
        if (const RealFftPlan* real = ws->RealPlan(n)) {
            double* re = ws->Doubles(WorkSlot::FftRe, half + 1);
            double* im = ws->Doubles(WorkSlot::FftIm, half + 1);
            double* work = ws->Doubles(WorkSlot::FftZeroImag, 2 * static_cast<std::size_t>(n));
            real->Forward(input, re, im, work);
            for (int i = 1; i <= half; ++i) {
                double weight = 0.0;
                if (!weightOf(i, weight)) {
                    // Exact zeros also keep subnormal products, many times slower, out of the inverse.
                    std::fill(re + i, re + half + 1, 0.0);
                    std::fill(im + i, im + half + 1, 0.0);
                    break;
                }
                re[i] *= weight;
                im[i] *= weight;
            }
            real->Inverse(re, im, output, work);
        } else {
            const FftPlan* plan = ws->Plan(n);
            if (!plan) return false;
            double* zero = ws->Doubles(WorkSlot::FftZeroImag, n);
            double* re = ws->Doubles(WorkSlot::FftRe, n);
            double* im = ws->Doubles(WorkSlot::FftIm, n);
            double* outIm = ws->Doubles(WorkSlot::FftOutIm, n);
            std::fill(zero, zero + n, 0.0);
            plan->Forward(input, zero, re, im);
            // A line and its mirror n − i get the same weight (n is odd here: no middle line).
            for (int i = 1; i <= half; ++i) {
                double weight = 0.0;
                if (!weightOf(i, weight)) {
                    std::fill(re + i, re + (n - i + 1), 0.0);
                    std::fill(im + i, im + (n - i + 1), 0.0);
                    break;
                }
                re[i] *= weight;
                im[i] *= weight;
                re[n - i] *= weight;
                im[n - i] *= weight;
            }
            plan->Inverse(re, im, output, outIm);
        }
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    first = 0;
    last = n - 1;
    outCount = n;
    return true;
}

bool ValleySuppressedFilter(const double* input, double* output, double spacing, int count, double lambdaC,
                            int& first, int& last, int& outCount, KernelWorkspace* workspace) {
    first = 0;
    last = -1;
    outCount = 0;
    try {
        WorkspaceRef ws(workspace);
        if (!CutoffSpansThreePoints(spacing, lambdaC) || count < kMinimumPoints) return false;
        // Both passes work in the output: the first mean line, then the profile with its valleys
        // filled up to it (each point needs only its own two values), then the second mean line.
        int f1 = 0, l1 = 0, c1 = 0;
        if (!GaussianFilterFFT(input, output, spacing, count, lambdaC, f1, l1, c1, ws.get())) return false;
        return ValleySuppressedFromMeanLine(input, output, spacing, count, lambdaC, f1, c1, first, last, outCount,
                                            ws.get());
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

bool ValleySuppressedFromMeanLine(const double* input, double* output, double spacing, int count, double lambdaC,
                                  int meanLineFirst, int meanLineCount, int& first, int& last, int& outCount,
                                  KernelWorkspace* workspace) {
    first = 0;
    last = -1;
    outCount = 0;
    const int f1 = meanLineFirst, c1 = meanLineCount, l1 = f1 + c1 - 1;
    if (!CutoffSpansThreePoints(spacing, lambdaC) || count < kMinimumPoints || f1 < 0 || c1 < 1 || l1 >= count)
        return false;
    try {
        WorkspaceRef ws(workspace);
        for (int i = f1; i <= l1; ++i) output[i] = output[i] > input[i] ? output[i] : input[i];
        // The transform may write the second mean line over its own input since it reads all of it first.
        int f2 = 0, l2 = 0, c2 = 0;
        if (!GaussianFilterFFT(output + f1, output + f1, spacing, c1, lambdaC, f2, l2, c2, ws.get())) return false;
        // Trim one cutoff at each end of the stretch both passes actually produced (the transform
        // may have dropped tail points), and refuse when nothing is left. The cutoff in points is
        // compared as a double: at a tiny spacing it exceeds any int.
        const double cutoffPoints = std::round(lambdaC * 1000.0 / spacing);  // halves away from zero
        const int produced = c2;
        if (!(cutoffPoints >= 0.0) || 2.0 * cutoffPoints > static_cast<double>(produced) - 1.0) return false;
        const int g = static_cast<int>(cutoffPoints);
        const int validCount = produced - 2 * g;
        const int from = f1 + f2 + g;
        const int to = from + validCount - 1;
        double sumLine = 0.0, sumInput = 0.0;
        for (int i = from; i <= to; ++i) {
            sumLine += output[i];
            sumInput += input[i];
        }
        const double shift = (sumLine - sumInput) / validCount;
        for (int i = from; i <= to; ++i) output[i] -= shift;
        first = from;
        last = to;
        outCount = validCount;
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

} // namespace rg
