/*
 * Declares the substitute-element wrapper and its plane subclass. Their operations check the
 * wrapped element's class on each call and then forward to it.
 */
#pragma once
// Substitute elements and planes. Like every element wrapper they share the records
// library's element with their copies and do not own it.
#include "quillport/IF3DVector.h"
#include "quillport/IFDatabaseElement.h"

class CElementPlane;
class CElementSubstitute;

class QUILLPORT_API CIFElementSubstitute : public CIFDatabaseElement {
public:
    // A default-built wrapper holds no element, so each of its operations throws kUnknownElement.
    CIFElementSubstitute() = default;
    CIFElementSubstitute(const CIFElementSubstitute& other) = default;
    CIFElementSubstitute& operator=(const CIFElementSubstitute& other) = default;
    ~CIFElementSubstitute() override;

    // Deviation and sigma are handed over in micrometres.
    virtual void GetDeviation(double& minimum, double& maximum, double& span) const;
    virtual double GetSigma() const;
    virtual double GetLength(double* begin, double* end) const;
    virtual double GetWidth(double* begin, double* end) const;
    virtual long GetNumberPoints() const;
    virtual void SetDeviation(double minimum, double maximum);
    virtual void SetSigma(double sigma);
    virtual void SetLength(double begin, double end);
    virtual void SetLength(double length);
    virtual void SetWidth(double begin, double end);
    virtual void SetWidth(double width);
    virtual void SetNumberPoints(long count);

protected:
    // Protected, so outside code gets substitute wrappers only as CIFElementPlane objects or
    // through the element factory.
    explicit CIFElementSubstitute(CMDatabaseElement* element) : CIFDatabaseElement(element) {}
    // Checks for the records substitute class; every substitute operation goes through it.
    CElementSubstitute* Substitute() const;
};

class QUILLPORT_API CIFElementPlane : public CIFElementSubstitute {
public:
    // The records library's plane kind text, which the element factory compares kind texts
    // against.
    static const char* IsKindOf();
    explicit CIFElementPlane(CMDatabaseElement* element);
    CIFElementPlane(const CIFElementPlane& other) = default;
    CIFElementPlane& operator=(const CIFElementPlane& other) = default;
    ~CIFElementPlane() override;

    virtual void Init(CIF3DVectorPlace& place, CIF3DVectorDirec& direction);
    virtual void Init(double px, double py, double pz, double dx, double dy, double dz);
    // Both setters return the records library's result unchanged.
    virtual bool SetPlaceVector(CIF3DVectorPlace place);
    virtual bool SetDirecVector(CIF3DVectorDirec direction);

protected:
    // Throws kUnknownElement when the element is absent or is not a records plane.
    CElementPlane* Plane() const;
};
