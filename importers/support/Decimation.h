#pragma once
// Files that hold more points than the profile buffer keep every d-th point (indices 0, d, 2d,
// …), so that the profile keeps its full length. d is 1 when everything fits, else the smallest
// step of 2 or more whose kept count ceil(n / d) fits: the kept points never exceed the buffer.
namespace rg {

long long DecimationStep(long long points, long long maxPoints);
// Points kept of `points` at step d: ceil(points / d); 0 for no points.
long long DecimatedCount(long long points, long long step);

} // namespace rg
