#pragma once
// A number with six decimals ("%.6lf" in the C locale) written fast: the profile files of a job
// hold one and a half million of them per profile. The text is that of printf's "%.6f" (and of
// std::to_chars with precision 6) to the last character: the decimal of the exact binary value,
// rounded half to even, computed in integers.
#include <string>

namespace rg {

// Longest text WriteFixed6 writes (sign, 309 integer digits, point, six decimals), with room.
inline constexpr int kFixed6MaxChars = 320;

// Writes the text at out (room for kFixed6MaxChars) and returns the end of it; no terminator. The
// bytes of that room past the end may be overwritten.
char* WriteFixed6(char* out, double value);

// Appends the text to the string.
void AppendFixed6(std::string& text, double value);

} // namespace rg
