#pragma once
// Measured points of the records library: a status mask and one, two (x, z), three (x, y, z)
// or seven values (two coordinate triples and the C value). Masks are stored as given; the
// status values are 0 (invalid), 1 (valid) and the flags 2 to 64 of valid points.
#include "records/RecordsExport.h"

class RECORDS_API CProfilePoint {
public:
    virtual ~CProfilePoint();

    int GetMask() const { return mask_; }
    void SetMask(int mask) { mask_ = mask; }
    void SetStatus(int mask) { mask_ = mask; }
    // Back to a plain valid point when the point holds this status.
    void ResetStatus(int mask);
    void SetValid(bool valid);
    void SetInvalid(bool invalid) { SetValid(!invalid); }
    bool IsValid() const { return mask_ != 0; }
    bool IsInvalid() const { return mask_ == 0; }

    virtual double GetX() const = 0;
    virtual double GetY() const = 0;
    virtual double GetZ() const = 0;
    virtual void SetX(double x) = 0;
    virtual void SetY(double y) = 0;
    virtual void SetZ(double z) = 0;

    // Value strings read "<mask> <value> … <value>;" with numbers in the C locale, shortest
    // form. The size is what a buffer needs for that many points written one after another,
    // the terminating NUL included.
    virtual long GetValueStringSize(long points) const;
    // Writes the point's text and a NUL into a buffer of at least GetValueStringSize(1) bytes;
    // returns the position of that NUL, so that points can be written one after another.
    virtual char* WriteValueString(char* buffer) const;
    // Reads one point's text; returns the position after it, or nullptr (point unchanged) when
    // the text is not a value string of this kind of point.
    virtual const char* ReadValueString(const char* text);

    // The values as they appear in the value string.
    virtual int ValueCount() const = 0;
    virtual double ValueAt(int index) const = 0;
    virtual void SetValueAt(int index, double value) = 0;

protected:
    explicit CProfilePoint(int mask) : mask_(mask) {}
    CProfilePoint(const CProfilePoint&) = default;
    CProfilePoint& operator=(const CProfilePoint&) = default;

private:
    int mask_;
};

// One height; read as z.
class RECORDS_API CProfilePoint1D : public CProfilePoint {
public:
    CProfilePoint1D() : CProfilePoint(1) {}
    CProfilePoint1D(int mask, double value) : CProfilePoint(mask), value_(value) {}
    CProfilePoint1D(const CProfilePoint1D&) = default;
    CProfilePoint1D& operator=(const CProfilePoint1D&) = default;

    double Get() const { return value_; }
    void Set(double value) { value_ = value; }

    double GetX() const override { return 0.0; }
    double GetY() const override { return 0.0; }
    double GetZ() const override { return value_; }
    void SetX(double) override {}
    void SetY(double) override {}
    void SetZ(double z) override { value_ = z; }
    int ValueCount() const override { return 1; }
    double ValueAt(int) const override { return value_; }
    void SetValueAt(int, double value) override { value_ = value; }

private:
    double value_ = 0.0;
};

class CProfilePoint3D;
class CProfilePoint7D;

// Position along the profile and height.
class RECORDS_API CProfilePoint2D : public CProfilePoint {
public:
    CProfilePoint2D() : CProfilePoint(1) {}
    CProfilePoint2D(int mask, double x, double z) : CProfilePoint(mask), x_(x), z_(z) {}
    CProfilePoint2D(const CProfilePoint2D&) = default;
    CProfilePoint2D& operator=(const CProfilePoint2D&) = default;
    CProfilePoint2D& operator=(const CProfilePoint3D& other);
    CProfilePoint2D& operator=(const CProfilePoint7D& other);

    double GetX() const override { return x_; }
    double GetY() const override { return 0.0; }
    double GetZ() const override { return z_; }
    void SetX(double x) override { x_ = x; }
    void SetY(double) override {}
    void SetZ(double z) override { z_ = z; }
    int ValueCount() const override { return 2; }
    double ValueAt(int index) const override { return index == 0 ? x_ : z_; }
    void SetValueAt(int index, double value) override { (index == 0 ? x_ : z_) = value; }

private:
    double x_ = 0.0;
    double z_ = 0.0;
};

class RECORDS_API CProfilePoint3D : public CProfilePoint {
public:
    CProfilePoint3D() : CProfilePoint(1) {}
    CProfilePoint3D(int mask, double x, double y, double z) : CProfilePoint(mask), v_{x, y, z} {}
    CProfilePoint3D(const CProfilePoint3D&) = default;
    CProfilePoint3D& operator=(const CProfilePoint3D&) = default;
    // The first coordinate triple and the mask.
    CProfilePoint3D& operator=(const CProfilePoint7D& other);

    double GetX() const override { return v_[0]; }
    double GetY() const override { return v_[1]; }
    double GetZ() const override { return v_[2]; }
    void SetX(double x) override { v_[0] = x; }
    void SetY(double y) override { v_[1] = y; }
    void SetZ(double z) override { v_[2] = z; }
    int ValueCount() const override { return 3; }
    double ValueAt(int index) const override { return v_[index]; }
    void SetValueAt(int index, double value) override { v_[index] = value; }

private:
    double v_[3] = {0.0, 0.0, 0.0};
};

// Two coordinate triples (for example the measuring machine's and the probe tip's) and the
// C value; GetX, GetY and GetZ read the first triple.
class RECORDS_API CProfilePoint7D : public CProfilePoint {
public:
    CProfilePoint7D() : CProfilePoint(1) {}
    CProfilePoint7D(int mask, double x, double y, double z, double x2, double y2, double z2, double c)
        : CProfilePoint(mask), v_{x, y, z, x2, y2, z2, c} {}
    CProfilePoint7D(const CProfilePoint7D&) = default;
    CProfilePoint7D& operator=(const CProfilePoint7D&) = default;

    double GetC() const { return v_[6]; }
    void SetC(double c) { v_[6] = c; }
    double GetX2() const { return v_[3]; }
    double GetY2() const { return v_[4]; }
    double GetZ2() const { return v_[5]; }
    void SetSecond(double x2, double y2, double z2) {
        v_[3] = x2;
        v_[4] = y2;
        v_[5] = z2;
    }

    double GetX() const override { return v_[0]; }
    double GetY() const override { return v_[1]; }
    double GetZ() const override { return v_[2]; }
    void SetX(double x) override { v_[0] = x; }
    void SetY(double y) override { v_[1] = y; }
    void SetZ(double z) override { v_[2] = z; }
    int ValueCount() const override { return 7; }
    double ValueAt(int index) const override { return v_[index]; }
    void SetValueAt(int index, double value) override { v_[index] = value; }

private:
    double v_[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};
