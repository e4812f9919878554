#pragma once
// The program's own profile CSV, as the profile exports write it and the CSV importer reads it
// back: one item per line, x in millimetres and heights in micrometres.
#include <string_view>

namespace rg::profilecsv {

inline constexpr std::string_view kFileLineFormat = "\"File:\", \"%s\"";
inline constexpr std::string_view kIdentificationLineFormat = "\"Identification:\", \"%s\"";
// Line 4 the profile title in quotes, line 6 the form and filter description in quotes, line 7
// the short cutoff or empty; lines 3, 5 and 8 empty.
inline constexpr std::string_view kShortCutoffFormat = "\"Short Cutoff = %.4lf mm\"";
inline constexpr std::string_view kPointCountLabel = "Number of Points";
inline constexpr std::string_view kPointCountLineFormat = "\"Number of Points\", %d";
inline constexpr std::string_view kColumnsLine = "\"X\", \"Height\"";
inline constexpr std::string_view kUnitsLine = "\"mm\", \"um\"";
inline constexpr std::string_view kPointFormat = "%.6lf, %.6lf";

} // namespace rg::profilecsv
