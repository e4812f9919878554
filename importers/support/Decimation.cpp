/*
 * Picks the thinning step for files with more points than the buffer holds, and counts the points
 * a given step keeps.
 */
#include "importers/support/Decimation.h"

namespace rg {

long long DecimatedCount(long long points, long long step) {
    if (points <= 0 || step <= 0) return 0;
    return (points - 1) / step + 1;
}

long long DecimationStep(long long points, long long maxPoints) {
    if (maxPoints < 1 || points <= maxPoints) return 1;
    long long d = (points + maxPoints - 1) / maxPoints;  // ceil: the smallest step that can fit
    if (d < 2) d = 2;
    while (DecimatedCount(points, d) > maxPoints) ++d;
    return d;
}

} // namespace rg
