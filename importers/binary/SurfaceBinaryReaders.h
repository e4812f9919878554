#pragma once
// Two binary profile formats with fixed headers: the 512-byte "DIGITAL SURF" surface-profile
// header (first reader of .PRO) and the 1200-byte VXF form-measurement header with its
// calibration polynomials and stylus tip radius.
#include "importers/ReaderCall.h"

namespace rg {

bool ReadProBinaryFile(ProfileReadCall& call);
// Stylus form: reports the tip radius and compensates it when asked.
bool ReadVxfFile(ProfileReadCall& call);

} // namespace rg
