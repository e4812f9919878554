#pragma once
// Morphological envelopes of a profile by a disc (rolling circle). Heights, spacing and radius are
// all in µm; point k lies at x = k·spacing.
#include "analysis/kernels/KernelWorkspace.h"

namespace rg {

// Whether a circle of the given radius resting on points 1 and 3 (centre above their chord) cannot
// pass point 2: true when points 1 and 3 are 2·radius or more apart, or when point 2 lies on or
// above the circle's lower arc.
bool CircleTouchesPoint(double x1, double z1, double x2, double z2, double x3, double z3, double radius);

// Upper envelope of a circle rolled over the profile from above (the closing): equal to the
// heights at the contact points and the circle's lower arc between them; never below the profile.
// Profiles of 1 or 2 points are their own envelope. False when count < 1, the spacing or radius is
// not positive, or memory is short.
bool RollingCircleEnvelope(const double* heights, double* envelope, double spacing, int count, double radius,
                           KernelWorkspace* workspace = nullptr);

// Lower envelope of a circle rolled under the profile (the opening): −closing(−heights).
bool RollingCircleOpeningEnvelope(const double* heights, double* envelope, double spacing, int count, double radius,
                                  KernelWorkspace* workspace = nullptr);

} // namespace rg
