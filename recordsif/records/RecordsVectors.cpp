/*
 * Implements the vector arithmetic: length from the dot product, normalising, Gram–Schmidt and
 * clamped angles.
 */
#include "records/RecordsVectors.h"

#include <algorithm>
#include <cmath>

C3DVector::~C3DVector() = default;
C3DVectorPlace::~C3DVectorPlace() = default;
C3DVectorDirec::~C3DVectorDirec() = default;

double C3DVector::skalarproduct(const C3DVector& other) const { return x * other.x + y * other.y + z * other.z; }

double C3DVector::length() const { return std::sqrt(skalarproduct(*this)); }

bool C3DVector::norm() {
    const double l = length();
    // !(l > 0.0) also rejects NaN, so no component is divided by zero or NaN.
    if (!(l > 0.0) || !std::isfinite(l)) return false;
    x /= l;
    y /= l;
    z /= l;
    return true;
}

bool C3DVector::orthonormal(const C3DVector& other) {
    C3DVector unit = other;
    if (!unit.norm()) return false;
    const double along = skalarproduct(unit);
    // Removes the part along the unit vector: (1, 1, 0) against (2, 0, 0) leaves (0, 1, 0).
    C3DVector rest(x - along * unit.x, y - along * unit.y, z - along * unit.z);
    // Parallel within rounding: nothing of this vector is left across the other.
    if (!(rest.length() > 1e-12 * length())) return false;
    if (!rest.norm()) return false;
    *this = rest;
    return true;
}

double C3DVector::angle(const C3DVector& other) const {
    const double lengths = length() * other.length();
    if (!(lengths > 0.0)) return 0.0;
    // Clamping keeps a rounded cosine just past ±1 from making acos return NaN.
    return std::acos(std::clamp(skalarproduct(other) / lengths, -1.0, 1.0));
}

double C3DVector::AngleXY() const { return std::atan2(y, x); }
double C3DVector::AngleXZ() const { return std::atan2(z, x); }
double C3DVector::AngleYZ() const { return std::atan2(z, y); }
