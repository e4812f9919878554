#pragma once
// The pick of one entry of a multi-profile file, offered with the entry picked last when the
// file is the one picked from last (paths compared without regard to case).
#include "importers/ReaderCall.h"

#include <string>
#include <vector>

namespace rg {

// The position of the entry whose text the user chose; -1 on Cancel (always unattended) and
// when the choice matches no entry.
int PickRememberedEntry(ImportContext& context, const std::vector<std::string>& entries, const std::string& path,
                        const std::string& lastPath, int lastIndex);

} // namespace rg
