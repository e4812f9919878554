#include "analysis/spatial/WindowHulls.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rg::spatial_detail {

namespace {

// True when the middle point lies strictly above the segment between its neighbours.
inline bool Above(double xl, double yl, double xm, double ym, double xr, double yr) {
    return (xm - xl) * (yr - yl) - (ym - yl) * (xr - xl) < 0.0;
}

// The first of count tests that holds (count when none), for tests that fail up to some point and
// hold from there on; gallops out from the hint, then bisects.
template <class Test>
int FirstHolding(int count, int hint, const Test& holds) {
    int lo = -1, hi = count;  // holds(lo) is false, holds(hi) true or hi == count
    const int h = hint < 0 ? 0 : (hint > count ? count : hint);
    if (h == count || holds(h)) {
        hi = h;
        for (int step = 1;; step *= 2) {
            const int probe = hi - step;
            if (probe < 0) break;
            if (!holds(probe)) {
                lo = probe;
                break;
            }
            hi = probe;
        }
    } else {
        lo = h;
        for (int step = 1;; step *= 2) {
            const int probe = lo + step;
            if (probe >= count) break;
            if (holds(probe)) {
                hi = probe;
                break;
            }
            lo = probe;
        }
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (holds(mid)) hi = mid;
        else lo = mid;
    }
    return hi;
}

} // namespace

namespace {

// std::nextafter towards +∞ and −∞ for finite x, without the library call: the neighbours of a
// double are those of its bit pattern read as a signed magnitude (−0 and +0 both step to the
// smallest subnormal of the side they step to).
double NextUp(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if ((bits << 1) == 0) bits = 1;
    else bits += (bits >> 63) ? -1 : 1;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

double NextDown(double x) { return -NextUp(-x); }

} // namespace

double SlopeThreshold(double dy, double dx) {
    // b ↦ b·dx rounded is monotone, so the b that pass form a down-set; the quotient lies within
    // an ulp or two of its top.
    double b = dy / dx;
    if (!std::isfinite(dy) || !std::isfinite(b)) return std::numeric_limits<double>::quiet_NaN();
    if (b * dx < dy) {
        for (double up = NextUp(b); up * dx < dy; up = NextUp(up)) b = up;
    } else {
        do b = NextDown(b);
        while (!(b * dx < dy));
    }
    return b;
}

std::size_t SuffixHull::ArenaBytes(int capacity) {
    const std::size_t n = static_cast<std::size_t>(capacity) + 1;
    return n * (sizeof(int) + sizeof(Edge) + sizeof(Undo)) + 3 * alignof(Undo);
}

void SuffixHull::Reset(const double* z, double sign, int capacity) {
    z_ = z;
    sign_ = sign;
    hull_.assign(static_cast<std::size_t>(capacity) + 1, 0);
    edges_.assign(static_cast<std::size_t>(capacity) + 1, Edge{0.0, 0});
    undo_.clear();
    undo_.reserve(static_cast<std::size_t>(capacity));
    top_ = 0;
    hint_ = 0;
}

bool SuffixHull::Steeper(int edge, double b) const {
    const double t = edges_[edge].threshold;
    if (t == t) return b <= t;
    const int l = hull_[edge + 1], r = hull_[edge];
    return Y(r) - Y(l) > b * (r - l);
}

void SuffixHull::AddLeft(int index) {
    int position = top_;
    if (top_ >= 2) {
        // The kept vertices are a run hull_[0 .. k]; find its end by bisection. The new point's
        // coordinates are the same in every test; which way a test goes is as good as random, so
        // the bounds move without branches.
        const double xl = index, yl = Y(index);
        const int* hull = hull_.data();
        int lo = 1, hi = top_ - 1, kept = 0;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const int m = hull[mid], r = hull[mid - 1];
            const bool keeps = Above(xl, yl, m, Y(m), r, Y(r));
            kept = keeps ? mid : kept;
            lo = keeps ? mid + 1 : lo;
            hi = keeps ? hi : mid - 1;
        }
        position = kept + 1;
    }
    const int e = position - 1;  // the one edge that changes
    undo_.push_back({top_, position, hull_[position], e >= 0 ? edges_[e] : Edge{0.0, 0}});
    hull_[position] = index;
    top_ = position + 1;
    if (e >= 0) {
        const int r = hull_[e];
        const double t = SlopeThreshold(Y(r) - Y(index), r - index);
        // Slopes grow with the edge number: so must the thresholds.
        const bool disordered = !(t == t) || (e > 0 && edges_[e - 1].threshold > t);
        edges_[e] = {t, (e > 0 ? edges_[e - 1].disorder : 0) + (disordered ? 1 : 0)};
    }
}

