#pragma once
// Local slopes by the seven-point formula of ISO 4287 and what is built from them: the rms,
// mean and median slope angle, the skewness of the angles, and the second and fourth spectral
// moments. Spacing in µm; angles in degrees. Value 0 on failure.
namespace rg {

bool ParamRmsSlopeAngle(const double* z, int n, double spacingUM, double* value);      // Rdq, Wdq; n > 8
bool ParamMeanSlopeAngle(const double* z, int n, double spacingUM, double* value);     // Rdmn; n > 8
bool ParamMedianSlopeAngle(const double* z, int n, double spacingUM, double* value);   // Rdmd; n > 8
bool ParamSlopeAngleSkewness(const double* z, int n, double spacingUM, double* value); // Rdsk; n > 8
bool ParamSecondMoment(const double* z, int n, double spacingUM, double* value);       // Pm2, Rm2; n > 8
bool ParamFourthMoment(const double* z, int n, double spacingUM, double* value);       // Pm4, Rm4 (µm⁻²); n > 12

// The n - 6 local slopes of points 3 .. n - 4 into out; false when n < 7.
bool LocalSlopes(const double* z, int n, double spacingUM, double* out);

} // namespace rg
