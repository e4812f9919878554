#pragma once
// The PR profile text layout, shared by its reader and writer. Texts are UTF-8 here; the writer
// encodes the file in Windows-1252 ("ß" 0xDF, "ö" 0xF6).
#include <string_view>

namespace rg::prformat {

// Line 1: the word and the file name chosen when saving, with every tab, line end and blank
// removed.
inline constexpr std::string_view kNameWord = "Profil";
inline constexpr std::string_view kLine1Format = "Profil %s";
// Line 2: the length in mm (count × spacing × 0.001), the resolution in points per mm (count
// divided by the length) and the point count.
inline constexpr std::string_view kLine2Format = "X-Ma\xC3\x9F = %.2lf X-Aufl\xC3\xB6sung %.2lf Punkte/Zeile : %d";
// Line 2 as blank-separated words (1-based): 1 "X-Maß", 2 "=", 3 length, 4 "X-Auflösung",
// 5 resolution, 6 "Punkte/Zeile", 7 ":", 8 count.
inline constexpr int kLengthWord = 3;
inline constexpr int kResolutionWord = 5;
inline constexpr int kCountWord = 8;
// Lines 3 on: one height per line in micrometres.
inline constexpr std::string_view kHeightFormat = "%.6lf";

// Spacing in micrometres from the resolution in points per millimetre.
inline double SpacingFromResolution(double pointsPerMM) { return 1000.0 / pointsPerMM; }

} // namespace rg::prformat
