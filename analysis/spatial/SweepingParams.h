#pragma once
// The sweeping parameters: a window moves along the profile point by point and the largest value
// wins (Ra1 with window λc, Ra7 with 7 λc, Rpm7 with seven sampling lengths). Both show a
// progress bar through the host that moves without pumping and cannot be cancelled; the host may
// be null. Spacing and lengths in mm; the location is the window centre in mm from the first point.
// Both run in O(n) (a running sum, a sliding maximum) instead of the O(n·w) of the plain form.
#include "platform/core/Host.h"

namespace rg {

// False, outputs untouched, when n <= 0, spacing <= 0 or the window rounds to no point.
bool ParamSweepingRa(const double* z, int n, double windowMM, double spacingMM, Host* host, double* value,
                     double* locationMM);
// Each window holds round(samplingLengths × sampling length / spacing) points; its Rpm is that of
// ParamMeanPeakHeight, 0 where that fails.
bool ParamSweepingRpm(const double* z, int n, int samplingLengths, double samplingLengthMM, double spacingMM,
                      Host* host, double* value, double* locationMM);

} // namespace rg
