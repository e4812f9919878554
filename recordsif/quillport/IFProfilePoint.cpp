/*
 * Wraps records-library profile points of one, two, three and seven values behind a base class
 * that owns a single CProfilePoint through m_point. Each derived constructor allocates its own
 * records point with nothrow new, so m_point can be null; the base accessors then answer 0.0,
 * false, 1 or MASK_INVALID, and the setters do nothing. Masks going in or out pass through
 * CheckedMask, which throws before anything is changed. Copy construction duplicates the
 * pointed-to point, while assignment copies values only when both sides hold a point.
 */
#include "quillport/IFProfilePoint.h"

#include "quillport/QuillportTexts.h"

#include <new>

// Accepts zero and each single bit from 1 to 64, and nothing else. Combinations such as 3 (1|2),
// or values such as 65, fall through to the default case and throw. A value that passes is
// returned as the same integer cast to Mask.
CIFProfilePoint::Mask CIFProfilePoint::CheckedMask(int mask) {
    switch (mask) {
    case 0: case 1: case 2: case 4: case 8: case 16: case 32: case 64:
        return static_cast<Mask>(mask);
    default:
        throw quillport::kUnknownPointMask;
    }
}

CProfilePoint* CIFProfilePoint::GetBasePoint() const { return m_point; }
// Derived destructors are defaulted, so this is the one place the owned point is deleted.
CIFProfilePoint::~CIFProfilePoint() { delete m_point; }
// Without a point, both IsValid and IsInvalid answer false, so in that case they are not
// opposites.
bool CIFProfilePoint::IsValid() const { return m_point && m_point->IsValid(); }
bool CIFProfilePoint::IsInvalid() const { return m_point && m_point->IsInvalid(); }

void CIFProfilePoint::SetValid(bool valid) {
    if (m_point) m_point->SetValid(valid);
}

void CIFProfilePoint::SetInvalid(bool invalid) {
    if (m_point) m_point->SetInvalid(invalid);
}

void CIFProfilePoint::SetStatus(Mask mask) {
    // The check runs before m_point is looked at, so a bad mask throws even for a wrapper that
    // holds no point.
    CheckedMask(mask);
    if (m_point) m_point->SetStatus(mask);
}

void CIFProfilePoint::ResetStatus(Mask mask) {
    CheckedMask(mask);
    if (m_point) m_point->ResetStatus(mask);
}

double CIFProfilePoint::GetX() const { return m_point ? m_point->GetX() : 0.0; }
double CIFProfilePoint::GetY() const { return m_point ? m_point->GetY() : 0.0; }
double CIFProfilePoint::GetZ() const { return m_point ? m_point->GetZ() : 0.0; }

void CIFProfilePoint::SetX(double x) {
    if (m_point) m_point->SetX(x);
}

void CIFProfilePoint::SetY(double y) {
    if (m_point) m_point->SetY(y);
}

void CIFProfilePoint::SetZ(double z) {
    if (m_point) m_point->SetZ(z);
}

CIFProfilePoint::Mask CIFProfilePoint::GetMask() const {
    // The mask read back from the records point is checked too, so a stored combination such as 3
    // throws here instead of being returned.
    return m_point ? CheckedMask(m_point->GetMask()) : MASK_INVALID;
}

void CIFProfilePoint::SetMask(Mask mask) {
    CheckedMask(mask);
    if (m_point) m_point->SetMask(mask);
}

long CIFProfilePoint::GetValueStringSize(long points) const {
    // Without a point the size is 1, which is room for the lone NUL that WriteValueString writes
    // in that case.
    return m_point ? m_point->GetValueStringSize(points) : 1;
}

char* CIFProfilePoint::WriteValueString(char* buffer) const {
    // With no point an empty string is written, and buffer itself is returned because that is
    // where the NUL sits.
    if (!m_point) {
        *buffer = '\0';
        return buffer;
    }
    return m_point->WriteValueString(buffer);
}

const char* CIFProfilePoint::ReadValueString(const char* text) {
    // Without a point this returns nullptr, the same answer as for text that is not a point, so
    // callers cannot tell the two cases apart.
    return m_point ? m_point->ReadValueString(text) : nullptr;
}

// ---- one value ----------------------------------------------------------------------------

CIFProfilePoint1D::CIFProfilePoint1D() { m_point = new (std::nothrow) CProfilePoint1D(1, 0.0); }

// The records constructor takes the mask first and the value second, the reverse of this
// constructor's parameters.
CIFProfilePoint1D::CIFProfilePoint1D(double value, Mask mask) {
    CheckedMask(mask);
    m_point = new (std::nothrow) CProfilePoint1D(mask, value);
}

// A null argument yields a default-constructed records point rather than an empty wrapper. A
// non-null one is mask-checked and then copied, and is never stored or deleted here.
CIFProfilePoint1D::CIFProfilePoint1D(CProfilePoint1D* point) {
    if (point) CheckedMask(point->GetMask());
    m_point = point ? new (std::nothrow) CProfilePoint1D(*point) : new (std::nothrow) CProfilePoint1D();
}

// The base starts with a null m_point. If the source has no point, or the allocation fails, the
// copy has none either.
CIFProfilePoint1D::CIFProfilePoint1D(const CIFProfilePoint1D& other) : CIFProfilePoint() {
    m_point = other.Point() ? new (std::nothrow) CProfilePoint1D(*other.Point()) : nullptr;
}

CIFProfilePoint1D::~CIFProfilePoint1D() = default;

