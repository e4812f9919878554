#include "analysis/spatial/SpacingParams.h"

#include "analysis/kernels/Spectrum.h"
#include "analysis/kernels/Fft.h"
#include "analysis/kernels/KernelWorkspace.h"
#include "analysis/numeric/AsideFailure.h"

#include <cstddef>
#include <cmath>
#include <new>

namespace rg {

namespace {

// Lags summed directly before the FFT takes over; most roughness profiles cross well before.
constexpr int kDirectLags = 64;

double LagSum(const double* z, int n, int lag) {
    double sum = 0.0;
    for (int k = 0; k < n - lag; ++k) sum += z[k] * z[k + lag];
    return sum;
}

// Lags summed side by side in one pass over the profile.
constexpr int kLagRun = 16;

// LagSum of the lags firstLag … firstLag + kLagRun − 1 (all below n). Each sum is a chain of
// additions in the order of k, as LagSum makes it, so every value is LagSum's to the bit; but the
// chains of a run are independent, so they advance together instead of each waiting on its own
// additions.
void LagSumRun(const double* z, int n, int firstLag, double* sums) {
    double acc[kLagRun] = {};
    const double* const shifted = z + firstLag;
    const int common = n - (firstLag + kLagRun - 1);  // every lag of the run has these k
    for (int k = 0; k < common; ++k) {
        const double zk = z[k];
        for (int j = 0; j < kLagRun; ++j) acc[j] += zk * shifted[k + j];
    }
    for (int j = 0; j < kLagRun; ++j) {
        const int lag = firstLag + j;
        for (int k = common < 0 ? 0 : common; k < n - lag; ++k) acc[j] += z[k] * z[k + lag];
        sums[j] = acc[j];
    }
}

} // namespace

int IndexOfMaximum(const double* z, int first, int last) {
    int best = first;
    for (int i = first + 1; i <= last; ++i)
        if (z[i] > z[best]) best = i;
    return best;
}

bool ParamMeanPeakSpacing(const double* z, int n, double spacingMM, double* value) {
    *value = 0.0;
    std::vector<int> ups, downs;
    for (int i = 1; i < n; ++i) {
        if (z[i - 1] <= 0.0 && 0.0 < z[i]) ups.push_back(i);
        else if (z[i - 1] > 0.0 && 0.0 >= z[i] && downs.size() < ups.size()) downs.push_back(i);
    }
    const int j = static_cast<int>(downs.size());
    if (j < 2) return false;
    double sum = 0.0;
    int previous = IndexOfMaximum(z, ups[0], downs[0]);
    for (int k = 1; k < j; ++k) {
        const int peak = IndexOfMaximum(z, ups[k], downs[k]);
        sum += (peak - previous) * spacingMM;
        previous = peak;
    }
    *value = sum / (j - 1);
    return true;
}

int CorrelationTransformLength(int n) { return SmoothEvenFftLength(n + n / 4 + 1); }

bool ParamCorrelationLength(const double* z, int n, double spacingUM, double thresholdPercent, double* value,
                            KernelWorkspace* workspace) {
    *value = 0.0;
    if (n < 4) return false;
    double acf0 = 0.0;
    for (int i = 0; i < n; ++i) acf0 += z[i] * z[i];
    acf0 /= n;
    if (!(acf0 > 0.0)) return false;  // a zero profile has no correlation to lose
    const int lastLag = n / 4;
    auto acfDirect = [&](int lag) { return 100.0 * LagSum(z, n, lag) / (n - lag) / acf0; };
    auto interpolate = [&](int lag, double previous, double acf) {
        *value = spacingUM * (lag - (thresholdPercent - acf) / (previous - acf));
        return true;
    };

    double previous = 100.0;
    const int direct = lastLag < kDirectLags ? lastLag : kDirectLags;
    for (int run = 1; run <= direct; run += kLagRun) {
        double sums[kLagRun];
        const bool whole = run + kLagRun - 1 <= direct;
        if (whole) LagSumRun(z, n, run, sums);
        for (int lag = run; lag <= direct && lag < run + kLagRun; ++lag) {
            const double acf = whole ? 100.0 * sums[lag - run] / (n - lag) / acf0 : acfDirect(lag);
            if (acf < thresholdPercent) return interpolate(lag, previous, acf);
            previous = acf;
        }
    }
    if (lastLag <= direct) return false;

    // The rest of the autocorrelation from the power spectrum of the zero-padded profile. The
    // circular correlation of length m mixes lag L with lag m − L, which is empty while
    // m − L ≥ n: a transform longer than n + n/4 gives every lag searched exactly.
    const int m = CorrelationTransformLength(n);
    if (m == 0) return false;
    try {
        WorkspaceRef ws(workspace);
        const RealFftPlan* plan = ws->RealPlan(m);
        if (!plan) return false;
        const int half = m / 2;
        double* re = ws->Doubles(WorkSlot::FftRe, half + 1);
        double* im = ws->Doubles(WorkSlot::FftIm, half + 1);
        double* work = ws->Doubles(WorkSlot::FftZeroImag, 2 * static_cast<std::size_t>(m));
        plan->ForwardZeroPadded(z, n, re, im, work);
        for (int k = 0; k <= half; ++k) {
            re[k] = re[k] * re[k] + im[k] * im[k];
            im[k] = 0.0;
        }
        plan->Inverse(re, im, work, work);
        const double* lags = work;
        // Values within rounding of the threshold are summed directly, so the crossing found is
        // the one the direct sums give.
        const double band = 1e-9 * (100.0 + std::fabs(thresholdPercent));
        for (int lag = direct + 1; lag <= lastLag; ++lag) {
            double acf = 100.0 * lags[lag] / (n - lag) / acf0;
            if (std::fabs(acf - thresholdPercent) < band) acf = acfDirect(lag);
            if (acf < thresholdPercent) return interpolate(lag, acfDirect(lag - 1), acfDirect(lag));
        }
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    return false;
}

bool DominantWavelengthOfSpectrum(const double* amplitudes, int lineCount, int transformLength, double spacingUM,
                                  double* valueMM) {
    *valueMM = 0.0;
    if (lineCount < 1 || transformLength < 1) return false;
    int best = 0;
    for (int i = 1; i < lineCount; ++i)
        if (amplitudes[i] > amplitudes[best]) best = i;
    const double whole = transformLength * spacingUM * 0.001;
    *valueMM = best == 0 ? whole : whole / best;
    return true;
}

bool ParamDominantWavelength(const double* z, int n, double spacingUM, const AmplitudeSpectrumFunction& spectrum,
                             double* valueMM) {
    *valueMM = 0.0;
    if (!spectrum || n < 1) return false;
    std::vector<double> amplitudes;
    int transformLength = 0;
    if (!spectrum(z, n, amplitudes, &transformLength)) return false;
    return DominantWavelengthOfSpectrum(amplitudes.data(), static_cast<int>(amplitudes.size()), transformLength,
                                        spacingUM, valueMM);
}

bool ParamDominantWavelength(const double* z, int n, double spacingUM, double* valueMM) {
    const AmplitudeSpectrumFunction kernels = [](const double* h, int count, std::vector<double>& amplitudes,
                                                 int* transformLength) {
        if (count < 1) return false;
        amplitudes.assign(static_cast<std::size_t>(count / 2 + 1), 0.0);
        std::vector<double> phases(amplitudes.size(), 0.0);
        int lines = 0;
        if (!ComputeAmplitudeSpectrum(h, amplitudes.data(), phases.data(), count, lines, *transformLength))
            return false;
        amplitudes.resize(static_cast<std::size_t>(lines));
        return true;
    };
    return ParamDominantWavelength(z, n, spacingUM, kernels, valueMM);
}

} // namespace rg
