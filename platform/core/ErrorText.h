#pragma once
// The reason a call gives back through its optional error text: what failed, followed by the
// system's words for the error number where there is one.
#include <cerrno>
#include <cstring>
#include <string>

namespace rg {

inline void SetError(std::string* error, const std::string& what, int err = errno) {
    if (error) *error = what + (err ? std::string(": ") + std::strerror(err) : std::string());
}

} // namespace rg
