#pragma once
// Text formats that describe their axes in a header or in column heads: .YZ label tables, the
// two .HFM variants ("Test plan" and "X;Y;valid"), .PRO unit-pair files, and .SMD files in the
// style of ISO 5436-2 (generic with a Hommelwerke variant, and Alicona).
#include "importers/ReaderCall.h"

namespace rg {

bool ReadYzFile(ProfileReadCall& call);
bool ReadHfmTestPlanFile(ProfileReadCall& call);
bool ReadHfmCsvFile(ProfileReadCall& call);
bool ReadProFile(ProfileReadCall& call);
// Shows its own message for a header without CX, TIME or the block terminator.
bool ReadSmdFile(ProfileReadCall& call);
bool ReadSmdAliconaFile(ProfileReadCall& call);

} // namespace rg
