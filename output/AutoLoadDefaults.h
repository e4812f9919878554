#pragma once
// Where auto-loading looks and stores by default: folders under the user's home, in place of the
// program folder of the system the settings file format comes from.
#include <string>

namespace rg {

// The user's home folder without a trailing separator ($HOME, else the password database).
std::string UserHomeFolder();

std::string DefaultAutoLoadFolder();         // <home>/Rugolith
std::string DefaultAutoLoadStorageFolder();  // <home>/Rugolith/Hold
std::string DefaultAutoLoadFile();           // <home>/Rugolith/Example Data/TEST.prf

} // namespace rg
