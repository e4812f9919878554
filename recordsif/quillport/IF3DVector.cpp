/*
 * Wraps a heap-held C3DVector behind getters, setters, arithmetic operators and the wrapped
 * vector's geometry. The place and direction subclasses hold the matching C3DVector kind. Storage
 * comes from new (std::nothrow), so m_vector can be null, and every member checks for that: reads
 * give 0.0 or false, and writes change nothing. Among the members here, only the index operators
 * throw. The arithmetic operators return new vectors built from plain coordinates.
 */
#include "quillport/IF3DVector.h"

#include "quillport/QuillportTexts.h"

#include <new>

namespace {

// A null source gives null, not a default vector.
C3DVector* CopyOf(const C3DVector* vector) { return vector ? new (std::nothrow) C3DVector(*vector) : nullptr; }

} // namespace

CIF3DVector::CIF3DVector() : m_vector(new (std::nothrow) C3DVector()) {}
CIF3DVector::CIF3DVector(double x, double y, double z) : m_vector(new (std::nothrow) C3DVector(x, y, z)) {}
// Copies the given vector instead of keeping the pointer; a null argument gives a fresh default
// vector.
CIF3DVector::CIF3DVector(C3DVector* vector)
    : m_vector(vector ? CopyOf(vector) : new (std::nothrow) C3DVector()) {}
// A copy of a vector without storage also has none.
CIF3DVector::CIF3DVector(const CIF3DVector& other) : m_vector(CopyOf(other.m_vector)) {}

CIF3DVector& CIF3DVector::operator=(const CIF3DVector& other) {
    // The coordinates are copied into the existing storage. When either side has no storage, this
    // vector stays as it was.
    if (m_vector && other.m_vector) {
        m_vector->x = other.m_vector->x;
        m_vector->y = other.m_vector->y;
        m_vector->z = other.m_vector->z;
    }
    return *this;
}

CIF3DVector::~CIF3DVector() { delete m_vector; }

double CIF3DVector::GetX() const { return m_vector ? m_vector->x : 0.0; }
double CIF3DVector::GetY() const { return m_vector ? m_vector->y : 0.0; }
double CIF3DVector::GetZ() const { return m_vector ? m_vector->z : 0.0; }

void CIF3DVector::SetX(double x) {
    if (m_vector) m_vector->x = x;
}

void CIF3DVector::SetY(double y) {
    if (m_vector) m_vector->y = y;
}

void CIF3DVector::SetZ(double z) {
    if (m_vector) m_vector->z = z;
}

double CIF3DVector::skalarproduct(const CIF3DVector& other) const {
    return m_vector && other.m_vector ? m_vector->skalarproduct(*other.m_vector) : 0.0;
}

double CIF3DVector::length() const { return m_vector ? m_vector->length() : 0.0; }
// Also false when there is no storage.
bool CIF3DVector::norm() { return m_vector && m_vector->norm(); }

bool CIF3DVector::orthonormal(const CIF3DVector& other) {
    return m_vector && other.m_vector && m_vector->orthonormal(*other.m_vector);
}

double CIF3DVector::angle(CIF3DVector& other) const {
    return m_vector && other.m_vector ? m_vector->angle(*other.m_vector) : 0.0;
}

double CIF3DVector::AngleXY() const { return m_vector ? m_vector->AngleXY() : 0.0; }
double CIF3DVector::AngleXZ() const { return m_vector ? m_vector->AngleXZ() : 0.0; }
double CIF3DVector::AngleYZ() const { return m_vector ? m_vector->AngleYZ() : 0.0; }

// An index outside 0..2 throws kWrongIndex. A vector without storage reads 0.0 at the valid
// indices.
double CIF3DVector::operator[](long index) const {
    switch (index) {
    case 0: return GetX();
    case 1: return GetY();
    case 2: return GetZ();
    default: throw quillport::kWrongIndex;
    }
}

double& CIF3DVector::operator[](long index) {
    if (index < 0 || index > 2) throw quillport::kWrongIndex;
    // The returned reference points into the storage, so writes through it change the vector.
    // Without storage there is nothing to refer to, hence the throw.
    if (!m_vector) throw quillport::kOutOfMemory;
    return index == 0 ? m_vector->x : index == 1 ? m_vector->y : m_vector->z;
}

