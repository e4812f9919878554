#pragma once
// The sag table: a CSV text of an asphere's parameters followed by x, z rows of its sag, for
// other programs to read (so its lines are exact). Written to a temporary file renamed into place;
// the rows are x_i = x0 + i·s, so that no accumulated sum repeats or skips the last row.
#include "analysis/form/AsphereSag.h"

#include <filesystem>
#include <functional>
#include <string>

namespace rg {

class Host;

struct SagTableRequest {
    std::filesystem::path path;
    double lengthMM = 25.0;   // the half width (both sides) or the width (positive side)
    double spacingMM = 0.1;
    int type = 1;             // 1: x from −L to L; anything else: 0 to L
    bool metric = true;       // false: lengths in inches, coefficients for x in inches
    AsphereDesign design;     // curvature 1/mm (negative: convex), E, term count, A(n) for x in mm
    double conicCoefficient = 0.0;  // k and e as the dialog holds them
    double eccentricity = 0.0;
};

// More rows than this would make a file no program wants; such a spacing is refused.
inline constexpr long long kSagTableRowLimit = 1000000;
inline constexpr const char* kSagTableTooManyRowsText =
    "The spacing is too small for the length: the sag table would have more than 1000000 rows.";
inline constexpr const char* kSagTableProgressCaption = "Sag Table";
inline constexpr const char* kSagTableProgressText = "Exporting values...";

// Rows from x0 to L (the last one at L), or -1 when there is no finite positive length and
// spacing.
long long SagTableRowCount(double lengthMM, double spacingMM, int type);

// The whole text; progress (may be empty) is told each new percentage more than 1 above the last.
std::string FormatSagTable(const SagTableRequest& request, const std::function<void(int)>& progress = {});

// Checks the row count, writes the table with the host's progress window ("Sag Table",
// "Exporting values...", never cancelled half-way) and reports a failure through the host:
// "Could not open: %s for writing." with the file's name. True when the file was written.
bool WriteSagTable(Host& host, const SagTableRequest& request);

} // namespace rg
