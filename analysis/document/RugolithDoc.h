#pragma once
#include "analysis/numeric/LargeArray.h"
#include "analysis/numeric/ProfileLimits.h"
// The single document: the loaded profile, every analysis setting, every derived profile and
// result, the parameter tables and the names of the export files. Dialogs work on copies of its
// settings, views and exports read it, importers write into the buffers it hands them.
#include "analysis/document/AnalysisPlan.h"
#include "analysis/document/DocumentServices.h"
#include "analysis/document/ParameterTables.h"
#include "platform/core/Host.h"

#include <array>
#include <cstddef>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

struct DocumentWorkspace;
class KernelWorkspace;
class AsideWork;
namespace pass {
class ParameterPass;
}
template <class T>
class AsideResult;
class MemoryShortageScope;

inline constexpr int kProfileBufferCount = 22;
inline constexpr int kFreeFormNominalCapacity = 5000;
inline constexpr int kAsphereCoefficientCapacity = 50;
inline constexpr int kRziCapacity = 102;
inline constexpr int kMotifValueCount = 7;  // R, Rx, AR, Wte, W, Wx, AW
inline constexpr int kRkResultCount = 7;    // Rk, Rpk, Rvk, Mr1, Mr2, upper and lower core height

// Command ids of the unit commands.
inline constexpr int kCommandMetric = 32773;
inline constexpr int kCommandImperial = 32774;

// The nominal asphere: vertex curvature, conic factor E = 1 + k and polynomial coefficients;
// Coefficients[j] multiplies the distance raised to the power j + 1.
struct AsphereRecord {
    int NumCoefficients = 10;
    double C_CurvatureMM = -0.021008403361344536;
    double E_ConicConstant = -0.746886432;
    std::array<double, kAsphereCoefficientCapacity> Coefficients{};
    int RadiusMethod = 1;
    int ConicMethod = 1;
    bool EvenTermsOnly = true;
    bool AsphereXFixed = false;
    int AsphereXPositionMethod = 0;
    double AsphereXStartMM = 0.0;
};

// A result with its location along the profile (Wlslp, Weslp, the sweeping parameters).
struct LocatedResult {
    bool Valid = false;
    double Value = 0.0;
    double Location = 0.0;  // mm
};

// A flagged height: highest peak or deepest valley (a positive depth) of a profile, µm.
struct FlaggedValue {
    bool Valid = false;
    double Value = 0.0;
};

// State of a menu command for its update handler.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};


class CRugolithDoc {
public:
    CRugolithDoc();
    ~CRugolithDoc();
    CRugolithDoc(const CRugolithDoc&) = delete;
    CRugolithDoc& operator=(const CRugolithDoc&) = delete;

    // ---- Host and outside services ----------------------------------------------------------
    // The host receives the document's unattended predicate (CommandLineMode || SilentMode).
    // Null restores the document's own silent host. The host must outlive the document's use of it.
    void SetHost(Host* host);
    Host& GetHost() const { return *host_; }
    DocumentServices services;

    // ---- Busy state ----------------------------------------------------------------------------
    // Set while a load or an analysis runs (and while a batch or job holds a BusyScope), so that
    // timer ticks, drops and job hand-overs that arrive meanwhile are queued or skipped.
    class BusyScope {
    public:
        explicit BusyScope(CRugolithDoc& doc) : doc_(doc) { ++doc_.busyDepth_; }
        ~BusyScope() { --doc_.busyDepth_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CRugolithDoc& doc_;
    };
    bool IsBusy() const { return busyDepth_ > 0; }

