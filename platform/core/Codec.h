#pragma once
// Windows-1252 at the file boundary, UTF-8 inside the program.
#include <cstddef>
#include <string>
#include <string_view>

namespace rg {

bool IsValidUtf8(std::string_view bytes);
// Every byte read as Windows-1252 (the five unassigned bytes map to U+0081 … U+009D as is).
std::string Windows1252ToUtf8(std::string_view bytes);
// Text read from a file: valid UTF-8 stays as it is, anything else is taken as Windows-1252.
std::string DecodeFileText(std::string_view bytes);
// The same on a text read whole, without a second copy: the size DecodeFileText would give,
// and the decoding in place (Windows-1252 text grows into the string's spare room).
std::size_t DecodedFileTextSize(std::string_view bytes);
void DecodeFileTextInPlace(std::string& text);
// For files written in Windows-1252; characters without a code in it become '?'.
std::string Utf8ToWindows1252(std::string_view text);

// Characters of a UTF-8 text (each one byte of a Windows-1252 file), and its first n of them.
std::size_t Utf8CharacterCount(std::string_view text);
std::string_view FirstUtf8Characters(std::string_view text, std::size_t n);

} // namespace rg
