#pragma once
// Display-unit factors of the commands: lengths along the profile in mm or in, heights in µm or
// µin, λs in µm or µin (from mm).
namespace rg::units {

inline constexpr double kMmToIn = 0.03937007874015748;
inline constexpr double kInToMm = 25.4;
inline constexpr double kUmToUin = 39.37007874015748;
inline constexpr double kUinToUm = 0.0254;
inline constexpr double kMmToUm = 1000.0;
inline constexpr double kMmToUin = 39370.07874015748;
inline constexpr double kUmToMm = 0.001;
inline constexpr double kUinToMm = 2.54e-5;

inline double LengthToDisplay(double mm, bool metric) { return metric ? mm : mm * kMmToIn; }
inline double LengthFromDisplay(double shown, bool metric) { return metric ? shown : shown * kInToMm; }
inline double HeightToDisplay(double um, bool metric) { return metric ? um : um * kUmToUin; }
inline double HeightFromDisplay(double shown, bool metric) { return metric ? shown : shown * kUinToUm; }
inline const char* LengthUnit(bool metric) { return metric ? "mm" : "in"; }
inline const char* HeightUnit(bool metric) { return metric ? "µm" : "µin"; }

} // namespace rg::units
