#pragma once
// Text files that hold several profiles, each opened by a unit word ("mm", "um", "in", "uin"),
// an optional second unit word for the heights, and a point count, followed by "x, height"
// pairs. One rule finds the profiles for the reader by index, the pick list and the batch
// count, so that the three always agree.
#include "importers/ReaderCall.h"

#include <filesystem>

namespace rg {

// The profile of the call's record index (-1 reads the first). Shows progress while reading.
bool ReadUnitKeywordFile(ProfileReadCall& call);
// One profile: read at once; several: the user picks one ("Profile %2d: ..."), preselecting the
// one last read from the same file. Cancel refuses the file.
bool ReadUnitKeywordProfile(ProfileReadCall& call);
// How many profiles batch processing visits: 0 for a file that cannot be read or is not text,
// 1 for a file that does not begin with a unit word, else the number of profiles.
int CountUnitKeywordProfiles(const std::filesystem::path& path);

} // namespace rg
