#pragma once
// The font configuration read on another processor while the application and its window are
// made: the first text the window measures would otherwise wait for it (some 10 ms of reading
// configuration files). Qt reads it again only where it is not there yet.
#include "analysis/numeric/AsideThread.h"

namespace rg {

class FontConfigLoad {
public:
    // Starts the reading where the process may run on more than one processor; else nothing.
    FontConfigLoad();
    // Waits for the reading to end.
    ~FontConfigLoad();
    FontConfigLoad(const FontConfigLoad&) = delete;
    FontConfigLoad& operator=(const FontConfigLoad&) = delete;

private:
    AsideThread reader_;
};

} // namespace rg