    // ---- Load path and lifecycle -------------------------------------------------------------
    // Loads the file at the full path: a profile, or a settings file by its ".INI" extension.
    // True when a profile was loaded or the settings file was read. Roads that take files from
    // elsewhere (auto-loading) pass acceptSettingsFile false: a dropped ".INI" is then refused
    // rather than replacing every setting.
    // A file that no reader takes is reported with UnreadFileMessage when no reader has said
    // anything about it (unattended, the text goes to the log).
    bool LoadFile(const std::string& fullPath, bool acceptSettingsFile = true);
    // Saving through the document is refused with a message.
    void RefuseStore();
    void ResetResults();
    void ClearParameterValues();
    // The memory that a load and an analysis of a full-size profile first write, in the order they
    // write it, so that threads of the shell's may commit its pages (CommitPagesNow) before a fresh
    // process's first load, which then does not pay for them inside its analysis: the dense
    // profile buffers, and the largest work arrays (the spline's bands, which serve the scratch
    // pairs too, the transform arrays, those of the correlation length computed aside, the slope
    // angles and the λs filter's output), which MapWorkMemory maps (it throws std::bad_alloc when
    // memory is short). Nothing may read or
    // write the profile buffers or use the document's work memory until those threads are done.
    std::vector<MemorySpan> ProfileBufferSpans() const;
    std::vector<MemorySpan> MapWorkMemory();
    // The memory of the transform plans of the spectrum and of the correlation length computed
    // aside, for the longest profile, committed now.
    void CommitTransformPlanMemory();
    // All of it, committed on the calling thread.
    void CommitProfileBuffers() const;
    void CommitWorkMemory();
    // Asks the logo service to load LogoFile (the constructor does this too, when already set).
    void LoadLogoPicture();

    // ---- Analysis pipeline -------------------------------------------------------------------
    void RunAnalysis();
    // How the analyses run now share their work out and keep their memory: a job's passes
    // (CommandLineMode) by the job's plan, every other analysis by the window's.
    AnalysisPlan Plan() const { return AnalysisPlan::For(CommandLineMode, inTurn_); }
    // primaryFinal, when given, is called once the primary profile is final, before its mean
    // line: what reads only the primary may begin aside there.
    bool FilterProfiles(const std::function<void()>& primaryFinal = {});
    void ComputeSpectrum();
    void DescribeFormAndFilter();
    static double CutoffToInches(double cutoffMM);

    // Stages filled in by the parameter code (each in its own file).
    void ComputeRxq();                  // bearing curves, amplitude density, normal quantiles
    // Hands the memory of the bearing curves and of the envelopes back to the system and marks
    // them not built: the results read from them stay. A job's pass ends with it, so that the
    // next pass, which builds what it needs of them anew, does not hold them beside its own work.
    void ReleaseResultCurves();
    void ComputeSelectedParameters();
    // The same in a pass that may have begun aside what reads only the filtered profiles.
    void ComputeSelectedParameters(pass::ParameterPass& pass);
    void ComputeBearingRatioTables();
    // Computes only the working rows whose name equals the given name ignoring case; those rows
    // stay selected afterwards, the selection of every other row is kept.
    void ComputeNamedParameter(std::string_view name);
    // The work memory of the analysis stages, made on first use and kept for later runs.
    DocumentWorkspace& Workspace();

    // While set, an analysis builds the bearing curves only as far as a result of its own asks
    // for them (bearing-ratio and Htp rows, Rk, Rtwi, the probability parameters): the passes of a
    // job set it, since nothing else reads the curves before the job ends. Otherwise every
    // analysis builds them whole, for the views and the exports.
    bool BearingCurvesOnDemand = false;
    // While set, an analysis leaves the spectrum out (SpectrumValid false, the buffers as they
    // were): the passes of a job set it, since no job result or file reads the spectrum; the
    // closing analysis of the job computes it for the views.
    bool SpectrumLeftOut = false;
    // While set, an analysis takes over the form removal, the λs filter and the spectrum of the
    // analysis before it wherever their inputs are the same: the job driver sets it for a job,
    // and the window's shell for the window's analyses after a change of settings. Whatever
    // changes the raw heights says so (RawProfileChanged; a load does it itself). Only the mean
    // and the line are taken over.
    bool ReuseUnchangedStages = false;
    // The raw heights changed: no stage of an earlier analysis may be taken over.
    void RawProfileChanged();
    // The roughness bearing curve of the current analysis when it describes exactly the n heights
    // at z (the roughness stretch): heights sorted descending, their material-ratio axis and, when
    // asked for, the normal quantiles; built now if the analysis left them for later. False when the
    // document holds no such curve, so that the caller sorts the heights itself.
    struct SortedCurve {
        const double* heights = nullptr;
        const double* ratios = nullptr;
        const double* quantiles = nullptr;
    };
    bool RoughnessCurveOf(const double* z, int n, bool withQuantiles, SortedCurve& curve);

