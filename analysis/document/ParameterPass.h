#pragma once
// One pass over the selected working rows of the parameter table, shared by the files that make
// it up: NamedParameters.cpp (the pass and its rows), ParameterFamilies.cpp (the routines each
// row's name chooses) and AsideRows.cpp (what is computed beside the main thread, and which rows
// take it). Computations that serve several rows (the sweeps, the windowed waviness parameters,
// the envelopes, Rk, the probability fit, the motifs) run at most once per pass.
#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/RugolithDoc.h"

#include "analysis/numeric/AsideWork.h"
#include "analysis/numeric/ParallelParts.h"
#include "analysis/params/ProbabilityFit.h"
#include "analysis/params/RkFamily.h"
#include "analysis/spatial/MotifAnalysis.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

namespace rg::pass {

// ASCII folding only: parameter names are ASCII and the comparison must not follow the locale.
inline char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// The index of a tail in its list, or -1.
template <std::size_t N>
int IndexIn(const std::string_view (&tails)[N], std::string_view t) {
    for (std::size_t i = 0; i < N; ++i)
        if (Same(t, tails[i])) return static_cast<int>(i);
    return -1;
}

// The motif names in the order of the document's MotifValid and MotifValues.
inline constexpr std::array<std::string_view, kMotifValueCount> kMotifNames = {"R", "Rx", "AR", "Wte", "W", "Wx", "AW"};

inline int MotifIndex(std::string_view name) {
    for (int k = 0; k < kMotifValueCount; ++k)
        if (Same(name, kMotifNames[k])) return k;
    return -1;
}

// The rows with a location, each computed once per pass: the sweeps of the roughness and the
// windows of the waviness. A name's tail gives the value or, with the second tail, its location.
enum LocatedRow : int { kRa1, kRa7, kRpm7, kWseg, kLocalSlope, kChordSlope, kLocatedRows };
struct LocatedName {
    std::string_view value, location;
    char letter;  // the one profile the pass computes it for
};
inline constexpr std::array<LocatedName, kLocatedRows> kLocatedNames = {{{"a1", "a1l", 'R'},
                                                                         {"a7", "a7l", 'R'},
                                                                         {"pm7", "pm7l", 'R'},
                                                                         {"seg", "segl", 'W'},
                                                                         {"lslp", "lslpl", 'W'},
                                                                         {"eslp", "eslpl", 'W'}}};

// The located rows other than Wseg, shortest to compute, in the order they are begun aside.
inline constexpr LocatedRow kShortLocatedRows[] = {kRpm7, kLocalSlope, kRa7, kRa1, kChordSlope};

// The located row of a tail, or -1; wantLocation tells which of its two values the tail names.
inline int LocatedRowOf(std::string_view t, bool& wantLocation) {
    for (int r = 0; r < kLocatedRows; ++r) {
        if (Same(t, kLocatedNames[r].value) || Same(t, kLocatedNames[r].location)) {
            wantLocation = Same(t, kLocatedNames[r].location);
            return r;
        }
    }
    return -1;
}

// The core-roughness rows: read from the family, and derived from it.
inline constexpr std::string_view kRkDirect[] = {"k", "pk", "vk", "mr1", "mr2"};
inline constexpr std::string_view kRkDerived[] = {"pk+k", "k+vk", "pk/k", "vk/k", "pk*", "vk*", "vo"};
inline bool IsRkTail(std::string_view t) { return IndexIn(kRkDirect, t) >= 0 || IndexIn(kRkDerived, t) >= 0; }

// Rpq, Rvq and Rmq: the rows of the roughness probability fit.
inline constexpr std::string_view kProbabilityTails[] = {"pq", "vq", "mq"};

// The rows read from the closing envelope (voids) and from the opening envelope (convexities).
inline constexpr std::string_view kClosingTails[] = {"void", "vdd", "vddl", "vdc", "vdas", "vdmp", "vdm", "vda"};
inline constexpr std::string_view kOpeningTails[] = {"cvx", "cvxm", "cvxl"};
inline constexpr std::size_t kClosingRows = std::size(kClosingTails);
inline constexpr std::size_t kOpeningRows = std::size(kOpeningTails);

// An envelope built aside (the document's buffer holds it when built) and the rows read from it
// there, by their index in kClosingTails or kOpeningTails; nothing built when none was.
template <std::size_t N>
struct EnvelopeRows {
    bool built = false;
    std::array<bool, N> wanted{}, computed{}, valid{};
    std::array<double, N> value{};
};

// The row of kClosingTails read from the closing envelope e of the waviness z (the location from
// the first point of the evaluated range, as the routine gives it).
bool ClosingEnvelopeRow(int index, const double* z, const double* e, int n, double spacingUM, double& value);
// The row of kOpeningTails read from the opening envelope e (the location from the range's first point).
bool OpeningEnvelopeRow(int index, const double* z, const double* e, int n, double spacingUM, double& value);

// The computation, once per pass, that a row's value comes from when it is not the row's own:
// the one that may be started beside the main thread for it.
struct SharedComputation {
    enum Kind { None, Motifs, Located, Rk, Probability, Closing, Opening, Correlation };
    Kind kind = None;
    int index = -1;  // the located row, or the row's index in kClosingTails or kOpeningTails
    char letter = 0;  // the profile of a correlation length
};
SharedComputation SharedComputationOf(std::string_view name);

enum class Outcome { Valid, Invalid, UnknownTail };

inline Outcome From(bool ok) { return ok ? Outcome::Valid : Outcome::Invalid; }

// One profile stretch as the routines see it: heights relative to the mean line over the range,
// the range's first buffer index (for locations) and the profile's sampling length.
struct Stretch {
    char letter = 0;  // 'F', 'P', 'W', 'R'
    const double* z = nullptr;
    int first = 0;
    int n = 0;
    double samplingLengthMM = 1.0;
};

class ParameterPass {
public:
    explicit ParameterPass(CRugolithDoc& doc)
        : doc_(doc), work_(doc.Workspace()), plan_(doc.Plan()), spacingUM_(doc.WorkingSpacingUM),
          spacingMM_(doc.WorkingSpacingUM * 0.001) {}
    // An envelope built aside is the document's once the pass ends, taken or not; one whose piece
    // failed (the pass then ends by that failure, or by an earlier one) is not.
    ~ParameterPass();
    ParameterPass(const ParameterPass&) = delete;
    ParameterPass& operator=(const ParameterPass&) = delete;

