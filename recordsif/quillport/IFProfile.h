/*
 * Declares the profile wrapper hierarchy. CIFProfile carries the point, array, lock and history
 * operations, and CIFProfileScan adds travel, range and axis settings. The linear and topography
 * classes add their kinds and two-index access. Each class's IsKindOf text is what the element
 * factory matches to choose the class. Copies share the wrapped element, and each CIFProfile call
 * fetches and checks that element again.
 */
#pragma once
// Profiles and scans. Nearly every operation forwards to the records library's element; points
// and vectors are handed on as the records objects they wrap. Checked on the way: profile
// types ("unknown profile type"), points locks ("unknown locktype") and masks ("unknown point
// mask").
//
// Array operations take (array, [flag,] first, last) and work on positions first … end − 1 of
// the caller's array, where end is last, or Number when last is −1 or beyond it; the array
// must hold end elements. A range that starts below 0 or after its end handles nothing (0).
#include "quillport/IF3DVector.h"
#include "quillport/IFDatabaseElement.h"
#include "quillport/IFProfilePoint.h"

class CIFElementSubstitute;
class CMProfile;
class CMProfileScan;
class CMProfileScanLinearTopo;

class QUILLPORT_API CIFProfile : public CIFDatabaseElement {
public:
    // These are the only values CheckedLock lets through; the records library's lock values are
    // cast to and from them.
    enum LockType : int { LOCK_NONE = 0, LOCK_POINTS = 1, LOCK_HELD = 2 };
    // Throws "unknown locktype" for any other value.
    static LockType CheckedLock(long lock);

    CIFProfile(const CIFProfile& other) = default;
    CIFProfile& operator=(const CIFProfile& other) = default;
    ~CIFProfile() override;

    // Also the bound that RangeEnd uses when last is −1 or too large.
    virtual long Number() const;
    virtual long MaxNumber() const;
    virtual long GetPreTravelCount() const;
    virtual long GetPostTravelCount() const;
    virtual double GetProbeRadius() const;
    virtual bool GetCAxisActivated() const;
    virtual void SetCAxisActivated(bool on);
    // The inside flag goes to the records library, and the components come back through the three
    // outputs.
    virtual void GetProbeDirec(double& x, double& y, double& z, bool inside) const;
    // A new vector that the caller frees with DeleteCIF3DVector.
    virtual CIF3DVectorDirec* GetProbeDirec(bool inside) const;
    virtual double GetTemperature() const;
    virtual void SetTemperature(double temperature);
    virtual bool GetProbeDirecInside() const;
    virtual void SetProbeRadius(double radius);
    virtual void SetProbeDirec(double x, double y, double z);
    // A null direction is ignored, and the probe direction stays unchanged.
    virtual void SetProbeDirec(CIF3DVectorDirec* direction);
    virtual void SetNumber(long number);
    // Returns the records library's result; the capacity is not checked here.
    virtual bool Realloc(long capacity);
    virtual double GetProbeForce(bool* valid) const;
    virtual void SetProbeForce(double force, bool valid);
    virtual double GetProbeAmplification() const;
    virtual void SetProbeAmplification(double amplification);
    virtual double GetProbeForceDir() const;
    virtual void SetProbeForceDir(double direction);
    virtual void SetAccID(long id);
    virtual long GetAccID() const;
    virtual void SetAccVal(double value);
    virtual double GetAccVal() const;
    virtual void SetRange(double range);
    virtual double GetRange() const;
    virtual void SetResolution(double resolution);
    virtual double GetResolution() const;
    virtual void SetNumSampLen(long count);
    virtual long GetNumSampLen() const;
    // Throws kUnknownProfileType when the records library reports a type other than 0 or 3001 …
    // 3013 without 3007.
    virtual long GetProfileType() const;
    // The same check runs before the type reaches the records library.
    virtual bool SetProfileType(long type);
    // Null is passed on as a null element.
    virtual void SetReferenzElement(CIFElementSubstitute* reference);
    // With derived false only the exact kind counts (case ignored).
    virtual bool TestKindOf(const char* kind, bool derived) const;
    virtual long VersionNumber() const;
    virtual double GetCAxisPosition(long index) const;

