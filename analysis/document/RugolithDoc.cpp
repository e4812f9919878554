#include "analysis/document/RugolithDoc.h"
#include "analysis/document/DocumentWorkspace.h"
#include "analysis/numeric/AsideFailure.h"
#include "analysis/spatial/SpacingParams.h"

#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <new>


namespace rg {

namespace {

// The construction date in the document's own form, "%d %b %Y - %H:%M:%S", with English month
// names whatever the locale.
std::string CurrentDateText() {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return FormatC("%02d %s %04d - %02d:%02d:%02d", t.tm_mday, kMonths[t.tm_mon % 12], t.tm_year + 1900,
                   t.tm_hour, t.tm_min, t.tm_sec);
}

bool ExtensionIsIni(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext.size() != 4 || ext[0] != '.') return false;
    const char* want = "INI";
    for (int i = 0; i < 3; ++i) {
        char c = ext[i + 1];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != want[i]) return false;
    }
    return true;
}

} // namespace

namespace {
// Each buffer starts on a 2 MiB boundary of the block, so that the huge pages of one buffer are
// never shared with its neighbour and a buffer that is never written costs no memory at all.
constexpr std::size_t kBufferStride = (static_cast<std::size_t>(kMaxProfilePoints) + 262143) / 262144 * 262144;
}

std::string UnreadFileMessage(const std::string& path, const std::string& reason) {
    return "The file \"" + path + "\" was not read: " + reason;
}

std::string UnreadExtensionText(const std::string& extension) {
    if (extension.empty()) return "no reader takes files without an extension.";
    return "no reader takes files with the extension \"" + extension + "\".";
}

std::string RefusalReason(const std::string& path, const std::string& text) {
    const std::string name = std::filesystem::path(path).filename().string();
    // The load path's own words, a reader's message under the file's name, and the dispatcher's
    // words for points that are not numbers.
    for (const std::string& lead : {UnreadFileMessage(path, ""), name + ": ", "Could not load " + name + ": "})
        if (text.rfind(lead, 0) == 0) return text.substr(lead.size());
    return text;
}

CRugolithDoc::CRugolithDoc() {
    // Strings, arrays and the tables are built by their member initialisers; what remains are
    // the arrays without a fixed initial value.
    Asphere.Coefficients[3] = -1.32128878e-6;
    Asphere.Coefficients[5] = 1.037349451e-10;
    Asphere.Coefficients[7] = -2.759186935e-14;
    Asphere.Coefficients[9] = 3.902915782e-18;
    FreeFormNominalXMM.assign(kFreeFormNominalCapacity, 0.0);
    FreeFormNominalZUM.assign(kFreeFormNominalCapacity, 0.0);
    for (int i = 0; i < 100; ++i) {
        FreeFormNominalXMM[i] = 0.1 * i;
        FreeFormNominalZUM[i] = std::sin(0.1 * i);
    }
    silentHost_.SetUnattendedPredicate(UnattendedPredicate());

    ResetResults();
    DateText = CurrentDateText();
    LogoFile = GetProgramFolder() + "BrevLogo.jpg";
    LoadLogoPicture();
    CompanyName = "Brevanta";
    AllocateProfileBuffers();
    InitParameterTables();
}

CRugolithDoc::~CRugolithDoc() {
    FreeProfileBuffers();
    // The event log is released whenever the shell created one, not only while logging is on,
    // so that switching logging off never strands it.
    if (services.destroyEventLog) services.destroyEventLog();
    *selfToken_ = nullptr;
}

std::function<bool()> CRugolithDoc::UnattendedPredicate() const {
    std::weak_ptr<CRugolithDoc*> token = selfToken_;
    return [token] {
        const auto self = token.lock();
        return self && *self && ((*self)->CommandLineMode || (*self)->SilentMode);
    };
}

void CRugolithDoc::SetHost(Host* host) {
    if (host_ != &silentHost_) host_->SetUnattendedPredicate(nullptr);
    host_ = host ? host : &silentHost_;
    host_->SetUnattendedPredicate(UnattendedPredicate());
}

