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

// The two moments in the caller's memory: n - 6 doubles of slopes, and for the fourth moment
// n - 12 more of the slopes' slopes.
bool SecondMomentWith(const double* z, int n, double spacingUM, double* slopes, double* value);
bool FourthMomentWith(const double* z, int n, double spacingUM, double* slopes, double* second, double* value);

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
