/*
 * Implements substitute elements, whose deviation, sigma, length, width and point count live in
 * one RecordsSubstituteData, and planes, which add a place and a direction to the same record.
 * Deviation and sigma pass through Scale: getters multiply by 1000 when inMicrometres is true and
 * setters divide, so the stored values stay in millimetres. Lengths and widths are kept as begin
 * and end pairs, and a single-value setter moves only the end.
 */
#include "records/RecordsSubstitute.h"

#include "records/RecordsFailure.h"

#include <cmath>

namespace {

double Scale(bool inMicrometres) { return inMicrometres ? 1000.0 : 1.0; }

void Store(double* target, double value) {
    if (target) *target = value;
}

} // namespace

const char* CElementSubstitute::IsKindOf() { return "[substi]"; }
CElementSubstitute::CElementSubstitute(unsigned long number) : CMDatabaseElement(number) {}
// Builds the base from the element number alone, then copies data_.
CElementSubstitute::CElementSubstitute(const CElementSubstitute& other)
    : CMDatabaseElement(other.GetElementNumber()), data_(other.data_) {}

CMDatabaseElement* CElementSubstitute::Duplicate() const {
    return records::Guarded([&]() -> CMDatabaseElement* { return new CElementSubstitute(*this); });
}

bool CElementSubstitute::IsOfKind(const char* kind) const {
    return RecordsSameKind(kind, CElementSubstitute::IsKindOf());
}

void CElementSubstitute::GetDeviation(double& minimum, double& maximum, double& span, bool inMicrometres) const {
    const double k = Scale(inMicrometres);
    minimum = data_.deviationMin * k;
    maximum = data_.deviationMax * k;
    // A stored deviationMin of -0.002 and deviationMax of 0.003, read in micrometres, give -2, 3
    // and a span of 5.
    span = (data_.deviationMax - data_.deviationMin) * k;
}

double CElementSubstitute::GetSigma(bool inMicrometres) const { return data_.sigma * Scale(inMicrometres); }

// The returned length is end minus begin whether or not the pointers are null.
double CElementSubstitute::GetLength(double* begin, double* end) const {
    Store(begin, data_.lengthBegin);
    Store(end, data_.lengthEnd);
    return data_.lengthEnd - data_.lengthBegin;
}

double CElementSubstitute::GetWidth(double* begin, double* end) const {
    Store(begin, data_.widthBegin);
    Store(end, data_.widthEnd);
    return data_.widthEnd - data_.widthBegin;
}

long CElementSubstitute::GetNumberPoints() const { return data_.numberPoints; }

void CElementSubstitute::SetDeviation(double minimum, double maximum, bool inMicrometres) {
    const double k = Scale(inMicrometres);
    data_.deviationMin = minimum / k;
    data_.deviationMax = maximum / k;
}

// SetSigma(4, true) stores 0.004.
void CElementSubstitute::SetSigma(double sigma, bool inMicrometres) { data_.sigma = sigma / Scale(inMicrometres); }

void CElementSubstitute::SetLength(double begin, double end) {
    data_.lengthBegin = begin;
    data_.lengthEnd = end;
}

// With begin 10, a length of 5 gives end 15.
void CElementSubstitute::SetLength(double length) { data_.lengthEnd = data_.lengthBegin + length; }

void CElementSubstitute::SetWidth(double begin, double end) {
    data_.widthBegin = begin;
    data_.widthEnd = end;
}

void CElementSubstitute::SetWidth(double width) { data_.widthEnd = data_.widthBegin + width; }
void CElementSubstitute::SetNumberPoints(long count) { data_.numberPoints = count; }

// ---- plane --------------------------------------------------------------------------------

const char* CElementPlane::IsKindOf() { return "[plane]"; }
CElementPlane::CElementPlane(unsigned long number) : CElementSubstitute(number) {}

CMDatabaseElement* CElementPlane::Duplicate() const {
    return records::Guarded([&]() -> CMDatabaseElement* { return new CElementPlane(*this); });
}

bool CElementPlane::IsOfKind(const char* kind) const {
    return RecordsSameKind(kind, CElementPlane::IsKindOf()) || CElementSubstitute::IsOfKind(kind);
}

void CElementPlane::Init(const C3DVectorPlace& place, const C3DVectorDirec& direction) {
    Init(place.x, place.y, place.z, direction.x, direction.y, direction.z);
}

// The setters' results are not checked: a zero or non-finite direction leaves the previous one in
// place, which is (0, 0, 1) on a fresh plane.
void CElementPlane::Init(double px, double py, double pz, double dx, double dy, double dz) {
    SetPlaceVector(C3DVectorPlace(px, py, pz));
    SetDirecVector(C3DVectorDirec(dx, dy, dz));
}

bool CElementPlane::SetPlaceVector(C3DVectorPlace place) {
    Data().place[0] = place.x;
    Data().place[1] = place.y;
    Data().place[2] = place.z;
    return true;
}

// The direction is stored as given, not scaled to unit length. The test !(length > 0.0) also
// rejects NaN.
bool CElementPlane::SetDirecVector(C3DVectorDirec direction) {
    const double length = direction.length();
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    Data().direc[0] = direction.x;
    Data().direc[1] = direction.y;
    Data().direc[2] = direction.z;
    return true;
}

C3DVectorPlace CElementPlane::GetPlaceVector() const {
    return C3DVectorPlace(Data().place[0], Data().place[1], Data().place[2]);
}

C3DVectorDirec CElementPlane::GetDirecVector() const {
    return C3DVectorDirec(Data().direc[0], Data().direc[1], Data().direc[2]);
}
