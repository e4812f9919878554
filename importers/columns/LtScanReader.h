#pragma once
// Two-sided scans: left and right hits of a form or pinhole scan in one text, joined into one
// profile with the gap between the sides marked as a deep valley.
#include "importers/ReaderCall.h"

namespace rg {

// Asks whether to invert the heights (unattended: no).
bool ReadLtScanFile(ProfileReadCall& call);

} // namespace rg