bool CIF3DVector::operator==(const CIF3DVector& other) const {
    // The coordinates are compared exactly as doubles, and a vector without storage compares equal
    // to (0, 0, 0).
    return GetX() == other.GetX() && GetY() == other.GetY() && GetZ() == other.GetZ();
}

CIF3DVector CIF3DVector::operator+(const CIF3DVector& other) const {
    return CIF3DVector(GetX() + other.GetX(), GetY() + other.GetY(), GetZ() + other.GetZ());
}

CIF3DVector CIF3DVector::operator-(const CIF3DVector& other) const {
    return CIF3DVector(GetX() - other.GetX(), GetY() - other.GetY(), GetZ() - other.GetZ());
}

CIF3DVector CIF3DVector::operator*(const double& factor) const {
    return CIF3DVector(GetX() * factor, GetY() * factor, GetZ() * factor);
}

CIF3DVector CIF3DVector::operator/(const double& divisor) const {
    return CIF3DVector(GetX() / divisor, GetY() / divisor, GetZ() / divisor);
}

// The cross product. For (1,0,0)*(0,1,0): x is 0·0−0·1 = 0, y is 0·0−1·0 = 0, z is 1·1−0·0 = 1,
// giving (0,0,1). The coordinates of this vector are read into locals first.
CIF3DVector CIF3DVector::operator*(const CIF3DVector& o) const {
    const double x = GetX(), y = GetY(), z = GetZ();
    return CIF3DVector(y * o.GetZ() - z * o.GetY(), z * o.GetX() - x * o.GetZ(), x * o.GetY() - y * o.GetX());
}

// ---- place and direction ------------------------------------------------------------------

CIF3DVectorPlace::CIF3DVectorPlace() : CIF3DVector(new (std::nothrow) C3DVectorPlace(), Adopt{}) {}
CIF3DVectorPlace::CIF3DVectorPlace(double x, double y, double z)
    : CIF3DVector(new (std::nothrow) C3DVectorPlace(x, y, z), Adopt{}) {}
// Like the base constructor, this copies the given place, or makes a default one when it is null.
CIF3DVectorPlace::CIF3DVectorPlace(C3DVectorPlace* place)
    : CIF3DVector(place ? new (std::nothrow) C3DVectorPlace(*place) : new (std::nothrow) C3DVectorPlace(), Adopt{}) {}
// Builds from the coordinates, so any vector, including a direction, becomes a place; a source
// without storage gives (0,0,0).
CIF3DVectorPlace::CIF3DVectorPlace(const CIF3DVector& other) : CIF3DVectorPlace(other.GetX(), other.GetY(), other.GetZ()) {}
CIF3DVectorPlace::CIF3DVectorPlace(const CIF3DVectorPlace& other)
    : CIF3DVectorPlace(other.GetX(), other.GetY(), other.GetZ()) {}

CIF3DVectorPlace& CIF3DVectorPlace::operator=(const CIF3DVectorPlace& other) {
    // Only the coordinates are assigned, through the base; the held object is not replaced.
    CIF3DVector::operator=(other);
    return *this;
}

CIF3DVectorPlace::~CIF3DVectorPlace() = default;

CIF3DVectorDirec::CIF3DVectorDirec() : CIF3DVector(new (std::nothrow) C3DVectorDirec(), Adopt{}) {}
CIF3DVectorDirec::CIF3DVectorDirec(double x, double y, double z)
    : CIF3DVector(new (std::nothrow) C3DVectorDirec(x, y, z), Adopt{}) {}
CIF3DVectorDirec::CIF3DVectorDirec(C3DVectorDirec* direction)
    : CIF3DVector(direction ? new (std::nothrow) C3DVectorDirec(*direction) : new (std::nothrow) C3DVectorDirec(),
                  Adopt{}) {}
// Builds from the coordinates, so any vector, including a place, becomes a direction.
CIF3DVectorDirec::CIF3DVectorDirec(const CIF3DVector& other) : CIF3DVectorDirec(other.GetX(), other.GetY(), other.GetZ()) {}
CIF3DVectorDirec::CIF3DVectorDirec(const CIF3DVectorDirec& other)
    : CIF3DVectorDirec(other.GetX(), other.GetY(), other.GetZ()) {}

CIF3DVectorDirec& CIF3DVectorDirec::operator=(const CIF3DVectorDirec& other) {
    CIF3DVector::operator=(other);
    return *this;
}

CIF3DVectorDirec::~CIF3DVectorDirec() = default;
