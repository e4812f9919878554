#pragma once
// Two doubles processed as one value, so that the FFT's passes handle two neighbouring butterflies
// at once with SSE2 (the x86-64 baseline); elsewhere the passes run one butterfly at a time.
#if defined(__SSE2__)
#include <emmintrin.h>
#define RG_FFT_PAIRS 1

namespace rg {

struct Pair {
    __m128d v;
    Pair() = default;
    Pair(__m128d x) : v(x) {}
    explicit Pair(double x) : v(_mm_set1_pd(x)) {}
};

inline Pair operator+(Pair a, Pair b) { return _mm_add_pd(a.v, b.v); }
inline Pair operator-(Pair a, Pair b) { return _mm_sub_pd(a.v, b.v); }
inline Pair operator*(Pair a, Pair b) { return _mm_mul_pd(a.v, b.v); }
inline Pair operator*(double a, Pair b) { return _mm_mul_pd(_mm_set1_pd(a), b.v); }
inline Pair operator*(Pair a, double b) { return _mm_mul_pd(a.v, _mm_set1_pd(b)); }
inline Pair LoadPair(const double* p) { return _mm_loadu_pd(p); }
inline void StorePair(double* p, Pair a) { _mm_storeu_pd(p, a.v); }

} // namespace rg
#endif
