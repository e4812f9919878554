/*
 * Builds the default auto-loading paths under the user's home folder, which comes from an absolute
 * $HOME, else the password database, with trailing slashes trimmed and /tmp when neither gives
 * one.
 */
#include "output/AutoLoadDefaults.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace rg {

std::string UserHomeFolder() {
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env == '/') home = env;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home.empty() ? std::string("/tmp") : home;
}

std::string DefaultAutoLoadFolder() {
    const std::string home = UserHomeFolder();
    // A home of "/" becomes an empty prefix, giving "/Rugolith" rather than "//Rugolith".
    return (home == "/" ? std::string() : home) + "/Rugolith";
}

std::string DefaultAutoLoadStorageFolder() { return DefaultAutoLoadFolder() + "/Hold"; }

std::string DefaultAutoLoadFile() { return DefaultAutoLoadFolder() + "/Example Data/TEST.prf"; }

} // namespace rg
