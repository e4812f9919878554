#pragma once
// Level-crossing counts of the evaluated range (heights in um relative to the mean line).

namespace rg {

// High spot count: 1 when the first height is above the level, plus one per step from below
// the level to at or above it.
bool CountUpCrossings(const double* z, int n, double levelUm, double& value);

// Valley count: 1 when the first height is below the level, plus one per step from above the
// level to at or below it.
bool CountValleysBelowLevel(const double* z, int n, double levelUm, double& value);
// The same count as an integer (0 for an empty range), for the probability fits.
int ValleyCountBelowLevel(const double* z, int n, double levelUm);

// Peaks per centimetre: a step up through -band/2 arms the counter, the next step up through
// +band/2 counts a peak. Spacing in mm. Value 0 (still valid) below two points or without peaks;
// false only for a spacing that is not positive.
bool ParamPeakCount(const double* z, int n, double spacingMM, double bandWidthUm, double& value);

// Number of heights with lower <= z <= upper.
int CountInBand(const double* z, int n, double upperUm, double lowerUm);

} // namespace rg
