#pragma once
// .HDR/.DAT pairs (a text header beside a data file of the same name, binary or text), and the
// "scbada" files (.DAT and .YNZ variants).
#include "importers/ReaderCall.h"

#include <filesystem>

namespace rg {

// True when one of the first 100 characters (text mode) is not a character of a text column of
// numbers: digits, blank, tab, line end, sign, decimal point and exponent. False when the file
// cannot be opened.
bool IsBinaryDataFile(const std::filesystem::path& path);

// The header file; its data is the ".dat" beside it. Messages: "Invalid file format.",
// "Unexpected end of file.", "Could not find %s.dat".
bool ReadHdrFile(ProfileReadCall& call);
// .DAT: the companion ".hdr" when there is one, else a scbada file, else a unit-keyword file
// through the profile pick.
bool ReadDatWithHdrFile(ProfileReadCall& call);
bool ReadScbadaDatFile(ProfileReadCall& call);
bool ReadYnzFile(ProfileReadCall& call);

} // namespace rg
