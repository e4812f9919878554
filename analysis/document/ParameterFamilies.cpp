// The routines a row's own name chooses: the heights of the range as a whole, the parameters over
// sampling lengths, and the spacing, element, slope and spectral parameters.
#include "analysis/document/ParameterPass.h"

#include "analysis/kernels/Spectrum.h"
#include "analysis/params/CountParams.h"
#include "analysis/params/HeightParams.h"
#include "analysis/params/PlateauBandRatio.h"
#include "analysis/spatial/ProfileElements.h"
#include "analysis/spatial/SamplingLengthParams.h"
#include "analysis/spatial/SlopeParams.h"
#include "analysis/spatial/SpacingParams.h"

#include <algorithm>
#include <string_view>

namespace rg::pass {

// Heights of the range as a whole, counts and the moments.
Outcome ParameterPass::ComputeHeightFamily(const Stretch& s, std::string_view t, double& value) {
    const CRugolithDoc& d = doc_;
    const double* z = s.z;
    const int n = s.n;
    // Tails are compared without case by Same. A tail matched by none returns UnknownTail, so that
    // Compute tries the next family.
    if (Same(t, "t")) {
        // For the form profile, "t" is the spline form's range and not the stretch's peak to
        // valley.
        if (s.letter == 'F') {
            // The spline form's height exists only when that form was removed in this run.
            if (d.AppliedFormType != 5) return Outcome::Invalid;
            value = d.FormSplineRangeUM;
            return Outcome::Valid;
        }
        return From(ParamPeakToValley(z, n, value));
    }
    if (Same(t, "a")) return From(ParamMeanAbsHeight(z, n, value));
    if (Same(t, "q")) return From(ParamRmsHeight(z, n, value));
    if (Same(t, "p")) return From(ParamMaxPeakHeight(z, n, value));
    if (Same(t, "v")) return From(ParamMaxValleyDepth(z, n, value));
    if (Same(t, "sk")) return From(ParamSkewness(z, n, value));
    if (Same(t, "ku")) return From(ParamKurtosis(z, n, value));
    if (Same(t, "m0")) return From(ParamZerothMoment(z, n, value));
    // Both moments need more than 8 points. ScratchPair returns one buffer of n values and hands
    // back a second one through its out parameter.
    if (Same(t, "m2") || Same(t, "m4")) {
        if (n <= 8) return Outcome::Invalid;
        double* second = nullptr;
        double* slopes = work_.kernels.ScratchPair(static_cast<std::size_t>(n), second);
        if (Same(t, "m2")) return From(SecondMomentWith(z, n, spacingUM_, slopes, &value));
        return From(FourthMomentWith(z, n, spacingUM_, slopes, second, &value));
    }
    if (Same(t, "tc")) return From(ParamLocalPeakToValley(z, n, value));
    if (Same(t, "pl")) return From(ParamLeftEndPeak(z, n, spacingUM_, d.WxpEndRegionsMM, value));
    if (Same(t, "pr")) return From(ParamRightEndPeak(z, n, spacingUM_, d.WxpEndRegionsMM, value));
    if (Same(t, "twi")) {
        // The roughness is sorted once per analysis, for its bearing curve.
        CRugolithDoc::SortedCurve curve;
        // For roughness the document's sorted bearing curve is reused when available. Otherwise
        // the heights are sorted into work_.twiSorted.
        if (s.letter == 'R' && doc_.RoughnessCurveOf(z, n, false, curve))
            return From(ParamTwiOfSorted(z, curve.heights, n, value));
        return From(ParamTwi(z, n, value, &work_.twiSorted));
    }
    if (Same(t, "hsc")) {
        // Crossing levels exist only for the primary and roughness profiles, so "hsc" on F or W is
        // Invalid.
        if (s.letter == 'P') return From(CountUpCrossings(z, n, d.PrimaryHSCHeight, value));
        if (s.letter == 'R') return From(CountUpCrossings(z, n, d.RoughnessHSCHeight, value));
        return Outcome::Invalid;  // no level for this profile
    }
    if (Same(t, "vc")) {
        if (s.letter == 'P') return From(CountValleysBelowLevel(z, n, d.PrimaryVCHeight, value));
        if (s.letter == 'R') return From(CountValleysBelowLevel(z, n, d.RoughnessVCHeight, value));
        return Outcome::Invalid;
    }
    if (Same(t, "pc")) {
        double level = 0.0;
        // Each profile has its own peak-count level, and the form profile has none.
        switch (s.letter) {
        case 'P': level = d.PrimaryPcLevel; break;
        case 'W': level = d.WavinessPcLevel; break;
        case 'R': level = d.RoughnessPcLevel; break;
        default: return Outcome::Invalid;
        }
        return From(ParamPeakCount(z, n, spacingMM_, level, value));
    }
    return Outcome::UnknownTail;
}

// Parameters over sampling lengths of λc.
Outcome ParameterPass::ComputeSamplingLengthFamily(const Stretch& s, std::string_view t, double& value) {
    CRugolithDoc& d = doc_;
    const double* z = s.z;
    const int n = s.n;
    // Every row in this family divides the stretch by the roughness cutoff, whichever profile it
    // reads.
    const double lc = d.LcCutoffMM;
    int count = 0;
    if (Same(t, "zDIN")) return From(ParamMeanRz(z, n, lc, spacingMM_, &value, &count));
    if (Same(t, "zi")) {
        // Room for kRziCapacity values; the mean covers every sampling length, the stored count
        // never exceeds what was written.
        int stored = 0;
        const bool ok = ParamRzPerSamplingLength(z, n, lc, spacingMM_, &value, &count, d.RziValues.data(),
                                                 kRziCapacity, &stored);
        // A failure leaves RziCount 0, so no stale Rzi values are reported. A stored count outside
        // 0..kRziCapacity is clamped.
        d.RziCount = ok ? std::clamp(stored, 0, kRziCapacity) : 0;
        return From(ok);
    }
    if (Same(t, "3z")) return From(ParamR3z(z, n, lc, spacingMM_, &value, &count));
    if (Same(t, "pm")) return From(ParamMeanPeakHeight(z, n, lc, spacingMM_, &value, &count));
    if (Same(t, "vm")) return From(ParamMeanValleyDepth(z, n, lc, spacingMM_, &value, &count));
    if (Same(t, "pm/3z")) {
        double rpm = 0.0, r3z = 0.0;
        int c3 = 0;
        // The ratio is given only when both routines succeed and R3z is at least 1e-10. For
        // example, Rpm 2 and R3z 4 give 0.5.
        const bool ok = ParamMeanPeakHeight(z, n, lc, spacingMM_, &rpm, &count) &&
                        ParamR3z(z, n, lc, spacingMM_, &r3z, &c3) && r3z >= 1e-10;
        value = ok ? rpm / r3z : 0.0;
        return From(ok);
    }
    // The three names share one routine and give the same value.
    if (Same(t, "max") || Same(t, "y") || Same(t, "z1max")) return From(ParamMaxRz(z, n, lc, spacingMM_, &value));
    if (Same(t, "zJIS")) return From(ParamRzJis(z, n, lc, spacingMM_, &value, &count));
    return Outcome::UnknownTail;
}

// Spacing, elements, slopes and the spectral parameters.
Outcome ParameterPass::ComputeSpacingFamily(const Stretch& s, std::string_view t, double& value) {
    const CRugolithDoc& d = doc_;
    const double* z = s.z;
    const int n = s.n;
    if (Same(t, "s")) return From(ParamMeanPeakSpacing(z, n, spacingMM_, &value));
    if (Same(t, "c")) {
        // Only roughness uses the Rc percents. P, W and F all use the Wc percents.
        const bool r = s.letter == 'R';
        return From(ParamMeanElementHeight(z, n, spacingMM_, s.samplingLengthMM, r ? d.RcRzPercent : d.WcWzPercent,
                                           r ? d.RcSamplingLengthPercent : d.WcSamplingLengthPercent, &value));
    }
    if (Same(t, "sm")) {
        double heightPercent = 0.0, widthPercent = 0.0;
        switch (s.letter) {
        case 'P': heightPercent = d.PsmPzPercent; widthPercent = d.PsmSamplingLengthPercent; break;
        case 'W': heightPercent = d.WsmWzPercent; widthPercent = d.WsmSamplingLengthPercent; break;
        case 'R': heightPercent = d.RsmRzPercent; widthPercent = d.RsmSamplingLengthPercent; break;
        default: return Outcome::Invalid;
        }
        return From(ParamMeanElementWidth(z, n, spacingMM_, s.samplingLengthMM, heightPercent, widthPercent, &value));
    }
    if (Same(t, "dsm")) {
        if (s.letter != 'P') return Outcome::Invalid;
        // The primary's spectrum through the document's transform memory.
        const int lines = n / 2 + 1;
        double* unused = nullptr;
        double* amplitudes = work_.kernels.ScratchPair(static_cast<std::size_t>(lines), unused);
        int count = 0, transformLength = 0;
        if (!ComputeAmplitudeSpectrum(z, amplitudes, nullptr, n, count,
                                      transformLength, &work_.kernels))
            return Outcome::Invalid;
        return From(DominantWavelengthOfSpectrum(amplitudes, count, transformLength, spacingUM_,
                                                 &value));
    }
    if (Same(t, "cl")) {
        const auto inTurn = [&] {
            CorrelationRun run;
            run.valid = ParamCorrelationLength(z, n, spacingUM_, 37.0, &run.value, &work_.kernels);
            return run;
        };
        // The profile chosen for the aside run takes the shared result, computed once per pass.
        // Any other profile is computed in turn for each row.
        const CorrelationRun run = s.letter == correlationLetter_ ? correlationAside_.Take(inTurn) : inTurn();
        value = run.value;
        return From(run.valid);
    }
    const bool dq = Same(t, "dq"), dmd = Same(t, "dmd"), dmn = Same(t, "dmn"), dsk = Same(t, "dsk");
    if (dq || dmd || dmn || dsk) {
        const double* angles = AnglesOf(s);
        if (!angles) return Outcome::Invalid;
        // The angles buffer holds n - 6 values, so n = 100 gives 94 angles.
        const int count = n - 6;
        if (dq) value = RmsOfSlopeAngles(angles, count);
        else if (dmn) value = MeanOfSlopeAngles(angles, count);
        else if (dsk) value = SkewnessOfSlopeAngles(angles, count);
        else {
            // The median reorders what it is given: a copy, so that the sums above see the angles in order.
            double* unused = nullptr;
            // The copy goes into kernel scratch, which leaves the cached angle buffer intact for
            // later slope rows.
            double* copy = work_.kernels.ScratchPair(static_cast<std::size_t>(count), unused);
            std::copy(angles, angles + count, copy);
            value = MedianOfSlopeAngles(copy, count);
        }
        return Outcome::Valid;
    }
    return Outcome::UnknownTail;
}

const double* ParameterPass::AnglesOf(const Stretch& s) {
    // A stretch of 8 points or fewer has no angles, and the caller reports Invalid.
    if (s.n <= 8) return nullptr;
    double* angles = work_.slopeAngles.Ensure(static_cast<std::size_t>(s.n - 6));
    // The angles are recomputed only when the profile letter changes. For example, Rdq followed by
    // Rdmn reuses the first computation, while a following Wdq forms them again over the same
    // buffer.
    if (anglesOf_ != s.letter) {
        SlopeAngles(s.z, s.n, spacingUM_, angles);
        anglesOf_ = s.letter;
    }
    return angles;
}

} // namespace rg::pass
