/*
 * Owns a records-library CRecords and hands out profile wrappers shared through a cache keyed by
 * element. Create builds the CRecords, and GetProfile reuses or creates cached wrappers. Destroy
 * detaches cached wrappers from the doomed elements before deleting.
 */
#include "quillport/IFRecords.h"

#include "quillport/ElementCache.h"
#include "quillport/IFProfile.h"
#include "records/Records.h"

#include <algorithm>
#include <new>

namespace {

// What the records library is told about the caller's interface.
constexpr int kRecordsInterfaceVersion = 4;

// Read types outside 1 to 8 become 0; for example, 9 is passed on as 0.
int RecordsLibraryReadType(RecordsReadType type) { return (type >= 1 && type <= 8) ? type : 0; }

} // namespace

CIFRecords::~CIFRecords() { delete m_records; }

long CIFRecords::GetNumber() { return m_records ? m_records->GetNumber() : 0; }

CIFProfile* CIFRecords::GetProfile(int index) {
    if (!m_records) return nullptr;
    CMDatabaseElement* element = m_records->GetProfile(index);
    if (!element) return nullptr;
    CIFDatabaseElement* wrapper = quillport::FindCached(element);
    if (!wrapper) {
        wrapper = CIFDatabaseElement::CreateElement(element);
        try {
            // If caching throws, the new wrapper is deleted and the exception rethrown.
            quillport::AddToCache(wrapper);
        } catch (...) {
            delete wrapper;
            throw;
        }
    }
    // A wrapper that is not a profile yields nullptr but stays cached.
    return dynamic_cast<CIFProfile*>(wrapper);
}

CIFRecords* CIFRecords::Create(const char* path, RecordsReadType type, CIFDatabaseElement* reference) {
    CMDatabaseElement* element = nullptr;
    if (reference) {
        // The element is passed by address, so CRecords may replace it.
        quillport::AddToCache(reference);
        element = reference->GetElement();
    }
    CRecords* records = new (std::nothrow) CRecords(path, &element, RecordsLibraryReadType(type), kRecordsInterfaceVersion);
    if (!records) return nullptr;
    CIFRecords* wrapper = new (std::nothrow) CIFRecords(records);
    // On failure the CRecords is deleted and nullptr returned.
    if (!wrapper) delete records;
    return wrapper;
}

void CIFRecords::Destroy(CIFRecords** records) {
    if (!records || !*records) return;
    // The records object takes its elements along; their cached wrappers must not point to
    // them afterwards, or a later element at the same address would find a stale wrapper.
    if (CRecords* outside = (*records)->m_records)
        for (long i = 0; i < outside->GetNumber(); ++i)
            if (CMDatabaseElement* element = outside->GetProfile(static_cast<int>(i)))
                for (CIFDatabaseElement* wrapper : quillport::CachedWrappers())
                    if (wrapper->m_element == element) wrapper->m_element = nullptr;
    delete *records;
    *records = nullptr;
}

bool CIFRecords::ClearCache() { return quillport::ClearCachedWrappers(); }

bool CIFRecords::RemoveElementFromCache(CIFDatabaseElement* wrapper) {
    // If the records removal fails, the wrapper stays cached and alive. On success it is deleted,
    // so the caller's pointer dangles.
    if (!RecordsRemoveElement(wrapper ? wrapper->GetElement() : nullptr, false)) return false;
    std::vector<CIFDatabaseElement*>& list = quillport::CachedWrappers();
    list.erase(std::remove(list.begin(), list.end(), wrapper), list.end());
    delete wrapper;
    return true;
}
