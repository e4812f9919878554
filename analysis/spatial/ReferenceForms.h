#pragma once
// The plain O(n·w) forms of the sweeping and windowed parameters and of the correlation length,
// exactly as the parameters are defined, window by window. The library routines compute the same
// results faster; these forms are their oracles in tests and their yardstick in benchmarks.
namespace rg::reference {

bool SweepingRa(const double* z, int n, double windowMM, double spacingMM, double* value, double* locationMM);
bool SweepingRpm(const double* z, int n, int samplingLengths, double samplingLengthMM, double spacingMM,
                 double* value, double* locationMM);
bool Wseg(const double* z, int n, double spacingMM, double windowMM, double* value, double* locationMM);
bool LargestLocalSlope(const double* z, int n, double spacingMM, double windowMM, double* value,
                       double* locationMM);
bool CorrelationLength(const double* z, int n, double spacingUM, double thresholdPercent, double* value);

} // namespace rg::reference
