#pragma once
// Numeric ids of the export dialogs and the parameter-constant dialogs, and of their controls.
// Every Qt control carries its id as object name (QString::number(id)).

namespace rg::ids {

// Buttons of the parameter export question besides Cancel (2).
inline constexpr int kAppend = 3;
inline constexpr int kDelete = 4;

// High Spot Count and Valley Count share their control ids.
inline constexpr int kHscDialog = 137;
inline constexpr int kValleyCountDialog = 138;
inline constexpr int kPrimaryUnit = 1031;
inline constexpr int kRoughnessUnit = 1032;
inline constexpr int kPrimaryValue = 1033;
inline constexpr int kRoughnessValue = 1011;

// Peak Count: the primary and roughness ids above, and the waviness level.
inline constexpr int kPeakCountDialog = 150;
inline constexpr int kWavinessValue = 1012;
inline constexpr int kWavinessUnit = 1034;

// Height and Crossing Discrimination.
inline constexpr int kDiscriminationDialog = 153;
inline constexpr int kHeightDiscrimination = 1011;
inline constexpr int kSamplingLengthDiscrimination = 1158;

// Motif constants: four radios each, in index order.
inline constexpr int kMotifConstantsDialog = 152;
inline constexpr int kMotifAFirst = 1148;  // 1148 .. 1151
inline constexpr int kMotifBFirst = 1152;  // 1152 .. 1155

// Extreme Slopes Display.
inline constexpr int kExtremeSlopesDialog = 158;
inline constexpr int kSlopeHighlight = 1170;
inline constexpr int kSlopeThreshold = 1171;
inline constexpr int kSlopeUnit = 1042;

// Clear Aperture Setting.
inline constexpr int kClearApertureDialog = 149;
inline constexpr int kApertureDiameter = 1123;
inline constexpr int kApertureCentralDiscard = 1011;
inline constexpr int kApertureDiameterUnit = 1121;
inline constexpr int kApertureDiscardUnit = 1122;
inline constexpr int kApertureUseClearAperture = 1151;  // index 0
inline constexpr int kApertureUseAllData = 1046;        // index 1
inline constexpr int kApertureDiameterLabel = 1153;
inline constexpr int kApertureDiscardLabel = 1154;

// Asphere Residual Export.
inline constexpr int kAsphereResidualDialog = 148;
inline constexpr int kResidualFileName = 1111;
inline constexpr int kResidualBrowse = 1112;
inline constexpr int kResidualLength = 1064;
inline constexpr int kResidualLengthUnit = 1113;
inline constexpr int kResidualSpacingUnit = 1114;
inline constexpr int kResidualSpacing = 1115;
inline constexpr int kResidualTypeCsv = 1116;
inline constexpr int kResidualTypeSef = 1117;
inline constexpr int kResidualTypeMod = 1119;
inline constexpr int kResidualTypeCmm = 1123;
inline constexpr int kResidualOffset = 1118;
inline constexpr int kResidualOffsetUnit = 1124;
inline constexpr int kResidualPadNone = 1120;
inline constexpr int kResidualPadZeros = 1121;
inline constexpr int kResidualPadEnds = 1122;
inline constexpr int kResidualWaviness = 1134;
inline constexpr int kResidualPrimary = 1135;
inline constexpr int kResidualCommentGroup = 1149;
inline constexpr int kResidualComment = 1150;

// Parameter Export (a batch run's existing parameter file).
inline constexpr int kParameterExportDialog = 139;
inline constexpr int kParameterExportFile = 1034;

// Profile Export.
inline constexpr int kProfileExportDialog = 141;
inline constexpr int kProfileExportSourceCount = 1011;
inline constexpr int kProfileExportSourceSpacing = 1012;
inline constexpr int kProfileExportHeading = 1014;
inline constexpr int kProfileExportSpacingUnit = 1016;
inline constexpr int kProfileExportAllPoints = 1046;
inline constexpr int kProfileExportReduced = 1047;
inline constexpr int kProfileExportLimit = 1048;

} // namespace rg::ids
