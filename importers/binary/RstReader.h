#pragma once
// The range-coded .RST format: comma-separated header fields, then signed 32-bit samples whose
// height step follows from the instrument type and range code.
#include "importers/ReaderCall.h"

namespace rg {

// The height divisor of a type and range; 0 when the type is unknown, -1 when the range is
// unknown for a known type.
double RstDivisor(int type, int range);

// Shows "Unknown range. Please contact Brevanta", "Unknown type: %d.    Please contact
// Brevanta." and "Arm length = 2." where they apply, and reads on.
bool ReadRstFile(ProfileReadCall& call);

} // namespace rg