    // ---- Parameter tables --------------------------------------------------------------------
    void InitParameterTables();
    // First row of Parameters whose name equals the given name ignoring case; -1 and false when none.
    bool FindParameter(std::string_view name, int& index) const;
    // The same over WorkingParameters, case-sensitive.
    bool FindWorkingParameter(std::string_view name, int& index) const;
    // Copies an entry into the working table at position (0 .. 127); false, nothing written, outside.
    bool StoreWorkingParameter(int position, const ParameterEntry& entry);

    // ---- Unit commands -----------------------------------------------------------------------
    void OnMetric();
    void OnImperial();
    CommandState OnUpdateMetric() const { return {true, Metric}; }
    CommandState OnUpdateImperial() const { return {true, !Metric}; }

    // ==== Run mode: job and motif switches ====================================================
    bool CommandLineMode = false;
    bool UseWXMotif = false;
    bool UseWXShortMotifCombination = false;
    std::vector<std::string> JobPrimaryResults;
    std::vector<std::string> JobWavinessResults;
    std::vector<std::string> JobRoughnessResults;
    std::vector<std::string> JobRkResults;
    std::vector<std::string> JobMotifResults;
    std::vector<std::string> JobParameterNames;

    // ==== Display switches ====================================================================
    bool Metric = true;
    bool ShortProfile = false;
    bool HighlightOutOfTolerance = true;
    bool ShowRkLines = true;
    int CursorDisplayType = 1;
    bool ShowXAxisValues = false;

    // ==== Profile extent (mm), set by RunAnalysis =============================================
    double ProfileXMinMM = 0.0;
    double ProfileXMaxMM = 10.0;
    double DisplayXMinMM = 0.0;
    double DisplayXMaxMM = 10.0;
    double XOriginMM = 0.0;

    // ==== Computation region ==================================================================
    bool RegionActive = false;
    int RegionType = 4;  // 0 start..end, 1 start+length, 2 begin..end distance, 3 length before end, else start/end
    double RegionStartMM = 1.0;
    double RegionEndMM = 1.0;
    double RegionLengthMM = 1.0;
    bool FormOverWholeProfile = false;
    int ExclusionFirst = 0;
    int ExclusionLast = 0;
    bool ExclusionActive = false;

    // ==== Form-removal data reduction =========================================================
    int FormRemovalDataReductionMethod = 0;  // 0 none, 1 by number of points, 2 by spacing
    int FormRemovalNumberOfPoints = 0;
    double FormRemovalReductionSpacingUM = 1.0;

    // ==== State of the analysis ===============================================================
    bool DataLoaded = false;
    bool FormRemoved = false;
    bool ProfilesFiltered = false;
    bool WavinessAvailable = false;
    bool PrimaryBearingValid = false;
    bool RoughnessBearingValid = false;
    bool SpectrumValid = false;
    bool OpeningEnvelopeValid = false;
    bool ClosingEnvelopeValid = false;
    bool LsFilterApplied = false;
    bool WavinessComputed = false;
    // The mean-line filter could not run: the primary stands in for the waviness and the
    // roughness is zero, so no roughness or waviness value describes the surface.
    bool MeanLineFilterFailed = false;
    bool ProfileViewReset = true;   // requests to the views; ResetResults leaves them alone
    bool SpectrumViewReset = true;

    // ==== Run switches ========================================================================
    bool AutoExport = false;
    bool LogEventsWhenAutoLoading = false;
    bool SilentMode = false;

