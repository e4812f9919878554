/*
 * Keeps one function-local static list of element wrappers that callers add to, search by wrapped
 * element, and clear. Clearing first asks the records library to remove all elements, and deletes
 * the wrappers only when that succeeds. The static's destructor runs the same clearing at
 * teardown.
 */
#include "quillport/ElementCache.h"

#include "quillport/IFDatabaseElement.h"
#include "quillport/QuillportTexts.h"
#include "records/Records.h"

#include <algorithm>
#include <new>

namespace quillport {

namespace {

bool ClearList(std::vector<CIFDatabaseElement*>& list) {
    // When the library refuses, the wrappers and the list stay as they were, so a later clear can
    // try again.
    if (!RecordsRemoveAllElement("records")) return false;
    for (CIFDatabaseElement* wrapper : list) delete wrapper;
    list.clear();
    return true;
}

// At unload the records library is asked to drop every element first; the list itself goes
// whatever it answers.
struct ElementCache {
    std::vector<CIFDatabaseElement*> wrappers;
    ~ElementCache() { ClearList(wrappers); }
};

ElementCache& Cache() {
    static ElementCache cache;
    return cache;
}

} // namespace

std::vector<CIFDatabaseElement*>& CachedWrappers() { return Cache().wrappers; }

bool ClearCachedWrappers() { return ClearList(CachedWrappers()); }

void AddToCache(CIFDatabaseElement* wrapper) {
    std::vector<CIFDatabaseElement*>& list = CachedWrappers();
    // The linear search keeps duplicates out: adding the same pointer twice leaves one entry.
    if (std::find(list.begin(), list.end(), wrapper) != list.end()) return;
    try {
        list.push_back(wrapper);
    } catch (const std::bad_alloc&) {
        // A failed allocation is rethrown as the library's own out-of-memory value.
        throw kOutOfMemory;
    }
}

CIFDatabaseElement* FindCached(const CMDatabaseElement* element) {
    // The first wrapper that wraps this element is returned.
    for (CIFDatabaseElement* wrapper : CachedWrappers())
        if (wrapper->GetElement() == element) return wrapper;
    return nullptr;
}

} // namespace quillport
