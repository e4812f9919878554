// The families computed once per pass for all their rows: the located rows (the sweeps and the
// windowed waviness parameters), the envelopes' voids and convexities, the core-roughness family
// and the probability fit. Each takes what was computed aside when it was, and computes it in turn
// otherwise.
#include "analysis/document/ParameterPass.h"

#include "analysis/kernels/RollingCircle.h"
#include "analysis/numeric/ParallelParts.h"
#include "analysis/params/EnvelopeParams.h"
#include "analysis/params/HeightParams.h"
#include "analysis/spatial/SweepingParams.h"
#include "analysis/spatial/SlopeParams.h"
#include "analysis/spatial/WindowedWaviness.h"

#include <cmath>
#include <string_view>

namespace rg::pass {

// The sweeping and windowed parameters with a location, each computed once per pass on the
// profile it belongs to (the roughness sweeps, the waviness windows).
Outcome ParameterPass::ComputeLocatedFamily(const Stretch& s, std::string_view t, double& value) {
    bool wantLocation = false;
    const int row = LocatedRowOf(t, wantLocation);
    if (row < 0) return Outcome::UnknownTail;
    if (s.letter != kLocatedNames[row].letter) return Outcome::Invalid;  // one of each per pass

    CRugolithDoc& d = doc_;
    LocatedResult wseg{d.WsegValid, d.WsegValue, d.WsegLocation};
    LocatedResult* const kept[kLocatedRows] = {&d.SweepRa1, &d.SweepRa7,   &d.SweepRpm7,
                                               &wseg,       &d.LocalSlope, &d.ChordSlope};
    LocatedResult& result = *kept[row];
    const LocatedValue& found = locatedAside_[row].Take(
            [&] { return ComputeLocatedRow(row, s, &doc_.GetHost(), WsegParts(s.n, HelpersBesideCaller())); });
    result.Valid = found.valid;
    result.Value = found.valid ? found.value : 0.0;
    // The sweeps stay from the start of the evaluated range; the windows are in the frame of the
    // profile view.
    const LocationFrame frame = s.letter == 'R' ? LocationFrame::RangeStart : LocationFrame::Displayed;
    result.Location = found.valid ? Located(s, found.locationMM, frame) : 0.0;
    if (row == kWseg) {
        d.WsegValid = wseg.Valid;
        d.WsegValue = wseg.Value;
        d.WsegLocation = wseg.Location;
    }
    value = wantLocation ? result.Location : result.Value;
    return From(result.Valid);
}

ParameterPass::LocatedValue ParameterPass::ComputeLocatedRow(int row, const Stretch& s, Host* host,
                                                             int wsegParts) const {
    const CRugolithDoc& d = doc_;
    const double lc = d.LcCutoffMM;
    LocatedValue r;
    double* const v = &r.value;
    double* const at = &r.locationMM;
    switch (row) {
    case kRa1: r.valid = ParamSweepingRa(s.z, s.n, lc, spacingMM_, host, v, at); break;
    case kRa7: r.valid = ParamSweepingRa(s.z, s.n, 7.0 * lc, spacingMM_, host, v, at); break;
    case kRpm7: r.valid = ParamSweepingRpm(s.z, s.n, 7, lc, spacingMM_, host, v, at); break;
    case kWseg:
        // Scanned in parts at once: the same value and location as one scan.
        r.valid = ParamWsegInParts(s.z, s.n, spacingMM_, d.WindowWidthForWseg, host, v, at, wsegParts);
        break;
    case kLocalSlope:
        r.valid = ParamLargestLocalSlope(s.z, s.n, spacingMM_, d.AsphereSlopeWindowMM, host, v, at);
        break;
    default: r.valid = ParamLargestChordSlope(s.z, s.n, spacingMM_, d.AsphereSlopeWindowMM, host, v, at); break;
    }
    return r;
}

// The row of kClosingTails read from the closing envelope e of the waviness z (the location from
// the first point of the evaluated range, as the routine gives it).
bool ClosingEnvelopeRow(int index, const double* z, const double* e, int n, double spacingUM, double& value) {
    switch (index) {
    case 0: return ParamMeanVoidDepth(z, e, n, value);
    case 1: return ParamMaxVoidDepth(z, e, n, value);
    case 2: return ParamMaxVoidDepthLocation(z, e, n, spacingUM, value);
    case 3: return ParamVoidCount(z, e, n, spacingUM, value);
    case 4: return ParamMeanVoidAspect(z, e, n, spacingUM, value);
    case 5: return ParamMeanVoidWidth(z, e, n, spacingUM, value);
    case 6: return ParamMeanVoidMaxDepth(z, e, n, value);
    default: return ParamMeanVoidArea(z, e, n, spacingUM, value);
    }
}

// The row of kOpeningTails read from the opening envelope e (the location from the range's first point).
bool OpeningEnvelopeRow(int index, const double* z, const double* e, int n, double spacingUM, double& value) {
    switch (index) {
    case 0: return ParamMaxConvexity(z, e, n, value);
    case 1: return ParamMeanConvexityHeight(z, e, n, value);
    default: return ParamMaxConvexityLocation(z, e, n, spacingUM, value);
    }
}

// Voids under the closing envelope and convexities over the opening envelope of the waviness.
Outcome ParameterPass::ComputeEnvelopeFamily(const Stretch& s, std::string_view t, double& value) {
    CRugolithDoc& d = doc_;
    const int closing = IndexIn(kClosingTails, t);
    const int opening = IndexIn(kOpeningTails, t);
    if (closing < 0 && opening < 0) return Outcome::UnknownTail;
    if (s.letter != 'W') return Outcome::Invalid;  // only the waviness has envelope buffers
    AwaitEnvelopes();

    KernelWorkspace& kernels = work_.kernels;
    const EnvelopeBuilder build = [&kernels](const double* z, double* e, double spacingUm, int n, double radiusUm) {
        return RollingCircleEnvelope(z, e, spacingUm, n, radiusUm, &kernels);
    };
    const double* z = s.z;
    const int n = s.n;

    if (closing >= 0) {
        const std::size_t i = static_cast<std::size_t>(closing);
        if (const EnvelopeRows<kClosingRows>& served = ClosingServed(); d.ClosingEnvelopeValid && served.computed[i]) {
            value = served.value[i];
            return From(served.valid[i]);
        }
        double* e = d.ClosingProfile + s.first;
        d.ClosingEnvelopeValid = EnsureClosingEnvelope(z, e, n, spacingUM_, d.ClosingRadiusForWvoid * 1000.0,
                                                       d.ClosingEnvelopeValid, build);
        if (!d.ClosingEnvelopeValid) return Outcome::Invalid;
        return From(ClosingEnvelopeRow(closing, z, e, n, spacingUM_, value));
    }

    const std::size_t i = static_cast<std::size_t>(opening);
    bool ok = false;
    if (const EnvelopeRows<kOpeningRows>& served = OpeningServed(); d.OpeningEnvelopeValid && served.computed[i]) {
        value = served.value[i];
        ok = served.valid[i];
    } else {
        double* e = d.OpeningProfile + s.first;
        double* unused = nullptr;
        double* scratch = d.OpeningEnvelopeValid ? nullptr : kernels.ScratchPair(static_cast<std::size_t>(n), unused);
        d.OpeningEnvelopeValid = EnsureOpeningEnvelope(z, e, scratch, n, spacingUM_,
                                                       d.OpeningRadiusForWcvx * 1000.0, d.OpeningEnvelopeValid, build);
        if (!d.OpeningEnvelopeValid) return Outcome::Invalid;
        ok = OpeningEnvelopeRow(opening, z, e, n, spacingUM_, value);
    }
    // Wcvxl is reported from the first profile point.
    if (ok && opening == 2) value = Located(s, value, LocationFrame::ProfileStart);
    return From(ok);
}

ParameterPass::RkRun ParameterPass::ComputeRk(const Stretch& s, const CRugolithDoc::SortedCurve* curve) {
    RkRun run;
    run.valid = curve ? ComputeRkFromCurve(run.values, curve->ratios, curve->heights, s.n)
                      : ComputeRkFamily(run.values, s.z, s.n, &work_.rk);
    return run;
}

void ParameterPass::EnsureRk(const Stretch& s) {
    const RkRun& run = rkAside_.Take([&] {
        CRugolithDoc::SortedCurve curve;
        const bool onCurve = doc_.RoughnessCurveOf(s.z, s.n, false, curve);
        return ComputeRk(s, onCurve ? &curve : nullptr);
    });
    doc_.RkValid = run.valid;
    const RkValues rk = run.valid ? run.values : RkValues{};
    doc_.RkResults = {rk.rk, rk.rpk, rk.rvk, rk.mr1, rk.mr2, rk.upperCore, rk.lowerCore};
}

// The core-roughness family of the roughness profile and what is derived from it.
Outcome ParameterPass::ComputeRkFamilyRow(const Stretch& s, std::string_view t, double& value) {
    const int direct = IndexIn(kRkDirect, t), derived = IndexIn(kRkDerived, t);
    if (direct < 0 && derived < 0) return Outcome::UnknownTail;
    if (s.letter != 'R') return Outcome::Invalid;  // one Rk per pass: the roughness one

    // The derived rows compute the family themselves, so they never read the values of a pass
    // that did not select Rk.
    EnsureRk(s);
    if (!doc_.RkValid) return Outcome::Invalid;
    const auto& r = doc_.RkResults;  // Rk, Rpk, Rvk, Mr1, Mr2, upper core, lower core
    if (direct >= 0) {
        value = r[direct];
        return Outcome::Valid;
    }
    switch (derived) {
    case 0: value = r[1] + r[0]; return Outcome::Valid;
    case 1: value = r[2] + r[0]; return Outcome::Valid;
    case 2:
    case 3:
        // A ratio to a zero core depth has no value.
        if (!(std::fabs(r[0]) > 0.0)) return Outcome::Invalid;
        value = (derived == 2 ? r[1] : r[2]) / r[0];
        return Outcome::Valid;
    case 4: {
        double rp = 0.0;
        if (!ParamMaxPeakHeight(s.z, s.n, rp)) return Outcome::Invalid;
        value = rp - r[5];
        return Outcome::Valid;
    }
    case 5: {
        double rv = 0.0;
        if (!ParamMaxValleyDepth(s.z, s.n, rv)) return Outcome::Invalid;
        value = r[6] + rv;
        return Outcome::Valid;
    }
    default: value = (100.0 - r[4]) * r[2] * 0.005; return Outcome::Valid;
    }
}

// Rpq, Rvq and Rmq of the roughness probability curve, fitted once per pass (and reused while
// the last fit stands, so that a recomputation by name shows the fit the user adjusted).
Outcome ParameterPass::ComputeProbabilityRow(const Stretch& s, std::string_view t, double& value) {
    const int row = IndexIn(kProbabilityTails, t);
    if (row < 0) return Outcome::UnknownTail;
    if (s.letter != 'R') return Outcome::Invalid;
    CRugolithDoc& d = doc_;
    if (!d.RxqDone) {
        const ProbabilityFitRun& run = probabilityAside_.Take([&] {
            CRugolithDoc::SortedCurve curve;
            const bool onCurve = d.RoughnessCurveOf(s.z, s.n, true, curve);
            return FitProbability(s, onCurve ? &curve : nullptr, ProbabilitySettingsOf(), &d.GetHost(),
                                  &work_.kernels);
        });
        d.RxqValid = run.valid;
        d.RxqMethodUsed = d.RqFittingMethod;
        d.RxqDone = true;
        d.RxqRpq = run.results.Rpq;
        d.RxqRvq = run.results.Rvq;
        d.RxqRmq = run.results.Rmq;
        d.RxqIntercept1 = run.results.Intercept1;
        d.RxqIntercept2 = run.results.Intercept2;
        for (int k = 0; k < 4; ++k) d.RxqLimitQuantiles[k] = run.results.LimitQuantiles[k];
        // After an automatic or valley fit the settings hold the limits that fit found.
        d.UPLPercent = run.settings.UplPercent;
        d.LPLPercent = run.settings.LplPercent;
        d.UVLPercent = run.settings.UvlPercent;
        d.LVLPercent = run.settings.LvlPercent;
    }
    if (!d.RxqValid) return Outcome::Invalid;
    value = row == 0 ? d.RxqRpq : row == 1 ? d.RxqRvq : d.RxqRmq;
    return Outcome::Valid;
}

ProbabilitySettings ParameterPass::ProbabilitySettingsOf() const {
    const CRugolithDoc& d = doc_;
    ProbabilitySettings settings;
    settings.UplPercent = d.UPLPercent;
    settings.LplPercent = d.LPLPercent;
    settings.UvlPercent = d.UVLPercent;
    settings.LvlPercent = d.LVLPercent;
    settings.ValleyCountHeightUm = d.RxqValleyCountHeightUm;
    settings.MinimumValleyCount = d.RxqMinimumValleyCount;
    settings.UpperValleyCountPercent = d.RxqUpperValleyCountPercent;
    settings.LowerValleyCountPercent = d.RxqLowerValleyCountPercent;
    settings.Method = d.RqFittingMethod;
    return settings;
}

ParameterPass::ProbabilityFitRun ParameterPass::FitProbability(const Stretch& s, const CRugolithDoc::SortedCurve* curve,
                                                               const ProbabilitySettings& settings, Host* host,
                                                               KernelWorkspace* shared) {
    ProbabilityFitRun run;
    run.settings = settings;
    work_.probability.fit.shared = shared;
    run.valid = curve ? ComputeProbabilityParamsOnCurve(run.results, run.settings, s.z, curve->heights,
                                                        curve->quantiles, s.n, host, &work_.probability)
                      : ComputeProbabilityParams(run.results, run.settings, s.z, s.n, host, &work_.probability);
    return run;
}

} // namespace rg::pass
