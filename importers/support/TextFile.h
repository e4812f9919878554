#pragma once
// Text files as the readers see them: read whole, in text mode (a UTF-8 byte-order mark at the
// start is dropped, a carriage return and line feed pair becomes one line feed, a byte 0x1A ends
// the text), then decoded with DecodeFileText, so that readers work on UTF-8 whatever the file's
// code page.
//
// A text costs its file's size once: it is read into one string and brought to text mode and
// decoded there. A file larger than kMaxTextFileBytes is refused before it is read.
#include "analysis/numeric/ProfileLimits.h"
#include "importers/support/TextScanner.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

// More than any profile of the maximum point count needs as text (512 bytes a point, room for
// many columns or several profiles a file), and a bound on what a hostile file can cost.
inline constexpr std::size_t kMaxTextFileBytes = static_cast<std::size_t>(kMaxProfilePoints) * 512;
// The most lines ReadAllLines hands out: each becomes a string of its own.
inline constexpr std::size_t kMaxTextLines = static_cast<std::size_t>(kMaxProfilePoints) * 16;

// A profile file read whole as it is (the binary formats): refused unread above the same size.
bool ReadProfileFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error = nullptr);

// The UTF-8 byte-order mark, which no check or reader takes for part of the text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
bool StartsWithByteOrderMark(std::string_view bytes);

// A byte-order mark at the start dropped, CR LF to LF, and the text ends at the first byte 0x1A.
// No decoding.
std::string ApplyTextMode(std::string_view bytes);
void ApplyTextModeInPlace(std::string& text);
// True when the text form of the bytes (text mode, decoded) is not the bytes themselves.
bool TextFormDiffers(std::string_view bytes);
// The bytes of a file made into its text form in place; false (bytes emptied) when the text
// would be larger than maxBytes.
bool MakeTextForm(std::string& bytes, std::size_t maxBytes = kMaxTextFileBytes);
// False when the file cannot be opened or read, or is larger than maxBytes (before or after
// decoding; the text is then empty).
bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::size_t maxBytes = kMaxTextFileBytes);

// Appends every line with its line feed; longer lines arrive in pieces of at most 35,999. False
// also for a file of more than kMaxTextLines pieces (then nothing is appended).
bool ReadAllLines(std::filesystem::path path, std::vector<std::string>& lines);
// The same over a text in memory.
bool AppendTextLines(std::string_view text, std::vector<std::string>& lines);
// The same with pieces of at most 1,022, stopping after n lines (one when n ≤ 0).
bool ReadFirstLines(std::filesystem::path path, std::vector<std::string>& lines, int n);

// True when one of the first 512 bytes (text mode, after a byte-order mark) is not a text byte: LF, CR, 32..127 and
// 176 are text; the tab is not. False for a file that cannot be opened and for an empty file.
// Only the head of the file is read.
bool IsNonTextFile(const std::filesystem::path& path);

// Reads byte by byte up to the delimiter into text (at most maxLength + 1 bytes stored, the
// last of which is then removed: the delimiter, or at the end the repeated last byte). False
// when the end of the text was reached.
bool ReadToDelimiter(TextScanner& in, std::string& text, size_t maxLength, char delimiter, bool dropLineEnds,
                     bool nulToBlank);

} // namespace rg
