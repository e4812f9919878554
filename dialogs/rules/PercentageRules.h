#pragma once
// Pairs of material-ratio percentages that the dialogs hand back, put in an order the engine can
// evaluate.

namespace rg {

// An Htp row: the upper percentage (the higher level) must be the smaller ratio. A larger one is
// swapped with the lower; equal ones become the band of 10 % that ends at them (floor 0), in
// the evaluable order, so that the row never gives a negative height.
void NormaliseHtpPercentages(double& upperPercent, double& lowerPercent);

// The valley-count percentages of the valley fit: an upper below the lower pulls the lower down
// to it; equal ones are parted (lower - 1 when inside 0 < lower and upper < 100, otherwise 90
// and 10), so that the valley region never has zero width.
void NormaliseValleyPercents(double& upperPercent, double& lowerPercent);

} // namespace rg
