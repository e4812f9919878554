#pragma once
// The free-form geometry dialog's rules: the nominal point table's texts in mm and µm or in and
// µin, the rows it holds, and the filter choice shown for a stored filter type and given back.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rg {

// The table's data rows; the document's nominal arrays hold as many points.
inline constexpr int kNominalTableRows = 5000;
// The fit's pre-filter cutoff field accepts 0..1000 mm.
inline constexpr double kMaxFreeFormCutoffMM = 1000.0;

// x: "%.4lf" mm or "%.6lf" in; z: "%.4lf" µm or "%.3lf" µin.
std::string NominalXText(double xMM, bool metric);
std::string NominalZText(double zUM, bool metric);
// A cell's text read as a typed number (TypedNumbers.h), back in mm or µm; nothing when it is
// no number.
std::optional<double> NominalXFromText(const std::string& text, bool metric);
std::optional<double> NominalZFromText(const std::string& text, bool metric);

// A cell as the table holds it: its text, and the exact value it was filled with for as long as
// the user has not edited it.
struct NominalCell {
    std::string text;
    std::optional<double> kept;
};
using NominalCells = std::function<NominalCell(int row, int column)>;
// The table's points: the consecutive rows, from the first, whose two cells both hold numbers
// (rows after a gap, or after a cell that is no number, are not part of it). A kept value is
// taken as it is, an edited cell is read from its text. Returns the count; x and z receive that
// many values (mm, µm).
int ReadTable(const NominalCells& cell, int rows, bool metric, std::vector<double>& xMM, std::vector<double>& zUM);
// The cell (row, column) that ends the table because its text is no number; nothing when the
// table ends at a gap or at its last row.
std::optional<std::pair<int, int>> FirstUnreadableNominalCell(const NominalCells& cell, int rows);

// The filter radio of a stored type: 1 spline -> 1, 3 robust -> 2, anything else "No Filter" (0).
int FreeFormFilterChoice(int storedType);
// The stored type after OK: 1, 3 or 99 (no filter) for the choice the user made; while the user
// has not touched the radios the stored type stays, even one the dialog cannot show.
int FreeFormFilterTypeFrom(int choice, int storedType, bool chosenByUser);

} // namespace rg