    // The second flag is forwarded to the records library unchanged.
    virtual bool GetPointAt(long index, CIF3DVectorPlace& place, bool second) const;
    virtual bool GetPointAt(long index, CIFProfilePoint7D& point, bool second) const;
    virtual bool GetPointAt(long index, CIFProfilePoint3D& point, bool second) const;
    virtual bool GetPointAt(long index, CIFProfilePoint2D& point) const;
    virtual bool GetPointAt(long index, CIFProfilePoint1D& point) const;
    virtual bool GetPointAt(long index, CIFProfilePoint& point) const;
    virtual bool GetPointAt(long index, double& z) const;
    // The setters hand the wrapped records object to the records library and return its result.
    virtual bool SetPointAt(long index, CIF3DVectorPlace& place);
    virtual bool SetPointAt(long index, CIFProfilePoint7D& point);
    virtual bool SetPointAt(long index, CIFProfilePoint3D& point);
    virtual bool SetPointAt(long index, CIFProfilePoint2D& point);
    virtual bool SetPointAt(long index, CIFProfilePoint1D& point);
    virtual bool SetPointAt(long index, CIFProfilePoint& point);
    virtual bool SetPointAt(long index, double z);

    // The reading overloads fill the caller's array through a temporary records buffer of end
    // elements and return the records library's count. They return 0 when the range is refused or
    // the buffer cannot be allocated.
    virtual long GetPoints(CIF3DVectorPlace* places, bool second, long first, long last) const;
    virtual long GetPoints(CIFProfilePoint7D* points, bool second, long first, long last) const;
    virtual long GetPoints(CIFProfilePoint3D* points, long first, long last) const;
    virtual long GetPoints(CIFProfilePoint2D* points, long first, long last) const;
    virtual long GetPoints(CIFProfilePoint1D* points, long first, long last) const;
    // Not bounded by RangeEnd: first and last go to the records library as given.
    virtual long GetPoints(double* z, long first, long last) const;
    // Throws "unknown point mask" at the first mask it does not know, with earlier positions
    // already written.
    virtual long GetMasks(CIFProfilePoint::Mask* masks, long first, long last) const;
    // These return one more than the number of points set (end − first + 1).
    virtual long SetPoints(CIFProfilePoint7D* points, long first, long last);
    virtual long SetPoints(CIFProfilePoint3D* points, long first, long last);
    virtual long SetPoints(CIFProfilePoint2D* points, long first, long last);
    virtual long SetPoints(CIFProfilePoint1D* points, long first, long last);
    // Unbounded, like the double read.
    virtual long SetPoints(double* z, long first, long last);
    // Checks every mask before storing any. Returns −1 when its buffer cannot be allocated, 0 for
    // a refused range, and otherwise the records library's result.
    virtual long SetMasks(CIFProfilePoint::Mask* masks, long first, long last);

    virtual LockType GetPointsLock() const;
    // Throws "unknown locktype" for an invalid argument before the records library is asked, and
    // for an invalid returned lock afterwards.
    virtual LockType SetPointsLock(LockType lock);
    // A new wrapper of a new element (not cached) that belong to the caller.
    virtual CIFProfile* Duplicate() const;

    virtual bool HistoryAdd(const char* key, const char* value, bool replace);
    virtual bool HistoryAdd(const char* key, long value, bool replace);
    virtual bool HistoryAdd(const char* key, double value, bool replace);
    virtual bool HistoryAdd(const char* line);
    virtual bool HistoryGet(const char* key, char* buffer, unsigned size) const;
    virtual bool HistoryGet(const char* key, long& value) const;
    virtual bool HistoryGet(const char* key, double& value) const;
    virtual bool HistoryClr(const char* key);
    virtual bool HistoryClrItem(unsigned index);
    virtual unsigned HistoryGetSize(const char* key) const;
    virtual unsigned HistoryGetNumber() const;
    virtual const char* HistoryGetItem(unsigned index) const;

protected:
    // The constructors are protected, so outside code gets profile wrappers from the factory or by
    // copying.
    CIFProfile() = default;
    explicit CIFProfile(CMDatabaseElement* element) : CIFDatabaseElement(element) {}
    // Throws kUnknownElement when the wrapper is empty or its element is not a records profile.
    CMProfile* Profile() const;
    // The end of an array range, or −1 when the range is refused.
    long RangeEnd(long first, long last) const;
};

// Adds scan parameters. It has no public element constructor, so the factory creates only its
// subclasses.
class QUILLPORT_API CIFProfileScan : public CIFProfile {
public:
    static const char* IsKindOf();  // "prfscan"
    CIFProfileScan(const CIFProfileScan& other) = default;
    CIFProfileScan& operator=(const CIFProfileScan& other) = default;
    ~CIFProfileScan() override;

    virtual double CalcMeasuringPath() const;
    virtual void SetPreTravel(double length);
    virtual void SetPostTravel(double length);
    virtual double GetPreTravel() const;
    virtual double GetPostTravel() const;
    virtual void SetStart(double start);
    virtual void SetEnd(double end);
    virtual void SetStep(double step);
    virtual double GetStep() const;
    virtual double GetStart() const;
    virtual double GetEnd() const;
    virtual void SetAxesBegin(double a1, double a2, double a3, double a4, double a5, double a6, double a7);
    virtual void SetAxesEnd(double a1, double a2, double a3, double a4, double a5, double a6, double a7);
    virtual void GetAxesBegin(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                              double* a7) const;
    virtual void GetAxesEnd(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                            double* a7) const;

protected:
    CIFProfileScan() = default;
    explicit CIFProfileScan(CMDatabaseElement* element) : CIFProfile(element) {}
    CMProfileScan* Scan() const;
};