    // Starts beside the main thread, as far as processors are free for them, the computations
    // that selected rows take: the envelopes (each in work memory of its own, into its own buffer,
    // which nothing else reads before AwaitEnvelopes; the helper that built one goes on with the
    // rows read from it), the motifs and Wseg (scanned in parts), and in the window's analysis
    // the other located rows, the core-roughness family, the probability fit and the first
    // selected correlation length. They read only the profiles (and the roughness bearing curve,
    // built before they start) and keep what they find to themselves (the motif polylines go to
    // buffers nothing reads during the pass) until their row takes it. A sweep or fit computed so
    // shows no progress window: none can be cancelled, and at the profile limit each ends well
    // before a progress window would show.
    void StartAsideRows(const ParameterEntry* rows, int count);
    // Begins, in an analysis on the desktop, those of them that read only the filtered profiles
    // (Wseg and the other located rows, the motifs, the envelopes, the plain rows), as soon as
    // the profiles are filtered: the helpers are free while the main thread computes the
    // spectrum and sorts the roughness. StartAsideRows then begins the others; a piece begun
    // here is not begun again.
    void StartProfileRows(const ParameterEntry* rows, int count);
    // The same for what reads only the form and the primary profile (the motifs, the form's and
    // the primary's plain rows), once the primary is final: beside the mean line's filter.
    void StartPrimaryRows(const ParameterEntry* rows, int count);
    // The pass's helpers, for what the analysis computes aside before the pass: no more threads
    // run than there are processors for them.
    AsideWork& Helpers() { return helpers_; }
    // Whether the row takes its value from a computation started aside: such rows are evaluated
    // after the others, so that the helpers have the time of the others to finish.
    bool TakesFromAside(const ParameterEntry& row) const;
    void Evaluate(ParameterEntry& row);
    // Whether a row's value comes from its stretch and the settings alone, read through no
    // memory of the pass and no message: such rows may be computed aside, in groups.
    static bool IsPlainRow(std::string_view name);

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

    // What a row's own routine gave: its outcome and value.
    struct RowResult {
        Outcome outcome = Outcome::Invalid;
        double value = 0.0;
    };
    // The row's own routine over its stretch (a known profile letter), where it stands; short of
    // memory it is not available.
    RowResult ComputeOwn(const ParameterEntry& row);
    // The row as its result makes it: a value that is not a finite number is no result.
    void Apply(ParameterEntry& row, const RowResult& result);
    // The selected plain rows, in a few groups of rows in table order, each begun aside once:
    // primaryOnly, the group of the rows that read the form or the primary profile alone.
    void StartPlainGroups(const ParameterEntry* rows, int count, bool primaryOnly);
    // The index of a row in a group begun aside, or -1.
    int PlainIndexOf(const ParameterEntry& row) const;
    // The result of that row, its group taken (or computed here, in turn) once.
    const RowResult& TakePlain(int index);

