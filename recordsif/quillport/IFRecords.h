#pragma once
// A records file opened through the records library, and the library-wide cache of the element
// wrappers it hands out.
//
// The records object returned by Create belongs to the caller, who ends it with Destroy. The
// wrappers returned by GetProfile belong to the cache: they stay valid until ClearCache or
// RemoveElementFromCache deletes them, and callers must not delete them. When a records object
// is destroyed, the cached wrappers of its elements are left holding no element (their
// operations then throw "unknown database element!") until the cache lets them go.
// A reference wrapper given to Create joins the cache and is deleted with it, so it must be
// made with new.
#include "quillport/IFDatabaseElement.h"

class CIFProfile;
class CRecords;

class QUILLPORT_API CIFRecords {
public:
    // Copies share the records object; only one of them may be passed to Destroy.
    CIFRecords(const CIFRecords& other) = default;
    CIFRecords& operator=(const CIFRecords& other) = default;

    virtual long GetNumber();
    // The cached wrapper of element index, or null for an index the file does not hold (or an
    // element that is not a profile, such as a plane, whose wrapper is cached all the same).
    virtual CIFProfile* GetProfile(int index);

    // Opens the file; null when no memory could be had. The records library's failures (an
    // unreadable or foreign file) are thrown as texts.
    static CIFRecords* Create(const char* path, RecordsReadType type, CIFDatabaseElement* reference);
    static void Destroy(CIFRecords** records);
    // Lets the records library drop every element; only then are all cached wrappers deleted.
    static bool ClearCache();
    // Lets the records library drop the wrapper's element; only then is the wrapper deleted
    // (also when it was not cached).
    static bool RemoveElementFromCache(CIFDatabaseElement* wrapper);

    CRecords* GetRecords() const { return m_records; }

protected:
    explicit CIFRecords(CRecords* records) : m_records(records) {}
    virtual ~CIFRecords();

private:
    CRecords* m_records = nullptr;
};