    // ==== Batch processing: what each profile of a batch run writes besides its row =========
    bool BatchSaveImages = false;
    bool BatchExportDirect = false;
    bool BatchExportFormSuppressed = false;
    bool BatchExportPrimary = false;
    bool BatchExportWaviness = false;
    bool BatchExportRoughness = false;
    bool BatchExportClosing = false;
    bool BatchExportOpening = false;
    bool BatchExportProfiles = false;  // any of the seven kinds
    bool BatchAllPoints = true;
    int BatchMaxPoints = 999999;       // otherwise at most this many points per export
    std::string BatchExportFolder;

    // ==== Extreme-slope display ===============================================================
    bool ShowExtremeSlopes = false;
    double ExtremeSlopePlotDegrees = 40.0;

    // ==== Parameter options ===================================================================
    int RqFittingMethod = 0;
    double UPLPercent = 0.0;
    double LPLPercent = 70.0;
    double UVLPercent = 95.0;
    double LVLPercent = 99.9;
    double RxqValleyCountHeightUm = -1.0;
    int RxqMinimumValleyCount = 20;
    double RxqUpperValleyCountPercent = 90.0;
    double RxqLowerValleyCountPercent = 20.0;
    double PrimaryHSCHeight = 0.0;        // the options without a listed default get theirs
    double RoughnessHSCHeight = 0.0;      // from InitParameterTables
    double RcRzPercent = 10.0;
    double RcSamplingLengthPercent = 1.0;
    double WcWzPercent = 10.0;
    double WcSamplingLengthPercent = 1.0;
    double RsmRzPercent = 10.0;
    double RsmSamplingLengthPercent = 1.0;
    double WsmWzPercent = 10.0;
    double WsmSamplingLengthPercent = 1.0;
    double PsmPzPercent = 10.0;
    double PsmSamplingLengthPercent = 1.0;
    double PrimaryPcLevel = 1.25;
    double WavinessPcLevel = 1.25;
    double RoughnessPcLevel = 1.25;
    double PrimaryVCHeight = -0.5;
    double RoughnessVCHeight = -0.5;
    double OpeningRadiusForWcvx = 5000.0;   // mm
    double ClosingRadiusForWvoid = 5000.0;  // mm
    double WindowWidthForWseg = 4.0;        // mm
    double AsphereSlopeWindowMM = 0.25;
    double WxpEndRegionsMM = 0.5;

    // ==== Parameter results ===================================================================
    bool RxqDone = false;
    bool RxqValid = false;
    int RxqMethodUsed = 0;
    double RxqRpq = 0.0;                       // probability results and fitted lines
    double RxqRvq = 0.0;
    double RxqRmq = 0.0;
    double RxqIntercept1 = 0.0;
    double RxqIntercept2 = 0.0;
    std::array<double, 4> RxqLimitQuantiles{};  // UPL .. LVL as quantiles
    bool RkValid = false;
    std::array<double, kRkResultCount> RkResults{};
    bool WsegValid = false;
    double WsegValue = 0.0;     // µm
    double WsegLocation = 0.0;  // mm
    LocatedResult LocalSlope;   // Wlslp, minutes of arc
    LocatedResult ChordSlope;   // Weslp, minutes of arc
    LocatedResult SweepRa1;
    LocatedResult SweepRa7;
    LocatedResult SweepRpm7;
    int RziCount = 0;
    std::array<double, kRziCapacity> RziValues{};
    std::array<bool, kMotifValueCount> MotifValid{};
    std::array<double, kMotifValueCount> MotifValues{};
    // Highest peak and deepest valley (positive depth) relative to the stretch's mean, µm.
    FlaggedValue RawHighestPeak;
    FlaggedValue RawDeepestValley;
    FlaggedValue PrimaryHighestPeak;
    FlaggedValue PrimaryDeepestValley;

