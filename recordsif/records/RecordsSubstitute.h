#pragma once
// Substitute elements (a fitted feature with its deviation, sigma, length, width and number of
// points) and planes (a place and a direction). Lengths are stored in millimetres; operations
// with an inMicrometres argument give and take micrometres when it is true.
#include "records/RecordsElement.h"
#include "records/RecordsVectors.h"

struct RECORDS_API RecordsSubstituteData {
    double deviationMin = 0.0;
    double deviationMax = 0.0;
    double sigma = 0.0;
    double lengthBegin = 0.0;
    double lengthEnd = 0.0;
    double widthBegin = 0.0;
    double widthEnd = 0.0;
    long numberPoints = 0;
    // Planes only.
    double place[3] = {};
    double direc[3] = {0.0, 0.0, 1.0};
};

class RECORDS_API CElementSubstitute : public CMDatabaseElement {
public:
    static const char* IsKindOf();  // "[substi]"
    explicit CElementSubstitute(unsigned long number = 0);
    const char* GetKindOf() const override { return IsKindOf(); }
    CMDatabaseElement* Duplicate() const override;

    // Smallest and largest deviation and their span.
    virtual void GetDeviation(double& minimum, double& maximum, double& span, bool inMicrometres) const;
    virtual double GetSigma(bool inMicrometres) const;
    // The length from begin to end; null pointers are skipped.
    virtual double GetLength(double* begin, double* end) const;
    virtual double GetWidth(double* begin, double* end) const;
    virtual long GetNumberPoints() const;
    virtual void SetDeviation(double minimum, double maximum, bool inMicrometres);
    virtual void SetSigma(double sigma, bool inMicrometres);
    virtual void SetLength(double begin, double end);
    // Keeps the begin.
    virtual void SetLength(double length);
    virtual void SetWidth(double begin, double end);
    virtual void SetWidth(double width);
    virtual void SetNumberPoints(long count);

    const RecordsSubstituteData& Data() const { return data_; }
    RecordsSubstituteData& Data() { return data_; }

protected:
    CElementSubstitute(const CElementSubstitute& other);
    bool IsOfKind(const char* kind) const override;

private:
    RecordsSubstituteData data_;
};

class RECORDS_API CElementPlane : public CElementSubstitute {
public:
    static const char* IsKindOf();  // "[plane]"
    explicit CElementPlane(unsigned long number = 0);
    const char* GetKindOf() const override { return IsKindOf(); }
    CMDatabaseElement* Duplicate() const override;

    virtual void Init(const C3DVectorPlace& place, const C3DVectorDirec& direction);
    virtual void Init(double px, double py, double pz, double dx, double dy, double dz);
    virtual bool SetPlaceVector(C3DVectorPlace place);
    // False (unchanged) for a zero or non-finite direction.
    virtual bool SetDirecVector(C3DVectorDirec direction);
    C3DVectorPlace GetPlaceVector() const;
    C3DVectorDirec GetDirecVector() const;

protected:
    CElementPlane(const CElementPlane& other) = default;
    bool IsOfKind(const char* kind) const override;
};
