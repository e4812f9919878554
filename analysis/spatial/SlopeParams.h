#pragma once
// Local slopes by the seven-point formula of ISO 4287 and what is built from them: the rms,
// mean and median slope angle, the skewness of the angles, and the second and fourth spectral
// moments. Spacing in µm; angles in degrees. Value 0 on failure.
#include "analysis/numeric/LargeArray.h"

namespace rg {

// Work memory of the slope routines on long profiles (the caller keeps it between calls); the
// routines make their own when given none.
struct SlopeWorkspace {
    LargeArray<double> slopes;  // local slopes, or their angles
    LargeArray<double> second;  // the slopes of the slopes, or a copy of the angles to reorder
};

bool ParamRmsSlopeAngle(const double* z, int n, double spacingUM, double* value,
                        SlopeWorkspace* work = nullptr);  // Rdq, Wdq; n > 8
bool ParamMeanSlopeAngle(const double* z, int n, double spacingUM, double* value,
                         SlopeWorkspace* work = nullptr);  // Rdmn; n > 8
bool ParamMedianSlopeAngle(const double* z, int n, double spacingUM, double* value,
                           SlopeWorkspace* work = nullptr);  // Rdmd; n > 8
bool ParamSlopeAngleSkewness(const double* z, int n, double spacingUM, double* value,
                             SlopeWorkspace* work = nullptr);  // Rdsk; n > 8
bool ParamSecondMoment(const double* z, int n, double spacingUM, double* value,
                       SlopeWorkspace* work = nullptr);  // Pm2, Rm2; n > 8
bool ParamFourthMoment(const double* z, int n, double spacingUM, double* value,
                       SlopeWorkspace* work = nullptr);  // Pm4, Rm4 (µm⁻²); n > 12

// The n - 6 local slopes of points 3 .. n - 4 into out; false when n < 7.
bool LocalSlopes(const double* z, int n, double spacingUM, double* out);

// The n - 6 slope angles (degrees) into out; false when n <= 8. The four angle parameters below
// take them, so that a caller computing several of them on one profile forms the angles once.
bool SlopeAngles(const double* z, int n, double spacingUM, double* out);
double RmsOfSlopeAngles(const double* angles, int count);
double MeanOfSlopeAngles(const double* angles, int count);
double SkewnessOfSlopeAngles(const double* angles, int count);
// Reorders the angles (pass a copy to keep them).
double MedianOfSlopeAngles(double* angles, int count);

} // namespace rg
