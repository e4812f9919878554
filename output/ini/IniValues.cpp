/*
 * Converts INI value texts to typed values and back. Integers are read in base 2, 8, 16 or 10 and
 * kept as a 32-bit pattern, booleans accept words or numbers, doubles and formatting go through
 * the printf-style helpers, and a trim removes surrounding blanks.
 */
#include "output/ini/IniValues.h"
#include "platform/core/TextCase.h"

#include "platform/core/Numbers.h"

#include <cstdint>

namespace rg {

namespace {

// The same six characters that isspace accepts in the C locale.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is at least every base, so any character that is not a letter or digit ends the digit
    // loop.
    return 99;
}


} // namespace

int IniParseInt(std::string_view text, int base) {
    if (base != 2 && base != 8 && base != 16) base = 10;
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // "0x" is skipped only when a hex digit follows, so "0x" alone reads the 0, stops at 'x' and
    // gives 0.
    if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && DigitValue(text[i + 2]) < 16) {
        i += 2;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i]);
        if (d >= base) break;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Saturating at each step keeps the next value*base+d within 64 bits: 0xFFFFFFFF*16+15
        // stays below 2^64.
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;  // keep scanning the digits, the result stays saturated
        }
    }
    uint32_t pattern = static_cast<uint32_t>(value);
    // Overflow gives the all-ones pattern, -1, even with a minus sign.
    if (overflow) pattern = 0xFFFFFFFFu;
    else if (negative) pattern = static_cast<uint32_t>(0u - pattern);
    return static_cast<int>(static_cast<int32_t>(pattern));
}

bool IniParseBool(std::string_view text) {
    if (EqualsNoCase(text, "true") || EqualsNoCase(text, "yes")) return true;
    return AtoI(text) != 0;
}

double IniParseDouble(std::string_view text) { return AtoF(text); }

std::string IniFormatInt(int value, int base) {
    const uint32_t pattern = static_cast<uint32_t>(value);
    switch (base) {
    case 2: {
        if (pattern == 0) return "0";
        std::string digits;
        // Each low bit is inserted at the front, so -1 gives 32 ones.
        for (uint32_t v = pattern; v != 0; v >>= 1) digits.insert(digits.begin(), static_cast<char>('0' + (v & 1u)));
        return digits;
    }
    case 8: return FormatC("%o", pattern);
    case 16: return FormatC("%X", pattern);
    default: return FormatC("%d", value);
    }
}

std::string IniFormatDouble(double value, int decimals) {
    if (decimals <= 0) return FormatC("%f", value);
    // The inner call builds the format, for example "%.3f" for 3 decimals.
    return FormatC(FormatC("%%.%df", decimals), value);
}

std::string IniFormatDoubleExp(double value, int decimals) {
    if (decimals <= 0) return FormatC("%e", value);
    return FormatC(FormatC("%%.%de", decimals), value);
}

bool TrimWhitespace(std::string& text) {
    auto blank = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
    const size_t before = text.size();
    while (!text.empty() && blank(text.back())) text.pop_back();
    size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    // Trailing blanks are removed first, so an all-blank text is already empty here and nothing
    // more is erased.
    text.erase(0, first);
    return text.size() != before;
}

} // namespace rg
