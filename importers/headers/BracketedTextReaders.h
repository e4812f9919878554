#pragma once
// Instrument text files recognised by a keyword at their start or in their first line: the
// bracketed headers "[txtpda]", "[qr4da0]", "[PROFILE_HEADER]", "[Quendal" and "[EXPORTHEADER]"
// (.PRA), and the tables: tab-separated "Z[µm]" columns, the last-resort five-field .DAT table
// and the .DAT "points"/"spacing" list. Each refuses, silently, a file that is not its own.
#include "importers/ReaderCall.h"

namespace rg {

bool ReadTxtpdaFile(ProfileReadCall& call);
bool ReadQr4File(ProfileReadCall& call);
bool ReadProfileHeaderFile(ProfileReadCall& call);
bool ReadQuendalTextFile(ProfileReadCall& call);
// Asks whether to invert the heights (unattended: no).
bool ReadPraFile(ProfileReadCall& call);
bool ReadZxTextFile(ProfileReadCall& call);
bool ReadDatCsvFile(ProfileReadCall& call);
bool ReadPointsSpacingFile(ProfileReadCall& call);

} // namespace rg
