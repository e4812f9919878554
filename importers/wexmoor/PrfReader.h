#pragma once
// The Wexmoor PRF profile reader (binary and ASCII variants, stylus form): the second reader of
// the .PRF chain, and the only one that takes a stylus tip radius from the file and applies
// calibration polynomials. Layout in WexmoorLayout.h.
#include "importers/ReaderCall.h"

namespace rg {

bool ReadPrfFile(ProfileReadCall& call);

} // namespace rg
