#pragma once
// Convex hulls that answer "which point of this stretch has the largest y - b·x" for any slope b
// in O(log size). Points are (index, sign × z[index]); sign -1 turns the upper hull into the
// lower one. The suffix hull grows to the left and can undo its latest additions, the prefix hull
// grows to the right: together they cover any window that straddles a block boundary.
#include <vector>

namespace rg::spatial_detail {

class SuffixHull {
public:
    void Reset(const double* z, double sign, int capacity);
    void AddLeft(int index);  // index below every index held
    void UndoLeft();          // takes back the latest AddLeft
    // The index whose sign·z - b·index is largest (the leftmost of equals); the hull must hold a point.
    int ArgMax(double b) const;

private:
    struct Undo {
        int top, position, previous;
    };
    double Y(int index) const { return sign_ * z_[index]; }
    bool Keeps(int left, int middle, int right) const;
    const double* z_ = nullptr;
    double sign_ = 1.0;
    std::vector<int> hull_;  // hull_[0] is the rightmost point
    int top_ = 0;
    std::vector<Undo> undo_;
};

class PrefixHull {
public:
    void Reset(const double* z, double sign, int capacity);
    void AddRight(int index);  // index above every index held
    bool Empty() const { return hull_.empty(); }
    int ArgMax(double b) const;

private:
    double Y(int index) const { return sign_ * z_[index]; }
    const double* z_ = nullptr;
    double sign_ = 1.0;
    std::vector<int> hull_;  // left to right
};

} // namespace rg::spatial_detail