    // ==== File identity and counts ============================================================
    double SpectrumMaxAmplitude = 0.0;
    double FileSpacingUM = 0.0;
    double WorkingSpacingUM = 1.0;
    int PointCount = 0;
    int SpectrumCount = 0;
    std::string Identification = "Rugolith";
    // The text the user set (typed in Identification or Heading, or read from a settings file):
    // it labels every file that brings no identification of its own, and it is what Save
    // Settings writes. Identification shows it, or the loaded file's own.
    std::string UserIdentification = "Rugolith";
    std::string DateText;  // construction time as "%d %b %Y - %H:%M:%S"
    std::string JobOutputExtension;
    std::string AsphereMODFileComment = "sm_win=.01";
    int RecordIndex = -1;
    std::string FilePath;
    std::string FileName;
    // What the last load changed of its file (a profile cut or decimated to the buffer), for
    // the status bar; empty when it changed nothing or failed.
    std::string LoadNote;
    std::string ParameterFile = "Rugolith.csv";
    std::string CurrentParameterFile = "Rugolith.csv";
    // A file without the parameter header that the user agreed to append rows to (for the run of
    // the program), so that each load does not ask again.
    std::string AgreedForeignParameterFile;
    std::string AdfExportFile = "AmplitudeDistribution.csv";
    std::string BrcExportFile = "BearingRatio.csv";
    std::string ProbabilityExportFile = "Probability.csv";
    std::string ProfileExportName = "ProfileExport";
    std::string SpectrumExportFile = "Spectrum.csv";
    std::string OpenFileFilter;  // set by the application from the dispatcher's filter text
    int CentralDiscardFirst = -1;
    int CentralDiscardLast = -1;

    // ==== Asphere aperture and residual export ================================================
    bool AsphereUseClearAperture = false;
    double AsphereClearApertureDiameterMM = 5.0;
    double AsphereClearApertureCentralDiscardMM = 0.0;
    int AsphereResidualPadding = 0;
    int AspResidualFileType = 0;
    double AspResidualSpacingMM = 0.05;
    double AspResidualLengthMM = 15.0;
    double AsphereResidualOffsetUM = 0.0;
    std::string AspResidualFileName = "AsphericResiduals.csv";
    bool AsphereResidualUseWaviness = true;  // no settings key: export waviness (else primary)

    // ==== More display settings ===============================================================
    bool PrimaryAsTpa = false;
    bool RoughnessAsTpi = false;
    double RoughnessDensityFactor = 1.0;  // no settings key: handed to the amplitude density
    double PrimaryDensityFactor = 1.0;    // no settings key: likewise for the primary curve
    bool ShowOpeningProfile = false;
    bool ShowClosingProfile = false;
    int BrcAdfType = 2;
    int ParameterColumns = 3;
    bool SpectrumAutoScale = true;
    bool ProfileAutoYSpacing = true;
    bool ProfileAutoScale = true;
    bool ShowFilterTrans = true;
    bool Profile11AspectRatio = true;
    int ProfileType = 1;
    double ProfileYGridSpacingUM = 0.0;
    double ProfileYGridStartUM = -10.0;
    double ProfileYMaxUM = 10.0;
    double ProfileYMinUM = -10.0;
    double SpectrumYMaxUM = 10.0;
    double SpectrumYMinUM = 0.0;
    std::string LogoFile;  // program folder + "BrevLogo.jpg"; the picture itself lives in the shell
    std::string CompanyName = "Brevanta";
    double AspherePreviewMaxXMM = 25.0;
    double AspherePreviewMinXMM = -25.0;
    double AspherePreviewMaxYUM = 10.0;
    double AspherePreviewMinYUM = -10.0;

    // ==== Sag table export ====================================================================
    double SagTableLengthMM = 15.0;
    double SagTableSpacingMM = 0.05;
    int SagTableType = 1;
    std::string SagTableFileName = "SagTable.csv";

