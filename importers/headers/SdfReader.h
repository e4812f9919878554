#pragma once
// Readers of ASCII SDF profile files: one profile, or an area of several profiles turned into one
// by the area-to-profile choice (chain in X or Y, or one row or column).
#include "importers/ReaderCall.h"

#include <string>

namespace rg {

bool ReadSdfProfile(ProfileReadCall& call);
bool ReadSdfMultiProfile(ProfileReadCall& call);

// The value of an SDF header line: the text after its first "=", else the text from its first
// blank, else nothing.
struct SdfHeaderValue {
    std::string text;
    bool hasEquals = false;
};
SdfHeaderValue ParseSdfHeaderLine(const std::string& line);

} // namespace rg
