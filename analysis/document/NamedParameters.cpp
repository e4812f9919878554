// The parameters computed by name: the first letter of a working row's name chooses the profile
// (form, primary, waviness, roughness), the rest chooses the routine of the parameter libraries.
// A row that cannot be computed is reported as not computed with the value 0, never with a value
// left from an earlier run.
#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/RugolithDoc.h"

#include "analysis/kernels/RollingCircle.h"
#include "analysis/numeric/ParallelParts.h"
#include "analysis/kernels/Spectrum.h"
#include "analysis/params/CountParams.h"
#include "analysis/params/EnvelopeParams.h"
#include "analysis/params/HeightParams.h"
#include "analysis/params/PlateauBandRatio.h"
#include "analysis/params/ProbabilityFit.h"
#include "analysis/params/RkFamily.h"
#include "analysis/spatial/MotifAnalysis.h"
#include "analysis/spatial/ProfileElements.h"
#include "analysis/spatial/SamplingLengthParams.h"
#include "analysis/spatial/SlopeParams.h"
#include "analysis/spatial/SpacingParams.h"
#include "analysis/spatial/SweepingParams.h"
#include "analysis/spatial/WindowedWaviness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace rg {

namespace {

// ASCII folding only: parameter names are ASCII and the comparison must not follow the locale.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// The motif names in the order of the document's MotifValid and MotifValues.
constexpr std::array<std::string_view, kMotifValueCount> kMotifNames = {"R", "Rx", "AR", "Wte", "W", "Wx", "AW"};

int MotifIndex(std::string_view name) {
    for (int k = 0; k < kMotifValueCount; ++k)
        if (Same(name, kMotifNames[k])) return k;
    return -1;
}

enum class Outcome { Valid, Invalid, UnknownTail };

Outcome From(bool ok) { return ok ? Outcome::Valid : Outcome::Invalid; }

// The rows with a location, each computed once per pass: the sweeps of the roughness and the
// windows of the waviness. A name's tail gives the value or, with the second tail, its location.
enum LocatedRow : int { kRa1, kRa7, kRpm7, kWseg, kLocalSlope, kChordSlope, kLocatedRows };
struct LocatedName {
    std::string_view value, location;
    char letter;  // the one profile the pass computes it for
};
constexpr std::array<LocatedName, kLocatedRows> kLocatedNames = {{{"a1", "a1l", 'R'},
                                                                  {"a7", "a7l", 'R'},
                                                                  {"pm7", "pm7l", 'R'},
                                                                  {"seg", "segl", 'W'},
                                                                  {"lslp", "lslpl", 'W'},
                                                                  {"eslp", "eslpl", 'W'}}};

// The located row of a tail, or -1; wantLocation tells which of its two values the tail names.
int LocatedRowOf(std::string_view t, bool& wantLocation) {
    for (int r = 0; r < kLocatedRows; ++r) {
        if (Same(t, kLocatedNames[r].value) || Same(t, kLocatedNames[r].location)) {
            wantLocation = Same(t, kLocatedNames[r].location);
            return r;
        }
    }
    return -1;
}

// The index of a tail in its list, or -1.
template <std::size_t N>
int IndexIn(const std::string_view (&tails)[N], std::string_view t) {
    for (std::size_t i = 0; i < N; ++i)
        if (Same(t, tails[i])) return static_cast<int>(i);
    return -1;
}

// The core-roughness rows: read from the family, and derived from it.
constexpr std::string_view kRkDirect[] = {"k", "pk", "vk", "mr1", "mr2"};
constexpr std::string_view kRkDerived[] = {"pk+k", "k+vk", "pk/k", "vk/k", "pk*", "vk*", "vo"};
bool IsRkTail(std::string_view t) { return IndexIn(kRkDirect, t) >= 0 || IndexIn(kRkDerived, t) >= 0; }

// Rpq, Rvq and Rmq: the rows of the roughness probability fit.
constexpr std::string_view kProbabilityTails[] = {"pq", "vq", "mq"};

// One profile stretch as the routines see it: heights relative to the mean line over the range,
// the range's first buffer index (for locations) and the profile's sampling length.
struct Stretch {
    char letter = 0;  // 'F', 'P', 'W', 'R'
    const double* z = nullptr;
    int first = 0;
    int n = 0;
    double samplingLengthMM = 1.0;
};

// One pass over the selected working rows. Computations that serve several rows (the sweeps, the
// windowed waviness parameters, Rk, the probability fit, the motifs) run at most once per pass.
class ParameterPass {
public:
    explicit ParameterPass(CRugolithDoc& doc)
        : doc_(doc), work_(doc.Workspace()), spacingUM_(doc.WorkingSpacingUM), spacingMM_(doc.WorkingSpacingUM * 0.001) {}
    ~ParameterPass() {
        AwaitEnvelopes();
        AwaitAsideRows();
    }
    ParameterPass(const ParameterPass&) = delete;
    ParameterPass& operator=(const ParameterPass&) = delete;

