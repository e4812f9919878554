#pragma once
// Readers of Ventaro 6/10 multi-profile files (.STP; .TEN and .SIX) and their profile counters.
// Without a record index the user picks the profile from the directory (PickProfile of
// ImporterDialogs.h); with one, that profile is read without asking.
#include "importers/ReaderCall.h"

#include <filesystem>

namespace rg {

// The entries of the file's directory after deleted ones are dropped; 0 when the file cannot be
// opened or its directory block is not there whole.
int CountStpProfiles(const std::filesystem::path& path);
int CountTenProfiles(const std::filesystem::path& path);

// .STP: asks, unless the call carries a record index (batch runs), which it then reads.
bool ReadVentaroProfile(ProfileReadCall& call);
// .TEN, .SIX: asks.
bool ReadVentaroTenProfile(ProfileReadCall& call);
// .TEN, .SIX: the profile at the call's record index (0-based, after deleted entries), no dialog.
bool ReadVentaroTenProfileAt(ProfileReadCall& call);

} // namespace rg
