#pragma once
// Why the data file of a job did not load, as far as can be told from outside the readers: the
// system's reason when the file cannot be read at all, no file at all or one too large for any
// reader, an extension that no reader takes, a settings file in the data file's place, or else
// that the readers refused what they read.
#include <string>

namespace rg {

// "<data file>: <reason>", as the file code words its errors.
std::string DataFileLoadFailure(const std::string& dataFile);

} // namespace rg