    // The envelopes that selected rows read are built on helper threads while the other rows are
    // computed; each in work memory of its own, into its own buffer, which nothing else reads
    // before AwaitEnvelopes. The helper that built an envelope goes on with the selected rows read
    // from it, which their rows then take.
    void StartEnvelopes(const ParameterEntry* rows, int count);
    // The motifs and Wseg (scanned in parts) are computed on helper threads too, and in the
    // window's analysis the first selected correlation length, the sweeps, the largest slopes,
    // the core-roughness family and the probability fit: they read only the profiles (and the
    // roughness bearing curve, built before they start) and keep what they find to themselves
    // (the motif polylines go to buffers nothing reads during the pass) until their row takes it.
    // A sweep or fit computed so shows no progress window: none can be cancelled, and at the
    // profile limit each ends well before a progress window would show.
    void StartAsideRows(const ParameterEntry* rows, int count);
    // Whether the row takes its value from a computation started aside, or reads an envelope
    // being built aside: such rows are evaluated after the others, so that the helpers have the
    // time of the others to finish.
    bool TakesFromAside(const ParameterEntry& row) const;
    void Evaluate(ParameterEntry& row);

private:
    bool SelectStretch(char letter, Stretch& s) const;
    Outcome Compute(const Stretch& s, std::string_view tail, double& value);
    Outcome ComputeHeightFamily(const Stretch& s, std::string_view tail, double& value);
    Outcome ComputeSamplingLengthFamily(const Stretch& s, std::string_view tail, double& value);
    Outcome ComputeLocatedFamily(const Stretch& s, std::string_view tail, double& value);
    Outcome ComputeSpacingFamily(const Stretch& s, std::string_view tail, double& value);
    Outcome ComputeEnvelopeFamily(const Stretch& s, std::string_view tail, double& value);
    Outcome ComputeRkFamilyRow(const Stretch& s, std::string_view tail, double& value);
    Outcome ComputeProbabilityRow(const Stretch& s, std::string_view tail, double& value);
    void EvaluateMotif(ParameterEntry& row, int index);

    // The motifs of the primary profile as one run of the analyser finds them.
    struct MotifRun {
        bool ran = false;  // false: no primary profile to read
        MotifResults results;
        MotifDrawList roughness, waviness;
    };
    MotifRun RunMotifs() const;
    void TakeMotifs(const MotifRun& run);

