#pragma once
// Parameters that cut the evaluated profile into sampling lengths and combine the pieces:
// RzDIN, Rzi, Rmax (Ry, Rz1max), Rpm, Rvm, RzJIS and R3z. Heights in µm relative to the mean
// line; sampling length and spacing in mm. A routine that fails sets its value (and counts) to 0.
#include <vector>

namespace rg {

bool ParamMeanRz(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                 int* samplingLengths);
// Rzi: the mean Rz like RzDIN, and each sampling length's Rz in order into values[0 .. capacity).
// samplingLengths counts all of them; stored (never above capacity) says how many were written.
bool ParamRzPerSamplingLength(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                              int* samplingLengths, double* values, int capacity, int* stored);
bool ParamMaxRz(const double* z, int n, double samplingLengthMM, double spacingMM, double* value);
bool ParamMeanPeakHeight(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                         int* samplingLengths);
bool ParamMeanValleyDepth(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                          int* samplingLengths);
// Ten-point height; contributing counts the sampling lengths with at least one peak and valley.
bool ParamRzJis(const double* z, int n, double samplingLengthMM, double spacingMM, double* value,
                int* contributing);
bool ParamR3z(const double* z, int n, double samplingLengthMM, double spacingMM, double* value, int* contributing);

// The highest height of every run of heights above zero (a run also ends with the array).
int CollectRunPeakHeights(const double* z, int n, std::vector<double>& peaks);
// The depth (a positive number) of the lowest point of every run below zero.
int CollectRunValleyDepths(const double* z, int n, std::vector<double>& depths);
void SortDescending(double* values, int count);

} // namespace rg
