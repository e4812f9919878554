#pragma once
// The asphere of an optical design: vertex curvature κ (1/mm), conic factor E (= 1 + conic
// constant; 1 is a sphere) and polynomial terms A_j·r^(j+1). Lengths in mm. The sag serves the
// asphere and fixed-radius fits, the sag-table export and the dialog previews.
#include <array>

namespace rg {

inline constexpr int kAsphereMaxCoefficients = 50;

// The fields of the document's asphere record that shape the curve. A plain copy: the fits work
// on their own copy and hand a fitted curvature back only on success.
struct AsphereDesign {
    double CurvatureMM = 0.0;  // κ = 1/R; the sign gives the orientation (positive: concave)
    double ConicFactor = 1.0;  // E
    int NumCoefficients = 0;   // clamped to 0 … 50 wherever it is used
    std::array<double, kAsphereMaxCoefficients> Coefficients{};  // Coefficients[j] multiplies r^(j+1)

    int UsedCoefficients() const {
        return NumCoefficients < 0 ? 0 : (NumCoefficients > kAsphereMaxCoefficients ? kAsphereMaxCoefficients
                                                                                     : NumCoefficients);
    }
};

// Vertex position along the profile (mm), vertex height (mm) and tilt (a slope).
struct AspherePosition {
    double X0MM = 0.0;
    double Z0MM = 0.0;
    double Tilt = 0.0;
};

// The sag at x (mm). Within the aperture limit d = √(1/(E·κ²)) (no limit when E·κ² ≤ 2^−52):
// z0 + tilt·r + Σ A_j·r^(j+1) + κr²/(1 + √(1 − E·κ²·r²)), r = x − x0, the square root taken of
// at least 0. Beyond it the curve goes on as the straight line through its points at 0.9999·d and
// 0.9999·0.999·d on that side.
double AsphereSag(double x, const AspherePosition& position, const AsphereDesign& design);

// The sag about the vertex (position 0, 0, 0) with the design's constants worked out once: the
// inner loop of the fits.
class AsphereSagEvaluator {
public:
    explicit AsphereSagEvaluator(const AsphereDesign& design);
    double operator()(double r) const;
    double ApertureLimit() const { return limit_; }

private:
    double Inside(double r) const;
    const AsphereDesign& design_;
    int terms_;
    double kappa_;
    double k_;
    double limit_;
    bool conic_;
};

// Foot of the perpendicular from (u, v) on the secant of the curve between u and u + h.
// Always true.
bool AsphereNormalFoot(double u, double v, double h, const AspherePosition& position, const AsphereDesign& design,
                       double& outX, double& outZ);

// Radius of the circle through three points: a·b·c / (2·|cross product|), +∞ when the points are
// collinear (or two coincide).
double CircumRadius(double x1, double z1, double x2, double z2, double x3, double z3);

// The curvature of a radius: 1/R, or ±1e100 with the sign of R (+ for 0) when |R| ≤ 1e−200.
double CurvatureFromRadius(double radiusMM);

} // namespace rg
