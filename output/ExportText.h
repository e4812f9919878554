#pragma once
// What every export and profile-file writer shares: the file is built as UTF-8 text in memory,
// encoded in Windows-1252 and written through a temporary file renamed over the target, so that
// a failure leaves an existing file as it was; numbers in the C locale.
#include <string>
#include <string_view>

namespace rg {

class Host;

inline constexpr const char* kCouldNotWriteFile = "Could not write file.";

// False after showing "Could not write file." when the file cannot be written whole; the file and
// the system's reason go to error.
bool WriteExportFile(Host& host, const std::string& path, std::string_view utf8Text, std::string* error = nullptr);

// printf's "%.*lf" of the value appended (C locale, same digits), without a format call per number.
void AppendFixed(std::string& out, double value, int decimals);

// The path rebuilt from its folder and base name with the given extension (".twk"); a path
// without an extension gets one.
std::string WithExtension(const std::string& path, std::string_view extension);

// A text that goes on one line of a file: carriage returns and line feeds become blanks.
std::string OnOneLine(std::string_view text);

} // namespace rg
