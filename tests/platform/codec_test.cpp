#include "platform/core/Codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rg {
namespace {

// Windows-1252 bytes 0x80..0x9F as UTF-8, written out from the code page chart; the five
// unassigned bytes stand for the C1 control of the same value.
const char* const kHighRow[32] = {
    "\u20AC", "\xC2\x81", "\u201A", "\u0192", "\u201E", "\u2026", "\u2020", "\u2021",
    "\u02C6", "\u2030", "\u0160", "\u2039", "\u0152", "\xC2\x8D", "\u017D", "\xC2\x8F",
    "\xC2\x90", "\u2018", "\u2019", "\u201C", "\u201D", "\u2022", "\u2013", "\u2014",
    "\u02DC", "\u2122", "\u0161", "\u203A", "\u0153", "\xC2\x9D", "\u017E", "\u0178"};

// Latin-1 half: the byte is the code point, two UTF-8 bytes.
std::string Latin1AsUtf8(unsigned b) {
    std::string s;
    s.push_back(static_cast<char>(0xC0 | (b >> 6)));
    s.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    return s;
}

std::string ExpectedUtf8(unsigned b) { return b < 0xA0 ? std::string(kHighRow[b - 0x80]) : Latin1AsUtf8(b); }

TEST(Codec, EveryHighByteDecodesToItsCodePageCharacterAndBack) {
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        SCOPED_TRACE(b);
        const std::string utf8 = Windows1252ToUtf8(byte);
        EXPECT_EQ(utf8, ExpectedUtf8(b));
        EXPECT_TRUE(IsValidUtf8(utf8));
        EXPECT_EQ(Utf8ToWindows1252(utf8), byte);
        // A lone high byte is never valid UTF-8, so file text decodes it as Windows-1252.
        EXPECT_EQ(DecodeFileText(byte), utf8);
    }
}

TEST(Codec, MicroSignIsByteB5) {
    EXPECT_EQ(Utf8ToWindows1252("\u00B5m"), "\xB5m");
    EXPECT_EQ(Windows1252ToUtf8("Rz [\xB5m]"), "Rz [\u00B5m]");
    EXPECT_EQ(DecodeFileText("Rz [\xB5m]"), "Rz [\u00B5m]");
}

TEST(Codec, AllBytesRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Codec, FileTextKeepsValidUtf8AndTakesAnythingElseAsWindows1252) {
    struct Case { const char* bytes; const char* text; };
    const Case cases[] = {
        {"plain ASCII\r\n", "plain ASCII\r\n"},
        {"\xC2\xB5m", "\u00B5m"},                          // valid UTF-8 stays
        {"\u20AC 5, \u00E9t\u00E9", "\u20AC 5, \u00E9t\u00E9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},          // four-byte sequence stays
        {"caf\xE9", "caf\u00E9"},                          // Latin-1 byte
        {"\xC2\xB5 \xB5", "\u00C2\u00B5 \u00B5"},          // one bad byte: the whole text is 1252
        {"\xC0\xAF", "\u00C0\u00AF"},                      // overlong form
        {"\xED\xA0\x80", "\u00ED\u00A0\u20AC"},            // surrogate
        {"\xE2\x82", "\u00E2\u201A"},                      // truncated sequence
        {"\xF5\x80\x80\x80", "\u00F5\u20AC\u20AC\u20AC"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DecodeFileText(c.bytes), c.text);
    }
}

TEST(Codec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToWindows1252("\u03A9"), "?");            // Greek capital omega
    EXPECT_EQ(Utf8ToWindows1252("a\xF0\x9F\x98\x80z"), "a?z");
    EXPECT_EQ(Utf8ToWindows1252("\xC2\x80"), "?");          // C1 control 0x80: 0x80 is the euro sign
    EXPECT_EQ(Utf8ToWindows1252("\u2122 \u0178"), "\x99 \x9F");
}

TEST(Codec, DecodingInPlaceGivesTheSameText) {
    // The table above, every single byte, and Windows-1252 text that grows at both ends.
    std::vector<std::string> texts = {"", "plain", "\xC2\xB5m", "caf\xE9", "\xC2\xB5 \xB5", "\x80\x81\xFFx\x9F",
                                      std::string(1000, '\x80')};
    for (unsigned b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
    std::string mixed;
    for (int i = 0; i < 5000; ++i) mixed.push_back(static_cast<char>((i * 7919) & 0xFF));
    texts.push_back(mixed);
    for (const std::string& bytes : texts) {
        std::string text = bytes;
        DecodeFileTextInPlace(text);
        EXPECT_EQ(text, DecodeFileText(bytes));
        EXPECT_EQ(DecodedFileTextSize(bytes), text.size());
    }
}

// A text that is ASCII but for one byte, at every place of texts of every length across a few
// words (the head, the middle and the tail a whole-word scan could miss): taken as Windows-1252.
TEST(Codec, OneHighByteAnywhereIsFound) {
    for (std::size_t length = 1; length <= 70; ++length) {
        const std::string ascii(length, 'a');
        EXPECT_EQ(DecodedFileTextSize(ascii), length);
        EXPECT_EQ(DecodeFileText(ascii), ascii);
        for (std::size_t at = 0; at < length; ++at) {
            std::string bytes = ascii;
            bytes[at] = '\xE9';
            SCOPED_TRACE(std::to_string(length) + " bytes, high byte at " + std::to_string(at));
            EXPECT_EQ(DecodedFileTextSize(bytes), length + 1);
            EXPECT_EQ(DecodeFileText(bytes), ascii.substr(0, at) + "\u00E9" + ascii.substr(at + 1));
            // Seen from every offset into the text, as a view that starts inside a word.
            EXPECT_EQ(DecodedFileTextSize(std::string_view(bytes).substr(at)), length - at + 1);
        }
    }
}

TEST(Codec, EmptyText) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_EQ(DecodeFileText(""), "");
    EXPECT_EQ(Utf8ToWindows1252(""), "");
}

} // namespace
} // namespace rg
