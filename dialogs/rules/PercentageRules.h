#pragma once
// Pairs of material-ratio percentages that the dialogs hand back, put in an order the engine can
// evaluate.

namespace rg {

// An Htp row: the upper percentage (the higher level) is the smaller ratio, so a larger one is
// swapped with the lower. Equal ones only lose 10 % off the lower, with no swap after it: that row
// then reads the band upside down and its Htp comes out negative, which tells the user that the
// two were equal. No range is imposed; the tables clamp the levels they read.
void NormaliseHtpPercentages(double& upperPercent, double& lowerPercent);

// The valley-count percentages of the valley fit, judged on the values as entered: an upper below
// the lower pulls the lower down to it (the two are then equal and stay so); equal ones are parted
// (lower - 1 when 0 < lower and upper < 100, otherwise 90 and 10).
void NormaliseValleyPercents(double& upperPercent, double& lowerPercent);

} // namespace rg
