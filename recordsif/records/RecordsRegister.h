#pragma once
// The library's register of live elements (inside the library only).
#include "records/RecordsElement.h"

#include <vector>

namespace records {

void Register(CMDatabaseElement* element);
void Unregister(CMDatabaseElement* element);
bool IsRegistered(const CMDatabaseElement* element);
// The live elements, in no particular order.
std::vector<CMDatabaseElement*> LiveElements();

} // namespace records
