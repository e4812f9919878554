#pragma once
// Coordinate-measuring-machine feature data ("FDATA"): surface-finish headers with plain x and
// y columns, or probe hits whose direction picks the height axis and whose path in the other
// two axes gives the position. Stylus form; .RSF, .OUT, and the .TXT and .DAT chains.
#include "importers/ReaderCall.h"

namespace rg {

// Sets the identification to the file name up to its first "." before anything else, so a
// refused file leaves that identification for the next reader of the chain.
bool ReadFeatureDataFile(ProfileReadCall& call);

} // namespace rg
