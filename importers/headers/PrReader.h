#pragma once
// The PR profile text reader: the writer's layout (PrLayout.h) first, then the variant form.
#include "importers/ReaderCall.h"

namespace rg {

bool ReadPrFile(ProfileReadCall& call);
bool ReadPrProfilFile(ProfileReadCall& call);

} // namespace rg
