#pragma once
// Profile elements of ISO 4287 (one peak and the neighbouring valley) for the mean element
// height Rc, Wc and the mean element width Psm, Wsm, Rsm. The profile is cut into halves at the
// zero crossings; halves below the height discrimination drop out, runs of one kind merge, and
// the elements are counted scanning forwards and backwards, the means taken over both scans.
#include <vector>

namespace rg {

struct ProfileElementHalf {
    int start = 0;        // first point index
    int end = 0;          // last point index
    double width = 0.0;   // end - start + 1, in points
    double height = 0.0;  // largest absolute height (µm)
    bool valid = false;
    int peak = 0;         // 1 when the largest absolute height lies above zero
};

// Appends the half start .. end; a half whose largest absolute height is 0 is not added.
void AddProfileElementHalf(std::vector<ProfileElementHalf>& halves, int start, int end, const double* z);

// False when no element is found; both means are then positive infinity.
bool FindProfileElements(const double* z, int n, double spacingMM, double heightLimitUM, double widthLimitPoints,
                         double* meanWidthMM, double* meanHeightUM);

// Rc, Wc (µm): the height discrimination is heightPercent of Rz over the sampling length, the
// width discrimination widthPercent of the sampling length. 0 when n < 2 or Rz fails.
bool ParamMeanElementHeight(const double* z, int n, double spacingMM, double samplingLengthMM, double heightPercent,
                            double widthPercent, double* value);
// Psm, Wsm, Rsm (mm), with the same discriminations.
bool ParamMeanElementWidth(const double* z, int n, double spacingMM, double samplingLengthMM, double heightPercent,
                           double widthPercent, double* value);

} // namespace rg