void SuffixHull::UndoLeft() {
    const Undo u = undo_.back();
    undo_.pop_back();
    hull_[u.position] = u.previous;
    if (u.position >= 1) edges_[u.position - 1] = u.edge;
    top_ = u.top;
}

int SuffixHull::ArgMax(double b) {
    // Edge i joins hull_[i + 1] (left) to hull_[i] (right); its slope grows with i. The answer is
    // the right end of the first edge steeper than b, or the leftmost vertex.
    const int edges = top_ - 1;
    if (edges >= 1 && edges_[edges - 1].disorder == 0) {
        hint_ = FirstHolding(edges, hint_, [&](int i) { return b <= edges_[i].threshold; });
        return hull_[hint_];
    }
    int lo = 0, hi = top_ - 2, answer = top_ - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (Steeper(mid, b)) {
            answer = mid;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return hull_[answer];
}

std::size_t PrefixHull::ArenaBytes(int capacity) {
    return static_cast<std::size_t>(capacity) * (sizeof(int) + sizeof(Edge)) + 2 * alignof(Edge);
}

void PrefixHull::Reset(const double* z, double sign, int capacity) {
    z_ = z;
    sign_ = sign;
    hull_.clear();
    hull_.reserve(static_cast<std::size_t>(capacity));
    edges_.clear();
    edges_.reserve(static_cast<std::size_t>(capacity));
    hint_ = 0;
}

bool PrefixHull::Steeper(int edge, double b) const {
    const double t = edges_[edge].threshold;
    if (t == t) return b <= t;
    const int l = hull_[edge], r = hull_[edge + 1];
    return Y(r) - Y(l) > b * (r - l);
}

void PrefixHull::AddRight(int index) {
    while (hull_.size() >= 2) {
        const int l = hull_[hull_.size() - 2], m = hull_.back();
        if (Above(l, Y(l), m, Y(m), index, Y(index))) break;
        hull_.pop_back();
        edges_.pop_back();
    }
    if (!hull_.empty()) {
        const int l = hull_.back();
        const double t = SlopeThreshold(Y(index) - Y(l), index - l);
        // Slopes fall along the hull: so must the thresholds.
        const bool disordered = !(t == t) || (!edges_.empty() && edges_.back().threshold < t);
        edges_.push_back({t, (edges_.empty() ? 0 : edges_.back().disorder) + (disordered ? 1 : 0)});
    }
    hull_.push_back(index);
}

int PrefixHull::ArgMax(double b) {
    // Edge i joins hull_[i] to hull_[i + 1]; slopes fall with i. The answer is the left end of the
    // first edge not steeper than b, or the rightmost vertex.
    const int edges = static_cast<int>(edges_.size());
    if (edges >= 1 && edges_.back().disorder == 0) {
        hint_ = FirstHolding(edges, hint_, [&](int i) { return !(b <= edges_[i].threshold); });
        return hull_[hint_];
    }
    int lo = 0, hi = edges - 1, answer = static_cast<int>(hull_.size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (!Steeper(mid, b)) {
            answer = mid;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return hull_[answer];
}

} // namespace rg::spatial_detail