void CRugolithDoc::AllocateProfileBuffers() {
    if (buffers_.data()) return;
    // One block from the system: zero-filled, and pages are only committed once a stage writes
    // them, so a document costs nothing until a profile is loaded.
    double* block = buffers_.Ensure(kBufferStride * kProfileBufferCount);
    double** const roles[kProfileBufferCount] = {
        &OpeningProfile, &ClosingProfile, &PrimaryProfile, &WavinessProfile, &RoughnessProfile, &RawProfile,
        &FormCurve, &FormRemovedProfile, &PolynomialWork, &PrimaryBearingCurveHeights,
        &PrimaryBearingCurveRatios, &PrimaryAmplitudeDensity, &RoughnessAmplitudeDensity,
        &RoughnessBearingCurveHeights, &RoughnessNormalQuantiles, &RoughnessBearingCurveRatios,
        &SpectrumAmplitude, &SpectrumWavelength, &RoughnessMotifX, &RoughnessMotifZ, &WavinessMotifX,
        &WavinessMotifZ};
    for (int i = 0; i < kProfileBufferCount; ++i) *roles[i] = block + static_cast<std::size_t>(i) * kBufferStride;
    // The motif polylines hold a few thousand points and the polynomial work array a hundred
    // coefficients: whole huge pages would be memory spent on nothing.
    for (double* sparse : {PolynomialWork, RoughnessMotifX, RoughnessMotifZ, WavinessMotifX, WavinessMotifZ})
        PreferSmallPages(sparse, kBufferStride * sizeof(double));
}

std::vector<MemorySpan> CRugolithDoc::ProfileBufferSpans() const {
    // The motif polylines and the polynomial work array are left to their first writes (sparse).
    const double* const dense[] = {
        RawProfile, FormCurve, FormRemovedProfile, PrimaryProfile, WavinessProfile, RoughnessProfile,
        SpectrumAmplitude, SpectrumWavelength, PrimaryBearingCurveHeights, PrimaryBearingCurveRatios,
        PrimaryAmplitudeDensity, RoughnessBearingCurveHeights, RoughnessBearingCurveRatios,
        RoughnessAmplitudeDensity, RoughnessNormalQuantiles, OpeningProfile, ClosingProfile};
    std::vector<MemorySpan> spans;
    for (const double* buffer : dense)
        if (buffer) spans.push_back({const_cast<double*>(buffer), kBufferStride * sizeof(double)});
    return spans;
}

std::vector<MemorySpan> CRugolithDoc::MapWorkMemory() {
    DocumentWorkspace& work = Workspace();
    KernelWorkspace& kernels = work.kernels;
    const std::size_t n = kMaxProfilePoints;
    // The correlation length computed beside the main thread takes a longer transform, in arrays
    // of its own.
    KernelWorkspace& aside = work.asideScratch.kernels;
    const std::size_t m = static_cast<std::size_t>(CorrelationTransformLength(kMaxProfilePoints));
    return {{kernels.Bands(n), 3 * n * sizeof(long double)},
            {kernels.Doubles(WorkSlot::FftZeroImag, 2 * n), 2 * n * sizeof(double)},
            {kernels.Doubles(WorkSlot::FftRe, n), n * sizeof(double)},
            {kernels.Doubles(WorkSlot::FftIm, n), n * sizeof(double)},
            {work.slopeAngles.Ensure(n), n * sizeof(double)},
            {work.lsOutput.Ensure(n), n * sizeof(double)},
            {aside.Doubles(WorkSlot::FftZeroImag, 2 * m), 2 * m * sizeof(double)},
            {aside.Doubles(WorkSlot::FftRe, m / 2 + 1), (m / 2 + 1) * sizeof(double)},
            {aside.Doubles(WorkSlot::FftIm, m / 2 + 1), (m / 2 + 1) * sizeof(double)}};
}

void CRugolithDoc::CommitTransformPlanMemory() {
    // The longest transform the spectrum takes is the profile's length.
    Workspace().kernels.CommitRealPlanMemory(kMaxProfilePoints);
    Workspace().asideScratch.kernels.CommitRealPlanMemory(CorrelationTransformLength(kMaxProfilePoints));
}

