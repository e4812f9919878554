#pragma once
// Readers of text profile files that announce themselves with a keyword in their first lines:
// "PVSC" and "profileView" exports, "Number of points" files, .MES colon keys, "// Header"
// files, "x,s1c1" sensor files and .ZPX pairs.
#include "importers/ReaderCall.h"

namespace rg {

// First reader of the .PRF chain: "PVSC" files, and "profileView" files through
// ReadProfileViewDateFile.
bool ReadProfileViewFile(ProfileReadCall& call);
bool ReadProfileViewDateFile(ProfileReadCall& call);
bool ReadPointCountFile(ProfileReadCall& call);
bool ReadMesFile(ProfileReadCall& call);
// Warns once when the header names filtered data ("WARNING: Filtered data found!").
bool ReadHeaderCsvFile(ProfileReadCall& call);
bool ReadS1c1File(ProfileReadCall& call);
bool ReadZpxFile(ProfileReadCall& call);

} // namespace rg
