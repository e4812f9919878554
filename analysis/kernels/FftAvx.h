#pragma once
// The FFT's passes four butterflies at a time in AVX registers, on processors that have them
// (asked at run time; the rest of the program keeps to the x86-64 baseline). The same additions
// and multiplications in the same order as the passes of two, so the same values to the last bit:
// no fused multiply-add is used.

namespace rg {

// True where the processor and the system support AVX and the program was built with these passes.
bool FftWideLanesAvailable();

// The butterflies m = 0 … QuadEnd(P) − 1 of a pass of radix R (2, 3, 4, 5, 8 or 10) over the n
// points at re, im; the rest of m is left to the caller.
void FftStageQuads(int R, int n, int P, const double* twRe, const double* twIm, double* re, double* im);

} // namespace rg