    // ==== Filtering ===========================================================================
    std::string FilterText;
    int FilterType = 1;  // 0 Gaussian, 1 spline Gaussian, 2 ISO 13565 two-pass, 3 robust, else none
    double UserLsCutoffMM = 0.0025;
    double UserLcCutoffMM = 0.8;
    double LcCutoffMM = 0.8;
    double LsCutoffMM = 0.0025;  // 0 or less: no short-wave filter
    bool StandardLsCutoff = true;
    bool StandardLcCutoff = true;
    bool CompTipRadiusWhenAvailble = true;
    double TipRadiusMM = -1.0;
    bool TipApplied = false;
    double SplineTension = 0.625242;
    int PrimaryCount = 0;
    int PrimaryFirst = 0;
    int PrimaryLast = 0;
    int RoughnessCount = 0;
    int RoughnessFirst = 0;
    int RoughnessLast = 0;
    int PrimaryBearingCount = 0;
    int RoughnessBearingCount = 0;
    int UserDiscardType = 0;  // 0 none, 1 lc/2, 2 lc, else UserDiscardLengthMM
    double UserDiscardLengthMM = 0.0;

    // ==== Form removal ========================================================================
    double FormSplineRangeUM = 0.0;
    int EvalFirst = 0;
    int EvalLast = 0;
    int EvalCount = 0;
    std::string FormText;
    int FormRemovalType = 1;  // 0 mean, 1 line, 2 arc, 3 fixed radius, 4 polynomial, 5 line+spline, 6 asphere, 7 free form
    int ResidualType = 0;     // 0 normal to the form, other values vertical
    int AppliedResidualType = 0;
    int AppliedFormType = 1;
    int PolynomialOrder = 1;
    double FormFilterCutoffMM = 8.0;
    double FormMeanUM = 0.0;
    double LineSlope = 0.0;
    double LineInterceptUM = 0.0;
    double ArcRadiusMM = 0.0;
    double ArcCentreXMM = 0.0;
    double ArcCentreZMM = 0.0;
    double FixedRadiusMM = 10.0;
    double AsphereRadiusMM = 1.0;
    double AsphereXMM = 0.0;
    double AsphereZMM = 0.0;
    double AsphereTilt = 0.0;
    double AsphereTiltDegrees = 0.0;
    AsphereRecord Asphere;  // preset: the sample asphere
    int FreeFormFilterType = 99;
    double FreeFormFilterCutoffMM = 0.8;
    double FreeFormPreviewMaxXMM = 10.0;
    double FreeFormPreviewMinXMM = 0.0;
    double FreeFormPreviewMaxYUM = 10.0;
    double FreeFormPreviewMinYUM = -10.0;
    bool FreeFormFixedStart = false;
    double FreeFormFirstDataPointXMM = 0.0;
    bool FreeFormAllowTilt = true;
    bool FreeFormIsLeastSqaures = true;
    int FreeFormPoints = 100;
    std::vector<double> FreeFormNominalXMM;  // kFreeFormNominalCapacity entries
    std::vector<double> FreeFormNominalZUM;  // kFreeFormNominalCapacity entries

    // ==== Profile buffers: 22 x 750,000 doubles in one allocation, addresses fixed ============
    double* OpeningProfile = nullptr;
    double* ClosingProfile = nullptr;
    double* PrimaryProfile = nullptr;
    double* WavinessProfile = nullptr;
    double* RoughnessProfile = nullptr;
    double* RawProfile = nullptr;
    double* FormCurve = nullptr;
    double* FormRemovedProfile = nullptr;
    double* PolynomialWork = nullptr;
    double* PrimaryBearingCurveHeights = nullptr;
    double* PrimaryBearingCurveRatios = nullptr;
    double* PrimaryAmplitudeDensity = nullptr;
    double* RoughnessAmplitudeDensity = nullptr;
    double* RoughnessBearingCurveHeights = nullptr;
    double* RoughnessNormalQuantiles = nullptr;
    double* RoughnessBearingCurveRatios = nullptr;
    double* SpectrumAmplitude = nullptr;
    double* SpectrumWavelength = nullptr;
    double* RoughnessMotifX = nullptr;
    double* RoughnessMotifZ = nullptr;
    double* WavinessMotifX = nullptr;
    double* WavinessMotifZ = nullptr;

