/*
 * Implements the profile wrappers. Most methods fetch the element through Profile(), which checks
 * that it is a records profile, and forward the call. Array reads go through FetchPoints, which
 * fills a temporary records buffer and copies positions into the caller's wrappers. Array writes
 * either store point by point or check masks before passing a temporary int buffer on. RangeEnd
 * bounds every array operation on wrapped points and masks, while plain double arrays go to the
 * records library unbounded. Lock values, profile types and masks are checked in both directions.
 */
#include "quillport/IFProfile.h"

#include "quillport/IFElementSubstitute.h"
#include "quillport/OutsideObjects.h"
#include "quillport/QuillportTexts.h"
#include "records/RecordsProfile.h"

#include <memory>
#include <new>

using quillport::Base;

namespace {

// Accepts 0 and 3001 … 3013, with the single gap at 3007: 3005 passes, while 3007 and 3014 do not.
bool IsProfileType(long type) { return type == 0 || (type >= 3001 && type <= 3013 && type != 3007); }

// The caller's element i becomes the value of the records point i.
template <class Wrapper, class Outside>
void CopyPoint(Wrapper& target, const Outside& source) {
    // The mask is checked before anything is copied. An unknown mask therefore throws with this
    // target unchanged and earlier targets already filled.
    CIFProfilePoint::CheckedMask(source.GetMask());
    Base<Outside>(target) = source;
}

// Vectors carry no mask, so a place is copied by its three components.
void CopyPoint(CIF3DVectorPlace& target, const C3DVectorPlace& source) {
    target.SetX(source.x);
    target.SetY(source.y);
    target.SetZ(source.z);
}

// Fills a working buffer of end records points (mask 1, zero values) through fetch and copies
// positions first … end − 1 into the caller's array. 0 without a buffer; an exception frees it.
template <class Outside, class Wrapper, class Fetch>
long FetchPoints(Wrapper* points, long first, long end, Fetch fetch) {
    // The buffer spans 0 … end − 1 so that the records library can use the caller's own indices;
    // slots below first are never copied out.
    std::unique_ptr<Outside[]> buffer(new (std::nothrow) Outside[static_cast<size_t>(end)]);
    if (!buffer) return 0;
    // The records library gets the caller's first and last as given, not end. Its return value
    // becomes the method's result, whatever was copied.
    const long result = fetch(buffer.get());
    // Position i of the buffer goes to position i of the caller's array; for example, first 2 and
    // end 5 copy positions 2, 3 and 4.
    for (long i = first; i < end; ++i) CopyPoint(points[i], buffer[static_cast<size_t>(i)]);
    return result;
}

} // namespace

// Accepts 0 … 2; the same check guards lock values going into and coming out of the records
// library.
CIFProfile::LockType CIFProfile::CheckedLock(long lock) {
    if (lock < 0 || lock > 2) throw quillport::kUnknownLockType;
    return static_cast<LockType>(lock);
}

CIFProfile::~CIFProfile() = default;

// Throws kUnknownElement when the wrapper is empty or its element is not a records profile.
CMProfile* CIFProfile::Profile() const {
    auto* profile = dynamic_cast<CMProfile*>(Element());
    if (!profile) throw quillport::kUnknownElement;
    return profile;
}

// Worked with Number 10: first 2 and last −1 give 10; last 15 gives 10; last 5 gives 5. First 6
// with last 5 gives −1. First 5 with last 5 gives 5, an accepted range with nothing in it.
long CIFProfile::RangeEnd(long first, long last) const {
    const long number = Number();
    const long end = (last == -1 || last > number) ? number : last;
    return (first < 0 || first > end) ? -1 : end;
}

long CIFProfile::Number() const { return Profile()->Number(); }
long CIFProfile::MaxNumber() const { return Profile()->MaxNumber(); }
long CIFProfile::GetPreTravelCount() const { return Profile()->GetPreTravelCount(); }
long CIFProfile::GetPostTravelCount() const { return Profile()->GetPostTravelCount(); }
double CIFProfile::GetProbeRadius() const { return Profile()->GetProbeRadius(); }
bool CIFProfile::GetCAxisActivated() const { return Profile()->GetCAxisActivated(); }
void CIFProfile::SetCAxisActivated(bool on) { Profile()->SetCAxisActivated(on); }

void CIFProfile::GetProbeDirec(double& x, double& y, double& z, bool inside) const {
    // The direction is read once and split into the three outputs.
    const C3DVectorDirec direction = Profile()->GetProbeDirec(inside);
    x = direction.x;
    y = direction.y;
    z = direction.z;
}