    // The computations aside that the selected rows take.
    struct WantedAside {
        bool motifs = false, rk = false, probability = false;
        std::array<bool, kLocatedRows> located{};
        char correlation = 0;  // the profile of the first selected correlation length
    };
    static WantedAside WantedAsideOf(const ParameterEntry* rows, int count);
    // One located row started aside (Wseg parted over the helpers still free).
    void StartLocated(int row);
    // The envelopes that selected rows read, started aside; each helper goes on with those rows.
    void StartEnvelopes(const ParameterEntry* rows, int count);
    // Takes the envelopes built aside: from here the document's buffers and flags hold them.
    void AwaitEnvelopes();
    // What the envelope built aside gave its rows (nothing built where none was: they build it).
    const EnvelopeRows<kClosingRows>& ClosingServed();
    const EnvelopeRows<kOpeningRows>& OpeningServed();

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
    // A value with its location, as a located row's routine finds it.
    struct LocatedValue {
        bool valid = false;
        double value = 0.0, locationMM = 0.0;
    };
    // One located row's computation, in turn (with its progress window) or aside (host null);
    // Wseg in parts of its scan that run at once.
    LocatedValue ComputeLocatedRow(int row, const Stretch& s, Host* host, int wsegParts) const;
    // The parts for Wseg's scan of n points on the caller's processor and the given free ones.
    // Each part builds hulls a window long of its own: beyond three parts they cost more
    // processor time (their memory, their pages) than the parts save in time, and a job's scan,
    // beside the job's other rows, ends in time in one part.
    int WsegParts(int n, int freeProcessors) const {
        if (!plan_.wsegInParts) return 1;
        return std::clamp(freeProcessors + 1, 1, std::min(3, ParallelPartsFor(n)));
    }
    // The core-roughness family of the roughness stretch, from its bearing curve when there is one.
    struct RkRun {
        bool valid = false;
        RkValues values;
    };
    RkRun ComputeRk(const Stretch& s, const CRugolithDoc::SortedCurve* curve);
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
    struct CorrelationRun {
        bool valid = false;
        double value = 0.0;
    };
    // The slope angles of a stretch, formed once per pass for Rdq, Rdmn, Rdmd and Rdsk; null when
    // the stretch has 8 points or fewer.
    const double* AnglesOf(const Stretch& s);

    CRugolithDoc& doc_;
    DocumentWorkspace& work_;
    const AnalysisPlan plan_;
    const double spacingUM_;
    const double spacingMM_;
    char anglesOf_ = 0;  // letter of the stretch whose angles the workspace holds in this pass
    char correlationLetter_ = 0;  // the profile whose correlation length is computed aside

    // Each computation once per pass: begun aside, or computed in turn by the first row that
    // takes it; held for the rows after it.
    AsideResult<EnvelopeRows<kClosingRows>> closingAside_;
    AsideResult<EnvelopeRows<kOpeningRows>> openingAside_;
    AsideResult<MotifRun> motifAside_;
    std::array<AsideResult<LocatedValue>, kLocatedRows> locatedAside_;
    AsideResult<RkRun> rkAside_;
    AsideResult<ProbabilityFitRun> probabilityAside_;
    AsideResult<CorrelationRun> correlationAside_;
    // The plain rows computed aside: the table they belong to (null until a group is begun),
    // each group's rows by index and the group of each row (-1: none).
    static constexpr int kPlainGroups = 3;
    const ParameterEntry* plainTable_ = nullptr;
    int plainTableRows_ = 0;
    std::array<std::vector<int>, kPlainGroups> plainRows_;
    std::array<signed char, kParameterCapacity> plainGroupOf_{};
    // A group's results, by the index of the row in the table.
    struct PlainGroupResults {
        std::array<RowResult, kParameterCapacity> results{};
    };
    // The group's rows, each computed by its own routine over its stretch.
    PlainGroupResults ComputePlainGroup(const std::vector<int>& group);
    std::array<AsideResult<PlainGroupResults>, kPlainGroups> plainAside_;
    // Last: its helpers end before anything they read goes.
    AsideWork helpers_{plan_.inTurn ? 0 : HelpersBesideCaller()};
};

} // namespace rg::pass