    // Locations come from the routines in mm from the range's first point, and each parameter
    // reports its location in its own frame: callers' software reads them from the results
    // files. The sweeps and Wvddl stay from the start of the evaluated range; Wcvxl is from the
    // first profile point; the windowed waviness parameters are in the frame of the profile view.
    enum class LocationFrame { RangeStart, ProfileStart, Displayed };
    double Located(const Stretch& s, double fromFirstMM, LocationFrame frame) const {
        switch (frame) {
        case LocationFrame::RangeStart: return fromFirstMM;
        case LocationFrame::ProfileStart: return fromFirstMM + s.first * spacingMM_;
        case LocationFrame::Displayed: break;
        }
        return fromFirstMM + s.first * spacingMM_ + doc_.XOriginMM;
    }
    // One located row's computation, in turn (with its progress window) or aside (host null).
    bool ComputeLocatedRow(int row, const Stretch& s, Host* host, double* value, double* locationMM) const;
    // Its result: taken from the helper that computed it aside, else computed now.
    bool TakeLocatedRow(int row, const Stretch& s, double* value, double* locationMM);
    // The core-roughness family of the roughness stretch, from its bearing curve when there is one.
    bool ComputeRk(const Stretch& s, const CRugolithDoc::SortedCurve* curve, RkValues& rk);
    void EnsureRk(const Stretch& s);
    // One fit of the roughness probability curve: its results and the limits it settled on.
    struct ProbabilityFitRun {
        bool valid = false;
        ProbabilityResults results;
        ProbabilitySettings settings;
    };
    ProbabilitySettings ProbabilitySettingsOf() const;
    // The fit on the bearing curve when there is one; shared, when given, lends its scratch pair.
    ProbabilityFitRun FitProbability(const Stretch& s, const CRugolithDoc::SortedCurve* curve,
                                     const ProbabilitySettings& settings, Host* host, KernelWorkspace* shared);
    void AwaitEnvelopes();
    void AwaitAsideRows();
    // The slope angles of a stretch, formed once per pass for Rdq, Rdmn, Rdmd and Rdsk; null when
    // the stretch has 8 points or fewer.
    const double* AnglesOf(const Stretch& s);

    CRugolithDoc& doc_;
    DocumentWorkspace& work_;
    const double spacingUM_;
    const double spacingMM_;
    bool motifDone_ = false;
    std::array<bool, kLocatedRows> locatedDone_{};
    bool rkDone_ = false;
    char anglesOf_ = 0;  // letter of the stretch whose angles the workspace holds in this pass
    // Envelopes being built aside (StartEnvelopes), whether each was built, and the rows read
    // from it there (by their index in kClosingTails and kOpeningTails).
    template <std::size_t N>
    struct EnvelopeRows {
        std::array<bool, N> wanted{}, computed{}, valid{};
        std::array<double, N> value{};
    };
    std::thread closingAside_, openingAside_;
    bool closingBuilt_ = false, openingBuilt_ = false;
    EnvelopeRows<8> closingRows_;
    EnvelopeRows<3> openingRows_;
    // Rows computed aside (StartAsideRows): the motifs, the located rows, the core-roughness
    // family, the probability fit and the correlation length of one profile.
    struct LocatedAside {
        std::thread helper;
        bool valid = false;
        double value = 0.0, locationMM = 0.0;
    };
    std::thread motifAside_, correlationAside_, rkAside_, probabilityAside_;
    ProbabilityFitRun probabilityRun_;
    MotifRun motifRun_;
    std::array<LocatedAside, kLocatedRows> locatedAside_;
    bool rkAsideValid_ = false;
    RkValues rkAsideValues_;
    char correlationLetter_ = 0;
    bool correlationValid_ = false;
    double correlationValue_ = 0.0;
};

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
    const auto notComputed = [&row] {
        row.Computed = false;
        row.Value = 0.0;
    };
    if (name.empty()) {
        notComputed();
        return;
    }
    if (Same(name, "Special")) return;

    const int motif = MotifIndex(name);
    if (motif >= 0) {
        EvaluateMotif(row, motif);
        return;
    }

    const char letter = Fold(name[0]);
    if (letter != 'F' && letter != 'P' && letter != 'W' && letter != 'R') {
        notComputed();
        doc_.GetHost().Show(name + " - Unknown profile");
        return;
    }
    Stretch s;
    if (!SelectStretch(letter, s)) {
        notComputed();
        return;
    }

