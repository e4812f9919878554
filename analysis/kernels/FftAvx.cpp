// Compiled with AVX enabled (and nothing else: no fused multiply-add). Called only where
// FftWideLanesAvailable() says so. Everything here but the entry point has internal linkage,
// so that no AVX code stands in for code of the other units.
#include "analysis/kernels/FftAvx.h"

#if defined(RG_FFT_AVX)
#include "analysis/kernels/FftButterflies.h"
#include "analysis/kernels/FftTwiddleLayout.h"

#include <immintrin.h>
#endif

namespace rg {

#if defined(RG_FFT_AVX)

namespace {

struct Quad {
    __m256d v;
    Quad() = default;
    Quad(__m256d x) : v(x) {}
    explicit Quad(double x) : v(_mm256_set1_pd(x)) {}
};

inline Quad operator+(Quad a, Quad b) { return _mm256_add_pd(a.v, b.v); }
inline Quad operator-(Quad a, Quad b) { return _mm256_sub_pd(a.v, b.v); }
inline Quad operator*(Quad a, Quad b) { return _mm256_mul_pd(a.v, b.v); }
inline Quad operator*(double a, Quad b) { return _mm256_mul_pd(_mm256_set1_pd(a), b.v); }
inline Quad operator*(Quad a, double b) { return _mm256_mul_pd(a.v, _mm256_set1_pd(b)); }
inline Quad Load(const double* p) { return _mm256_loadu_pd(p); }
inline void Store(double* p, Quad a) { _mm256_storeu_pd(p, a.v); }

template <int R>
void StageQuads(int n, int P, const double* twRe, const double* twIm, double* re, double* im) {
    const int span = P * R;
    const int quads = fft_layout::QuadEnd(P);
    for (int base = 0; base < n; base += span) {
        double* br = re + base;
        double* bi = im + base;
        for (int m = 0; m < quads; m += 4) {
            Quad xr[R], xi[R];
            xr[0] = Load(br + m);
            xi[0] = Load(bi + m);
            const double* quadRe = twRe + m * (R - 1);
            const double* quadIm = twIm + m * (R - 1);
            for (int j = 1; j < R; ++j) {
                const Quad a = Load(br + m + j * P), b = Load(bi + m + j * P);
                const Quad wr = Load(quadRe + 4 * (j - 1)), wi = Load(quadIm + 4 * (j - 1));
                xr[j] = a * wr - b * wi;
                xi[j] = a * wi + b * wr;
            }
            Butterfly<R>::Run(xr, xi);
            for (int q = 0; q < R; ++q) {
                Store(br + m + q * P, xr[q]);
                Store(bi + m + q * P, xi[q]);
            }
        }
    }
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
