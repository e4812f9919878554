#pragma once
// Reader of records ".PRF" files through Quillport: the first element must be a 3-D linear
// scan; its measured points (between the pre-travel and post-travel points) become the
// profile, the history lines give identification and date. Only records files of our own
// records library can be read, not those written by other records libraries.
#include "importers/ReaderCall.h"

namespace rg {

// Anything Quillport or the records library throws fails the load silently; the records
// object and the cached element are released after every read.
bool ReadRecordsProfile(ProfileReadCall& call);

} // namespace rg
