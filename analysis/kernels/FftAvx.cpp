// Compiled with AVX enabled (and nothing else: no fused multiply-add). Called only where
// FftWideLanesAvailable() says so. Everything here but the entry point has internal linkage,
// so that no AVX code stands in for code of the other units.
#include "analysis/kernels/FftAvx.h"

#if defined(RG_FFT_AVX)
#include "analysis/kernels/FftPass.h"
#include "analysis/kernels/FftRegister.h"
#include "analysis/kernels/FftTwiddleLayout.h"
#endif

namespace rg {

#if defined(RG_FFT_AVX)

namespace {

using QuadRegister = double __attribute__((vector_size(32)));
using QuadLanes = RegisterLanes<QuadRegister>;

template <int R>
void StageQuads(int n, int P, const double* twRe, const double* twIm, double* re, double* im) {
    PassInLanes<R, QuadLanes>(n, P, 0, fft_layout::QuadEnd(P), twRe, twIm, re, im);
}

} // namespace

void FftStageQuads(int R, int n, int P, const double* twRe, const double* twIm, double* re, double* im) {
    switch (R) {
    case 2: StageQuads<2>(n, P, twRe, twIm, re, im); break;
    case 3: StageQuads<3>(n, P, twRe, twIm, re, im); break;
    case 4: StageQuads<4>(n, P, twRe, twIm, re, im); break;
    case 5: StageQuads<5>(n, P, twRe, twIm, re, im); break;
    case 8: StageQuads<8>(n, P, twRe, twIm, re, im); break;
    case 10: StageQuads<10>(n, P, twRe, twIm, re, im); break;
    default: break;
    }
}

#else

void FftStageQuads(int, int, int, const double*, const double*, double*, double*) {}

#endif

} // namespace rg
