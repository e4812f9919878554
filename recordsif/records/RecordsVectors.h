#pragma once
// Three-component vectors of the records library: general, place (a position) and direction.
// Angles are in radians.
#include "records/RecordsExport.h"

class RECORDS_API C3DVector {
public:
    C3DVector() = default;
    C3DVector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    C3DVector(const C3DVector&) = default;
    C3DVector& operator=(const C3DVector&) = default;
    virtual ~C3DVector();

    virtual double skalarproduct(const C3DVector& other) const;
    virtual double length() const;
    // Scales to unit length; false (unchanged) for the zero vector or one that is not finite.
    virtual bool norm();
    // Makes this vector the unit vector perpendicular to the other in their common plane
    // (Gram–Schmidt); false (unchanged) when the other is zero or the two are parallel.
    virtual bool orthonormal(const C3DVector& other);
    // The angle between the two, 0 … π; 0 when either is the zero vector.
    virtual double angle(const C3DVector& other) const;
    // Direction of the projection onto a coordinate plane, −π … π: atan2(y, x), atan2(z, x),
    // atan2(z, y).
    virtual double AngleXY() const;
    virtual double AngleXZ() const;
    virtual double AngleYZ() const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class RECORDS_API C3DVectorPlace : public C3DVector {
public:
    using C3DVector::C3DVector;
    C3DVectorPlace() = default;
    explicit C3DVectorPlace(const C3DVector& other) : C3DVector(other) {}
    ~C3DVectorPlace() override;
};

class RECORDS_API C3DVectorDirec : public C3DVector {
public:
    using C3DVector::C3DVector;
    C3DVectorDirec() = default;
    explicit C3DVectorDirec(const C3DVector& other) : C3DVector(other) {}
    ~C3DVectorDirec() override;
};