CIF3DVectorDirec* CIFProfile::GetProbeDirec(bool inside) const {
    C3DVectorDirec direction = Profile()->GetProbeDirec(inside);
    // Returns null when the allocation fails, so callers must check before use.
    return new (std::nothrow) CIF3DVectorDirec(&direction);
}

double CIFProfile::GetTemperature() const { return Profile()->GetTemperature(); }
void CIFProfile::SetTemperature(double temperature) { Profile()->SetTemperature(temperature); }
bool CIFProfile::GetProbeDirecInside() const { return Profile()->GetProbeDirecInside(); }
void CIFProfile::SetProbeRadius(double radius) { Profile()->SetProbeRadius(radius); }
void CIFProfile::SetProbeDirec(double x, double y, double z) { Profile()->SetProbeDirec(C3DVectorDirec(x, y, z)); }

void CIFProfile::SetProbeDirec(CIF3DVectorDirec* direction) {
    // A null direction leaves the probe direction as it is.
    if (!direction) return;
    Profile()->SetProbeDirec(C3DVectorDirec(direction->GetX(), direction->GetY(), direction->GetZ()));
}

void CIFProfile::SetNumber(long number) { Profile()->SetNumber(number); }
bool CIFProfile::Realloc(long capacity) { return Profile()->Realloc(capacity); }
double CIFProfile::GetProbeForce(bool* valid) const { return Profile()->GetProbeForce(valid); }
void CIFProfile::SetProbeForce(double force, bool valid) { Profile()->SetProbeForce(force, valid); }
double CIFProfile::GetProbeAmplification() const { return Profile()->GetProbeAmplification(); }
void CIFProfile::SetProbeAmplification(double amplification) { Profile()->SetProbeAmplification(amplification); }
double CIFProfile::GetProbeForceDir() const { return Profile()->GetProbeForceDir(); }
void CIFProfile::SetProbeForceDir(double direction) { Profile()->SetProbeForceDir(direction); }
void CIFProfile::SetAccID(long id) { Profile()->SetAccID(id); }
long CIFProfile::GetAccID() const { return Profile()->GetAccID(); }
void CIFProfile::SetAccVal(double value) { Profile()->SetAccVal(value); }
double CIFProfile::GetAccVal() const { return Profile()->GetAccVal(); }
void CIFProfile::SetRange(double range) { Profile()->SetRange(range); }
double CIFProfile::GetRange() const { return Profile()->GetRange(); }
void CIFProfile::SetResolution(double resolution) { Profile()->SetResolution(resolution); }
double CIFProfile::GetResolution() const { return Profile()->GetResolution(); }
void CIFProfile::SetNumSampLen(long count) { Profile()->SetNumSampLen(count); }
long CIFProfile::GetNumSampLen() const { return Profile()->GetNumSampLen(); }

long CIFProfile::GetProfileType() const {
    const long type = Profile()->GetProfileType();
    // A type outside the accepted set throws kUnknownProfileType instead of reaching the caller,
    // even though the records library reported it.
    if (!IsProfileType(type)) throw quillport::kUnknownProfileType;
    return type;
}

bool CIFProfile::SetProfileType(long type) {
    // Checked before the element is fetched, so an invalid type throws without touching the
    // records library.
    if (!IsProfileType(type)) throw quillport::kUnknownProfileType;
    return Profile()->SetProfileType(type);
}

void CIFProfile::SetReferenzElement(CIFElementSubstitute* reference) {
    // A null reference is passed on as null. Otherwise only the wrapped records element is handed
    // over, not the wrapper.
    Profile()->SetReferenzElement(reference ? reference->GetElement() : nullptr);
}

// Uses Element rather than Profile, so this works on any wrapped element, not only on profiles.
bool CIFProfile::TestKindOf(const char* kind, bool derived) const { return Element()->TestKindOf(kind, derived); }
long CIFProfile::VersionNumber() const { return Profile()->VersionNumber(); }
double CIFProfile::GetCAxisPosition(long index) const { return Profile()->GetCAxisPosition(index); }

// ---- single points ------------------------------------------------------------------------

bool CIFProfile::GetPointAt(long index, CIF3DVectorPlace& place, bool second) const {
    // The records object the place wraps is passed on with the second flag unchanged, and the
    // records library's result is returned.
    return Profile()->GetPointAt(index, Base<C3DVectorPlace>(place), second);
}
bool CIFProfile::GetPointAt(long index, CIFProfilePoint7D& point, bool second) const {
    return Profile()->GetPointAt(index, Base<CProfilePoint7D>(point), second);
}
bool CIFProfile::GetPointAt(long index, CIFProfilePoint3D& point, bool second) const {
    return Profile()->GetPointAt(index, Base<CProfilePoint3D>(point), second);
}
bool CIFProfile::GetPointAt(long index, CIFProfilePoint2D& point) const {
    return Profile()->GetPointAt(index, Base<CProfilePoint2D>(point));
}
bool CIFProfile::GetPointAt(long index, CIFProfilePoint1D& point) const {
    return Profile()->GetPointAt(index, Base<CProfilePoint1D>(point));
}
bool CIFProfile::GetPointAt(long index, CIFProfilePoint& point) const {
    return Profile()->GetPointAt(index, Base<CProfilePoint>(point));
}
bool CIFProfile::GetPointAt(long index, double& z) const { return Profile()->GetPointAt(index, z); }

