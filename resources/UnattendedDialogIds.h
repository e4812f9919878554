#pragma once
// Numeric ids of the auto-loading and batch processing dialogs and of their controls. Every Qt
// control carries its id as object name (QString::number(id)).

namespace rg::ids {

// Auto Loading Setup.
inline constexpr int kAutoLoadingDialog = 119;
inline constexpr int kAutoLoadActivate = 1120;
inline constexpr int kAutoLoadTopmost = 1121;
inline constexpr int kAutoLoadModeSpecific = 1149;    // "&Specific File"; the mode group starts here
inline constexpr int kAutoLoadModeGroup = 1150;       // "&Group of Files"
inline constexpr int kAutoLoadSpecificGroup = 1158;   // "Auto &Loading of a Specific File"
inline constexpr int kAutoLoadSpecificFile = 1156;
inline constexpr int kAutoLoadSelectFile = 1151;      // "Select"
inline constexpr int kAutoLoadFilesGroup = 1157;      // "Auto Loading from a Group of Files"
inline constexpr int kAutoLoadFolderLabel = 1159;
inline constexpr int kAutoLoadFolder = 1012;
inline constexpr int kAutoLoadBrowseFolder = 1147;
inline constexpr int kAutoLoadMaskLabel = 1160;
inline constexpr int kAutoLoadMask = 1013;
inline constexpr int kAutoLoadMove = 1153;            // "&Move the file"; the after-loading group starts here
inline constexpr int kAutoLoadDelete = 1152;          // "&Delete the file"
inline constexpr int kAutoLoadMoveToLabel = 1161;
inline constexpr int kAutoLoadMoveToFolder = 1011;
inline constexpr int kAutoLoadBrowseMoveTo = 1154;

// Batch Processing.
inline constexpr int kBatchProcessingDialog = 136;
inline constexpr int kBatchSourceFolder = 1030;
inline constexpr int kBatchSelectSource = 3;          // "Select &Folder"
inline constexpr int kBatchResultsFile = 1011;
inline constexpr int kBatchSelectResults = 4;         // "&Select File"
inline constexpr int kBatchSaveImages = 1157;
inline constexpr int kBatchExportFolder = 1012;
inline constexpr int kBatchSelectExportFolder = 5;    // "&Select Folder"
inline constexpr int kBatchExportDirect = 1168;
inline constexpr int kBatchExportFormSuppressed = 1171;
inline constexpr int kBatchExportPrimary = 1172;
inline constexpr int kBatchExportWaviness = 1173;
inline constexpr int kBatchExportRoughness = 1174;
inline constexpr int kBatchExportClosing = 1175;
inline constexpr int kBatchExportOpening = 1176;
inline constexpr int kBatchAllPoints = 1046;          // "Export &all points"; the reduce group starts here
inline constexpr int kBatchReducedPoints = 1169;      // "Export a &reduced number of points"
inline constexpr int kBatchMaxPoints = 1048;

// The existing results file of a batch.

} // namespace rg::ids