    // ==== Parameter, bearing-ratio and Htp tables =============================================
    ParameterTable Parameters;
    int ParameterCount = 0;
    ParameterTable WorkingParameters;
    int WorkingParameterCount = 0;
    int PrimaryBearingRatioCount = kBearingRatioRows;
    int RoughnessBearingRatioCount = kBearingRatioRows;
    int PrimaryHtpCount = kHtpRows;
    int RoughnessHtpCount = kHtpRows;
    int SelectedBearingRatioCount = 0;
    int SelectedHtpCount = 0;
    BearingRatioTable PrimaryBearingRatios;
    BearingRatioTable RoughnessBearingRatios;
    HtpTable PrimaryHtps;
    HtpTable RoughnessHtps;
    double FreeFormShiftXMM = 0.0;
    double FreeFormShiftZMM = 0.0;
    double FreeFormAngle = 0.0;  // radians

    // ==== Motif switches and polylines ========================================================
    int RoughnessMotifCount = 0;
    bool RoughnessMotifValid = false;
    int WavinessMotifCount = 0;
    bool WavinessMotifValid = false;
    bool MotifRProfile = false;
    bool MotifWProfile = false;
    double MotifAMM = 0.1;
    double MotifBMM = 0.5;

private:
    // RunAnalysis's steps: the region, the form, the filters, the spectrum and the parameters;
    // a std::bad_alloc that reaches it is noted as a shortage. The calls that hand the profiles
    // out (primaryFiltered, profilesFiltered) are made only while attempt has noted none.
    void RunAnalysisStages(const MemoryShortageScope& attempt);
    void RunAnalysisStagesCaught(const MemoryShortageScope& attempt);
    // What an analysis keeps for the next, and its work memory, forgotten: the next one starts
    // afresh.
    void ForgetStages();
    void AllocateProfileBuffers();
    void FreeProfileBuffers();
    bool LoadedProfileIsSound() const;
    bool EvaluationRangeIsSound() const;
    bool SetEvaluationRange();
    bool SetClearApertureRange(int reductionStep);
    int ReductionStep(int count) const;
    void SetLinearExtent();
    void SetAsphereExtent();
    // The mean line by FilterType of the primary stretch into the waviness (relative stretch out).
    // primaryKept: the primary profile is the kept λs output with its mean removed.
    bool FilterMeanLine(const double* primary, bool primaryKept, int& first, int& last, int& count);
    // Copies what the memo keeps in the primary and waviness buffers (or in the waviness buffer
    // alone) into the workspace, before the buffers are written.
    void KeepStagesOutOfBuffers();
    void KeepMeanLineOutOfWaviness();
    // The parts of the bearing curves built for the current filtering (see ComputeRxq).
    enum class CurvePart { PrimaryHeights, PrimaryDensity, RoughnessHeights, RoughnessDensity, RoughnessQuantiles };
    // Builds the part (and the parts it needs); scratch memory from the given kernels' workspace
    // (null: the analysis's own).
    bool EnsureCurvePart(CurvePart part, KernelWorkspace* kernels = nullptr);
    // One profile's bearing curve as it is built: the stretch it is made of (z null: no such
    // stretch) with the buffers it goes to, and what is built of it.
    struct CurveSide {
        const double* z = nullptr;
        int n = 0;
        double *heights = nullptr, *ratios = nullptr, *density = nullptr;
    };
    struct CurveState {
        bool heights = false, density = false, valid = false;
        int count = 0;
    };
    CurveSide CurveSideOf(bool primary) const;
    CurveState CurveStateOf(bool primary) const;
    void SetCurveState(bool primary, const CurveState& state);
    // Builds the sorted heights (and, withDensity, the amplitude density) that the state does not
    // hold yet into the side's buffers; reads and writes no field of the document, so that it may
    // run beside the main thread.
    static CurveState BuildBearingCurve(const CurveSide& side, CurveState state, bool withDensity,
                                        KernelWorkspace& scratch);
    // ComputeRxq in three steps: where a processor is free, the primary curves are built on a
    // helper from StartPrimaryCurves on (as soon as the primary profile is final), beside whatever
    // the caller does before FinishRxq (so long as it leaves the primary curves' buffers and the
    // aside scratch memory alone), and beside the roughness curves that FinishRxq builds. The
    // roughness curve's normal quantiles depend on its length alone: StartRoughnessQuantiles fills
    // them aside too, for the roughness profile's length then. quantilesFor: the length they were
    // filled for.
    void StartPrimaryCurves(AsideWork& helper, AsideResult<CurveState>& primary);
    void StartRoughnessQuantiles(AsideWork& helper, AsideResult<int>& quantilesFor);
    void FinishRxq(AsideResult<CurveState>& primary, AsideResult<int>& quantilesFor);
    std::string DescribeForm() const;
    std::string DescribeCutoff() const;

