/*
 * Reads files as text: raw bytes are cut at the first 0x1A, each CR-LF pair becomes LF, and the
 * result is decoded by DecodeFileText. The line readers split that text with TextScanner, each
 * under its own length limit, and IsNonTextFile checks the first bytes against a small set of
 * allowed values. ReadToDelimiter reads from a scanner that already holds such text.
 */
#include "importers/TextFile.h"

#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"

namespace rg {

namespace {

// Appends to lines without clearing them; a negative maxLines means no limit, and piece is
// ReadLine's length limit; false only when the file cannot be read.
bool AppendLinePieces(const std::filesystem::path& path, std::vector<std::string>& lines, size_t piece,
                      int maxLines) {
    std::string text;
    if (!ReadTextFile(path, text)) return false;
    TextScanner in(text);
    std::string line;
    int taken = 0;
    while ((maxLines < 0 || taken < maxLines) && in.ReadLine(line, piece)) {
        lines.push_back(line);
        ++taken;
    }
    return true;
}

} // namespace

std::string ApplyTextMode(std::string_view bytes) {
    const size_t end = bytes.find('\x1A');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    if (bytes.find('\r') == std::string_view::npos) return std::string(bytes);  // the usual case: one copy
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Only a CR directly followed by LF is dropped, so "a\r\nb\r" becomes "a\nb\r".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text.push_back(c);
    }
    return text;
}

bool ReadTextFile(const std::filesystem::path& path, std::string& text) {
    std::string bytes;
    // The text is cleared first, so a failed read leaves it empty.
    text.clear();
    if (!ReadFileBytes(path, bytes)) return false;
    text = DecodeFileText(ApplyTextMode(bytes));
    return true;
}

bool ReadAllLines(std::filesystem::path path, std::vector<std::string>& lines) {
    return AppendLinePieces(path, lines, 35999, -1);
}

bool ReadFirstLines(std::filesystem::path path, std::vector<std::string>& lines, int n) {
    // A count below 1 is read as 1, so at least the first line is asked for.
    return AppendLinePieces(path, lines, 1022, n < 1 ? 1 : n);
}

bool IsNonTextFile(const std::filesystem::path& path) {
    std::string bytes;
    // A file that cannot be read, or an empty one, counts as text.
    if (!ReadFileBytes(path, bytes)) return false;
    const std::string text = ApplyTextMode(bytes);
    const size_t n = text.size() < 512 ? text.size() : 512;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // Only LF, CR, 32 to 127 and 176 are allowed; any other byte among the first 512 marks the
        // file as non-text.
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
        // At the end of the text, c still holds the previous byte and is pushed again; the
        // pop_back below removes it.
        if (!dropLineEnds || (c != '\n' && c != '\r')) text.push_back(c);
    } while (got && c != delimiter && text.size() <= maxLength);
    // Removes the last character pushed, normally the delimiter: "ab;c" with ';' gives "ab" and
    // true.
    if (!text.empty()) text.pop_back();
    return got;
}

} // namespace rg
