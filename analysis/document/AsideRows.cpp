// What a pass computes beside its main thread, and which rows take it: every choice of a row's
// shared computation is made by SharedComputationOf, so that what is started aside and what is
// taken from there are always the same rows.
#include "analysis/document/ParameterPass.h"

#include "analysis/kernels/RollingCircle.h"
#include "analysis/params/EnvelopeParams.h"
#include "analysis/spatial/SpacingParams.h"

#include <string>
#include <string_view>

namespace rg::pass {

SharedComputation SharedComputationOf(std::string_view name) {
    using C = SharedComputation;
    if (name.empty()) return {};
    if (MotifIndex(name) >= 0) return {C::Motifs};
    const char letter = Fold(name[0]);
    const std::string_view tail = name.substr(1);
    bool location = false;
    const int located = LocatedRowOf(tail, location);
    if (located >= 0 && letter == kLocatedNames[located].letter) return {C::Located, located, letter};
    if (letter == 'R' && IsRkTail(tail)) return {C::Rk, -1, letter};
    if (letter == 'R' && IndexIn(kProbabilityTails, tail) >= 0) return {C::Probability, -1, letter};
    if (letter == 'W') {
        if (const int i = IndexIn(kClosingTails, tail); i >= 0) return {C::Closing, i, letter};
        if (const int i = IndexIn(kOpeningTails, tail); i >= 0) return {C::Opening, i, letter};
    }
    if ((letter == 'P' || letter == 'W' || letter == 'R') && Same(tail, "cl")) return {C::Correlation, -1, letter};
    return {};
}

bool ParameterPass::TakesFromAside(const ParameterEntry& row) const {
    if (PlainIndexOf(row) >= 0) return true;
    const SharedComputation c = SharedComputationOf(row.Name);
    switch (c.kind) {
    case SharedComputation::Motifs: return motifAside_.Pending();
    case SharedComputation::Located: return locatedAside_[static_cast<std::size_t>(c.index)].Pending();
    case SharedComputation::Rk: return rkAside_.Pending();
    case SharedComputation::Probability: return probabilityAside_.Pending();
    case SharedComputation::Closing: return closingAside_.Pending();
    case SharedComputation::Opening: return openingAside_.Pending();
    case SharedComputation::Correlation: return c.letter == correlationLetter_ && correlationAside_.Pending();
    case SharedComputation::None: break;
    }
    return false;
}

void ParameterPass::StartEnvelopes(const ParameterEntry* rows, int count) {
    CRugolithDoc& d = doc_;
    EnvelopeRows<kClosingRows> closingRows;
    EnvelopeRows<kOpeningRows> openingRows;
    bool closing = false, opening = false;
    for (int i = 0; i < count; ++i) {
        if (!rows[i].Selected) continue;
        const SharedComputation c = SharedComputationOf(rows[i].Name);
        const std::size_t k = static_cast<std::size_t>(c.index);
        if (c.kind == SharedComputation::Closing) closing = closingRows.wanted[k] = true;
        if (c.kind == SharedComputation::Opening) opening = openingRows.wanted[k] = true;
    }
    Stretch s;
    if ((!closing && !opening) || !SelectStretch('W', s) || s.n < 3) return;
    // An envelope still standing from the last pass over this filtering is not built again.
    closing = closing && !d.ClosingEnvelopeValid;
    opening = opening && !d.OpeningEnvelopeValid;
    const double* z = s.z;
    const int n = s.n;
    const double spacing = spacingUM_;
    const auto builderOf = [](KernelWorkspace& kernels) {
        return EnvelopeBuilder([&kernels](const double* zz, double* e, double spacingUm, int nn, double radiusUm) {
            return RollingCircleEnvelope(zz, e, spacingUm, nn, radiusUm, &kernels);
        });
    };
    // Each envelope is built aside into its buffer, and the rows it serves are computed there as
    // their rows would compute them. A build short of memory leaves its envelope to its rows.
    const auto startAside = [this, z, n, spacing](auto& aside, auto served, double* e, auto build, auto row) {
        aside.Start(helpers_, [=]() mutable {
            served.built = build(e);
            for (std::size_t i = 0; served.built && i < served.wanted.size(); ++i) {
                if (!served.wanted[i]) continue;
                served.valid[i] = row(static_cast<int>(i), z, e, n, spacing, served.value[i]);
                served.computed[i] = true;
            }
            return served;
        });
    };
    if (closing) {
        const double radius = d.ClosingRadiusForWvoid * 1000.0;
        KernelWorkspace& kernels = work_.closingKernels;
        startAside(closingAside_, closingRows, d.ClosingProfile + s.first, [=, &kernels](double* e) {
            return EnsureClosingEnvelope(z, e, n, spacing, radius, false, builderOf(kernels));
        }, ClosingEnvelopeRow);
    }
    if (opening) {
        const double radius = d.OpeningRadiusForWcvx * 1000.0;
        KernelWorkspace& kernels = work_.openingKernels;
        startAside(openingAside_, openingRows, d.OpeningProfile + s.first, [=, &kernels](double* e) {
            double* negated = kernels.Doubles(WorkSlot::EnvelopeNegated, static_cast<std::size_t>(n));
            return EnsureOpeningEnvelope(z, e, negated, n, spacing, radius, false, builderOf(kernels));
        }, OpeningEnvelopeRow);
    }
}

ParameterPass::~ParameterPass() {
    try {
        AwaitEnvelopes();
    } catch (...) {
        // The piece of an envelope failed, and no row took it: its buffer holds no envelope.
        if (!closingAside_.Held()) doc_.ClosingEnvelopeValid = false;
        if (!openingAside_.Held()) doc_.OpeningEnvelopeValid = false;
    }
}

const EnvelopeRows<kClosingRows>& ParameterPass::ClosingServed() {
    // Nothing built aside (never begun there, or short of memory there): its rows build it in turn.
    return closingAside_.Take([] { return EnvelopeRows<kClosingRows>{}; });
}

const EnvelopeRows<kOpeningRows>& ParameterPass::OpeningServed() {
    return openingAside_.Take([] { return EnvelopeRows<kOpeningRows>{}; });
}

void ParameterPass::AwaitEnvelopes() {
    if (closingAside_.Pending()) doc_.ClosingEnvelopeValid = ClosingServed().built;
    if (openingAside_.Pending()) doc_.OpeningEnvelopeValid = OpeningServed().built;
}

ParameterPass::WantedAside ParameterPass::WantedAsideOf(const ParameterEntry* rows, int count) {
    WantedAside w;
    for (int i = 0; i < count; ++i) {
        if (!rows[i].Selected) continue;
        const SharedComputation c = SharedComputationOf(rows[i].Name);
        switch (c.kind) {
        case SharedComputation::Motifs: w.motifs = true; break;
        case SharedComputation::Located: w.located[static_cast<std::size_t>(c.index)] = true; break;
        case SharedComputation::Rk: w.rk = true; break;
        case SharedComputation::Probability: w.probability = true; break;
        case SharedComputation::Correlation:
            if (w.correlation == 0) w.correlation = c.letter;
            break;
        default: break;
        }
    }
    return w;
}

void ParameterPass::StartLocated(int row) {
    Stretch stretch;
    if (!SelectStretch(kLocatedNames[row].letter, stretch)) return;
    // Wseg's scan is parted over the helpers still free: parts beyond them would only take
    // turns with the other pieces.
    const int parts = row == kWseg ? WsegParts(stretch.n, helpers_.IdleHelpers() - 1) : 1;
    locatedAside_[static_cast<std::size_t>(row)].Start(helpers_, [this, row, stretch, parts] {
        return ComputeLocatedRow(row, stretch, nullptr, parts);
    });
}

void ParameterPass::StartPrimaryRows(const ParameterEntry* rows, int count) {
    if (!helpers_.TakesPieces() || !plan_.beginWithProfiles) return;
    if (WantedAsideOf(rows, count).motifs) motifAside_.Start(helpers_, [this] { return RunMotifs(); });
    StartPlainGroups(rows, count, true);
}

void ParameterPass::StartProfileRows(const ParameterEntry* rows, int count) {
    if (!helpers_.TakesPieces() || !plan_.beginWithProfiles) return;
    const WantedAside w = WantedAsideOf(rows, count);
    // The longest first, as StartAsideRows hands them over (the motifs began with the primary).
    if (w.located[kWseg]) StartLocated(kWseg);
    StartEnvelopes(rows, count);
    StartPlainGroups(rows, count, false);
    for (const int row : kShortLocatedRows)
        if (w.located[static_cast<std::size_t>(row)]) StartLocated(row);
}

void ParameterPass::StartAsideRows(const ParameterEntry* rows, int count) {
    if (!helpers_.TakesPieces()) return;  // one processor: every row computes in its turn
    const WantedAside w = WantedAsideOf(rows, count);
    // The longest computations are handed over first, so that the helpers (and the main thread,
    // which does what none has begun when it takes it) end together, rather than one helper left
    // alone with a long one. What StartProfileRows began already is not begun again.
    const bool everyRow = plan_.everyRowAside;
    Stretch s;
    // Wseg, the longest in one part, first, while helpers are free for its parts.
    if (w.located[kWseg]) StartLocated(kWseg);
    // A job keeps to the memory of one transform at a time: the correlation's arrays beside
    // those of the rows computed meanwhile would raise its peak by some 30 MiB.
    if (w.correlation != 0 && everyRow && SelectStretch(w.correlation, s)) {
        AsideScratch& scratch = work_.asideScratch;
        const bool started = correlationAside_.Start(helpers_, [this, s, lease = scratch.Lend(), &kernels = scratch.kernels] {
            CorrelationRun run;
            run.valid = ParamCorrelationLength(s.z, s.n, spacingUM_, 37.0, &run.value, &kernels);
            return run;
        });
        if (started) correlationLetter_ = w.correlation;
    }
    if (w.motifs) motifAside_.Start(helpers_, [this] { return RunMotifs(); });
    // Fitted only where the row would fit (not while the last fit stands).
    if (w.probability && everyRow && !doc_.RxqDone && SelectStretch('R', s)) {
        CRugolithDoc::SortedCurve curve;
        const bool onCurve = doc_.RoughnessCurveOf(s.z, s.n, true, curve);
        const ProbabilitySettings settings = ProbabilitySettingsOf();
        // The derivatives in the fit's own arrays: the scratch pair serves the other rows.
        probabilityAside_.Start(helpers_, [this, s, curve, onCurve, settings] {
            return FitProbability(s, onCurve ? &curve : nullptr, settings, nullptr, nullptr);
        });
    }
    StartEnvelopes(rows, count);
    if (w.rk && everyRow && SelectStretch('R', s)) {
        // The bearing curve is looked up (or built) here, where the rows would build it.
        CRugolithDoc::SortedCurve curve;
        const bool onCurve = doc_.RoughnessCurveOf(s.z, s.n, false, curve);
        rkAside_.Start(helpers_, [this, s, curve, onCurve] { return ComputeRk(s, onCurve ? &curve : nullptr); });
    }
    // The other located rows last, the shortest; a job computes only Wseg aside: its other located
    // rows keep to the job's memory and threads as they were measured.
    for (const int row : kShortLocatedRows)
        if (w.located[static_cast<std::size_t>(row)] && everyRow) StartLocated(row);
    StartPlainGroups(rows, count, false);
}

} // namespace rg::pass
