/*
 * Finds the workspace's longest accepted FFT length, transforms that many leading heights, and
 * scales the result into single-sided amplitudes and phases. A real-input plan is used when the
 * workspace has one for that length. Otherwise a complex plan is used with an all-zero imaginary
 * input. Both paths leave line k in re[k] and im[k].
 */
#include "analysis/kernels/Spectrum.h"

#include "analysis/numeric/AsideFailure.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

bool ComputeAmplitudeSpectrum(const double* heights, double* amplitudes, double* phases, int n, int& count,
                              int& transformLength, KernelWorkspace* workspace) {
    count = 0;
    transformLength = 0;
    constexpr int kMinimumPoints = 5;
    const int length = LongestAcceptedFftLength(n, kMinimumPoints);
    // Any length below five stops here with count and transformLength already 0.
    if (length < kMinimumPoints) return false;
    try {
        WorkspaceRef ws(workspace);
        double* re = nullptr;
        double* im = nullptr;
        if (const RealFftPlan* real = ws->RealPlan(length)) {
            // A real transform gives only the lines 0 … n/2 that the spectrum reads.
            re = ws->Doubles(WorkSlot::FftRe, length / 2 + 1);
            im = ws->Doubles(WorkSlot::FftIm, length / 2 + 1);
            // The last argument is scratch space for the real plan and holds no result.
            real->Forward(heights, re, im, ws->Doubles(WorkSlot::FftZeroImag, 2 * static_cast<std::size_t>(length)));
        } else {
            const FftPlan* plan = ws->Plan(length);
            if (!plan) return false;
            re = ws->Doubles(WorkSlot::FftRe, length);
            im = ws->Doubles(WorkSlot::FftIm, length);
            double* zero = ws->Doubles(WorkSlot::FftZeroImag, length);
            // The complex transform reads this slot as its imaginary input, and nothing shows the
            // slot holds zeros already.
            std::fill(zero, zero + length, 0.0);
            plan->Forward(heights, zero, re, im);
        }

        const double scale = 1.0 / length;
        const int half = length / 2;
        // This is the signed mean, since X_0 is the sum of the heights.
        amplitudes[0] = re[0] * scale;
        // The factor 2 adds back the mirror line: a cosine of amplitude a at line k gives |X_k| =
        // n·a/2, so 2·|X_k|/n = a.
        for (int k = 1; k <= half; ++k) amplitudes[k] = 2.0 * std::hypot(re[k], im[k]) * scale;
        if (phases)
            for (int k = 0; k <= half; ++k) phases[k] = std::atan2(im[k], re[k]);
        // The Nyquist line of an even length has no mirror partner: a cosine of amplitude a there
        // gives |X| = n·a, so its amplitude is |X|/n.
        if (length % 2 == 0) amplitudes[half] = std::hypot(re[half], im[half]) * scale;
        count = half + 1;
        transformLength = length;
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        count = 0;
        transformLength = 0;
        return false;
    }
}

} // namespace rg
