#pragma once
// The root of Quillport's element wrappers, the factory that picks a wrapper class by the
// element's kind, and the kind and read-type values.
//
// Element wrappers do not own the records library's element: destroying a wrapper leaves it
// alone, and copies share it. DestroyElement is the one operation that destroys the element;
// other copies of the wrapper (and a cached wrapper of the same element) then hold a pointer
// to nothing, so a cached wrapper (CIFRecords::GetProfile) must never be passed to it.
// Wrappers made by CreateElement, CIFProfile::Duplicate and GetSingleProfile are not cached and
// belong to the caller, who deletes them with delete.
#include "quillport/QuillportExport.h"
#include "records/RecordsElement.h"

enum DATABASE_KINDS : int {
    DB_SCANLINEAR = 1,      // "scanlin"
    DB_SCANLINEAR3D = 2,    // "[p3dlin]"
    DB_SCANLINEAR7D = 3,    // "[p7dlin]"
    DB_SCANLINEARTOPO = 4,  // "[ptplin]"
    DB_PLANE = 5,           // the records library's plane kind
};

// 1 … 8 are handed to the records library as they are; any other value as 0.
enum RecordsReadType : int {
    RECORDS_READ_DEFAULT = 0,
    RECORDS_READ_1 = 1,
    RECORDS_READ_2 = 2,
    RECORDS_READ_3 = 3,
    RECORDS_READ_4 = 4,
    RECORDS_READ_5 = 5,
    RECORDS_READ_6 = 6,
    RECORDS_READ_7 = 7,
    RECORDS_READ_8 = 8,
};

class QUILLPORT_API CIFDatabaseElement {
public:
    CIFDatabaseElement(const CIFDatabaseElement&) = default;
    CIFDatabaseElement& operator=(const CIFDatabaseElement&) = default;
    virtual ~CIFDatabaseElement();
    virtual const char* GetKindOf() const;

    CMDatabaseElement* GetElement() const { return m_element; }

    // A new wrapper of the class that matches the element's kind; "unknown database element!"
    // when there is none.
    static CIFDatabaseElement* CreateElement(CMDatabaseElement* element);
    // A new element of the records library and its wrapper.
    static CIFDatabaseElement* CreateElement(const char* kind, unsigned long number);
    // Destroys the wrapped element (once) and leaves the wrapper empty.
    static void DestroyElement(CIFDatabaseElement* wrapper);
    static DATABASE_KINDS GetDatabaseKind(const char* kind);
    static const char* GetDatabaseStringID(DATABASE_KINDS kind);

protected:
    friend class CIFRecords;  // empties cached wrappers of the elements a records object takes along
    CIFDatabaseElement() = default;
    explicit CIFDatabaseElement(CMDatabaseElement* element) : m_element(element) {}
    // The wrapped element; "unknown database element!" when the wrapper holds none.
    CMDatabaseElement* Element() const;

    CMDatabaseElement* m_element = nullptr;
};
