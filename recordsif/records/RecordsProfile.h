#pragma once
// Profile elements of the records library: a profile with its probe data, points and history;
// a scan with travel, start, end, step and axis positions; linear scans with points of three
// or seven values; and a topography, a linear scan over an i × j grid.
//
// Points are numbered from 0 (the first pre-travel point); Number counts every point. Ranges
// of the array operations are first … last − 1 at the same positions of the caller's array,
// last −1 (or past the end) meaning Number; the caller's array must hold that many elements.
// An index or range outside the points, and any other misuse, is thrown as a text.
//
// Points lock: 0 free, 1 points read-only, 2 read-only and held (the removal functions leave
// the element alone unless forced).
#include "records/RecordsElement.h"
#include "records/RecordsPoints.h"
#include "records/RecordsVectors.h"

#include <string>
#include <vector>

// Probe and measurement data of a profile, stored with it in a records file.
struct RECORDS_API RecordsProfileData {
    double probeRadius = 0.0;
    double probeDirec[3] = {0.0, 0.0, -1.0};
    bool probeDirecInside = false;
    bool cAxisActivated = false;
    double temperature = 20.0;
    double probeForce = 0.0;
    bool probeForceValid = false;
    double probeAmplification = 1.0;
    double probeForceDir = 0.0;
    long accID = 0;
    double accVal = 0.0;
    double range = 0.0;
    double resolution = 0.0;
    long numSampLen = 0;
    long profileType = 0;
    long pointsLock = 0;
    // Scans only.
    double preTravel = 0.0;
    double postTravel = 0.0;
    double start = 0.0;
    double end = 0.0;
    double step = 0.0;
    double axesBegin[7] = {};
    double axesEnd[7] = {};
    // Topographies only: the step across the profiles.
    double stepJ = 0.0;
};

class RECORDS_API CMProfile : public CMDatabaseElement {
public:
    static const char* IsKindOf();  // "[profil]"
    explicit CMProfile(unsigned long number = 0);
    ~CMProfile() override;

    const char* GetKindOf() const override { return IsKindOf(); }
    CMDatabaseElement* Duplicate() const override;
    bool IsHeld() const override { return data_.pointsLock == 2; }
    void ForgetReference(const CMDatabaseElement* element) override;

    virtual long Number() const;
    virtual long MaxNumber() const;
    virtual long GetPreTravelCount() const;
    virtual long GetPostTravelCount() const;
    virtual double GetProbeRadius() const;
    virtual bool GetCAxisActivated() const;
    virtual void SetCAxisActivated(bool on);
    // The probe direction; inside true gives it pointing into the material.
    virtual void GetProbeDirec(double& x, double& y, double& z, bool inside) const;
    virtual C3DVectorDirec GetProbeDirec(bool inside) const;
    virtual double GetTemperature() const;
    virtual void SetTemperature(double temperature);
    // Whether the stored probe direction points into the material.
    virtual bool GetProbeDirecInside() const;
    virtual void SetProbeRadius(double radius);
    virtual void SetProbeDirec(double x, double y, double z);
    virtual void SetProbeDirec(const C3DVectorDirec& direction);
    // Points beyond the capacity are added (zero, mask 1).
    virtual void SetNumber(long number);
    // New capacity; the number of points shrinks with it.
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
    virtual long GetProfileType() const;
    virtual bool SetProfileType(long type);
    virtual void SetReferenzElement(CMDatabaseElement* reference);
    virtual long VersionNumber() const;
    // C value of a point (seven-value points; 0 for the others).
    virtual double GetCAxisPosition(long index) const;

    // Single points. With second true, points of seven values give their second triple.
    virtual bool GetPointAt(long index, C3DVectorPlace& place, bool second) const;
    virtual bool GetPointAt(long index, CProfilePoint7D& point, bool second) const;
    virtual bool GetPointAt(long index, CProfilePoint3D& point, bool second) const;
    virtual bool GetPointAt(long index, CProfilePoint2D& point) const;
    virtual bool GetPointAt(long index, CProfilePoint1D& point) const;
    virtual bool GetPointAt(long index, CProfilePoint& point) const;
    virtual bool GetPointAt(long index, double& z) const;
    virtual bool SetPointAt(long index, const C3DVectorPlace& place);
    virtual bool SetPointAt(long index, const CProfilePoint7D& point);
    virtual bool SetPointAt(long index, const CProfilePoint3D& point);
    virtual bool SetPointAt(long index, const CProfilePoint2D& point);
    virtual bool SetPointAt(long index, const CProfilePoint1D& point);
    virtual bool SetPointAt(long index, const CProfilePoint& point);
    virtual bool SetPointAt(long index, double z);

