/*
 * Forwards substitute-element and plane operations to the records library's element after a
 * dynamic_cast check of its class. Substitute and Plane each throw kUnknownElement when the
 * wrapped element is absent or not of the expected class. Vectors cross into the records library
 * as component values copied into temporary records vectors, so the records library never sees the
 * caller's vector objects.
 */
#include "quillport/IFElementSubstitute.h"

#include "quillport/QuillportTexts.h"
#include "records/RecordsSubstitute.h"

CIFElementSubstitute::~CIFElementSubstitute() = default;

CElementSubstitute* CIFElementSubstitute::Substitute() const {
    auto* substitute = dynamic_cast<CElementSubstitute*>(Element());
    if (!substitute) throw quillport::kUnknownElement;
    return substitute;
}

void CIFElementSubstitute::GetDeviation(double& minimum, double& maximum, double& span) const {
    // The records call's last flag is fixed to true for deviation and sigma, in reading and in
    // setting alike, so callers of this wrapper cannot choose it.
    Substitute()->GetDeviation(minimum, maximum, span, true);
}

double CIFElementSubstitute::GetSigma() const { return Substitute()->GetSigma(true); }
// The begin and end pointers are passed through as they are, so the records library alone decides
// how null is treated.
double CIFElementSubstitute::GetLength(double* begin, double* end) const { return Substitute()->GetLength(begin, end); }
double CIFElementSubstitute::GetWidth(double* begin, double* end) const { return Substitute()->GetWidth(begin, end); }
long CIFElementSubstitute::GetNumberPoints() const { return Substitute()->GetNumberPoints(); }
void CIFElementSubstitute::SetDeviation(double minimum, double maximum) { Substitute()->SetDeviation(minimum, maximum, true); }
void CIFElementSubstitute::SetSigma(double sigma) { Substitute()->SetSigma(sigma, true); }
void CIFElementSubstitute::SetLength(double begin, double end) { Substitute()->SetLength(begin, end); }
void CIFElementSubstitute::SetLength(double length) { Substitute()->SetLength(length); }
void CIFElementSubstitute::SetWidth(double begin, double end) { Substitute()->SetWidth(begin, end); }
void CIFElementSubstitute::SetWidth(double width) { Substitute()->SetWidth(width); }
void CIFElementSubstitute::SetNumberPoints(long count) { Substitute()->SetNumberPoints(count); }

// ---- plane --------------------------------------------------------------------------------

const char* CIFElementPlane::IsKindOf() { return CElementPlane::IsKindOf(); }
CIFElementPlane::CIFElementPlane(CMDatabaseElement* element) : CIFElementSubstitute(element) {}
CIFElementPlane::~CIFElementPlane() = default;

CElementPlane* CIFElementPlane::Plane() const {
    auto* plane = dynamic_cast<CElementPlane*>(Element());
    if (!plane) throw quillport::kUnknownElement;
    return plane;
}

void CIFElementPlane::Init(CIF3DVectorPlace& place, CIF3DVectorDirec& direction) {
    // Only the components are read, and new records vectors are built from them, so the caller's
    // vectors are not changed.
    Plane()->Init(C3DVectorPlace(place.GetX(), place.GetY(), place.GetZ()),
                  C3DVectorDirec(direction.GetX(), direction.GetY(), direction.GetZ()));
}

void CIFElementPlane::Init(double px, double py, double pz, double dx, double dy, double dz) {
    Plane()->Init(px, py, pz, dx, dy, dz);
}

// The place arrives by value, as a copy whose components are copied again into a records vector.
// The records library's result is returned unchanged.
bool CIFElementPlane::SetPlaceVector(CIF3DVectorPlace place) {
    return Plane()->SetPlaceVector(C3DVectorPlace(place.GetX(), place.GetY(), place.GetZ()));
}

bool CIFElementPlane::SetDirecVector(CIF3DVectorDirec direction) {
    return Plane()->SetDirecVector(C3DVectorDirec(direction.GetX(), direction.GetY(), direction.GetZ()));
}
