#pragma once
// Readers of the program's own text format: ".twk" (header and heights) and ".TWKH" (header
// only; the heights are a column of the tab-separated companion ".TWKd").
#include "importers/ReaderCall.h"

namespace rg {

bool ReadTwkProfile(ProfileReadCall& call);
// Asks for the column through the host's prompt and remembers it in the importer state.
bool ReadTwkhProfile(ProfileReadCall& call);

} // namespace rg
