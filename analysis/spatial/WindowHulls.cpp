#include "analysis/spatial/WindowHulls.h"

#include <cstddef>

namespace rg::spatial_detail {

namespace {

// True when the middle point lies strictly above the segment between its neighbours.
inline bool Above(double xl, double yl, double xm, double ym, double xr, double yr) {
    return (xm - xl) * (yr - yl) - (ym - yl) * (xr - xl) < 0.0;
}

} // namespace

void SuffixHull::Reset(const double* z, double sign, int capacity) {
    z_ = z;
    sign_ = sign;
    hull_.assign(static_cast<std::size_t>(capacity) + 1, 0);
    undo_.clear();
    undo_.reserve(static_cast<std::size_t>(capacity));
    top_ = 0;
}

bool SuffixHull::Keeps(int left, int middle, int right) const {
    return Above(left, Y(left), middle, Y(middle), right, Y(right));
}

void SuffixHull::AddLeft(int index) {
    int position = top_;
    if (top_ >= 2) {
        // The kept vertices are a run hull_[0 .. k]; find its end by bisection.
        int lo = 1, hi = top_ - 1, kept = 0;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (Keeps(index, hull_[mid], hull_[mid - 1])) {
                kept = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        position = kept + 1;
    }
    undo_.push_back({top_, position, hull_[position]});
    hull_[position] = index;
    top_ = position + 1;
}

void SuffixHull::UndoLeft() {
    const Undo u = undo_.back();
    undo_.pop_back();
    hull_[u.position] = u.previous;
    top_ = u.top;
}

int SuffixHull::ArgMax(double b) const {
    // Edge i joins hull_[i + 1] (left) to hull_[i] (right); its slope grows with i. The answer is
    // the right end of the first edge steeper than b, or the leftmost vertex.
    int lo = 0, hi = top_ - 2, answer = top_ - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int l = hull_[mid + 1], r = hull_[mid];
        if (Y(r) - Y(l) > b * (r - l)) {
            answer = mid;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return hull_[answer];
}

void PrefixHull::Reset(const double* z, double sign, int capacity) {
    z_ = z;
    sign_ = sign;
    hull_.clear();
    hull_.reserve(static_cast<std::size_t>(capacity));
}

void PrefixHull::AddRight(int index) {
    while (hull_.size() >= 2) {
        const int l = hull_[hull_.size() - 2], m = hull_.back();
        if (Above(l, Y(l), m, Y(m), index, Y(index))) break;
        hull_.pop_back();
    }
    hull_.push_back(index);
}

int PrefixHull::ArgMax(double b) const {
    // Edge i joins hull_[i] to hull_[i + 1]; slopes fall with i. The answer is the left end of the
    // first edge not steeper than b, or the rightmost vertex.
    int lo = 0, hi = static_cast<int>(hull_.size()) - 2, answer = static_cast<int>(hull_.size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int l = hull_[mid], r = hull_[mid + 1];
        if (!(Y(r) - Y(l) > b * (r - l))) {
            answer = mid;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return hull_[answer];
}

} // namespace rg::spatial_detail
