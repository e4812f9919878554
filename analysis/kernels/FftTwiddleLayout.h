#pragma once
// Where a pass keeps its twiddles e^(−2πi·m·j/(P·R)), 1 ≤ j < R, m < P: in the order the pass
// reads them, so that they come as one stream however far apart its butterflies' points lie. By
// quads of m (m = 4q … 4q + 3), in each quad by j, in each j the four m side by side, so that a
// pass taking four butterflies at once, or two, loads neighbouring values; the last P mod 4 values
// of m after the quads by pairs and then alone, in the same way. Functions of internal linkage:
// the units compiled for wider registers keep their own copies.

namespace rg::fft_layout {

// m below this lies in a quad.
static inline int QuadEnd(int P) { return P & ~3; }

static inline int TwiddleIndex(int P, int r, int m, int j) {
    const int quads = QuadEnd(P);
    if (m < quads) return (m >> 2) * 4 * (r - 1) + 4 * (j - 1) + (m & 3);
    const int t = m - quads, rest = P - quads, base = quads * (r - 1);
    if ((t | 1) < rest) return base + (t >> 1) * 2 * (r - 1) + 2 * (j - 1) + (t & 1);
    return base + t * (r - 1) + (j - 1);
}

// The distance between the twiddles of j and j + 1 for the same m.
static inline int TwiddleStep(int P, int m) {
    const int quads = QuadEnd(P);
    if (m < quads) return 4;
    return ((m - quads) | 1) < P - quads ? 2 : 1;
}

} // namespace rg::fft_layout
