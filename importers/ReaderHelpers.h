#pragma once
// Small steps many readers share.
#include "importers/DateTexts.h"
#include "importers/ReaderCall.h"

#include <string>

namespace rg {

// The text without its trailing line feed and carriage return.
inline std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// The date of a format without one: the file's modification time, else the current time.
inline void SetFileDate(ProfileReadCall& call) {
    FileDateText(call.path, call.date);
    if (call.date.empty()) CurrentDateText(call.date);
}

} // namespace rg