bool CIFProfile::SetPointAt(long index, CIF3DVectorPlace& place) {
    return Profile()->SetPointAt(index, Base<C3DVectorPlace>(place));
}
bool CIFProfile::SetPointAt(long index, CIFProfilePoint7D& point) {
    return Profile()->SetPointAt(index, Base<CProfilePoint7D>(point));
}
bool CIFProfile::SetPointAt(long index, CIFProfilePoint3D& point) {
    return Profile()->SetPointAt(index, Base<CProfilePoint3D>(point));
}
bool CIFProfile::SetPointAt(long index, CIFProfilePoint2D& point) {
    return Profile()->SetPointAt(index, Base<CProfilePoint2D>(point));
}
bool CIFProfile::SetPointAt(long index, CIFProfilePoint1D& point) {
    return Profile()->SetPointAt(index, Base<CProfilePoint1D>(point));
}
bool CIFProfile::SetPointAt(long index, CIFProfilePoint& point) {
    return Profile()->SetPointAt(index, Base<CProfilePoint>(point));
}
// The plain z overloads work on a single double directly, with no wrapper conversion.
bool CIFProfile::SetPointAt(long index, double z) { return Profile()->SetPointAt(index, z); }

// ---- arrays -------------------------------------------------------------------------------

long CIFProfile::GetPoints(CIF3DVectorPlace* places, bool second, long first, long last) const {
    // A refused range returns 0 without allocating a buffer or asking the records library.
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    // Profile() runs inside the lambda after the buffer exists, so a kUnknownElement from it is
    // raised from within FetchPoints.
    return FetchPoints<C3DVectorPlace>(places, first, end, [&](C3DVectorPlace* buffer) {
        return Profile()->GetPoints(buffer, second, first, last);
    });
}

long CIFProfile::GetPoints(CIFProfilePoint7D* points, bool second, long first, long last) const {
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    return FetchPoints<CProfilePoint7D>(points, first, end, [&](CProfilePoint7D* buffer) {
        return Profile()->GetPoints(buffer, second, first, last);
    });
}

long CIFProfile::GetPoints(CIFProfilePoint3D* points, long first, long last) const {
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    return FetchPoints<CProfilePoint3D>(points, first, end, [&](CProfilePoint3D* buffer) {
        return Profile()->GetPoints(buffer, first, last);
    });
}

long CIFProfile::GetPoints(CIFProfilePoint2D* points, long first, long last) const {
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    return FetchPoints<CProfilePoint2D>(points, first, end, [&](CProfilePoint2D* buffer) {
        return Profile()->GetPoints(buffer, first, last);
    });
}

long CIFProfile::GetPoints(CIFProfilePoint1D* points, long first, long last) const {
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    return FetchPoints<CProfilePoint1D>(points, first, end, [&](CProfilePoint1D* buffer) {
        return Profile()->GetPoints(buffer, first, last);
    });
}

// This overload skips RangeEnd and passes first and last straight to the records library, which
// alone decides the range and the result.
long CIFProfile::GetPoints(double* z, long first, long last) const { return Profile()->GetPoints(z, first, last); }

long CIFProfile::GetMasks(CIFProfilePoint::Mask* masks, long first, long last) const {
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    // As in FetchPoints, the int buffer is indexed by the caller's positions; a failed allocation
    // gives 0.
    std::unique_ptr<int[]> buffer(new (std::nothrow) int[static_cast<size_t>(end)]);
    if (!buffer) return 0;
    const long result = Profile()->GetMasks(buffer.get(), first, last);
    // Each mask is checked as it is copied. An unknown mask throws with earlier positions already
    // written and later ones untouched.
    for (long i = first; i < end; ++i) masks[i] = CIFProfilePoint::CheckedMask(buffer[static_cast<size_t>(i)]);
    return result;
}

// Each point goes to the records library on its own through SetPointAt, and those results are not
// looked at. Example: first 2 and end 5 store positions 2, 3 and 4 and return 4.
template <class Wrapper, class Outside>
static long StorePoints(CMProfile* profile, Wrapper* points, long first, long end) {
    for (long i = first; i < end; ++i) profile->SetPointAt(i, Base<Outside>(points[i]));
    return end - first + 1;
}

