#pragma once
// The two XML profile formats: ".XML" documents whose points are Base64-encoded 25-byte records,
// and ".NDS" documents whose samples are 16-bit hexadecimal words.
#include "importers/ReaderCall.h"

#include <cstdint>
#include <string_view>

namespace rg {

// Stylus form: reports the probe tip radius and compensates it when asked.
bool ReadXmlProfileFile(ProfileReadCall& call);
bool ReadNdsFile(ProfileReadCall& call);

// Four characters c0 c1 c2 c3 as the signed 16-bit number c2 c3 c0 c1 (low byte written first).
// Only upper-case hexadecimal letters count; any other character is the digit 0.
int16_t ParseHexWord(std::string_view fourCharacters);

} // namespace rg
