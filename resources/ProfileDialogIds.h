#pragma once
// Numeric ids of the profile, axis and information dialogs and of their controls. Every Qt
// control carries its id as object name (QString::number(id)).

namespace rg::ids {

// Profile Region.
inline constexpr int kRegionDialog = 140;
inline constexpr int kRegionKindFirst = 1000;  // "Left Discard Only"; 1001 .. 1004 follow
inline constexpr int kRegionLeftDiscard = 1045;
inline constexpr int kRegionValidLength = 1005;
inline constexpr int kRegionRightDiscard = 1012;
inline constexpr int kRegionLeftUnit = 1042;
inline constexpr int kRegionLengthUnit = 1043;
inline constexpr int kRegionRightUnit = 1044;

// Scaling (axis limits as texts).
inline constexpr int kAxisLimitsDialog = 118;
inline constexpr int kAxisLimitsGroup = 1020;
inline constexpr int kAxisLimitsMaximum = 1021;
inline constexpr int kAxisLimitsMaximumUnit = 1022;
inline constexpr int kAxisLimitsMinimum = 1023;
inline constexpr int kAxisLimitsMinimumUnit = 1024;

// X Axis Control.
inline constexpr int kXAxisDialog = 146;
inline constexpr int kXAxisMaximum = 1079;
inline constexpr int kXAxisMinimum = 1080;
inline constexpr int kXAxisMaximumUnit = 1081;
inline constexpr int kXAxisMinimumUnit = 1082;
inline constexpr int kAxisMetric = 1004;     // "&Metric" of both axis dialogs
inline constexpr int kAxisAutoScale = 1005;  // "&Auto Scale" of both axis dialogs

// Y Axis Control.
inline constexpr int kYAxisDialog = 104;
inline constexpr int kYAxisAutoSpacing = 1007;
inline constexpr int kYAxisMaximum = 1009;
inline constexpr int kYAxisMinimum = 1010;
inline constexpr int kYAxisSpacing = 1011;
inline constexpr int kYAxisMaximumUnit = 1014;
inline constexpr int kYAxisMinimumUnit = 1015;
inline constexpr int kYAxisSpacingUnit = 1016;

// Profile Length.
inline constexpr int kProfileLengthDialog = 106;
inline constexpr int kProfileLengthUnitFirst = 1003;  // "&mm"; 1004 "&in"
inline constexpr int kProfileLengthValue = 1005;

// Heading.
inline constexpr int kHeadingDialog = 133;
inline constexpr int kHeadingCompany = 1011;
inline constexpr int kHeadingLogoFile = 1012;
inline constexpr int kHeadingDate = 1013;
inline constexpr int kHeadingIdentification = 1023;
inline constexpr int kHeadingSelect = 1024;

// Properties.
inline constexpr int kPropertiesDialog = 135;
inline constexpr int kPropertiesLength = 1005;
inline constexpr int kPropertiesDate = 1012;
inline constexpr int kPropertiesPoints = 1014;
inline constexpr int kPropertiesSpacing = 1015;
inline constexpr int kPropertiesTipRadius = 1016;
inline constexpr int kPropertiesIdentification = 1023;
inline constexpr int kPropertiesFileName = 1046;
inline constexpr int kPropertiesHeading = 1047;

// Vantry Profile Selection.
inline constexpr int kDataSetSelectDialog = 132;
inline constexpr int kDataSetList = 1022;

// Area to Profile Conversion.
inline constexpr int kAreaToProfileDialog = 147;
inline constexpr int kAreaVersion = 1090;
inline constexpr int kAreaIdentification = 1091;
inline constexpr int kAreaCreateDate = 1092;
inline constexpr int kAreaModificationDate = 1093;
inline constexpr int kAreaPropertiesGroup = 1094;
inline constexpr int kAreaPoints = 1095;
inline constexpr int kAreaProfiles = 1096;
inline constexpr int kAreaXScale = 1097;
inline constexpr int kAreaYScale = 1098;
inline constexpr int kAreaZScale = 1099;
inline constexpr int kAreaZResolution = 1100;
inline constexpr int kAreaCompression = 1101;
inline constexpr int kAreaDataType = 1102;
inline constexpr int kAreaConversionFirst = 1103;  // "Chain Profiles in &X direction"; 1104 .. 1106 follow
// Each index is one spin box carrying the id of its edit (the template's separate spin buttons
// 1109 and 1110 are part of it).
inline constexpr int kAreaProfileIndex = 1107;  // 1 .. number of profiles
inline constexpr int kAreaRowIndex = 1108;      // 1 .. number of points
inline constexpr int kAreaProfileSpin = 1109;   // the arrows beside the profile index
inline constexpr int kAreaRowSpin = 1110;       // the arrows beside the row index

} // namespace rg::ids
