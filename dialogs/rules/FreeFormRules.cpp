/*
 * Converts the nominal point table's x and z between stored mm and µm and display texts. It reads
 * the table through a cell callback and maps the free-form filter radio to and from the stored
 * type.
 */
#include "dialogs/rules/FreeFormRules.h"

#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

namespace rg {
namespace {

constexpr double kInchPerMm = 0.03937007874015748;
constexpr double kMicroInchPerMicron = 39.37007874015748;

// The factor takes a display value back to storage; for example, 0.5 in × 25.4 gives 12.7 mm.
std::optional<double> TypedValue(const std::string& text, double factor) {
    const std::optional<double> v = TypedNumber(text);
    if (!v) return std::nullopt;
    return *v * factor;
}

// The value of a cell: kept, or read from its text; nothing for an empty cell or one that is no
// number.
std::optional<double> CellValue(const NominalCell& c, std::optional<double> (*fromText)(const std::string&, bool),
                                bool metric) {
    // An empty text ends the row even when a kept value is held. Otherwise the kept value wins
    // over re-reading its rounded text.
    if (c.text.empty()) return std::nullopt;
    return c.kept ? c.kept : fromText(c.text, metric);
}

} // namespace

std::string NominalXText(double xMM, bool metric) {
    return metric ? FormatC("%.*lf", 4, xMM) : FormatC("%.*lf", 6, xMM * kInchPerMm);
}

std::string NominalZText(double zUM, bool metric) {
    return metric ? FormatC("%.*lf", 4, zUM) : FormatC("%.*lf", 3, zUM * kMicroInchPerMicron);
}

std::optional<double> NominalXFromText(const std::string& text, bool metric) {
    return TypedValue(text, metric ? 1.0 : 25.4);
}

std::optional<double> NominalZFromText(const std::string& text, bool metric) {
    return TypedValue(text, metric ? 1.0 : 0.0254);
}

int ReadTable(const NominalCells& cell, int rows, bool metric, std::vector<double>& xMM, std::vector<double>& zUM) {
    xMM.clear();
    // Clearing first means the vectors hold exactly the returned count, even when they are reused.
    zUM.clear();
    for (int row = 0; row < rows; ++row) {
        const std::optional<double> x = CellValue(cell(row, 0), &NominalXFromText, metric);
        const std::optional<double> z = CellValue(cell(row, 1), &NominalZFromText, metric);
        // The first row missing either value stops the table; later rows are never read.
        if (!x || !z) break;
        xMM.push_back(*x);
        zUM.push_back(*z);
    }
    return static_cast<int>(xMM.size());
}

std::optional<std::pair<int, int>> FirstUnreadableNominalCell(const NominalCells& cell, int rows) {
    std::vector<double> x, z;
    const int row = ReadTable(cell, rows, true, x, z);  // the unit does not decide what reads
    // A count equal to rows means every row read, so nothing ended the table early.
    if (row >= rows) return std::nullopt;
    const NominalCell cells[2] = {cell(row, 0), cell(row, 1)};
    if (cells[0].text.empty() || cells[1].text.empty()) return std::nullopt;  // a gap ends the table
    // Column 1 when x reads, which puts the fault in z; otherwise column 0, even if z is
    // unreadable too.
    return std::make_pair(row, CellValue(cells[0], &NominalXFromText, true) ? 1 : 0);
}

int FreeFormFilterChoice(int storedType) {
    if (storedType == 1) return 1;
    if (storedType == 3) return 2;
    return 0;
}

int FreeFormFilterTypeFrom(int choice, int storedType, bool chosenByUser) {
    if (!chosenByUser) return storedType;
    if (choice == 1) return 1;
    if (choice == 2) return 3;
    return 99;
}

} // namespace rg