    LargeArray<double> buffers_;
    std::shared_ptr<DocumentWorkspace> workspace_;  // shared_ptr: its type stays incomplete here
    SilentHost silentHost_;
    Host* host_ = &silentHost_;
    // The hosts' unattended predicate reads the run flags through this token; the destructor
    // clears it, so a host that outlives the document never reads a dead one and the document
    // never has to reach a host that may already be gone.
    std::shared_ptr<CRugolithDoc*> selfToken_ = std::make_shared<CRugolithDoc*>(this);
    std::function<bool()> UnattendedPredicate() const;
    int busyDepth_ = 0;
    // Counts the runs of FilterProfiles; the bearing curves remember the run they belong to.
    int filterGeneration_ = 0;
    // What the last analysis computed, for ReuseUnchangedStages: each stage's inputs and results.
    // A stage that is computed anew withdraws what was kept of the stages after it.
    struct FormInputs {
        int type = 0, residualType = 0, step = 0, first = 0, count = 0, pointCount = 0;
        bool exclusionActive = false;
        int exclusionFirst = 0, exclusionLast = 0;
        double fileSpacingUM = 0.0;
        bool operator==(const FormInputs&) const = default;
    };
    struct RangeInputs {  // the λs filter's and the spectrum's: the form-removed stretch; the
        int first = 0, count = 0;  // Gaussian mean line's: the primary stretch
        double spacingUM = 0.0, cutoffMM = 0.0;
        bool operator==(const RangeInputs&) const = default;
    };
    struct StageMemo {
        // The raw profile's highest peak and deepest valley (they change with it alone).
        bool rawExtremesKept = false, rawExtremesFound = false;
        double rawPeak = 0.0, rawValley = 0.0;
        bool formKept = false;
        FormInputs form;
        int appliedFormType = 0;
        double workingSpacingUM = 0.0, formMeanUM = 0.0, lineSlope = 0.0, lineInterceptUM = 0.0;
        bool lsKept = false;
        RangeInputs ls;
        // The filter's stretch; its output with the mean removed (the primary stretch) in the
        // primary buffer until the next analysis writes that, in the workspace from then on.
        int lsFirst = 0, lsLast = 0, lsCount = 0;
        bool lsInPrimary = false;
        // The Gaussian mean line of that primary stretch: in the waviness buffer until it is
        // written again, in the workspace from then on.
        bool meanLineKept = false;
        RangeInputs meanLine;
        int meanLineFirst = 0, meanLineCount = 0;
        bool meanLineInWaviness = false;
        bool spectrumKept = false;
        RangeInputs spectrum;
        int spectrumCount = 0;
        double spectrumMaxAmplitude = 0.0;
    } memo_;
    bool formTakenOver_ = false;  // the current analysis took its form over from the memo
    bool inTurn_ = false;         // the analysis runs without helper threads (Plan)
    const MemoryShortageScope* attempt_ = nullptr;  // the running analysis's, for its hand-outs
    FormInputs CurrentFormInputs(int step) const;
    bool TakeOverForm(int step);
    void KeepForm(int step);
    struct CurveParts {
        int generation = -1;
        bool built[5] = {};
    } curveParts_;
};

} // namespace rg