long CIFProfile::SetPoints(CIFProfilePoint7D* points, long first, long last) {
    const long end = RangeEnd(first, last);
    return end < 0 ? 0 : StorePoints<CIFProfilePoint7D, CProfilePoint7D>(Profile(), points, first, end);
}

long CIFProfile::SetPoints(CIFProfilePoint3D* points, long first, long last) {
    const long end = RangeEnd(first, last);
    return end < 0 ? 0 : StorePoints<CIFProfilePoint3D, CProfilePoint3D>(Profile(), points, first, end);
}

long CIFProfile::SetPoints(CIFProfilePoint2D* points, long first, long last) {
    const long end = RangeEnd(first, last);
    return end < 0 ? 0 : StorePoints<CIFProfilePoint2D, CProfilePoint2D>(Profile(), points, first, end);
}

long CIFProfile::SetPoints(CIFProfilePoint1D* points, long first, long last) {
    const long end = RangeEnd(first, last);
    return end < 0 ? 0 : StorePoints<CIFProfilePoint1D, CProfilePoint1D>(Profile(), points, first, end);
}

// Unbounded like the matching read; the records library's result is returned.
long CIFProfile::SetPoints(double* z, long first, long last) { return Profile()->SetPoints(z, first, last); }

long CIFProfile::SetMasks(CIFProfilePoint::Mask* masks, long first, long last) {
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    // Every mask in the range is checked before anything is allocated or stored, so an unknown
    // mask leaves the profile unchanged.
    for (long i = first; i < end; ++i) CIFProfilePoint::CheckedMask(masks[i]);
    std::unique_ptr<int[]> buffer(new (std::nothrow) int[static_cast<size_t>(end)]);
    // Unlike GetMasks, a failed allocation here returns −1.
    if (!buffer) return -1;
    for (long i = first; i < end; ++i) buffer[static_cast<size_t>(i)] = masks[i];
    // The records library gets the caller's first and last, not end, and its result is returned.
    return Profile()->SetMasks(buffer.get(), first, last);
}

CIFProfile::LockType CIFProfile::GetPointsLock() const { return CheckedLock(Profile()->GetPointsLock()); }

CIFProfile::LockType CIFProfile::SetPointsLock(LockType lock) {
    // The requested lock is checked first, so an invalid value never reaches the records library.
    // The lock it then returns is checked as well.
    CheckedLock(lock);
    return CheckedLock(Profile()->SetPointsLock(lock));
}

CIFProfile* CIFProfile::Duplicate() const {
    // The unique_ptr holds the copy so that it is deleted if CreateElement throws, for example for
    // a kind with no wrapper class.
    std::unique_ptr<CMDatabaseElement> copy(Profile()->Duplicate());
    CIFDatabaseElement* wrapper = CreateElement(copy.get());
    // Released only once wrapping has succeeded; after that, the element is reached only through
    // the returned wrapper.
    copy.release();
    // The cast assumes that the duplicate's kind maps to one of the profile wrapper classes.
    return static_cast<CIFProfile*>(wrapper);
}

// ---- history ------------------------------------------------------------------------------

bool CIFProfile::HistoryAdd(const char* key, const char* value, bool replace) {
    // The history operations forward unchanged; the records library interprets the keys and
    // values.
    return Profile()->HistoryAdd(key, value, replace);
}
bool CIFProfile::HistoryAdd(const char* key, long value, bool replace) { return Profile()->HistoryAdd(key, value, replace); }
bool CIFProfile::HistoryAdd(const char* key, double value, bool replace) {
    return Profile()->HistoryAdd(key, value, replace);
}
bool CIFProfile::HistoryAdd(const char* line) { return Profile()->HistoryAdd(line); }
// The buffer size is passed on as given; the wrapper does no bounds check of its own.
bool CIFProfile::HistoryGet(const char* key, char* buffer, unsigned size) const {
    return Profile()->HistoryGet(key, buffer, size);
}
bool CIFProfile::HistoryGet(const char* key, long& value) const { return Profile()->HistoryGet(key, value); }
bool CIFProfile::HistoryGet(const char* key, double& value) const { return Profile()->HistoryGet(key, value); }
bool CIFProfile::HistoryClr(const char* key) { return Profile()->HistoryClr(key); }
bool CIFProfile::HistoryClrItem(unsigned index) { return Profile()->HistoryClrItem(index); }
unsigned CIFProfile::HistoryGetSize(const char* key) const { return Profile()->HistoryGetSize(key); }
unsigned CIFProfile::HistoryGetNumber() const { return Profile()->HistoryGetNumber(); }
const char* CIFProfile::HistoryGetItem(unsigned index) const { return Profile()->HistoryGetItem(index); }
