#pragma once
// Column text readers outside the shared pair pattern: blank-separated columns (.TXT and .ASC),
// "X;Y" semicolon points and the .IST spacing-and-heights list.
#include "importers/ReaderCall.h"

#include <string>

namespace rg {

// Three blank-separated columns on each of the first five lines; x and height in mm. Stylus
// form: with compensate tip set it asks for the tip radius to suppress.
bool ReadThreeColumnFile(ProfileReadCall& call);
// "X;Y" and a unit pair, then "x;height" words; heights negated.
bool ReadMmSemicolonFile(ProfileReadCall& call);
// The spacing in µm, then the heights.
bool ReadIstFile(ProfileReadCall& call);
// Two blank-separated items on each of the first five lines; unit lines skipped.
bool ReadAscTwoColumnFile(ProfileReadCall& call);
// Three blank-separated items on each of the first five lines; x and the third item.
bool ReadAscThreeColumnFile(ProfileReadCall& call);

// Removes the leading run of c; returns the new length.
size_t StripLeadingChar(std::string& text, char c);

} // namespace rg