    double value = 0.0;
    Outcome outcome = Outcome::Invalid;
    try {
        outcome = Compute(s, std::string_view(name).substr(1), value);
    } catch (const std::bad_alloc&) {
        outcome = Outcome::Invalid;  // a routine short of memory: the value is not available
    }
    if (outcome == Outcome::UnknownTail) {
        notComputed();
        doc_.GetHost().Show(name + " - Unknown parameter");
        return;
    }
    // A value that is not a finite number (a division by a zero height, an element search that
    // found none) is no result.
    if (outcome == Outcome::Valid && std::isfinite(value)) {
        row.Computed = true;
        row.Value = value;
    } else {
        notComputed();
    }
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
    if (!motifDone_) {
        motifDone_ = true;
        if (motifAside_.joinable()) motifAside_.join();
        else motifRun_ = RunMotifs();
        TakeMotifs(motifRun_);
    }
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

// Heights of the range as a whole, counts and the moments.
Outcome ParameterPass::ComputeHeightFamily(const Stretch& s, std::string_view t, double& value) {
    const CRugolithDoc& d = doc_;
    const double* z = s.z;
    const int n = s.n;
    if (Same(t, "t")) {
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
        if (s.letter == 'R' && doc_.RoughnessCurveOf(z, n, false, curve))
            return From(ParamTwiOfSorted(z, curve.heights, n, value));
        return From(ParamTwi(z, n, value, &work_.twiSorted));
    }
    if (Same(t, "hsc")) {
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
    const double lc = d.LcCutoffMM;
    int count = 0;
    if (Same(t, "zDIN")) return From(ParamMeanRz(z, n, lc, spacingMM_, &value, &count));
    if (Same(t, "zi")) {
        // Room for kRziCapacity values; the mean covers every sampling length, the stored count
        // never exceeds what was written.
        int stored = 0;
        const bool ok = ParamRzPerSamplingLength(z, n, lc, spacingMM_, &value, &count, d.RziValues.data(),
                                                 kRziCapacity, &stored);
        d.RziCount = ok ? std::clamp(stored, 0, kRziCapacity) : 0;
        return From(ok);
    }
    if (Same(t, "3z")) return From(ParamR3z(z, n, lc, spacingMM_, &value, &count));
    if (Same(t, "pm")) return From(ParamMeanPeakHeight(z, n, lc, spacingMM_, &value, &count));
    if (Same(t, "vm")) return From(ParamMeanValleyDepth(z, n, lc, spacingMM_, &value, &count));
    if (Same(t, "pm/3z")) {
        double rpm = 0.0, r3z = 0.0;
        int c3 = 0;
        const bool ok = ParamMeanPeakHeight(z, n, lc, spacingMM_, &rpm, &count) &&
                        ParamR3z(z, n, lc, spacingMM_, &r3z, &c3) && r3z >= 1e-10;
        value = ok ? rpm / r3z : 0.0;
        return From(ok);
    }
    if (Same(t, "max") || Same(t, "y") || Same(t, "z1max")) return From(ParamMaxRz(z, n, lc, spacingMM_, &value));
    if (Same(t, "zJIS")) return From(ParamRzJis(z, n, lc, spacingMM_, &value, &count));
    return Outcome::UnknownTail;
}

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
    if (!locatedDone_[row]) {
        locatedDone_[row] = true;
        double v = 0.0, location = 0.0;
        const bool ok = TakeLocatedRow(row, s, &v, &location);
        result.Valid = ok;
        result.Value = ok ? v : 0.0;
        // The sweeps stay from the start of the evaluated range; the windows are in the frame of
        // the profile view.
        const LocationFrame frame = s.letter == 'R' ? LocationFrame::RangeStart : LocationFrame::Displayed;
        result.Location = ok ? Located(s, location, frame) : 0.0;
    }
    if (row == kWseg) {
        d.WsegValid = wseg.Valid;
        d.WsegValue = wseg.Value;
        d.WsegLocation = wseg.Location;
    }
    value = wantLocation ? result.Location : result.Value;
    return From(result.Valid);
}

bool ParameterPass::ComputeLocatedRow(int row, const Stretch& s, Host* host, double* value, double* locationMM) const {
    const CRugolithDoc& d = doc_;
    const double lc = d.LcCutoffMM;
    switch (row) {
    case kRa1: return ParamSweepingRa(s.z, s.n, lc, spacingMM_, host, value, locationMM);
    case kRa7: return ParamSweepingRa(s.z, s.n, 7.0 * lc, spacingMM_, host, value, locationMM);
    case kRpm7: return ParamSweepingRpm(s.z, s.n, 7, lc, spacingMM_, host, value, locationMM);
    case kWseg:
        // Scanned in parts at once: the same value and location as one scan.
        return ParamWsegInParts(s.z, s.n, spacingMM_, d.WindowWidthForWseg, host, value, locationMM,
                                ParallelPartsFor(s.n));
    case kLocalSlope:
        return ParamLargestLocalSlope(s.z, s.n, spacingMM_, d.AsphereSlopeWindowMM, host, value, locationMM);
    default: return ParamLargestChordSlope(s.z, s.n, spacingMM_, d.AsphereSlopeWindowMM, host, value, locationMM);
    }
}

bool ParameterPass::TakeLocatedRow(int row, const Stretch& s, double* value, double* locationMM) {
    LocatedAside& aside = locatedAside_[row];
    if (!aside.helper.joinable()) return ComputeLocatedRow(row, s, &doc_.GetHost(), value, locationMM);
    aside.helper.join();
    *value = aside.value;
    *locationMM = aside.locationMM;
    return aside.valid;
}

// Spacing, elements, slopes and the spectral parameters.
Outcome ParameterPass::ComputeSpacingFamily(const Stretch& s, std::string_view t, double& value) {
    const CRugolithDoc& d = doc_;
    const double* z = s.z;
    const int n = s.n;
    if (Same(t, "s")) return From(ParamMeanPeakSpacing(z, n, spacingMM_, &value));
    if (Same(t, "c")) {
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
        if (s.letter == correlationLetter_ && correlationAside_.joinable()) {
            correlationAside_.join();
            value = correlationValue_;
            return From(correlationValid_);
        }
        return From(ParamCorrelationLength(z, n, spacingUM_, 37.0, &value, &work_.kernels));
    }
    const bool dq = Same(t, "dq"), dmd = Same(t, "dmd"), dmn = Same(t, "dmn"), dsk = Same(t, "dsk");
    if (dq || dmd || dmn || dsk) {
        const double* angles = AnglesOf(s);
        if (!angles) return Outcome::Invalid;
        const int count = n - 6;
        if (dq) value = RmsOfSlopeAngles(angles, count);
        else if (dmn) value = MeanOfSlopeAngles(angles, count);
        else if (dsk) value = SkewnessOfSlopeAngles(angles, count);
        else {
            // The median reorders what it is given: a copy, so that the sums above see the angles in order.
            double* unused = nullptr;
            double* copy = work_.kernels.ScratchPair(static_cast<std::size_t>(count), unused);
            std::copy(angles, angles + count, copy);
            value = MedianOfSlopeAngles(copy, count);
        }
        return Outcome::Valid;
    }
    return Outcome::UnknownTail;
}

// The rows read from the closing envelope (voids) and from the opening envelope (convexities).
constexpr std::string_view kClosingTails[] = {"void", "vdd", "vddl", "vdc", "vdas", "vdmp", "vdm", "vda"};
constexpr std::string_view kOpeningTails[] = {"cvx", "cvxm", "cvxl"};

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

void ParameterPass::StartEnvelopes(const ParameterEntry* rows, int count) {
    CRugolithDoc& d = doc_;
    bool closing = false, opening = false;
    EnvelopeRows<8> closingRows;
    EnvelopeRows<3> openingRows;
    for (int i = 0; i < count; ++i) {
        const std::string& name = rows[i].Name;
        if (!rows[i].Selected || name.size() < 2 || Fold(name[0]) != 'W') continue;
        const std::string_view tail = std::string_view(name).substr(1);
        const int c = IndexIn(kClosingTails, tail), o = IndexIn(kOpeningTails, tail);
        if (c >= 0) closing = closingRows.wanted[static_cast<std::size_t>(c)] = true;
        if (o >= 0) opening = openingRows.wanted[static_cast<std::size_t>(o)] = true;
    }
    Stretch s;
    if ((!closing && !opening) || !SelectStretch('W', s) || s.n < 3) return;
    closing = closing && !d.ClosingEnvelopeValid;
    opening = opening && !d.OpeningEnvelopeValid;
    closingRows_ = closingRows;
    openingRows_ = openingRows;
    const double* z = s.z;
    const int n = s.n;
    const double spacing = spacingUM_;
    const auto builderOf = [](KernelWorkspace& kernels) {
        return EnvelopeBuilder([&kernels](const double* zz, double* e, double spacingUm, int nn, double radiusUm) {
            return RollingCircleEnvelope(zz, e, spacingUm, nn, radiusUm, &kernels);
        });
    };
    // The rows an envelope built aside serves, computed there as their rows would compute them.
    const auto readRows = [z, n, spacing](auto& rows, const double* e, auto row) {
        for (std::size_t i = 0; i < rows.wanted.size(); ++i) {
            if (!rows.wanted[i]) continue;
            rows.valid[i] = row(static_cast<int>(i), z, e, n, spacing, rows.value[i]);
            rows.computed[i] = true;
        }
    };
    // A routine short of memory leaves its envelope to the row, as a failed build does.
    const auto startAside = [](std::thread& helper, bool& built, auto build) {
        helper = std::thread([&built, build] {
            try {
                built = build();
            } catch (const std::bad_alloc&) {
                built = false;
            }
        });
    };
    try {
        if (closing) {
            double* e = d.ClosingProfile + s.first;
            const double radius = d.ClosingRadiusForWvoid * 1000.0;
            KernelWorkspace& kernels = work_.closingKernels;
            EnvelopeRows<8>& served = closingRows_;
            startAside(closingAside_, closingBuilt_, [=, &kernels, &served] {
                const bool built = EnsureClosingEnvelope(z, e, n, spacing, radius, false, builderOf(kernels));
                if (built) readRows(served, e, ClosingEnvelopeRow);
                return built;
            });
        }
        if (opening) {
            double* e = d.OpeningProfile + s.first;
            const double radius = d.OpeningRadiusForWcvx * 1000.0;
            KernelWorkspace& kernels = work_.openingKernels;
            EnvelopeRows<3>& served = openingRows_;
            startAside(openingAside_, openingBuilt_, [=, &kernels, &served] {
                double* negated = kernels.Doubles(WorkSlot::EnvelopeNegated, static_cast<std::size_t>(n));
                const bool built = EnsureOpeningEnvelope(z, e, negated, n, spacing, radius, false, builderOf(kernels));
                if (built) readRows(served, e, OpeningEnvelopeRow);
                return built;
            });
        }
    } catch (const std::system_error&) {
        // No helper thread: the rows build what is left, one after the other.
    }
}

void ParameterPass::StartAsideRows(const ParameterEntry* rows, int count) {
    bool motifs = false, rk = false, probability = false;
    std::array<bool, kLocatedRows> located{};
    char correlation = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& name = rows[i].Name;
        if (!rows[i].Selected || name.empty()) continue;
        motifs = motifs || MotifIndex(name) >= 0;
        const char letter = Fold(name[0]);
        const std::string_view tail = std::string_view(name).substr(1);
        bool location = false;
        const int row = LocatedRowOf(tail, location);
        if (row >= 0 && letter == kLocatedNames[row].letter) located[row] = true;
        rk = rk || (letter == 'R' && IsRkTail(tail));
        probability = probability || (letter == 'R' && IndexIn(kProbabilityTails, tail) >= 0);
        // A job keeps to the memory of one transform at a time: the correlation's arrays beside
        // those of the rows computed meanwhile would raise its peak by some 30 MiB.
        if (correlation == 0 && !doc_.CommandLineMode && Same(std::string_view(name).substr(1), "cl") &&
            (letter == 'P' || letter == 'W' || letter == 'R'))
            correlation = letter;
    }
    Stretch s;
    try {
        if (motifs) motifAside_ = std::thread([this] { motifRun_ = RunMotifs(); });
        for (int row = 0; row < kLocatedRows; ++row) {
            // A job computes only Wseg aside: its other located rows keep to the job's memory
            // and threads as they were measured.
            if (!located[row] || (doc_.CommandLineMode && row != kWseg)) continue;
            if (!SelectStretch(kLocatedNames[row].letter, s)) continue;
            LocatedAside& aside = locatedAside_[row];
            aside.helper = std::thread([this, row, s, &aside] {
                try {
                    aside.valid = ComputeLocatedRow(row, s, nullptr, &aside.value, &aside.locationMM);
                } catch (const std::bad_alloc&) {
                    aside.valid = false;  // as a row short of memory: not available
                }
            });
        }
        if (rk && !doc_.CommandLineMode && SelectStretch('R', s)) {
            // The bearing curve is looked up (or built) here, where the rows would build it.
            CRugolithDoc::SortedCurve curve;
            const bool onCurve = doc_.RoughnessCurveOf(s.z, s.n, false, curve);
            rkAside_ = std::thread([this, s, curve, onCurve] {
                try {
                    rkAsideValid_ = ComputeRk(s, onCurve ? &curve : nullptr, rkAsideValues_);
                } catch (const std::bad_alloc&) {
                    rkAsideValid_ = false;
                }
            });
        }
        // Fitted only where the row would fit (not while the last fit stands).
        if (probability && !doc_.CommandLineMode && !doc_.RxqDone && SelectStretch('R', s)) {
            CRugolithDoc::SortedCurve curve;
            const bool onCurve = doc_.RoughnessCurveOf(s.z, s.n, true, curve);
            const ProbabilitySettings settings = ProbabilitySettingsOf();
            probabilityAside_ = std::thread([this, s, curve, onCurve, settings] {
                try {
                    // The derivatives in the fit's own arrays: the scratch pair serves the other rows.
                    probabilityRun_ = FitProbability(s, onCurve ? &curve : nullptr, settings, nullptr, nullptr);
                } catch (const std::bad_alloc&) {
                    probabilityRun_ = ProbabilityFitRun{false, {}, settings};
                }
            });
        }
        if (correlation != 0 && SelectStretch(correlation, s)) {
            KernelWorkspace& kernels = work_.asideKernels;
            correlationAside_ = std::thread([this, s, &kernels] {
                try {
                    correlationValid_ = ParamCorrelationLength(s.z, s.n, spacingUM_, 37.0, &correlationValue_, &kernels);
                } catch (const std::bad_alloc&) {
                    correlationValid_ = false;  // as a row short of memory: not available
                }
            });
            correlationLetter_ = correlation;
        }
    } catch (const std::system_error&) {
        // No helper thread: the rows compute what was not started, in their turn.
    }
}