// The copy is done by the records point's own assignment. If either side lacks a point the call
// changes nothing; it never allocates and checks no mask.
CIFProfilePoint1D& CIFProfilePoint1D::operator=(const CIFProfilePoint1D& other) {
    if (Point() && other.Point()) *Point() = *other.Point();
    return *this;
}

CIFProfilePoint1D& CIFProfilePoint1D::operator=(double value) {
    Set(value);
    return *this;
}

void CIFProfilePoint1D::Set(double value) {
    if (Point()) Point()->Set(value);
}

double CIFProfilePoint1D::Get() const { return Point() ? Point()->Get() : 0.0; }

// ---- two values ---------------------------------------------------------------------------

CIFProfilePoint2D::CIFProfilePoint2D() { m_point = new (std::nothrow) CProfilePoint2D(1, 0.0, 0.0); }

CIFProfilePoint2D::CIFProfilePoint2D(Mask mask, double x, double z) {
    CheckedMask(mask);
    m_point = new (std::nothrow) CProfilePoint2D(mask, x, z);
}

CIFProfilePoint2D::CIFProfilePoint2D(CProfilePoint2D* point) {
    if (point) CheckedMask(point->GetMask());
    m_point = point ? new (std::nothrow) CProfilePoint2D(*point) : new (std::nothrow) CProfilePoint2D();
}

CIFProfilePoint2D::CIFProfilePoint2D(const CIFProfilePoint2D& other) : CIFProfilePoint() {
    m_point = other.Point() ? new (std::nothrow) CProfilePoint2D(*other.Point()) : nullptr;
}

CIFProfilePoint2D::~CIFProfilePoint2D() = default;

CIFProfilePoint2D& CIFProfilePoint2D::operator=(const CIFProfilePoint2D& other) {
    if (Point() && other.Point()) *Point() = *other.Point();
    return *this;
}

// Which of the 3-D point's values carry over into the 2-D point is decided by the records types'
// assignment.
CIFProfilePoint2D& CIFProfilePoint2D::operator=(const CIFProfilePoint3D& other) {
    if (Point() && other.Point()) *Point() = *other.Point();
    return *this;
}

CIFProfilePoint2D& CIFProfilePoint2D::operator=(const CIFProfilePoint7D& other) {
    if (Point() && other.Point()) *Point() = *other.Point();
    return *this;
}

// ---- three values -------------------------------------------------------------------------

CIFProfilePoint3D::CIFProfilePoint3D() { m_point = new (std::nothrow) CProfilePoint3D(1, 0.0, 0.0, 0.0); }

CIFProfilePoint3D::CIFProfilePoint3D(Mask mask, double x, double y, double z) {
    CheckedMask(mask);
    m_point = new (std::nothrow) CProfilePoint3D(mask, x, y, z);
}

CIFProfilePoint3D::CIFProfilePoint3D(CProfilePoint3D* point) {
    if (point) CheckedMask(point->GetMask());
    m_point = point ? new (std::nothrow) CProfilePoint3D(*point) : new (std::nothrow) CProfilePoint3D();
}

CIFProfilePoint3D::CIFProfilePoint3D(const CIFProfilePoint3D& other) : CIFProfilePoint() {
    m_point = other.Point() ? new (std::nothrow) CProfilePoint3D(*other.Point()) : nullptr;
}

CIFProfilePoint3D::~CIFProfilePoint3D() = default;

CIFProfilePoint3D& CIFProfilePoint3D::operator=(const CIFProfilePoint3D& other) {
    if (Point() && other.Point()) *Point() = *other.Point();
    return *this;
}

CIFProfilePoint3D& CIFProfilePoint3D::operator=(const CIFProfilePoint7D& other) {
    if (Point() && other.Point()) *Point() = *other.Point();
    return *this;
}

// ---- seven values -------------------------------------------------------------------------

CIFProfilePoint7D::CIFProfilePoint7D() { m_point = new (std::nothrow) CProfilePoint7D(); }

CIFProfilePoint7D::CIFProfilePoint7D(Mask mask, double x, double y, double z, double x2, double y2, double z2,
                                     double c) {
    CheckedMask(mask);
    m_point = new (std::nothrow) CProfilePoint7D(mask, x, y, z, x2, y2, z2, c);
}

CIFProfilePoint7D::CIFProfilePoint7D(CProfilePoint7D* point) {
    if (point) CheckedMask(point->GetMask());
    m_point = point ? new (std::nothrow) CProfilePoint7D(*point) : new (std::nothrow) CProfilePoint7D();
}

CIFProfilePoint7D::CIFProfilePoint7D(const CIFProfilePoint7D& other) : CIFProfilePoint() {
    m_point = other.Point() ? new (std::nothrow) CProfilePoint7D(*other.Point()) : nullptr;
}

CIFProfilePoint7D::~CIFProfilePoint7D() = default;

CIFProfilePoint7D& CIFProfilePoint7D::operator=(const CIFProfilePoint7D& other) {
    if (Point() && other.Point()) *Point() = *other.Point();
    return *this;
}

CIFProfilePoint7D& CIFProfilePoint7D::operator=(const CIFProfilePoint3D& other) {
    // Both the mask copy and the triple copy run only when both wrappers hold a point; the mask is
    // taken from the records point directly.
    if (Point() && other.Point()) {
        Point()->SetMask(other.Point()->GetMask());
        Point()->SetSecond(other.Point()->GetX(), other.Point()->GetY(), other.Point()->GetZ());
    }
    return *this;
}

double CIFProfilePoint7D::GetC() const { return Point() ? Point()->GetC() : 0.0; }

void CIFProfilePoint7D::SetC(double c) {
    if (Point()) Point()->SetC(c);
}
