#include "app/FontConfigLoad.h"

#include "platform/core/Processors.h"

#include <fontconfig/fontconfig.h>

namespace rg {

FontConfigLoad::FontConfigLoad() {
    if (UsableProcessors() < 2) return;
    // The library's own initialisation is safe from any thread: a second caller that comes first
    // reads its own copy, and the one that loses is dropped. Without a thread Qt reads the
    // configuration when it first needs it, as without this.
    reader_.Start([] { FcInit(); });
}

FontConfigLoad::~FontConfigLoad() {
    // A reading that failed (short of memory, say) only warmed nothing: Qt reads it where it needs it.
    (void)reader_.Join();
}

} // namespace rg
