#pragma once
// Date texts of loaded profiles: "%d-%b-%Y  %H:%M:%S" (two blanks before the hour) in local
// time, with English month abbreviations whatever the locale.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace rg {

std::string FormatDateText(const std::tm& local);
std::string FormatDateText(std::time_t when);
// The program's own files date their writing "%d %b %Y - %H:%M:%S" ("05 Mar 2026 - 14:07:09"),
// with the same English month names.
std::string FormatWrittenDateText(const std::tm& local);

// Always true.
bool CurrentDateText(std::string& date);
// Empties the date; false when the file cannot be opened; otherwise the modification time, or
// the current time when the file's attributes cannot be read; true.
bool FileDateText(std::filesystem::path path, std::string& date);
// The modification time of an open file; false (date emptied) when its attributes cannot be read.
bool FileDateTextFromHandle(std::FILE* file, std::string& date);

} // namespace rg
