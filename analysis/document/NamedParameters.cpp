// The parameters computed by name: the first letter of a working row's name chooses the profile
// (form, primary, waviness, roughness), the rest chooses the routine of the parameter libraries.
// A row that cannot be computed is reported as not computed with the value 0, never with a value
// left from an earlier run.
#include "analysis/document/ParameterPass.h"
#include "analysis/numeric/AsideFailure.h"

#include "analysis/spatial/MotifAnalysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <string_view>

namespace rg {

namespace pass {

bool ParameterPass::SelectStretch(char letter, Stretch& s) const {
    const CRugolithDoc& d = doc_;
    s.letter = letter;
    int first = 0;
    int count = 0;
    switch (letter) {
    case 'F':
        if (!d.DataLoaded || !d.FormRemoved) return false;
        s.z = d.FormCurve;
        first = d.EvalFirst;
        count = d.EvalCount;
        s.samplingLengthMM = 1.0;
        break;
    case 'P':
        if (!d.ProfilesFiltered) return false;
        s.z = d.PrimaryProfile;
        first = d.PrimaryFirst;
        count = d.PrimaryCount;
        s.samplingLengthMM = count * spacingMM_ * 0.2;
        break;
    case 'W':
        if (!d.WavinessAvailable) return false;
        s.z = d.WavinessProfile;
        first = d.RoughnessFirst;
        count = d.RoughnessCount;
        // The form filter's cutoff only when that form was actually removed.
        s.samplingLengthMM = d.AppliedFormType == 5 ? d.FormFilterCutoffMM : count * spacingMM_ * 0.2;
        break;
    case 'R':
        if (!d.WavinessAvailable) return false;
        s.z = d.RoughnessProfile;
        first = d.RoughnessFirst;
        count = d.RoughnessCount;
        s.samplingLengthMM = d.LcCutoffMM;
        break;
    default:
        return false;
    }
    if (s.z == nullptr || first < 0 || count < 1 || count > kMaxProfilePoints - first) return false;
    s.z += first;
    s.first = first;
    s.n = count;
    return true;
}

void ParameterPass::Evaluate(ParameterEntry& row) {
    // The name is data: it is compared and copied, never used as a format.
    const std::string& name = row.Name;
    if (name.empty()) {
        row.Computed = false;
        row.Value = 0.0;
        return;
    }
    if (Same(name, "Special")) return;

    const int motif = MotifIndex(name);
    if (motif >= 0) {
        EvaluateMotif(row, motif);
        return;
    }
    if (const int plain = PlainIndexOf(row); plain >= 0) {
        Apply(row, TakePlain(plain));
        return;
    }

    const char letter = Fold(name[0]);
    if (letter != 'F' && letter != 'P' && letter != 'W' && letter != 'R') {
        row.Computed = false;
        row.Value = 0.0;
        doc_.GetHost().Show(name + " - Unknown profile");
        return;
    }
    Apply(row, ComputeOwn(row));
}

ParameterPass::RowResult ParameterPass::ComputeOwn(const ParameterEntry& row) {
    RowResult r;
    Stretch s;
    if (!SelectStretch(Fold(row.Name[0]), s)) return r;
    try {
        r.outcome = Compute(s, std::string_view(row.Name).substr(1), r.value);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        r.outcome = Outcome::Invalid;  // a routine short of memory: the value is not available
    }
    return r;
}

void ParameterPass::Apply(ParameterEntry& row, const RowResult& result) {
    if (result.outcome == Outcome::UnknownTail) {
        row.Computed = false;
        row.Value = 0.0;
        doc_.GetHost().Show(row.Name + " - Unknown parameter");
        return;
    }
    // A value that is not a finite number (a division by a zero height, an element search that
    // found none) is no result.
    const bool valid = result.outcome == Outcome::Valid && std::isfinite(result.value);
    row.Computed = valid;
    row.Value = valid ? result.value : 0.0;
}

ParameterPass::MotifRun ParameterPass::RunMotifs() const {
    const CRugolithDoc& d = doc_;
    MotifRun run;
    // The analysers read at least five extremes; without a primary profile there is nothing to
    // read, whichever analyser the run mode chooses.
    if (!d.ProfilesFiltered || d.PrimaryFirst < 0 || d.PrimaryCount < 5 ||
        d.PrimaryCount > kMaxProfilePoints - d.PrimaryFirst)
        return run;
    run.ran = true;
    MotifConstants constants;
    constants.aMM = d.MotifAMM;
    constants.bMM = d.MotifBMM;
    constants.useAnalyzerObject = d.CommandLineMode || d.UseWXMotif;
    constants.shortMotifCombination = d.UseWXShortMotifCombination;
    run.roughness = {d.RoughnessMotifX, d.RoughnessMotifZ, kMaxProfilePoints, d.RoughnessMotifCount,
                     d.RoughnessMotifValid};
    run.waviness = {d.WavinessMotifX, d.WavinessMotifZ, kMaxProfilePoints, d.WavinessMotifCount,
                    d.WavinessMotifValid};
    const double x0UM = d.PrimaryFirst * spacingUM_ + d.XOriginMM * 1000.0;
    try {
        ComputeMotifParameters(d.PrimaryProfile + d.PrimaryFirst, d.PrimaryCount, spacingUM_, x0UM, constants,
                               run.results, run.roughness, run.waviness);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        run.results = MotifResults{};
        run.roughness.valid = run.waviness.valid = false;
    }
    return run;
}

void ParameterPass::TakeMotifs(const MotifRun& run) {
    CRugolithDoc& d = doc_;
    d.MotifValid.fill(false);
    d.MotifValues.fill(0.0);
    if (!run.ran) return;
    for (int k = 0; k < kMotifValueCount; ++k) {
        const bool ok = run.results.valid[k] && std::isfinite(run.results.value[k]) &&
                        run.results.value[k] != kMotifMarker;
        d.MotifValid[k] = ok;
        d.MotifValues[k] = ok ? run.results.value[k] : 0.0;
    }
    d.RoughnessMotifCount = run.roughness.count;
    d.RoughnessMotifValid = run.roughness.valid;
    d.WavinessMotifCount = run.waviness.count;
    d.WavinessMotifValid = run.waviness.valid;
}

void ParameterPass::EvaluateMotif(ParameterEntry& row, int index) {
    CRugolithDoc& d = doc_;
    // Every motif row reads the one run of the pass, and leaves the same results in the document.
    TakeMotifs(motifAside_.Take([this] { return RunMotifs(); }));
    row.Computed = d.MotifValid[index];
    row.Value = d.MotifValid[index] ? d.MotifValues[index] : 0.0;
}

Outcome ParameterPass::Compute(const Stretch& s, std::string_view tail, double& value) {
    value = 0.0;
    for (const auto family : {&ParameterPass::ComputeHeightFamily, &ParameterPass::ComputeSamplingLengthFamily,
                              &ParameterPass::ComputeLocatedFamily, &ParameterPass::ComputeSpacingFamily,
                              &ParameterPass::ComputeEnvelopeFamily, &ParameterPass::ComputeRkFamilyRow,
                              &ParameterPass::ComputeProbabilityRow}) {
        const Outcome o = (this->*family)(s, tail, value);
        if (o != Outcome::UnknownTail) return o;
    }
    return Outcome::UnknownTail;
}

} // namespace pass

void CRugolithDoc::ComputeSelectedParameters() {
    pass::ParameterPass pass(*this);
    ComputeSelectedParameters(pass);
}

void CRugolithDoc::ComputeSelectedParameters(pass::ParameterPass& pass) {
    RziCount = 0;
    RxqDone = RxqValid;
    const int rows = std::clamp(WorkingParameterCount, 0, kParameterCapacity);
    pass.StartAsideRows(WorkingParameters.data(), rows);
    // The rows computed aside, and those that read an envelope built aside, touch nothing the
    // others read: taking them last changes no value.
    std::array<bool, kParameterCapacity> later{};
    for (int i = 0; i < rows; ++i) {
        ParameterEntry& row = WorkingParameters[i];
        later[i] = row.Selected && pass.TakesFromAside(row);
        if (row.Selected && !later[i]) pass.Evaluate(row);
    }
    for (int i = 0; i < rows; ++i) {
        ParameterEntry& row = WorkingParameters[i];
        if (later[i]) pass.Evaluate(row);
    }
}

void CRugolithDoc::ComputeNamedParameter(std::string_view name) {
    const int rows = std::clamp(WorkingParameterCount, 0, kParameterCapacity);
    std::array<bool, kParameterCapacity> saved{};
    for (int i = 0; i < rows; ++i) {
        ParameterEntry& row = WorkingParameters[i];
        saved[i] = row.Selected;
        row.Selected = pass::Same(row.Name, name);
        if (row.Selected) saved[i] = true;
    }
    ComputeSelectedParameters();
    for (int i = 0; i < rows; ++i) WorkingParameters[i].Selected = saved[i];
}

} // namespace rg
