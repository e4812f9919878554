#pragma once
// What a one-line prompt refuses, and the texts that say why. The prompt shows the text and stays
// open, so the user can mend what was typed.
#include <string>
#include <string_view>

namespace rg {

inline constexpr const char* kEnterNumberText = "Please enter a number.";
inline constexpr const char* kEnterNumberAboveZeroText = "Please enter a number above 0.";

// Why the text of a length prompt (ball radii, window and edge widths) cannot be taken: "" when
// it reads (as atof reads it: the number at its start) as a positive finite number. A text
// without a number reads as 0 and is refused with the same words.
std::string PositiveNumberRefusal(std::string_view text);

} // namespace rg