void CRugolithDoc::CommitProfileBuffers() const {
    for (const MemorySpan& span : ProfileBufferSpans()) CommitPagesNow(span.first, span.bytes);
}

void CRugolithDoc::CommitWorkMemory() {
    for (const MemorySpan& span : MapWorkMemory()) CommitPagesNow(span.first, span.bytes);
    CommitTransformPlanMemory();
}

void CRugolithDoc::ReleaseResultCurves() {
    PrimaryBearingValid = false;
    RoughnessBearingValid = false;
    curveParts_ = CurveParts{};  // no part belongs to the current filtering any more
    OpeningEnvelopeValid = false;
    ClosingEnvelopeValid = false;
    double* const curves[] = {PrimaryBearingCurveHeights,   PrimaryBearingCurveRatios,   PrimaryAmplitudeDensity,
                              RoughnessBearingCurveHeights, RoughnessBearingCurveRatios, RoughnessAmplitudeDensity,
                              RoughnessNormalQuantiles,     OpeningProfile,              ClosingProfile};
    for (double* curve : curves) DiscardPages(curve, kBufferStride * sizeof(double));
}

void CRugolithDoc::FreeProfileBuffers() {
    buffers_ = LargeArray<double>();
    OpeningProfile = ClosingProfile = PrimaryProfile = WavinessProfile = RoughnessProfile = nullptr;
    RawProfile = FormCurve = FormRemovedProfile = PolynomialWork = nullptr;
    PrimaryBearingCurveHeights = PrimaryBearingCurveRatios = PrimaryAmplitudeDensity = nullptr;
    RoughnessAmplitudeDensity = RoughnessBearingCurveHeights = RoughnessNormalQuantiles = nullptr;
    RoughnessBearingCurveRatios = SpectrumAmplitude = SpectrumWavelength = nullptr;
    RoughnessMotifX = RoughnessMotifZ = WavinessMotifX = WavinessMotifZ = nullptr;
}

void CRugolithDoc::LoadLogoPicture() {
    if (services.loadLogoPicture) services.loadLogoPicture(LogoFile);
}

void CRugolithDoc::RefuseStore() { GetHost().Show("Serialized storing not available."); }

void CRugolithDoc::ResetResults() {
    ClearParameterValues();
    memo_ = StageMemo{};  // a new profile (or none): nothing of the last analysis can be taken over
    ProfileXMinMM = 0.0;
    ProfileXMaxMM = 10.0;
    DisplayXMinMM = 0.0;
    DisplayXMaxMM = 10.0;
    XOriginMM = 0.0;
    SpectrumMaxAmplitude = 0.0;
    WorkingSpacingUM = 1.0;
    PointCount = 0;
    SpectrumCount = 0;
    PrimaryCount = 0;
    RoughnessCount = 0;
    DataLoaded = false;
    FormRemoved = false;
    ProfilesFiltered = false;
    WavinessAvailable = false;
    PrimaryBearingValid = false;
    RoughnessBearingValid = false;
    SpectrumValid = false;
    OpeningEnvelopeValid = false;
    ClosingEnvelopeValid = false;
    LsFilterApplied = false;
    WavinessComputed = false;
    MeanLineFilterFailed = false;
    RoughnessMotifValid = false;
    WavinessMotifValid = false;
}

void CRugolithDoc::ClearParameterValues() {
    for (int i = 0; i < ParameterCount && i < kParameterCapacity; ++i) Parameters[i].Computed = false;
    for (int i = 0; i < WorkingParameterCount && i < kParameterCapacity; ++i) WorkingParameters[i].Computed = false;
    for (auto& row : PrimaryBearingRatios) row.Computed = false;
    for (auto& row : RoughnessBearingRatios) row.Computed = false;
    for (auto& row : PrimaryHtps) row.Computed = false;
    for (auto& row : RoughnessHtps) row.Computed = false;
    RawHighestPeak = {};
    RawDeepestValley = {};
    PrimaryHighestPeak = {};
    PrimaryDeepestValley = {};
    // Besides the listed flags, the per-pass results (motif values, Rzi, the probability pass
    // flag), so that nothing of an earlier pass survives a pass that stops early.
    RxqDone = false;
    RxqValid = false;
    RkValid = false;
    WsegValid = false;
    MotifValid.fill(false);
    RziCount = 0;
    LocalSlope.Valid = false;
    ChordSlope.Valid = false;
    SweepRa1.Valid = false;
    SweepRa7.Valid = false;
    SweepRpm7.Valid = false;
}

