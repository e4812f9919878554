#pragma once
// Text readers that serve one extension each: numerical-control paths (.NC), length-and-count
// files (.TX1, .TX2), counted pairs (.XY), the "# File Format" export (.ASC, first) and the
// last-resort .PRO reader.
#include "importers/ReaderCall.h"

namespace rg {

bool ReadNcFile(ProfileReadCall& call);
bool ReadTxLengthFile(ProfileReadCall& call);
bool ReadXyFile(ProfileReadCall& call);
// Shows "ASCII data required." for a "# File Format" export that is not ASCII.
bool ReadAscFileFormatFile(ProfileReadCall& call);
bool ReadProFallbackFile(ProfileReadCall& call);

} // namespace rg
