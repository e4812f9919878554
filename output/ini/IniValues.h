#pragma once
// Conversions between INI value texts and typed values, with the rules of the program's INI
// access: integers as C's strtoul in base 2, 8, 16 or 10 taken as a 32-bit pattern, booleans
// "true"/"yes"/non-zero, doubles as atof; all in the C locale whatever the environment.
#include <string>
#include <string_view>

namespace rg {

// The typed getters look at the first 64 characters of a value only.
inline constexpr size_t kIniTypedValueLength = 64;

// strtoul in the base (2, 8 and 16 as given, any other base means 10) with a 32-bit unsigned long:
// a value beyond 0xFFFFFFFF saturates there, a minus sign negates modulo 2^32; the pattern is
// returned as a signed 32-bit integer, so "-1" gives -1. Text without digits gives 0.
int IniParseInt(std::string_view text, int base);
// "true" or "yes" in any case, else whether the leading decimal integer is non-zero.
bool IniParseBool(std::string_view text);
// The leading decimal floating-point number; 0 when the text begins with none.
double IniParseDouble(std::string_view text);

// Base 2: binary digits without leading zeros ("0" for zero); base 8 "%o"; base 16 "%X"; in these
// bases a negative value is written as its 32-bit two's-complement pattern. Any other base "%d".
std::string IniFormatInt(int value, int base);
// "%.<decimals>f", or "%f" when decimals is 0 or less.
std::string IniFormatDouble(double value, int decimals);
// "%.<decimals>e" with three exponent digits, or "%e" when decimals is 0 or less.
std::string IniFormatDoubleExp(double value, int decimals);

// Removes trailing, then leading tab, line feed, carriage return and space characters; true when
// anything was removed.
bool TrimWhitespace(std::string& text);

} // namespace rg