bool CRugolithDoc::LoadedProfileIsSound() const {
    if (PointCount < 2 || PointCount > kMaxProfilePoints) return false;
    if (!std::isfinite(FileSpacingUM) || FileSpacingUM <= 0.0) return false;
    for (int i = 0; i < PointCount; ++i)
        if (!std::isfinite(RawProfile[i])) return false;
    return true;
}

bool CRugolithDoc::LoadFile(const std::string& fullPath, bool acceptSettingsFile) {
    const BusyScope busy(*this);
    FilePath = fullPath;
    FileName = std::filesystem::path(fullPath).filename().string();
    LoadNote.clear();
    ResetResults();

    if (ExtensionIsIni(fullPath)) {
        if (!acceptSettingsFile) return false;
        const bool read = services.loadSettingsFile && services.loadSettingsFile(fullPath);
        GetHost().UpdateAllViews();
        return read;
    }

    TipRadiusMM = -1.0;
    TipApplied = false;
    RawProfileChanged();  // the reader writes the buffer, whether or not it takes the file
    // The readers start from an empty identification and date, so that a format without them can
    // neither keep nor extend the previous file's.
    Identification.clear();
    DateText.clear();
    const ProfileLoadRequest request{FilePath,       &FileName,   RawProfile, &FileSpacingUM,
                                     &PointCount,    &Identification, &DateText, kMaxProfilePoints,
                                     &TipRadiusMM,   &TipApplied, CompTipRadiusWhenAvailble, RecordIndex,
                                     &LoadNote};
    const unsigned long saidBefore = GetHost().SaidCount();
    // A reader short of memory refuses the file: the shortage stays noted for the caller.
    const MemoryShortageScope memory;
    bool loaded = false;
    try {
        loaded = services.loadProfileByExtension && services.loadProfileByExtension(request);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
    }
    if (services.profileRead) services.profileRead();
    if (!loaded || !LoadedProfileIsSound()) {
        // Nothing of a refused file may reach the analysis: the document stays empty, and the
        // heading (and a batch image of the refused file) names no profile.
        ResetResults();
        ShortProfile = false;
        // Neither the title nor the heading may name a file that shows nothing.
        FileName.clear();
        // Nothing a file gave stays: the user's text shows.
        Identification = UserIdentification;
        DateText.clear();
        LoadNote.clear();
        // A reader that refused the file in silence leaves the user to learn that it was not read.
        if (GetHost().SaidCount() == saidBefore)
            GetHost().Show(memory.Noted() ? UnreadFileMessage(FilePath, kShortOfMemoryReason) : UnreadFileMessage(FilePath),
                           Icon::Warning);
        return false;
    }

    // The file names no part: the user's text labels it, whatever file came before.
    if (Identification.empty()) Identification = UserIdentification;

    DataLoaded = true;
    ExclusionActive = false;
    ShortProfile = PointCount * FileSpacingUM < 500.0;
    RunAnalysis();
    ProfileViewReset = true;
    SpectrumViewReset = true;

    const bool unattended = SilentMode || CommandLineMode;
    if (!unattended) GetHost().UpdateAllViews();
    // Marking the central discard runs the shell's message loop; unattended runs update no view,
    // so it is left out there rather than letting queued commands run inside this load.
    if (FormRemovalType == 6 && AsphereUseClearAperture && !unattended && services.showCentralDiscard)
        services.showCentralDiscard();
    if (AutoExport && services.appendParameterRow) services.appendParameterRow(ParameterFile, nullptr);
    return true;
}

void CRugolithDoc::OnMetric() {
    if (Metric) return;
    Metric = true;
    GetHost().UpdateAllViews();
}

void CRugolithDoc::OnImperial() {
    if (!Metric) return;
    Metric = false;
    GetHost().UpdateAllViews();
}

} // namespace rg
