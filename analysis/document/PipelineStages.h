#pragma once
// The stages of the analysis pipeline that the numeric libraries fill in. Each lives in its own
// source file (FormStage.cpp, FilterStage.cpp, SpectrumStage.cpp, ParameterStages.cpp), so that
// bringing in a routine replaces only that file. A stage that has no routine yet fails, and the
// pipeline takes its fallback.
namespace rg {

class CRugolithDoc;
class Host;
class KernelWorkspace;

namespace pipeline {

// ---- Form (FormStage.cpp) -------------------------------------------------------------------
// Removes the form selected by FormRemovalType over the evaluation range (raw, form and residual
// buffers offset to EvalFirst, EvalCount points, data-reduction step, FileSpacingUM, the exclusion
// relative to EvalFirst), stores the form's results and sets WorkingSpacingUM and AppliedFormType.
// False (AppliedFormType untouched) when the type has no form function or its fit failed. A
// least-squares arc whose best circle is a straight line removes the least-squares line
// (AppliedFormType 1).
bool RemoveSelectedForm(CRugolithDoc& doc, int reductionStep);

// The mean over the evaluation range: FormMeanUM, FormCurve = mean, FormRemovedProfile = raw -
// mean, WorkingSpacingUM = FileSpacingUM. False when the range is empty.
bool RemoveMeanOverRange(CRugolithDoc& doc);

// Least-squares arc over the whole profile (no exclusion), writing the form buffers and
// WorkingSpacingUM like every form function; out: centre x in µm. False when the fit fails.
bool FitWholeProfileArc(CRugolithDoc& doc, int reductionStep, double& centreXUM);

// One asphere fit over the evaluation range with the inputs of the main pass; stores AsphereXMM,
// AsphereZMM, AsphereTilt. False when it fails.
bool FitAsphereOverRange(CRugolithDoc& doc, int reductionStep);

// ---- Filters (FilterStage.cpp) --------------------------------------------------------------
// The short-wave spline filter: input, output, spacing µm, count, cutoff mm, tension; out first,
// last and count of the valid stretch (first and last relative to the input). True when done.
// The workspace (may be null) holds the kernels' work arrays between runs.
bool ApplyLsSplineFilter(const double* input, double* output, double spacingUM, int count, double cutoffMM,
                         double tension, int& first, int& last, int& validCount,
                         KernelWorkspace* workspace = nullptr);

// The mean-line filter chosen by filterType (0 Gaussian, 1 spline Gaussian, 2 two-pass, 3 robust;
// other values have none and fail), in the mean-line filter call form.
bool ApplyMeanLineFilter(Host& host, int filterType, double splineTension, const double* input, double* output,
                         double spacingUM, int count, double cutoffMM, int& first, int& last, int& validCount,
                         KernelWorkspace* workspace = nullptr);
// The two-pass filter (filterType 2) from its first mean line, the Gaussian one, which output holds
// over meanLineFirst … meanLineFirst + meanLineCount − 1.
bool ApplyValleySuppression(const double* input, double* output, double spacingUM, int count, double cutoffMM,
                            int meanLineFirst, int meanLineCount, int& first, int& last, int& validCount,
                            KernelWorkspace* workspace = nullptr);

// ---- Spectrum (SpectrumStage.cpp) -----------------------------------------------------------
// Amplitude spectrum of count heights: amplitudes and phases (capacity count each; phases may be
// null), out the number of lines and the length of the transform they come from. True when done.
bool ComputeAmplitudeSpectrum(Host& host, const double* heights, int count, double* amplitude, double* phase,
                              int& lineCount, int& transformLength, KernelWorkspace* workspace = nullptr);

// ---- Parameters (ParameterStages.cpp) -------------------------------------------------------
// Highest peak and deepest valley (a positive depth) of n heights relative to their mean, µm.
// False when n < 1 or a height is not finite.
bool StretchPeakAndValley(const double* heights, int n, double& peak, double& valley);

} // namespace pipeline
} // namespace rg
