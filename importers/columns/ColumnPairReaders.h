#pragma once
// Readers of plain numeric column files that carry little or no header, most of them at the end
// of the .TXT chain. They share one pattern: recognise, read at most max points records, refuse
// fewer than 10, check or fix the order of x, resample, date from the file.
#include "importers/ReaderCall.h"

namespace rg {

// "Distance(um)" header; x µm. The call's options give the separator and the height factor.
bool ReadDistanceUmFile(ProfileReadCall& call);
// One comma on line 1; x mm. The .DAT chain reads the heights as mm (factor 1000).
bool ReadCommaPairsFile(ProfileReadCall& call);
// One tab on line 1 and only number characters; x mm.
bool ReadTabPairsFile(ProfileReadCall& call);
// "RtipMM=<radius>," on line 1, comma pairs in mm below; stylus form.
bool ReadSipFile(ProfileReadCall& call);
// Pairs of words with decimal commas, in mm.
bool ReadDecimalCommaFile(ProfileReadCall& call);
// "XACT YACT ZACT" header, three columns in mm.
bool ReadXactFile(ProfileReadCall& call);
// "RADIUS ANGLE HEIGHT" header, three columns in mm.
bool ReadRadiusFile(ProfileReadCall& call);
// "xyzuvwr" header, seven columns in mm.
bool ReadXyzuvwrFile(ProfileReadCall& call);
// Six columns from line 1 on: a word, x, height, three words, in mm.
bool ReadGenericTextFile(ProfileReadCall& call);

} // namespace rg