    // Arrays; each returns the number of points handled.
    virtual long GetPoints(C3DVectorPlace* places, bool second, long first, long last) const;
    virtual long GetPoints(CProfilePoint7D* points, bool second, long first, long last) const;
    virtual long GetPoints(CProfilePoint3D* points, long first, long last) const;
    virtual long GetPoints(CProfilePoint2D* points, long first, long last) const;
    virtual long GetPoints(CProfilePoint1D* points, long first, long last) const;
    virtual long GetPoints(double* z, long first, long last) const;
    virtual long GetMasks(int* masks, long first, long last) const;
    virtual long SetPoints(const CProfilePoint7D* points, long first, long last);
    virtual long SetPoints(const CProfilePoint3D* points, long first, long last);
    virtual long SetPoints(const CProfilePoint2D* points, long first, long last);
    virtual long SetPoints(const CProfilePoint1D* points, long first, long last);
    virtual long SetPoints(const double* z, long first, long last);
    virtual long SetMasks(const int* masks, long first, long last);

    virtual long GetPointsLock() const;
    // Returns the lock held before.
    virtual long SetPointsLock(long lock);

    // History lines: "key=value" lines and free lines. Keys match the text before the first "=".
    virtual bool HistoryAdd(const char* key, const char* value, bool replace);
    virtual bool HistoryAdd(const char* key, long value, bool replace);
    virtual bool HistoryAdd(const char* key, double value, bool replace);
    virtual bool HistoryAdd(const char* line);
    // The value of the key's first line, cut to fit the buffer and always NUL-terminated.
    virtual bool HistoryGet(const char* key, char* buffer, unsigned size) const;
    virtual bool HistoryGet(const char* key, long& value) const;
    virtual bool HistoryGet(const char* key, double& value) const;
    virtual bool HistoryClr(const char* key);
    virtual bool HistoryClrItem(unsigned index);
    // Bytes the key's value needs with its NUL; 0 when there is no such line.
    virtual unsigned HistoryGetSize(const char* key) const;
    virtual unsigned HistoryGetNumber() const;
    // Valid until the history changes or the element is destroyed.
    virtual const char* HistoryGetItem(unsigned index) const;

    // Not forwarded by the interface library: what the file reader and writer and the records
    // object use.
    int Dimension() const { return dimension_; }
    const RecordsProfileData& Data() const { return data_; }
    RecordsProfileData& Data() { return data_; }
    void SetTravelCounts(long preTravel, long postTravel);
    CMDatabaseElement* GetReferenzElement() const { return reference_; }
    const std::vector<double>& Values() const { return values_; }
    const std::vector<unsigned char>& Masks() const { return masks_; }
    const std::vector<std::string>& History() const { return history_; }
    // Replaces every point: values holds Dimension() values per point.
    void AssignPoints(std::vector<double> values, std::vector<unsigned char> masks);
    void AssignHistory(std::vector<std::string> history);

protected:
    CMProfile(unsigned long number, int dimension);
    CMProfile(const CMProfile& other);
    bool IsOfKind(const char* kind) const override;

    // Throws a text unless 0 ≤ index < Number.
    void CheckIndex(long index) const;
    // The range first … end − 1 of an array operation; throws a text when it is not inside.
    long RangeEnd(long first, long last) const;
    void CheckWritable() const;
    double* PointValues(long index) { return values_.data() + index * dimension_; }
    const double* PointValues(long index) const { return values_.data() + index * dimension_; }
    void StoreMask(long index, int mask);
    void Resize(long number);

private:
    template <class Point>
    long GetPointArray(Point* points, long first, long last, bool second) const;
    template <class Point>
    long SetPointArray(const Point* points, long first, long last);
    long FindHistory(const char* key) const;

    int dimension_;
    long number_ = 0;
    long capacity_ = 0;
    long preCount_ = 0;
    long postCount_ = 0;
    std::vector<double> values_;
    std::vector<unsigned char> masks_;
    std::vector<std::string> history_;
    RecordsProfileData data_;
    CMDatabaseElement* reference_ = nullptr;
};

class RECORDS_API CMProfileScan : public CMProfile {
public:
    static const char* IsKindOf();  // "prfscan"
    explicit CMProfileScan(unsigned long number = 0);
    const char* GetKindOf() const override { return IsKindOf(); }
    CMDatabaseElement* Duplicate() const override;

