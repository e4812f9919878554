#pragma once
// Three-component vectors over the records library's vectors. Each vector owns its records
// vector and keeps its components only there; copies copy the components. A vector whose
// records object could not be had reads as zero and ignores changes.
#include "quillport/QuillportExport.h"
#include "records/RecordsVectors.h"

class QUILLPORT_API CIF3DVector {
public:
    CIF3DVector();
    CIF3DVector(double x, double y, double z);
    explicit CIF3DVector(C3DVector* vector);
    CIF3DVector(const CIF3DVector& other);
    CIF3DVector& operator=(const CIF3DVector& other);

    virtual ~CIF3DVector();
    virtual double GetX() const;
    virtual double GetY() const;
    virtual double GetZ() const;
    virtual void SetX(double x);
    virtual void SetY(double y);
    virtual void SetZ(double z);
    virtual double skalarproduct(const CIF3DVector& other) const;
    virtual double length() const;
    virtual bool norm();
    virtual bool orthonormal(const CIF3DVector& other);
    virtual double angle(CIF3DVector& other) const;
    virtual double AngleXY() const;
    virtual double AngleXZ() const;
    virtual double AngleYZ() const;

    C3DVector* GetBaseVector() const { return m_vector; }
    // 0 is x, 1 is y, 2 is z; any other index throws "C3DVector:[]: Wrong Index!".
    double operator[](long index) const;
    double& operator[](long index);
    bool operator==(const CIF3DVector& other) const;
    bool operator!=(const CIF3DVector& other) const { return !(*this == other); }
    CIF3DVector operator+(const CIF3DVector& other) const;
    CIF3DVector operator-(const CIF3DVector& other) const;
    CIF3DVector operator*(const double& factor) const;
    CIF3DVector operator/(const double& divisor) const;
    // The cross product this × other.
    CIF3DVector operator*(const CIF3DVector& other) const;

protected:
    struct Adopt {};
    // Takes the given records vector as its own (null when it could not be had).
    CIF3DVector(C3DVector* vector, Adopt) : m_vector(vector) {}

    C3DVector* m_vector = nullptr;
};

class QUILLPORT_API CIF3DVectorPlace : public CIF3DVector {
public:
    CIF3DVectorPlace();
    CIF3DVectorPlace(double x, double y, double z);
    explicit CIF3DVectorPlace(C3DVectorPlace* place);
    CIF3DVectorPlace(const CIF3DVector& other);
    CIF3DVectorPlace(const CIF3DVectorPlace& other);
    CIF3DVectorPlace& operator=(const CIF3DVectorPlace& other);
    ~CIF3DVectorPlace() override;
};

class QUILLPORT_API CIF3DVectorDirec : public CIF3DVector {
public:
    CIF3DVectorDirec();
    CIF3DVectorDirec(double x, double y, double z);
    explicit CIF3DVectorDirec(C3DVectorDirec* direction);
    CIF3DVectorDirec(const CIF3DVector& other);
    CIF3DVectorDirec(const CIF3DVectorDirec& other);
    CIF3DVectorDirec& operator=(const CIF3DVectorDirec& other);
    ~CIF3DVectorDirec() override;
};
