#pragma once
// Single-profile instrument text exports of the .TXT chain with a recognisable header:
// "CellView", "Profiles of file:", "PA"/"PE", "Date"/"Time"/"MM", "Eval.Length" and
// "Profile Plot Data".
#include "importers/ReaderCall.h"

namespace rg {

bool ReadCellViewFile(ProfileReadCall& call);
bool ReadProfilesOfFileText(ProfileReadCall& call);
bool ReadPaFile(ProfileReadCall& call);
bool ReadDateTimeMmFile(ProfileReadCall& call);
bool ReadEvalLengthFile(ProfileReadCall& call);
bool ReadProfilePlotDataFile(ProfileReadCall& call);

} // namespace rg
