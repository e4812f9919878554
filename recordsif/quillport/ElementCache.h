#pragma once
// The library-wide list of cached element wrappers, in order of insertion and without
// duplicates (inside Quillport only). It lives from library load to unload and takes no lock:
// Quillport is for one thread at a time.
#include <vector>

class CIFDatabaseElement;
class CMDatabaseElement;

namespace quillport {

std::vector<CIFDatabaseElement*>& CachedWrappers();
// Asks the records library to drop every element; only when it does are all wrappers deleted.
bool ClearCachedWrappers();
// Appends the wrapper unless it is listed already.
void AddToCache(CIFDatabaseElement* wrapper);
// The cached wrapper of this element, or null.
CIFDatabaseElement* FindCached(const CMDatabaseElement* element);

} // namespace quillport