bool ParameterPass::TakesFromAside(const ParameterEntry& row) const {
    const std::string& name = row.Name;
    if (name.empty()) return false;
    if (MotifIndex(name) >= 0) return motifAside_.joinable();
    const char letter = Fold(name[0]);
    const std::string_view tail = std::string_view(name).substr(1);
    bool location = false;
    const int located = LocatedRowOf(tail, location);
    if (located >= 0 && letter == kLocatedNames[located].letter) return locatedAside_[located].helper.joinable();
    if (letter == 'R' && IsRkTail(tail)) return rkAside_.joinable();
    if (letter == 'R' && IndexIn(kProbabilityTails, tail) >= 0) return probabilityAside_.joinable();
    if (letter == 'W' && IndexIn(kClosingTails, tail) >= 0) return closingAside_.joinable();
    if (letter == 'W' && IndexIn(kOpeningTails, tail) >= 0) return openingAside_.joinable();
    return letter == correlationLetter_ && Same(tail, "cl") && correlationAside_.joinable();
}

void ParameterPass::AwaitAsideRows() {
    if (motifAside_.joinable()) motifAside_.join();
    if (correlationAside_.joinable()) correlationAside_.join();
    if (rkAside_.joinable()) rkAside_.join();
    if (probabilityAside_.joinable()) probabilityAside_.join();
    for (LocatedAside& aside : locatedAside_)
        if (aside.helper.joinable()) aside.helper.join();
}

