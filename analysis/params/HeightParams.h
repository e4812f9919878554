#pragma once
// Parameters that look at the heights of the evaluated range as a whole. Every routine takes
// heights in micrometres relative to the mean line, their count, its own inputs and the value
// through an out-parameter; it returns true when the value is valid (the value is 0 otherwise).
// The heights are never changed.

namespace rg {

bool ParamPeakToValley(const double* z, int n, double& value);      // highest - lowest
bool ParamMaxPeakHeight(const double* z, int n, double& value);     // highest
bool ParamMaxValleyDepth(const double* z, int n, double& value);    // -lowest
bool ParamMeanAbsHeight(const double* z, int n, double& value);     // mean |z|
bool ParamRmsHeight(const double* z, int n, double& value);         // sqrt(mean z^2)
bool ParamSkewness(const double* z, int n, double& value);          // sum z^3 / (n Rq^3)
bool ParamKurtosis(const double* z, int n, double& value);          // sum z^4 / (n Rq^4)
bool ParamZerothMoment(const double* z, int n, double& value);      // Rq^2, um^2

// Highest strict interior local maximum minus lowest strict interior local minimum.
bool ParamLocalPeakToValley(const double* z, int n, double& value);

// Highest height of the left or right end region after removing the least-squares line of the
// middle part (spacing in um, end-region length in mm).
bool ParamLeftEndPeak(const double* z, int n, double spacingUm, double endRegionMM, double& value);
bool ParamRightEndPeak(const double* z, int n, double spacingUm, double endRegionMM, double& value);

} // namespace rg
