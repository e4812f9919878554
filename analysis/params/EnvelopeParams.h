#pragma once
// Waviness parameters measured against a morphological envelope of the waviness profile: voids
// under the closing envelope (a disc rolled over the profile from above) and convexities over the
// opening envelope (the disc rolled from below). The routines take the profile z and its
// envelope e over the same range (um), the count and the spacing (um); they return true when the
// value is valid (0 otherwise). The envelope is built and cached by the caller (see
// EnsureClosingEnvelope / EnsureOpeningEnvelope); profile and envelope are compared exactly,
// because the envelope copies the profile's own heights where the disc touches it.
#include <functional>

namespace rg {

// Builds the closing envelope of z into e (the rolling-circle routine of the filters); z and e
// must not overlap. Radius in um.
using EnvelopeBuilder = std::function<bool(const double* z, double* e, double spacingUm, int n, double radiusUm)>;

// When envelopeValid is false, fills e with the closing envelope of z. True when e holds a
// valid envelope afterwards. Fewer than three points: false (the builder needs a triple).
bool EnsureClosingEnvelope(const double* z, double* e, int n, double spacingUm, double radiusUm,
                           bool envelopeValid, const EnvelopeBuilder& build);
// The same for the opening envelope, as minus the closing envelope of -z; scratch (n doubles)
// holds the negated profile so that z is never written.
bool EnsureOpeningEnvelope(const double* z, double* e, double* scratch, int n, double spacingUm,
                           double radiusUm, bool envelopeValid, const EnvelopeBuilder& build);

// Closing family (gap g = e - z).
bool ParamMeanVoidDepth(const double* z, const double* e, int n, double& value);          // Wvoid, um
bool ParamMaxVoidDepth(const double* z, const double* e, int n, double& value);           // Wvdd, um
bool ParamMaxVoidDepthLocation(const double* z, const double* e, int n, double spacingUm,
                               double& value);                                            // Wvddl, mm
bool ParamVoidCount(const double* z, const double* e, int n, double spacingUm, double& value);      // Wvdc, /cm
bool ParamMeanVoidAspect(const double* z, const double* e, int n, double spacingUm, double& value); // Wvdas
bool ParamMeanVoidMaxDepth(const double* z, const double* e, int n, double& value);                 // Wvdm, um
bool ParamMeanVoidWidth(const double* z, const double* e, int n, double spacingUm, double& value);  // Wvdmp, mm
bool ParamMeanVoidArea(const double* z, const double* e, int n, double spacingUm, double& value);   // Wvda, mm^2

// Opening family (convexity h = z - e).
bool ParamMaxConvexity(const double* z, const double* e, int n, double& value);            // Wcvx, um
bool ParamMaxConvexityLocation(const double* z, const double* e, int n, double spacingUm,
                               double& value);                                             // Wcvxl, mm
bool ParamMeanConvexityHeight(const double* z, const double* e, int n, double& value);     // Wcvxm, um

// Largest upper[k] - lower[k] over k = start .. end.
double MaxGapBetween(const double* lower, const double* upper, int start, int end);
// Mean gap over start .. end times (end - start) intervals of the spacing, um^2.
double GapArea(const double* lower, const double* upper, int start, int end, double spacingUm);

} // namespace rg
