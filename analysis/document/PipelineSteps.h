#pragma once
// Small steps of the pipeline that work on plain numbers, kept apart so they can be checked
// without running a whole analysis.
namespace rg::pipeline {

// A valid range of a profile's points: first and last index (inclusive) and count.
struct PointRange {
    int first = 0;
    int last = 0;
    int count = 0;
};

// The user's end discard of u points on the stretch a mean-line filter left of primaryCount
// points: taken when u lies above the filter's own start trim and below half its count; the
// result never reaches past the stretch the filter wrote.
PointRange DiscardEnds(PointRange filtered, int primaryCount, double u);

// Wavelengths (mm) of the lines of an amplitude spectrum taken from a transform of
// transformLength points at the given spacing: line i has i periods in the transform, so its
// wavelength is the transform length over i; line 0 gets the transform length itself.
void FillSpectrumWavelengths(double* wavelengthMM, int lineCount, int transformLength, double spacingUM);

} // namespace rg::pipeline
