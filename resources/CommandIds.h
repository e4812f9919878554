/*
 * Gathers, as compile-time int constants in rg::ids, the numbers that name the shell's commands,
 * status panes, frame windows and About box, so that every place building or finding an action or
 * control uses one definition. Being inline constexpr, each constant has one definition across all
 * translation units that include the header. Many command values are declared again in
 * rg::view_ids for the result views, and the two headers agree by value only, so a number changed
 * here must also change there or the names no longer match.
 */
#pragma once
// Numeric ids of the menu and toolbar commands, the status bar panes and the shell's windows and
// controls. Every QAction and control carries its id as object name (QString::number(id)).

namespace rg::ids {

// File.
inline constexpr int kFileNew = 57600;
// The values of a group are neither contiguous nor sorted (this one mixes 576xx and 328xx
// numbers), so no group can be walked by adding to its first id.
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintDirect = 57608;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kAppExit = 57665;
inline constexpr int kFileClose = 32853;
inline constexpr int kBatchProcessing = 32837;
inline constexpr int kAutoLoading = 32854;
inline constexpr int kLoadSettings = 32850;
inline constexpr int kSaveSettings = 32849;

// Edit and clipboard.
inline constexpr int kEditCopy = 57634;
inline constexpr int kCopyDisplay = 32883;

// Units.
inline constexpr int kMetric = 32773;
// These two equal rg::view_ids::kMetric and kImperial, which the views use for their own unit
// items.
inline constexpr int kImperial = 32774;

// Profile view: cursors, zoom and axes.
inline constexpr int kXYCursors = 32782;
inline constexpr int kSelectionBox = 32783;
inline constexpr int kExpandXAxis = 32788;
inline constexpr int kExpandYAxis = 32866;
inline constexpr int kZoomBack = 32795;
inline constexpr int kZoomAll = 32798;
inline constexpr int kOneToOneYScaling = 32880;
// Also declared as rg::view_ids::kProfileYScaling, which the bearing-ratio view raises under this
// number.
inline constexpr int kProfileYScaling = 32781;
inline constexpr int kProfileXScaling = 32855;
inline constexpr int kShowXValues = 32878;
inline constexpr int kHeading = 32819;

// Analysis settings and display types (document commands).
inline constexpr int kFormRemoval = 32784;
inline constexpr int kFiltering = 32785;
// kDisplayDirect, kDisplayPrimaryWaviness, kDisplayWaviness and kDisplayRoughness equal the
// rg::view_ids constants bound to the D, P, W and R keys; kDisplayPrimary and the two other mixed
// displays have no counterpart there.
inline constexpr int kDisplayDirect = 32809;
inline constexpr int kDisplayPrimary = 32790;
inline constexpr int kDisplayPrimaryWaviness = 32791;
inline constexpr int kDisplayWaviness = 32792;
inline constexpr int kDisplayPrimaryRoughness = 32887;
inline constexpr int kDisplayRoughness = 32793;
inline constexpr int kDisplayRoughnessWaviness = 32851;
inline constexpr int kIncreaseColumns = 32812;
inline constexpr int kDecreaseColumns = 32813;

// Main frame.
inline constexpr int kToggleUpperPane = 32771;   // "BRC/ADF &Curves"
inline constexpr int kToggleLowerPane = 32772;   // "&Wavelength Content"
// kHideBrcGraph has the value of rg::view_ids::kHideThisGraph, the bearing-ratio pane's hide item;
// kHideSpectrumGraph keeps its name and value there.
inline constexpr int kHideBrcGraph = 32869;
inline constexpr int kHideSpectrumGraph = 32870;
inline constexpr int kShowFullIniPath = 32879;
inline constexpr int kHelp = 57670;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kContextHelp = 57669;
inline constexpr int kAppAbout = 57664;
// Equal to kToolBar (0xE800 is 59392), and kViewStatusBar to kStatusBar (0xE801), so each toggle
// command and the window it controls get the same object name.
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

// Status bar panes.
inline constexpr int kPaneForm = 32786;
inline constexpr int kPaneFilter = 32789;
inline constexpr int kPaneParameterFile = 32775;
inline constexpr int kPaneAutoLoading = 32787;
inline constexpr int kPaneAutoExport = 32797;
// The three lock panes are consecutive, 59137 to 59139.
inline constexpr int kPaneCapsLock = 59137;
inline constexpr int kPaneNumLock = 59138;
inline constexpr int kPaneScrollLock = 59139;

// Windows of the frame.
inline constexpr int kToolBar = 0xE800;
inline constexpr int kStatusBar = 0xE801;
inline constexpr int kMainSplitter = 0xE900;
inline constexpr int kDocumentTemplate = 128;

// About box.
inline constexpr int kAboutDialog = 100;
// Control ids inside the About dialog (100), not commands.
inline constexpr int kAboutLink = 1025;
inline constexpr int kAboutVersion = 1124;

// Document commands: analysis inputs, parameter constants, display and heading.
inline constexpr int kParameterSelection = 32805;
// kParameterSelection, kBearingRatioConfiguration, kHtpConfiguration, kAdjustRxqAnalysis,
// kShowFilterTransmission and kShowRkLines are declared with these values in rg::view_ids too,
// because the views raise them.
inline constexpr int kBearingRatioConfiguration = 32810;
inline constexpr int kHtpConfiguration = 32811;
inline constexpr int kAdjustRxqAnalysis = 32816;
inline constexpr int kAdjustHscThresholds = 32839;
inline constexpr int kAdjustVcThresholds = 32840;
inline constexpr int kAdjustPeakCountLevels = 32860;
inline constexpr int kAdjustDiscrimination = 32889;
inline constexpr int kMotifConstants = 32877;
inline constexpr int kComputeOverRegion = 32848;
inline constexpr int kComputeOverClearAperture = 32857;
inline constexpr int kHighlightExtremeSlopes = 32893;
inline constexpr int kClosingBallRadius = 32841;
inline constexpr int kOpeningBallRadius = 32872;
inline constexpr int kWsegWindowWidth = 32862;
inline constexpr int kWpxEdgeWidth = 32863;
inline constexpr int kAsphereSlopeWindow = 32873;
inline constexpr int kComputeAll = 32847;
inline constexpr int kComputeBetweenCursors = 32846;
inline constexpr int kComputeOnZoom = 32845;
inline constexpr int kExcludeBetweenCursors = 32861;
inline constexpr int kInvertProfile = 32865;
inline constexpr int kFormOverWholeProfile = 32874;
inline constexpr int kCompensateTipRadius = 32892;
// The four curve kinds match rg::view_ids kBearingRatio, kAmplitudeDistribution, kAdfAndBrc and
// kProbabilityGraph, which use shorter names.
inline constexpr int kCurveBearingRatio = 32807;
inline constexpr int kCurveAmplitudeDistribution = 32806;
inline constexpr int kCurveAdfAndBrc = 32808;
inline constexpr int kCurveProbability = 32838;
inline constexpr int kShowFilterTransmission = 32803;
inline constexpr int kShowRkLines = 32818;
inline constexpr int kShowClosingProfile = 32842;
inline constexpr int kShowOpeningProfile = 32871;
inline constexpr int kShowMotifRProfile = 32875;
inline constexpr int kShowMotifWProfile = 32876;
inline constexpr int kIdentification = 32780;
inline constexpr int kCompanyName = 32817;
inline constexpr int kLogoFile = 32804;
inline constexpr int kAutoExportAfterLoading = 32864;
// Same value as rg::view_ids::kProperties.
inline constexpr int kProperties = 32822;

// Saving and exports (File menu).
inline constexpr int kExportParameters = 32814;
inline constexpr int kExportParametersAs = 32815;
// The exports 32824 to 32833 run consecutively; no constant here takes 32834 or 32835.
inline constexpr int kExportPrimaryBrc = 32824;
inline constexpr int kExportRoughnessProbability = 32825;
inline constexpr int kExportPrimaryAdf = 32826;
inline constexpr int kExportRoughnessAdf = 32827;
inline constexpr int kExportRoughnessBrc = 32828;
inline constexpr int kExportDirectProfile = 32829;
inline constexpr int kExportPrimaryProfile = 32830;
inline constexpr int kExportFormSuppressedProfile = 32831;
inline constexpr int kExportWavinessProfile = 32832;
inline constexpr int kExportRoughnessProfile = 32833;
inline constexpr int kExportSpectrum = 32836;
inline constexpr int kExportClosingProfile = 32844;
inline constexpr int kExportAsphereResiduals = 32856;
inline constexpr int kExportOpeningProfile = 32888;

} // namespace rg::ids
