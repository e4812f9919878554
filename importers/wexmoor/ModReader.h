#pragma once
// The Wexmoor MOD text reader (modified profiles: x and heights in millimetres). Layout in
// WexmoorLayout.h.
#include "importers/ReaderCall.h"

namespace rg {

bool ReadModFile(ProfileReadCall& call);

} // namespace rg
