/*
 * Computes small DFTs X_q = Σ_j x_j·e^(−2πi·jq/r) in place on separate real and imaginary arrays,
 * with the element type T left open so that the same code serves plain doubles and the register
 * lanes of the passes. Radices 8 and 10 split into even and odd halves, run the radix 4 or 5
 * butterfly on each, and join them with fixed twiddles. The general odd butterfly instead hands
 * each result to a store callback, leaving its input untouched. T needs only binary +, −, × and a
 * scalar ×; nothing here uses unary negation.
 */
#pragma once
// Small DFTs X_q = Σ_j x_j·e^(−2πi·jq/r) on the stack: dedicated ones for the radices 2, 3, 4, 5,
// 8 and 10, and a general one for any odd radix.

namespace rg {

// OddButterfly indexes its scratch arrays 1 … (r − 1)/2; an odd r ≤ 500 is at most 499, so the
// index is at most 249 and fits.
inline constexpr int kHalfOddScratch = 251;  // (500 − 1) / 2 + 1

template <int R>
struct Butterfly;

template <>
struct Butterfly<2> {
    template <class T>
    static inline void Run(T* r, T* i) {
        const T ar = r[0], ai = i[0];
        r[0] = ar + r[1]; i[0] = ai + i[1];
        r[1] = ar - r[1]; i[1] = ai - i[1];
    }
};

template <>
struct Butterfly<3> {
    template <class T>
    static inline void Run(T* r, T* i) {
        // X_1 = x_0 − t1/2 − i·s·(x_1 − x_2) and X_2 = x_0 − t1/2 + i·s·(x_1 − x_2), with t1 = x_1
        // + x_2.
        constexpr double s = 0.86602540378443864676;  // sin(2π/3)
        const T t1r = r[1] + r[2], t1i = i[1] + i[2];
        const T t2r = r[0] - 0.5 * t1r, t2i = i[0] - 0.5 * t1i;
        const T t3r = s * (r[1] - r[2]), t3i = s * (i[1] - i[2]);
        r[0] = r[0] + t1r; i[0] = i[0] + t1i;
        r[1] = t2r + t3i; i[1] = t2i - t3r;
        r[2] = t2r - t3i; i[2] = t2i + t3r;
    }
};

template <>
struct Butterfly<4> {
    template <class T>
    static inline void Run(T* r, T* i) {
        const T t0r = r[0] + r[2], t0i = i[0] + i[2];
        const T t1r = r[0] - r[2], t1i = i[0] - i[2];
        const T t2r = r[1] + r[3], t2i = i[1] + i[3];
        const T t3r = r[1] - r[3], t3i = i[1] - i[3];
        r[0] = t0r + t2r; i[0] = t0i + t2i;
        r[2] = t0r - t2r; i[2] = t0i - t2i;
        r[1] = t1r + t3i; i[1] = t1i - t3r;  // t1 − i·t3
        r[3] = t1r - t3i; i[3] = t1i + t3r;  // t1 + i·t3
    }
};

template <>
struct Butterfly<5> {
    template <class T>
    static inline void Run(T* r, T* i) {
        // c1 = cos(2π/5), c2 = cos(4π/5), s1 = sin(2π/5), s2 = sin(4π/5); pairs 1,4 and 2,3 share
        // them.
        constexpr double c1 = 0.30901699437494742410, c2 = -0.80901699437494742410;
        constexpr double s1 = 0.95105651629515357212, s2 = 0.58778525229247312917;
        const T a1r = r[1] + r[4], a1i = i[1] + i[4], b1r = r[1] - r[4], b1i = i[1] - i[4];
        const T a2r = r[2] + r[3], a2i = i[2] + i[3], b2r = r[2] - r[3], b2i = i[2] - i[3];
        const T pr = r[0] + c1 * a1r + c2 * a2r, pi = i[0] + c1 * a1i + c2 * a2i;
        const T qr = r[0] + c2 * a1r + c1 * a2r, qi = i[0] + c2 * a1i + c1 * a2i;
        const T ur = s1 * b1r + s2 * b2r, ui = s1 * b1i + s2 * b2i;
        // For X_2 the sines are sin(4π/5) for pair 1 and sin(8π/5) = −sin(2π/5) for pair 2, hence
        // s2·b1 − s1·b2.
        const T vr = s2 * b1r - s1 * b2r, vi = s2 * b1i - s1 * b2i;
        r[0] = r[0] + a1r + a2r; i[0] = i[0] + a1i + a2i;
        r[1] = pr + ui; i[1] = pi - ur;
        r[4] = pr - ui; i[4] = pi + ur;
        r[2] = qr + vi; i[2] = qi - vr;
        r[3] = qr - vi; i[3] = qi + vr;
    }
};

template <>
struct Butterfly<8> {
    template <class T>
    static inline void Run(T* r, T* i) {
        constexpr double h = 0.70710678118654752440;
        // E and O are 4-point DFTs of the even and odd inputs; X_k = E_k + w8^k·O_k and X_(k+4) =
        // E_k − w8^k·O_k.
        T er[4] = {r[0], r[2], r[4], r[6]}, ei[4] = {i[0], i[2], i[4], i[6]};
        T orr[4] = {r[1], r[3], r[5], r[7]}, oi[4] = {i[1], i[3], i[5], i[7]};
        Butterfly<4>::Run(er, ei);
        Butterfly<4>::Run(orr, oi);
        // w8^k · O_k with w8 = e^(−iπ/4)
        const T w1r = h * (orr[1] + oi[1]), w1i = h * (oi[1] - orr[1]);
        // Times w8^2 = −i: (a + ib)·(−i) = b − ia; written as 0 − a because T has no unary minus.
        const T w2r = oi[2], w2i = T(0.0) - orr[2];
        // Times w8^3 = −h − ih: the real part is h·(b − a) and the imaginary part is −h·(a + b).
        const T w3r = h * (oi[3] - orr[3]), w3i = (-h) * (orr[3] + oi[3]);
        r[0] = er[0] + orr[0]; i[0] = ei[0] + oi[0];
        r[4] = er[0] - orr[0]; i[4] = ei[0] - oi[0];
        r[1] = er[1] + w1r; i[1] = ei[1] + w1i;
        r[5] = er[1] - w1r; i[5] = ei[1] - w1i;
        r[2] = er[2] + w2r; i[2] = ei[2] + w2i;
        r[6] = er[2] - w2r; i[6] = ei[2] - w2i;
        r[3] = er[3] + w3r; i[3] = ei[3] + w3i;
        r[7] = er[3] - w3r; i[7] = ei[3] - w3i;
    }
};

template <>
struct Butterfly<10> {
    template <class T>
    static inline void Run(T* r, T* i) {
        // cos and −sin of 2πk/10, k = 1 … 4
        constexpr double wr[5] = {1.0, 0.80901699437494742410, 0.30901699437494742410, -0.30901699437494742410,
                                  -0.80901699437494742410};
        constexpr double wi[5] = {0.0, -0.58778525229247312917, -0.95105651629515357212, -0.95105651629515357212,
                                  -0.58778525229247312917};
        T er[5] = {r[0], r[2], r[4], r[6], r[8]}, ei[5] = {i[0], i[2], i[4], i[6], i[8]};
        T orr[5] = {r[1], r[3], r[5], r[7], r[9]}, oi[5] = {i[1], i[3], i[5], i[7], i[9]};
        Butterfly<5>::Run(er, ei);
        Butterfly<5>::Run(orr, oi);
        // Same join as radix 8, with w10^k = wr[k] + i·wi[k] and X_(k+5) = E_k − w10^k·O_k.
        for (int k = 0; k < 5; ++k) {
            const T tr = orr[k] * wr[k] - oi[k] * wi[k];
            const T ti = orr[k] * wi[k] + oi[k] * wr[k];
            r[k] = er[k] + tr; i[k] = ei[k] + ti;
            r[k + 5] = er[k] - tr; i[k + 5] = ei[k] - ti;
        }
    }
};

// General odd radix r: pairs j and r − j share their cosines and sines, halving the work.
// cosT[k] = cos(2πk/r), sinT[k] = sin(2πk/r). The results go to store(q, re, im).
template <class T, class Store>
inline void OddButterfly(int r, const double* cosT, const double* sinT, const T* xr, const T* xi, Store store) {
    const int half = (r - 1) / 2;
    T ar[kHalfOddScratch], ai[kHalfOddScratch], br[kHalfOddScratch], bi[kHalfOddScratch];
    T sumR = xr[0], sumI = xi[0];
    for (int j = 1; j <= half; ++j) {
        ar[j] = xr[j] + xr[r - j]; ai[j] = xi[j] + xi[r - j];
        br[j] = xr[j] - xr[r - j]; bi[j] = xi[j] - xi[r - j];
        sumR = sumR + ar[j]; sumI = sumI + ai[j];
    }
    store(0, sumR, sumI);
    // Each q forms X_q and its mirror X_(r−q) together, so q stops at half and each of the r
    // outputs is stored once.
    for (int q = 1; q <= half; ++q) {
        T Rr = xr[0], Ri = xi[0], Sr = T(0.0), Si = T(0.0);
        int k = 0;
        for (int j = 1; j <= half; ++j) {
            // k tracks j·q mod r by adding q and subtracting r at most once; it stays in 0 … r − 1
            // because q < r. For r = 7, q = 3 it runs 3, 6, 2.
            k += q;
            if (k >= r) k -= r;
            const double c = cosT[k], s = sinT[k];
            Rr = Rr + c * ar[j]; Ri = Ri + c * ai[j];
            Sr = Sr + s * br[j]; Si = Si + s * bi[j];
        }
        // X_q = R − i·S, X_(r−q) = R + i·S
        store(q, Rr + Si, Ri - Sr);
        store(r - q, Rr - Si, Ri + Sr);
    }
}

} // namespace rg
