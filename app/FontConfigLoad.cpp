#include "app/FontConfigLoad.h"

#include "platform/core/Processors.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <system_error>

namespace rg {

FontConfigLoad::FontConfigLoad() {
    if (UsableProcessors() < 2) return;
    try {
        // The library's own initialisation is safe from any thread: a second caller that comes
        // first reads its own copy, and the one that loses is dropped.
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: Qt reads the configuration when it first needs it, as without this.
    }
}

FontConfigLoad::~FontConfigLoad() {
    if (reader_.joinable()) reader_.join();
}

} // namespace rg
