#include "platform/core/Codec.h"

#include <cstdint>
#include <cstring>

namespace rg {

namespace {

// Code points of the bytes 0x80 … 0x9F in Windows-1252; the unassigned ones keep their value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at i; returns its length, 0 when it is not valid.
size_t DecodeOne(std::string_view s, size_t i, char32_t& c) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    if (b0 < 0x80) { c = b0; return 1; }
    size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) { len = 2; c = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; c = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; c = b0 & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

// True when no byte has its high bit set. Eight bytes are tested at a time, and a run of
// words is gathered before the test, so that a profile's megabytes of digits cost a fraction of
// a byte-by-byte scan.
bool IsAscii(std::string_view s) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    constexpr std::size_t kRun = 8 * sizeof(std::uint64_t);
    const char* p = s.data();
    std::size_t left = s.size();
    for (; left >= kRun; p += kRun, left -= kRun) {
        std::uint64_t words[8];
        std::memcpy(words, p, kRun);
        std::uint64_t any = 0;
        for (const std::uint64_t w : words) any |= w;
        if (any & kHighBits) return false;
    }
    for (; left > 0; ++p, --left)
        if (static_cast<uint8_t>(*p) >= 0x80) return false;
    return true;
}

} // namespace

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        const size_t n = DecodeOne(s, i, c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        if (b < 0x80) out.push_back(ch);
        else if (b < 0xA0) AppendUtf8(out, kHigh[b - 0x80]);
        else AppendUtf8(out, b);
    }
    return out;
}

std::string DecodeFileText(std::string_view bytes) {
    if (IsAscii(bytes) || IsValidUtf8(bytes)) return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

namespace {

size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
char32_t Windows1252CodePoint(uint8_t b) { return b < 0x80 ? b : b < 0xA0 ? kHigh[b - 0x80] : b; }

} // namespace

std::size_t DecodedFileTextSize(std::string_view bytes) {
    if (IsAscii(bytes) || IsValidUtf8(bytes)) return bytes.size();
    std::size_t size = 0;
    for (char ch : bytes) size += Utf8Length(Windows1252CodePoint(static_cast<uint8_t>(ch)));
    return size;
}

void DecodeFileTextInPlace(std::string& text) {
    const std::size_t size = DecodedFileTextSize(text);
    if (size == text.size()) return;  // ASCII or UTF-8: nothing to change (1252 text grows)
    // Filled from the back: every byte's encoding ends at or after where the byte stood, so no
    // byte is overwritten before it is read.
    std::size_t from = text.size();
    text.resize(size);
    std::size_t to = size;
    while (from > 0) {
        const char32_t c = Windows1252CodePoint(static_cast<uint8_t>(text[--from]));
        const size_t n = Utf8Length(c);
        to -= n;
        if (n == 1) {
            text[to] = static_cast<char>(c);
        } else if (n == 2) {
            text[to] = static_cast<char>(0xC0 | (c >> 6));
            text[to + 1] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text[to] = static_cast<char>(0xE0 | (c >> 12));
            text[to + 1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text[to + 2] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        size_t n = DecodeOne(text, i, c);
        if (n == 0) {  // not UTF-8 after all: pass the byte through
            out.push_back(text[i]);
            ++i;
            continue;
        }
        i += n;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k) {
            if (kHigh[k] == c) { mapped = static_cast<char>(0x80 + k); break; }
        }
        out.push_back(mapped);
    }
    return out;
}

namespace {
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
} // namespace

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t characters = 0;
    for (char byte : text) characters += StartsCharacter(byte) ? 1 : 0;
    return characters;
}

std::string_view FirstUtf8Characters(std::string_view text, std::size_t n) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (StartsCharacter(text[i]) && characters++ == n) return text.substr(0, i);
    return text;
}

} // namespace rg
