#pragma once
// Exports of what the analysis computed, as text a spreadsheet reads: the six curve exports
// (amplitude distribution, bearing-ratio and probability curves, wavelength content) and the
// seven profile exports in the program's own profile CSV, which the CSV importer reads back; the
// waviness also as MOD text. Every file goes through a temporary file and a rename; a file that
// cannot be written shows "Could not write file.".
#include <string>

namespace rg {

class CRugolithDoc;

inline constexpr const char* kCurveExportFilter = "Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*||";
inline constexpr const char* kWavinessExportFilter =
    "Comma Separated Values (*.csv)|*.csv|VXF MOD File (*.mod)|*.mod|All Files (*.*)|*.*||";
inline constexpr const char* kCsvDefaultExtension = ".csv";

enum class CurveExportKind { PrimaryAdf, PrimaryBrc, RoughnessProbability, RoughnessAdf, RoughnessBrc, Spectrum };

// The curve has been computed.
bool CurveExportValid(const CRugolithDoc& doc, CurveExportKind curve);
// The document field that proposes and remembers the file name of the curve.
std::string& CurveExportFileName(CRugolithDoc& doc, CurveExportKind curve);
// The whole file (UTF-8); refreshes the form and filter texts where the file shows them.
std::string CurveExportText(CRugolithDoc& doc, CurveExportKind curve);
bool WriteCurveExport(CRugolithDoc& doc, CurveExportKind curve, const std::string& path);

// In the order of the batch export's file names.
enum class ProfileExportKind { Raw, FormSuppressed, Primary, Waviness, Roughness, Closing, Opening };

// The profile has been computed.
bool ProfileExportValid(const CRugolithDoc& doc, ProfileExportKind profile);
// The points the profile has (the point count of the export dialog) and their spacing (µm).
int ProfileExportCount(const CRugolithDoc& doc, ProfileExportKind profile);
double ProfileExportSpacing(const CRugolithDoc& doc, ProfileExportKind profile);
// Every step-th point: ceil(count / limit); a limit of 0 or less keeps all points.
int ProfileExportStep(long long count, long long limit);

// The whole file (UTF-8) for every step-th point; empty when the profile has no points. The
// waviness becomes MOD text when the path ends in ".mod" (any case).
std::string ProfileExportText(CRugolithDoc& doc, ProfileExportKind profile, const std::string& path, int step);
// False when nothing was written: a profile without points (no file is made) or a failed write,
// whose file and reason go to error.
bool WriteProfileExport(CRugolithDoc& doc, ProfileExportKind profile, const std::string& path, int step,
                        std::string* error = nullptr);

bool WriteRawCsv(CRugolithDoc& doc, const std::string& path, int step);
bool WriteFormSuppressedCsv(CRugolithDoc& doc, const std::string& path, int step);
bool WritePrimaryCsv(CRugolithDoc& doc, const std::string& path, int step);
bool WriteRoughnessCsv(CRugolithDoc& doc, const std::string& path, int step);
bool WriteWavinessFile(CRugolithDoc& doc, const std::string& path, int step);
bool WriteClosingCsv(CRugolithDoc& doc, const std::string& path, int step);
bool WriteOpeningCsv(CRugolithDoc& doc, const std::string& path, int step);

// The batch file of a kind: folder, the data file's base name, the record suffix ("=03" for
// record 3 of a multi-record file, empty otherwise) and the kind's ending.
std::string BatchProfileExportPath(const CRugolithDoc& doc, ProfileExportKind profile, const std::string& recordSuffix);
// "=03" for record 3 of a multi-record file; empty for a file of one profile (index -1).
std::string BatchRecordSuffix(int recordIndex);
// The selected kinds of a batch run, each written as CSV; the number of files written. The first
// file that could not be written goes to error with the system's reason.
// recordSuffix follows the profile file's base name in the exports' names.
int ExportBatchProfiles(CRugolithDoc& doc, const std::string& recordSuffix = "", std::string* error = nullptr);

} // namespace rg
