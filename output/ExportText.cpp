/*
 * Shared helpers for export writers: text is encoded to Windows-1252 and written atomically, with
 * the host showing a single message on any failure. Numbers are formatted in fixed notation, and
 * paths and text are shaped for file output.
 */
#include "output/ExportText.h"

#include "importers/support/PathUtilities.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Host.h"
#include "platform/core/Numbers.h"

#include <charconv>

namespace rg {

bool WriteExportFile(Host& host, const std::string& path, std::string_view utf8Text, std::string* error) {
    // An empty path only fills error here, so it reaches the same shown message and false result
    // as a failed write.
    if (path.empty() && error) *error = "no file name given";
    if (path.empty() || !WriteFileAtomically(path, Utf8ToWindows1252(utf8Text), error)) {
        host.Show(kCouldNotWriteFile);
        return false;
    }
    return true;
}

void AppendFixed(std::string& out, double value, int decimals) {
    char buf[400];
    // When to_chars reports an error, such as the buffer being too small for a huge value with
    // many decimals, the printf-style fallback produces the same digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) out.append(buf, r.ptr);
    else out += FormatC("%.*lf", decimals, value);
}

std::string WithExtension(const std::string& path, std::string_view extension) {
    const PathParts parts = SplitPath(path);
    // The old extension is dropped: "/d/a.prf" with ".twk" gives "/d/a.twk".
    return parts.folder + parts.name + std::string(extension);
}

std::string OnOneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

} // namespace rg
