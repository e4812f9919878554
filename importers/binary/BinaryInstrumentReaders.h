#pragma once
// Instrument files whose heights are binary numbers behind a small header: .PCD (also the third
// try for .PRF), .HWP, .PIP with its .MBD companion, .PDI, .STR and the .DAT variant whose first
// word begins with "P". Numbers are little-endian; every count is checked against the bytes the
// file really holds, and a truncated file is refused.
#include "importers/ReaderCall.h"

namespace rg {

// ".txt" paths go to ReadZxTextFile.
bool ReadPcdFile(ProfileReadCall& call);
bool ReadHwpFile(ProfileReadCall& call);
// Asks for the gain when the companion's range is not one of the known ones (unattended: 1).
bool ReadPipFile(ProfileReadCall& call);
bool ReadTracedProfileFile(ProfileReadCall& call);
bool ReadPHeaderDatFile(ProfileReadCall& call);
bool ReadStrFile(ProfileReadCall& call);

// x × 10^p, exact for p from -12 to 12 by table.
double ScaleByPowerOfTen(double x, int p);

} // namespace rg
