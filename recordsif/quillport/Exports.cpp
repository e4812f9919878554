/*
 * Exposes the element, record, profile-point and vector services under unmangled C names. Each
 * function either forwards to a static member or allocates directly. The point and vector Create
 * functions allocate with new (std::nothrow), so they return null instead of throwing when memory
 * runs out. Each such object is released through its matching Delete function.
 */
#include "quillport/Quillport.h"

#include <new>

extern "C" {

const char* GetDatabaseStringID(int kind) {
    // The integer is passed on as a DATABASE_KINDS value, so callers pass a value of that
    // enumeration.
    return CIFDatabaseElement::GetDatabaseStringID(static_cast<DATABASE_KINDS>(kind));
}

int GetDatabaseKind(const char* kind) { return CIFDatabaseElement::GetDatabaseKind(kind); }

CIFDatabaseElement* CreateIFDatabaseElement(const char* kind, unsigned long number) {
    return CIFDatabaseElement::CreateElement(kind, number);
}

void DestroyIFDatabaseElement(CIFDatabaseElement* element) { CIFDatabaseElement::DestroyElement(element); }

// Every new point starts at zero with the MASK_VALID flag.
CIFProfilePoint1D* CreateProfilePoint1D() { return new (std::nothrow) CIFProfilePoint1D(0.0, CIFProfilePoint::MASK_VALID); }

CIFProfilePoint3D* CreateProfilePoint3D() {
    return new (std::nothrow) CIFProfilePoint3D(CIFProfilePoint::MASK_VALID, 0.0, 0.0, 0.0);
}

CIFProfilePoint7D* CreateProfilePoint7D() {
    return new (std::nothrow) CIFProfilePoint7D(CIFProfilePoint::MASK_VALID, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
}

// Points made by the three Create functions above are released here.
void DeleteProfilePoint(CIFProfilePoint* point) { delete point; }

CIFRecords* CreateRecord(const char* path, int type, CIFDatabaseElement* reference) {
    return CIFRecords::Create(path, static_cast<RecordsReadType>(type), reference);
}

// Takes the address of the caller's pointer, so Destroy can reach the caller's variable itself.
void DestroyRecord(CIFRecords** records) { CIFRecords::Destroy(records); }
bool ClearCache() { return CIFRecords::ClearCache(); }
bool RemoveElementFromCache(CIFDatabaseElement* element) { return CIFRecords::RemoveElementFromCache(element); }
CIF3DVectorDirec* CreateCIF3DVectorDirec() { return new (std::nothrow) CIF3DVectorDirec(0.0, 0.0, 0.0); }
CIF3DVectorPlace* CreateCIF3DVectorPlace() { return new (std::nothrow) CIF3DVectorPlace(0.0, 0.0, 0.0); }
// Releases vectors from either vector Create function.
void DeleteCIF3DVector(CIF3DVector* vector) { delete vector; }

}
