/*
 * Holds the window ids of five form-related dialogs and, in one namespace per dialog, the ids of
 * their controls, with each radio group stored as an array whose position is the option's index.
 * An option's index and its button's id convert through that array in either direction. None of
 * the five dialog ids repeats another dialog id declared in rg::ids.
 */
#pragma once
// Ids of the form removal, filter cutoff, asphere, sag table and free-form dialogs and of their
// controls. The control ids repeat between dialogs, so each dialog has its own namespace; the
// dialog's id is its window's object name.

namespace rg::ids {

inline constexpr int kFormRemovalDialog = 107;
inline constexpr int kFilterCutoffDialog = 108;
inline constexpr int kAsphereConfigDialog = 117;
inline constexpr int kSagTableExportDialog = 142;
inline constexpr int kFreeFormDialog = 151;

namespace filter {
// Radio buttons in index order (the template order, not the id order).
inline constexpr int kLsButtons[8] = {1017, 1018, 1019, 1020, 1026, 1041, 1042, 1043};
inline constexpr int kLcButtons[9] = {1021, 1032, 1022, 1023, 1024, 1025, 1033, 1040, 1044};
// The middle pair is swapped likewise: index 1 is 1030 and index 2 is 1029.
inline constexpr int kTypeButtons[4] = {1028, 1030, 1029, 1031};
inline constexpr int kTensionButtons[2] = {1147, 1148};
inline constexpr int kDiscardButtons[4] = {1035, 1036, 1037, 1038};
inline constexpr int kUserLs = 1045;
inline constexpr int kUserLc = 1046;
inline constexpr int kUserLsUnit = 1155;
inline constexpr int kUserLcUnit = 1156;
inline constexpr int kBandwidth = 1027;
inline constexpr int kTensionGroup = 1146;
inline constexpr int kHalfCutoff = 1036;
inline constexpr int kDiscardLength = 1034;
inline constexpr int kDiscardUnit = 1039;
} // namespace filter

namespace form {
// Not ascending either: 1009 sits at index 3 and 1003 at index 4.
inline constexpr int kGeometryButtons[8] = {1000, 1001, 1002, 1009, 1003, 1005, 1011, 1012};
inline constexpr int kResidualButtons[2] = {1110, 1111};
inline constexpr int kReductionButtons[3] = {1051, 1052, 1053};
inline constexpr int kOrder = 1004;
inline constexpr int kOrderLabel = 1058;
inline constexpr int kCutoff = 1006;
inline constexpr int kCutoffUnit = 1040;
inline constexpr int kRadius = 1010;
inline constexpr int kRadiusUnit = 1041;
inline constexpr int kConvex = 1056;
inline constexpr int kPoints = 1014;
inline constexpr int kPointsLabel = 1060;
inline constexpr int kSpacing = 1015;
inline constexpr int kSpacingUnit = 1016;
inline constexpr int kConfigureAsphere = 1055;
inline constexpr int kConfigureFreeForm = 1059;
} // namespace form

namespace asphere {
inline constexpr int kPreview = 1003;
// These take 3 to 5, the numbers after kOk (1) and kCancel (2), so they stay clear of the standard
// buttons.
inline constexpr int kXLimits = 3;
inline constexpr int kYLimits = 4;
inline constexpr int kExportSagTable = 5;
inline constexpr int kTypeButtons[2] = {1125, 1126};    // convex, concave
// The c, r, E, k and e radios each sit one id below their value edit (1000/1001, 1006/1007,
// 1009/1010, 1012/1013, 1015/1016); the optimise radio 1011 has no edit.
inline constexpr int kRadiusButtons[3] = {1000, 1006, 1011};  // c, r, optimise
inline constexpr int kConicButtons[3] = {1009, 1012, 1015};   // E, k, e
inline constexpr int kCurvature = 1001;
inline constexpr int kCurvatureUnit = 1002;
inline constexpr int kRadius = 1007;
inline constexpr int kRadiusUnit = 1041;
inline constexpr int kConicConstant = 1010;
inline constexpr int kConicCoefficient = 1013;
inline constexpr int kEccentricity = 1016;
inline constexpr int kOptimiseX = 1128;
inline constexpr int kXReferenceGroup = 1132;
inline constexpr int kXReferenceList = 1130;
inline constexpr int kXPositionLabel = 1133;
inline constexpr int kXPosition = 1131;
inline constexpr int kXPositionUnit = 1042;
inline constexpr int kCoefficientGroup = 1019;
inline constexpr int kCoefficientGrid = 1004;
inline constexpr int kEvenTerms = 1018;
inline constexpr int kFlipSigns = 1061;
} // namespace asphere

namespace sagtable {
inline constexpr int kFileName = 1067;
inline constexpr int kSpacing = 1011;
inline constexpr int kSpacingUnit = 1063;
inline constexpr int kLength = 1064;
inline constexpr int kLengthUnit = 1062;
inline constexpr int kSideButtons[2] = {1069, 1070};
inline constexpr int kBrowse = 1066;
} // namespace sagtable

namespace freeform {
// kPreview and kGrid reuse asphere's 1003 and 1004, and kCutoff reuses form's 1006; the separate
// namespaces keep each name tied to its own dialog.
inline constexpr int kPreview = 1003;
inline constexpr int kGrid = 1004;
inline constexpr int kUpdateGraph = 1138;
inline constexpr int kXScaling = 1139;
inline constexpr int kYScaling = 1140;
inline constexpr int kFitButtons[2] = {1135, 1136};
// 1030 sits inside the 114x run, so the filter index follows the array position, not the numbers.
inline constexpr int kFilterButtons[3] = {1141, 1030, 1143};
inline constexpr int kCutoff = 1006;
inline constexpr int kFixedStart = 1165;
inline constexpr int kNoRotation = 1166;
inline constexpr int kFirstDataPointX = 1167;
} // namespace freeform

} // namespace rg::ids
