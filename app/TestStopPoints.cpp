/*
 * Raises SIGSTOP when the given point matches the variable, which is read once at the first call.
 */
#include "app/TestStopPoints.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace rg {

void StopHereIfAsked(const char* point) {
    static const char* const asked = std::getenv("RUGOLITH_TEST_STOP_AT");
    if (asked && std::strcmp(asked, point) == 0) std::raise(SIGSTOP);
}

} // namespace rg
