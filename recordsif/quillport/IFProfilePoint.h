#pragma once
// Profile points of one to seven values with a status mask. Each point owns a point of the
// records library and copies values, never the pointer. Every mask that enters or leaves a
// point must be one of the Mask values, else "unknown point mask" is thrown and nothing changes.
// A point whose records object could not be had answers 0 or false and ignores changes.
#include "quillport/QuillportExport.h"
#include "records/RecordsPoints.h"

class QUILLPORT_API CIFProfilePoint {
public:
    enum Mask : int {
        MASK_INVALID = 0,
        MASK_VALID = 1,
        MASK_FLAG2 = 2,
        MASK_FLAG4 = 4,
        MASK_FLAG8 = 8,
        MASK_FLAG16 = 16,
        MASK_FLAG32 = 32,
        MASK_FLAG64 = 64,
    };
    // Throws "unknown point mask" for any other value.
    static Mask CheckedMask(int mask);

    virtual CProfilePoint* GetBasePoint() const;
    virtual ~CIFProfilePoint();
    virtual bool IsValid() const;
    virtual bool IsInvalid() const;
    virtual void SetValid(bool valid);
    virtual void SetInvalid(bool invalid);
    virtual void SetStatus(Mask mask);
    virtual void ResetStatus(Mask mask);
    virtual double GetX() const;
    virtual double GetY() const;
    virtual double GetZ() const;
    virtual void SetX(double x);
    virtual void SetY(double y);
    virtual void SetZ(double z);
    virtual Mask GetMask() const;
    virtual void SetMask(Mask mask);
    // Bytes a buffer needs for that many points' value strings, the NUL included.
    virtual long GetValueStringSize(long points) const;
    // The buffer must hold GetValueStringSize(1) bytes; returns the position of the NUL written.
    virtual char* WriteValueString(char* buffer) const;
    // The position after the point's text, or nullptr (point unchanged) when it is not one.
    virtual const char* ReadValueString(const char* text);

protected:
    CIFProfilePoint() = default;
    CIFProfilePoint(const CIFProfilePoint&) = delete;
    CIFProfilePoint& operator=(const CIFProfilePoint&) = delete;

    CProfilePoint* m_point = nullptr;
};

class QUILLPORT_API CIFProfilePoint1D : public CIFProfilePoint {
public:
    CIFProfilePoint1D();
    CIFProfilePoint1D(double value, Mask mask);
    explicit CIFProfilePoint1D(CProfilePoint1D* point);
    CIFProfilePoint1D(const CIFProfilePoint1D& other);
    ~CIFProfilePoint1D() override;
    CIFProfilePoint1D& operator=(const CIFProfilePoint1D& other);
    CIFProfilePoint1D& operator=(double value);
    operator double() const { return Get(); }

    virtual void Set(double value);
    virtual double Get() const;

    CProfilePoint1D* Point() const { return static_cast<CProfilePoint1D*>(m_point); }
};

class CIFProfilePoint3D;
class CIFProfilePoint7D;

class QUILLPORT_API CIFProfilePoint2D : public CIFProfilePoint {
public:
    CIFProfilePoint2D();
    CIFProfilePoint2D(Mask mask, double x, double z);
    explicit CIFProfilePoint2D(CProfilePoint2D* point);
    CIFProfilePoint2D(const CIFProfilePoint2D& other);
    ~CIFProfilePoint2D() override;
    CIFProfilePoint2D& operator=(const CIFProfilePoint2D& other);
    CIFProfilePoint2D& operator=(const CIFProfilePoint3D& other);
    CIFProfilePoint2D& operator=(const CIFProfilePoint7D& other);

    CProfilePoint2D* Point() const { return static_cast<CProfilePoint2D*>(m_point); }
};

class QUILLPORT_API CIFProfilePoint3D : public CIFProfilePoint {
public:
    CIFProfilePoint3D();
    CIFProfilePoint3D(Mask mask, double x, double y, double z);
    explicit CIFProfilePoint3D(CProfilePoint3D* point);
    CIFProfilePoint3D(const CIFProfilePoint3D& other);
    ~CIFProfilePoint3D() override;
    CIFProfilePoint3D& operator=(const CIFProfilePoint3D& other);
    CIFProfilePoint3D& operator=(const CIFProfilePoint7D& other);

    CProfilePoint3D* Point() const { return static_cast<CProfilePoint3D*>(m_point); }
};

// GetX, GetY and GetZ read the first coordinate triple.
class QUILLPORT_API CIFProfilePoint7D : public CIFProfilePoint {
public:
    CIFProfilePoint7D();
    CIFProfilePoint7D(Mask mask, double x, double y, double z, double x2, double y2, double z2, double c);
    explicit CIFProfilePoint7D(CProfilePoint7D* point);
    CIFProfilePoint7D(const CIFProfilePoint7D& other);
    ~CIFProfilePoint7D() override;
    CIFProfilePoint7D& operator=(const CIFProfilePoint7D& other);
    // The mask and the second triple from the 3-D point; the first triple and C stay.
    CIFProfilePoint7D& operator=(const CIFProfilePoint3D& other);

    virtual double GetC() const;
    virtual void SetC(double c);

    CProfilePoint7D* Point() const { return static_cast<CProfilePoint7D*>(m_point); }
};