void ParameterPass::AwaitEnvelopes() {
    // An envelope that could not be built aside is built by its row as before.
    if (closingAside_.joinable()) {
        closingAside_.join();
        doc_.ClosingEnvelopeValid = closingBuilt_;
    }
    if (openingAside_.joinable()) {
        openingAside_.join();
        doc_.OpeningEnvelopeValid = openingBuilt_;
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
        if (d.ClosingEnvelopeValid && closingRows_.computed[i]) {
            value = closingRows_.value[i];
            return From(closingRows_.valid[i]);
        }
        double* e = d.ClosingProfile + s.first;
        d.ClosingEnvelopeValid = EnsureClosingEnvelope(z, e, n, spacingUM_, d.ClosingRadiusForWvoid * 1000.0,
                                                       d.ClosingEnvelopeValid, build);
        if (!d.ClosingEnvelopeValid) return Outcome::Invalid;
        return From(ClosingEnvelopeRow(closing, z, e, n, spacingUM_, value));
    }

    const std::size_t i = static_cast<std::size_t>(opening);
    bool ok = false;
    if (d.OpeningEnvelopeValid && openingRows_.computed[i]) {
        value = openingRows_.value[i];
        ok = openingRows_.valid[i];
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

const double* ParameterPass::AnglesOf(const Stretch& s) {
    if (s.n <= 8) return nullptr;
    double* angles = work_.slopeAngles.Ensure(static_cast<std::size_t>(s.n - 6));
    if (anglesOf_ != s.letter) {
        SlopeAngles(s.z, s.n, spacingUM_, angles);
        anglesOf_ = s.letter;
    }
    return angles;
}

bool ParameterPass::ComputeRk(const Stretch& s, const CRugolithDoc::SortedCurve* curve, RkValues& rk) {
    if (curve) return ComputeRkFromCurve(rk, curve->ratios, curve->heights, s.n);
    return ComputeRkFamily(rk, s.z, s.n, &work_.rk);
}

void ParameterPass::EnsureRk(const Stretch& s) {
    if (rkDone_) return;
    rkDone_ = true;
    RkValues rk;
    if (rkAside_.joinable()) {
        rkAside_.join();
        rk = rkAsideValues_;
        doc_.RkValid = rkAsideValid_;
    } else {
        CRugolithDoc::SortedCurve curve;
        const bool onCurve = doc_.RoughnessCurveOf(s.z, s.n, false, curve);
        doc_.RkValid = ComputeRk(s, onCurve ? &curve : nullptr, rk);
    }
    if (!doc_.RkValid) rk = RkValues{};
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
        ProbabilityFitRun run;
        if (probabilityAside_.joinable()) {
            probabilityAside_.join();
            run = probabilityRun_;
        } else {
            CRugolithDoc::SortedCurve curve;
            const bool onCurve = d.RoughnessCurveOf(s.z, s.n, true, curve);
            run = FitProbability(s, onCurve ? &curve : nullptr, ProbabilitySettingsOf(), &d.GetHost(), &work_.kernels);
        }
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

} // namespace

void CRugolithDoc::ComputeSelectedParameters() {
    RziCount = 0;
    RxqDone = RxqValid;
    ParameterPass pass(*this);
    const int rows = std::clamp(WorkingParameterCount, 0, kParameterCapacity);
    pass.StartEnvelopes(WorkingParameters.data(), rows);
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
        row.Selected = Same(row.Name, name);
        if (row.Selected) saved[i] = true;
    }
    ComputeSelectedParameters();
    for (int i = 0; i < rows; ++i) WorkingParameters[i].Selected = saved[i];
}

} // namespace rg
