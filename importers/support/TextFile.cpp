#include "importers/support/TextFile.h"

#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"

#include <cstring>

namespace rg {

namespace {

bool AppendLinePieces(std::string_view text, std::vector<std::string>& lines, size_t piece, std::size_t maxLines,
                      bool refuseMore) {
    TextScanner in(text);
    std::string_view line;
    // Counted first, so that the strings are made once, and a file of too many is refused whole.
    std::size_t count = 0;
    while (count < maxLines && in.ReadLineView(line, piece)) ++count;
    if (refuseMore && !in.AtEnd()) return false;
    lines.reserve(lines.size() + count);
    in.Rewind();
    for (std::size_t i = 0; i < count && in.ReadLineView(line, piece); ++i) lines.emplace_back(line);
    return true;
}

} // namespace

std::string ApplyTextMode(std::string_view bytes) {
    std::string text(bytes);
    ApplyTextModeInPlace(text);
    return text;
}

bool StartsWithByteOrderMark(std::string_view bytes) { return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark; }

void ApplyTextModeInPlace(std::string& text) {
    if (StartsWithByteOrderMark(text)) text.erase(0, kByteOrderMark.size());
    const size_t end = text.find('\x1A');
    if (end != std::string::npos) text.resize(end);
    size_t from = text.find("\r\n");
    if (from == std::string::npos) return;  // the usual case on this system: nothing moves
    // The text between two pairs moves down as a whole (a line of a file from Windows at a time),
    // found by memchr, rather than byte by byte.
    char* data = text.data();
    const size_t size = text.size();
    size_t to = from;
    while (from < size) {
        // At a CR LF pair: its carriage return is dropped, the line feed starts the next run.
        ++from;
        const void* found = std::memchr(data + from + 1, '\r', size - from - 1);
        size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
        // A carriage return without a line feed after it stays, with the run.
        while (end < size && (end + 1 == size || data[end + 1] != '\n')) {
            found = std::memchr(data + end + 1, '\r', size - end - 1);
            end = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
        }
        std::memmove(data + to, data + from, end - from);
        to += end - from;
        from = end;
    }
    text.resize(to);
}

bool TextFormDiffers(std::string_view bytes) {
    return StartsWithByteOrderMark(bytes) || bytes.find('\x1A') != std::string_view::npos || bytes.find("\r\n") != std::string_view::npos ||
           DecodedFileTextSize(bytes) != bytes.size();
}

bool MakeTextForm(std::string& text, std::size_t maxBytes) {
    // Text mode only shrinks the text. Decoding Windows-1252 grows it, mostly into the room that
    // the dropped carriage returns of a file from Windows left.
    ApplyTextModeInPlace(text);
    const std::size_t decoded = DecodedFileTextSize(text);
    if (decoded > maxBytes) {
        text.clear();
        text.shrink_to_fit();
        return false;
    }
    if (decoded != text.size()) DecodeFileTextInPlace(text);  // else ASCII or UTF-8: nothing to change
    return true;
}

bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::size_t maxBytes) {
    text.clear();
    // Refused before anything is read when too large; else read into one string of its size.
    return ReadFileBytesUpTo(path, text, maxBytes) && MakeTextForm(text, maxBytes);
}

bool ReadProfileFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error) {
    return ReadFileBytesUpTo(path, bytes, kMaxTextFileBytes, error);
}

bool ReadAllLines(std::filesystem::path path, std::vector<std::string>& lines) {
    std::string text;
    return ReadTextFile(path, text) && AppendTextLines(text, lines);
}

bool AppendTextLines(std::string_view text, std::vector<std::string>& lines) {
    return AppendLinePieces(text, lines, 35999, kMaxTextLines, true);
}

bool ReadFirstLines(std::filesystem::path path, std::vector<std::string>& lines, int n) {
    std::string text;
    return ReadTextFile(path, text) &&
           AppendLinePieces(text, lines, 1022, static_cast<std::size_t>(n < 1 ? 1 : n), false);
}

bool IsNonTextFile(const std::filesystem::path& path) {
    // 512 bytes in text mode come from at most 1,024 bytes of the file (every pair CR LF), and
    // one more tells whether a carriage return at the end of those pairs with a line feed.
    std::string text;
    if (!ReadFileHead(path, text, 1026 + kByteOrderMark.size())) return false;
    ApplyTextModeInPlace(text);
    const size_t n = text.size() < 512 ? text.size() : 512;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const bool isText = b == 10 || b == 13 || (b >= 32 && b <= 127) || b == 176;
        if (!isText) return true;
    }
    return false;
}

bool ReadToDelimiter(TextScanner& in, std::string& text, size_t maxLength, char delimiter, bool dropLineEnds,
                     bool nulToBlank) {
    text.clear();
    char c = 0;
    bool got = false;
    do {
        char next = 0;
        got = in.GetChar(next);
        if (got) c = next;  // at the end the byte keeps the previous value
        if (nulToBlank && c == 0) c = ' ';
        if (!dropLineEnds || (c != '\n' && c != '\r')) text.push_back(c);
    } while (got && c != delimiter && text.size() <= maxLength);
    if (!text.empty()) text.pop_back();
    return got;
}

} // namespace rg