    // End − start.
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
    // Null pointers are skipped.
    virtual void GetAxesBegin(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                              double* a7) const;
    virtual void GetAxesEnd(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                            double* a7) const;

protected:
    CMProfileScan(unsigned long number, int dimension) : CMProfile(number, dimension) {}
    CMProfileScan(const CMProfileScan& other) = default;
    bool IsOfKind(const char* kind) const override;
};

class RECORDS_API CMProfileScanLinear : public CMProfileScan {
public:
    static const char* IsKindOf();  // "scanlin"
    explicit CMProfileScanLinear(unsigned long number = 0);
    const char* GetKindOf() const override { return IsKindOf(); }
    CMDatabaseElement* Duplicate() const override;

protected:
    CMProfileScanLinear(unsigned long number, int dimension) : CMProfileScan(number, dimension) {}
    CMProfileScanLinear(const CMProfileScanLinear& other) = default;
    bool IsOfKind(const char* kind) const override;
};

class RECORDS_API CMProfileScanLinear3D : public CMProfileScanLinear {
public:
    static const char* IsKindOf();  // "[p3dlin]"
    explicit CMProfileScanLinear3D(unsigned long number = 0);
    const char* GetKindOf() const override { return IsKindOf(); }
    CMDatabaseElement* Duplicate() const override;

protected:
    CMProfileScanLinear3D(const CMProfileScanLinear3D& other) = default;
    bool IsOfKind(const char* kind) const override;
};

// Points of seven values.
class RECORDS_API CMProfileScanLinear7D : public CMProfileScanLinear {
public:
    static const char* IsKindOf();  // "[p7dlin]"
    explicit CMProfileScanLinear7D(unsigned long number = 0);
    const char* GetKindOf() const override { return IsKindOf(); }
    CMDatabaseElement* Duplicate() const override;

protected:
    CMProfileScanLinear7D(const CMProfileScanLinear7D& other) = default;
    bool IsOfKind(const char* kind) const override;
};

// Number_i points along each profile, Number_j profiles; point (i, j) is point j·Number_i + i.
class RECORDS_API CMProfileScanLinearTopo : public CMProfileScanLinear {
public:
    static const char* IsKindOf();  // "[ptplin]"
    explicit CMProfileScanLinearTopo(unsigned long number = 0);
    const char* GetKindOf() const override { return IsKindOf(); }
    CMDatabaseElement* Duplicate() const override;

    using CMProfile::GetMasks;
    using CMProfile::GetPointAt;
    using CMProfile::GetPoints;
    using CMProfile::SetMasks;
    using CMProfile::SetPointAt;
    using CMProfile::SetPoints;
    using CMProfileScan::GetStep;
    using CMProfileScan::SetStep;

    // A single row of that many points.
    void SetNumber(long number) override;
    bool Realloc(long capacity) override;
    virtual long Number_i() const;
    virtual long Number_j() const;
    virtual void SetNumber(long ni, long nj);
    virtual bool GetPointAt(long i, long j, CProfilePoint3D& point, bool second) const;
    virtual bool GetPointAt(long i, long j, CProfilePoint1D& point) const;
    virtual bool GetPointAt(long i, long j, CProfilePoint& point) const;
    virtual bool GetPointAt(long i, long j, double& z) const;
    virtual long GetPoints(float* z, long first, long last) const;
    virtual long SetMasks(const unsigned char* masks, long first, long last);
    virtual long GetMasks(unsigned char* masks, long first, long last) const;
    virtual bool SetPointAt(long i, long j, const CProfilePoint7D& point);
    virtual bool SetPointAt(long i, long j, const CProfilePoint3D& point);
    virtual bool SetPointAt(long i, long j, const CProfilePoint1D& point);
    virtual bool SetPointAt(long i, long j, const CProfilePoint& point);
    virtual bool SetPointAt(long i, long j, double z);
    virtual long SetPoints(const float* z, long first, long last);
    virtual void GetStep(double& stepI, double& stepJ) const;
    virtual void SetStep(double stepI, double stepJ);
    // Sets x and y of every point from the grid position and the steps.
    virtual bool InitCSYTopo();
    virtual bool Realloc(long ni, long nj);
    // A new 3-D linear scan of profile j (points 0 … Number_i − 1 of that row); the caller owns it.
    virtual CMDatabaseElement* GetSingleProfile(int j) const;

    // Not forwarded: the grid size without touching the points (file reader).
    void SetGrid(long ni, long nj);

protected:
    CMProfileScanLinearTopo(const CMProfileScanLinearTopo& other) = default;
    bool IsOfKind(const char* kind) const override;

private:
    long GridIndex(long i, long j) const;
    long ni_ = 0;
    long nj_ = 0;
};
