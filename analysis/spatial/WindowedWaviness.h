#pragma once
// Windowed parameters of the waviness profile: the largest segment height Wseg (the range of the
// detrended heights in a moving window), the largest local slope Wlslp (least-squares line of a
// moving window) and the largest chord slope Weslp. Spacing and window in mm; locations in mm
// from the range's first point. The progress bar moves without pumping; the host may be null.
//
// Wseg and Wlslp run in O(n log w): the window's line comes from sliding sums and the detrended
// extremes from convex hulls of the heights (the largest z - b·i of a point set lies on its upper
// hull), so a 750,000-point profile with a 40,000-point window takes well under a second.
#include "platform/core/Host.h"

namespace rg {

// False (0 at 0) when there are fewer than two points or the window holds fewer than two points.
bool ParamWseg(const double* z, int n, double spacingMM, double windowMM, Host* host, double* value,
               double* locationMM);
// The same, its windows scanned in the given number of parts at once (ParamWseg chooses by the
// work and the processors); every count gives the same value and location.
bool ParamWsegInParts(const double* z, int n, double spacingMM, double windowMM, Host* host, double* value,
                      double* locationMM, int parts);
// Value in minutes of arc. False (0 at 0) with fewer than two points.
bool ParamLargestLocalSlope(const double* z, int n, double spacingMM, double windowMM, Host* host, double* value,
                            double* locationMM);
// The chord of each window runs from z[s] to z[s + w] over its w spacings. Value in minutes of
// arc. False (0 at 0) with fewer than two points or a window that rounds to no point.
bool ParamLargestChordSlope(const double* z, int n, double spacingMM, double windowMM, Host* host, double* value,
                            double* locationMM);

// out = z minus its least-squares line against the index; false (out untouched) when n < 2.
bool RemoveLinearTrend(const double* z, int n, double* out);

} // namespace rg