class QUILLPORT_API CIFProfileScanLinear : public CIFProfileScan {
public:
    static const char* IsKindOf();  // "scanlin"
    // Public so that the element factory can build it through Wrap.
    explicit CIFProfileScanLinear(CMDatabaseElement* element);
    CIFProfileScanLinear(const CIFProfileScanLinear& other) = default;
    CIFProfileScanLinear& operator=(const CIFProfileScanLinear& other) = default;
    ~CIFProfileScanLinear() override;
};

class QUILLPORT_API CIFProfileScanLinear3D : public CIFProfileScanLinear {
public:
    static const char* IsKindOf();  // "[p3dlin]"
    explicit CIFProfileScanLinear3D(CMDatabaseElement* element);
    CIFProfileScanLinear3D(const CIFProfileScanLinear3D& other) = default;
    CIFProfileScanLinear3D& operator=(const CIFProfileScanLinear3D& other) = default;
    ~CIFProfileScanLinear3D() override;
};

class QUILLPORT_API CIFProfileScanLinear7D : public CIFProfileScanLinear {
public:
    static const char* IsKindOf();  // "[p7dlin]"
    explicit CIFProfileScanLinear7D(CMDatabaseElement* element);
    CIFProfileScanLinear7D(const CIFProfileScanLinear7D& other) = default;
    CIFProfileScanLinear7D& operator=(const CIFProfileScanLinear7D& other) = default;
    ~CIFProfileScanLinear7D() override;
};

// The using declarations keep the inherited one-index overloads, GetStep and SetStep callable
// alongside the (i, j) overloads declared here, which would otherwise hide them by name.
class QUILLPORT_API CIFProfileScanLinearTopo : public CIFProfileScanLinear {
public:
    static const char* IsKindOf();  // "[ptplin]"
    explicit CIFProfileScanLinearTopo(CMDatabaseElement* element);
    CIFProfileScanLinearTopo(const CIFProfileScanLinearTopo& other) = default;
    CIFProfileScanLinearTopo& operator=(const CIFProfileScanLinearTopo& other) = default;
    ~CIFProfileScanLinearTopo() override;

    using CIFProfile::GetMasks;
    using CIFProfile::GetPointAt;
    using CIFProfile::GetPoints;
    using CIFProfile::Realloc;
    using CIFProfile::SetMasks;
    using CIFProfile::SetNumber;
    using CIFProfile::SetPointAt;
    using CIFProfile::SetPoints;
    using CIFProfileScan::GetStep;
    using CIFProfileScan::SetStep;

    virtual long Number_i() const;
    virtual long Number_j() const;
    // Takes two sizes, where the inherited SetNumber takes one; both stay visible.
    virtual void SetNumber(long ni, long nj);
    // The flag is not used: the records library is always asked with true.
    virtual bool GetPointAt(long i, long j, CIFProfilePoint3D& point, bool second) const;
    virtual bool GetPointAt(long i, long j, CIFProfilePoint1D& point) const;
    virtual bool GetPointAt(long i, long j, CIFProfilePoint& point) const;
    virtual bool GetPointAt(long i, long j, double& z) const;
    // Float and unsigned char arrays select these topography overloads, while double and Mask
    // arrays still reach the CIFProfile versions.
    virtual long GetPoints(float* z, long first, long last) const;
    virtual long SetMasks(unsigned char* masks, long first, long last);
    virtual long GetMasks(unsigned char* masks, long first, long last) const;
    virtual bool SetPointAt(long i, long j, CIFProfilePoint7D& point);
    virtual bool SetPointAt(long i, long j, CIFProfilePoint3D& point);
    virtual bool SetPointAt(long i, long j, CIFProfilePoint1D& point);
    virtual bool SetPointAt(long i, long j, CIFProfilePoint& point);
    virtual bool SetPointAt(long i, long j, double z);
    virtual long SetPoints(float* z, long first, long last);
    // Gives two step values, where the inherited GetStep returns one.
    virtual void GetStep(double& stepI, double& stepJ) const;
    virtual void SetStep(double stepI, double stepJ);
    virtual bool InitCSYTopo();
    virtual bool Realloc(long ni, long nj);
    // A new wrapper (not cached) of a new 3-D scan of profile j; both belong to the caller.
    virtual CIFProfile* GetSingleProfile(int j) const;

protected:
    CMProfileScanLinearTopo* Topo() const;
};
