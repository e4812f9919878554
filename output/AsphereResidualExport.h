#pragma once
// The asphere residual export: the waviness (or primary profile) left after an asphere removal,
// sampled on a grid symmetric about the fitted vertex, as CSV, a Sarquenel error file, MOD text
// or a CMM data file.
#include <string>
#include <vector>

namespace rg {

class CRugolithDoc;

inline constexpr const char* kAsphereResidualFilter =
    "Asphere Residual Files (*.csv, *.sef)|*.csv; *.sef|Comma Separated Values (*.csv)|*.csv|"
    "Sarquenel Error File (*.sef)|*.sef|All Files (*.*)|*.*||";
inline constexpr const char* kSideLengthQuestion = "Side length greater than data extent.  Export anyway?";
// A grid the walk could not finish, or one too large to be a table.
inline constexpr const char* kResidualGridRefused =
    "The data point spacing must be greater than zero and the side length zero or more.";
inline constexpr const char* kResidualGridTooLarge =
    "The residual table would hold too many points; choose a larger data point spacing.";
inline constexpr long long kMaxResidualPositions = 10'000'000;

enum class AsphereResidualFileType { Csv = 0, Sef = 1, Mod = 2, Cmm = 3 };

// The extension of a file type: ".cmm", ".mod", ".sef", anything else ".csv".
const char* AsphereResidualExtension(int fileType);
// The file type of a path's extension, without regard to case: cmm 3, mod 2, sef 1, else 0.
int AsphereResidualTypeOf(const std::string& path);

struct ResidualPoint {
    double xMM;
    double valueMM;
};

// The walk: positions -L, -L + s, … while below L + s/4; each position maps to the profile point
// nearest it, and is inside when that point lies in the valid stretch. Inside: (height +
// offset) / 1000; outside by the padding: left out (0), offset / 1000 (1), or the first / last
// inside height plus the offset (2).
std::vector<ResidualPoint> AsphereResidualPoints(const CRugolithDoc& doc, bool useWaviness);
// The valid stretch reaches -L and +L about the vertex.
bool AsphereResidualDataCovers(const CRugolithDoc& doc);

// The file texts (UTF-8).
std::string AsphereResidualsCsvText(const std::vector<ResidualPoint>& points);
std::string AsphereResidualsSefText(const std::vector<ResidualPoint>& points);
std::string AsphereResidualsCmmText(const std::vector<ResidualPoint>& points);
std::string AsphereResidualsModText(const CRugolithDoc& doc, const std::vector<ResidualPoint>& points);

// Each asks first, when the data does not cover the side and there is no padding, whether to
// export anyway (No writes nothing); false when nothing was written.
bool WriteAsphereResidualsCsv(CRugolithDoc& doc, const std::string& path, bool useWaviness);
bool WriteAsphereResidualsSef(CRugolithDoc& doc, const std::string& path, bool useWaviness);
bool WriteAsphereResidualsMod(CRugolithDoc& doc, const std::string& path, bool useWaviness);
bool WriteAsphereResidualsCmm(CRugolithDoc& doc, const std::string& path, bool useWaviness);
// The writer of the document's AspResidualFileType.
bool WriteAsphereResiduals(CRugolithDoc& doc, int fileType, const std::string& path, bool useWaviness);

} // namespace rg
