#pragma once
// Command ids that the result views (parameter table, spectrum, bearing ratio) raise or handle,
// and the object names of their widgets. Every Qt action of a view carries its id as object name
// (QString::number(id)), so that tests and the main frame find it by id.

namespace rg::view_ids {

// Shared commands.
inline constexpr int kEditCopy = 57634;          // "&Copy\tCtrl+C"
inline constexpr int kDisplayDirect = 32809;     // D key
inline constexpr int kDisplayPrimaryWaviness = 32791; // P key
inline constexpr int kDisplayWaviness = 32792;   // W key
inline constexpr int kDisplayRoughness = 32793;  // R key
inline constexpr int kMetric = 32773;            // "&Metric"
inline constexpr int kImperial = 32774;          // "&Imperial"
inline constexpr int kProperties = 32822;        // "Propert&ies"
inline constexpr int kHideThisGraph = 32869;     // "&Hide this graph" of the bearing-ratio pane
inline constexpr int kHideSpectrumGraph = 32870; // "&Hide this graph" of the spectrum pane

// Parameter table view.
inline constexpr int kParameterSelection = 32805; // "&Parameter Selection"
inline constexpr int kBearingRatioConfiguration = 32810; // "Bearing &Ratio Configuration"
inline constexpr int kHtpConfiguration = 32811;  // "&Htp Configuration"

// Spectrum view.
inline constexpr int kExpandSpectrumX = 32800;   // "Expand Spectrum X Axis"
inline constexpr int kContractSpectrumX = 32801; // "Contract Spectrum X Axis"
inline constexpr int kSpectrumScaling = 32802;   // "Spectrum Scaling"
inline constexpr int kShowFilterTransmission = 32803; // "Show &Filter Transmission"

// Bearing-ratio view.
inline constexpr int kProfileYScaling = 32781;   // the profile view's "Profile Y-axis &Scaling"
inline constexpr int kAmplitudeDistribution = 32806; // "&Amplitude Distribution"
inline constexpr int kBearingRatio = 32807;      // "&Bearing Ratio"
inline constexpr int kAdfAndBrc = 32808;         // "A&DF && BRC"
inline constexpr int kProbabilityGraph = 32838;  // "&Probability Graph"
inline constexpr int kShowRkLines = 32818;       // "Show Rk / Rq &Lines"
inline constexpr int kAdjustRxqAnalysis = 32816; // the double click on the probability plot

// Object names of the view widgets themselves (no numeric ids of their own).
inline constexpr const char* kParamViewName = "CRugolithParamView";
inline constexpr const char* kSpectViewName = "CRugolithSpectView";
inline constexpr const char* kBrcViewName = "CRugolithBRCView";

} // namespace rg::view_ids
