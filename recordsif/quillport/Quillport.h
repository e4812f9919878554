#pragma once
// Quillport: wrappers over the records library and the plain functions it exports under their
// own names (for callers that look them up at run time).
#include "quillport/IF3DVector.h"
#include "quillport/IFDatabaseElement.h"
#include "quillport/IFElementSubstitute.h"
#include "quillport/IFProfile.h"
#include "quillport/IFProfilePoint.h"
#include "quillport/IFRecords.h"

extern "C" {

QUILLPORT_API const char* GetDatabaseStringID(int kind);
QUILLPORT_API int GetDatabaseKind(const char* kind);
QUILLPORT_API CIFDatabaseElement* CreateIFDatabaseElement(const char* kind, unsigned long number);
QUILLPORT_API void DestroyIFDatabaseElement(CIFDatabaseElement* element);
QUILLPORT_API CIFProfilePoint1D* CreateProfilePoint1D();
QUILLPORT_API CIFProfilePoint3D* CreateProfilePoint3D();
QUILLPORT_API CIFProfilePoint7D* CreateProfilePoint7D();
QUILLPORT_API void DeleteProfilePoint(CIFProfilePoint* point);
QUILLPORT_API CIFRecords* CreateRecord(const char* path, int type, CIFDatabaseElement* reference);
QUILLPORT_API void DestroyRecord(CIFRecords** records);
QUILLPORT_API bool ClearCache();
QUILLPORT_API bool RemoveElementFromCache(CIFDatabaseElement* element);
QUILLPORT_API CIF3DVectorDirec* CreateCIF3DVectorDirec();
QUILLPORT_API CIF3DVectorPlace* CreateCIF3DVectorPlace();
QUILLPORT_API void DeleteCIF3DVector(CIF3DVector* vector);

}
