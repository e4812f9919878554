#pragma once
// Two doubles processed as one value, so that the FFT's passes handle two neighbouring butterflies
// at once with SSE2 (the x86-64 baseline); elsewhere the passes run one butterfly at a time.
#if defined(__SSE2__)
#include "analysis/kernels/FftRegister.h"

#define RG_FFT_PAIRS 1

namespace rg {

using PairRegister = double __attribute__((vector_size(16)));
using Pair = DoubleLanes<PairRegister>;
using PairLanes = RegisterLanes<PairRegister>;

inline Pair LoadPair(const double* p) { return PairLanes::Load(p); }
inline void StorePair(double* p, Pair a) { PairLanes::Store(p, a); }

} // namespace rg
#endif
