#pragma once
// Convex hulls that answer "which point of this stretch has the largest y - b·x" for any slope b
// in O(log size). Points are (index, sign × z[index]); sign -1 turns the upper hull into the
// lower one. The suffix hull grows to the left and can undo its latest additions, the prefix hull
// grows to the right: together they cover any window that straddles a block boundary.
//
// Each edge keeps the largest b for which its slope test "dy > b·dx" (in doubles) holds, so a query
// compares b with stored numbers only. While those numbers are in hull order the tests are
// monotone along the hull and a query walks from the previous answer instead of bisecting; any
// other hull is bisected as before. Both give the one index the plain bisection gives.
#include "analysis/numeric/LargeArray.h"

#include <cstddef>
#include <new>
#include <vector>

namespace rg::spatial_detail {

// Memory for the hulls of one scan: one block from the system (with huge pages where it is
// large enough) handed out in turn, and a further block only when it runs out; all of it goes back
// to the system when the arena goes. A scan's four hulls then cost a few faults rather than one
// per 4 KiB page, and, scanned in parts on helper threads, their memory goes back when the part
// ends rather than staying in the thread's arena of the heap.
class HullArena {
public:
    explicit HullArena(std::size_t bytes) { Grow(bytes); }
    void* Take(std::size_t bytes, std::size_t alignment) {
        std::size_t at = (used_ + alignment - 1) / alignment * alignment;
        if (at + bytes > blocks_.back().capacity()) {
            Grow(bytes + alignment);
            at = 0;
        }
        used_ = at + bytes;
        return blocks_.back().data() + at;
    }

private:
    void Grow(std::size_t bytes) {
        blocks_.emplace_back();
        blocks_.back().Ensure(bytes);
        used_ = 0;
    }
    std::vector<LargeArray<unsigned char>> blocks_;
    std::size_t used_ = 0;
};

// The hulls' arrays: from the arena given, else (a hull of its own) blocks mapped and unmapped
// one by one.
template <class T>
struct HullAllocator {
    using value_type = T;
    HullArena* arena = nullptr;
    HullAllocator() = default;
    explicit HullAllocator(HullArena* from) : arena(from) {}
    template <class U>
    HullAllocator(const HullAllocator<U>& other) noexcept : arena(other.arena) {}
    T* allocate(std::size_t n) {
        if (arena == nullptr) return MappedAllocator<T>().allocate(n);
        if (n > static_cast<std::size_t>(-1) / sizeof(T) / 2) throw std::bad_alloc();
        return static_cast<T*>(arena->Take(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (arena == nullptr) MappedAllocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const HullAllocator<U>& other) const noexcept {
        return arena == other.arena;
    }
};

template <class T>
using HullVector = std::vector<T, HullAllocator<T>>;

struct Edge {
    double threshold;  // NaN when its heights are not finite: then the slope test is made directly
    int disorder;      // edges up to this one that break the order or have no threshold
};

// The largest b with dy > b·dx as rounded (dx > 0); NaN when dy is not finite.
double SlopeThreshold(double dy, double dx);

class SuffixHull {
public:
    SuffixHull() = default;
    explicit SuffixHull(HullArena& arena)
        : hull_(HullAllocator<int>(&arena)), edges_(HullAllocator<Edge>(&arena)), undo_(HullAllocator<Undo>(&arena)) {}
    // What a hull of the given capacity takes of an arena.
    static std::size_t ArenaBytes(int capacity);
    void Reset(const double* z, double sign, int capacity);
    void AddLeft(int index);  // index below every index held
    void UndoLeft();          // takes back the latest AddLeft
    // The index whose sign·z - b·index is largest (the leftmost of equals); the hull must hold a point.
    int ArgMax(double b);

private:
    struct Undo {
        int top, position, previous;
        Edge edge;
    };
    double Y(int index) const { return sign_ * z_[index]; }
    bool Steeper(int edge, double b) const;
    const double* z_ = nullptr;
    double sign_ = 1.0;
    HullVector<int> hull_;      // hull_[0] is the rightmost point
    HullVector<Edge> edges_;    // edges_[i] joins hull_[i + 1] to hull_[i]
    int top_ = 0;
    int hint_ = 0;              // the previous answer's position
    HullVector<Undo> undo_;
};

class PrefixHull {
public:
    PrefixHull() = default;
    explicit PrefixHull(HullArena& arena) : hull_(HullAllocator<int>(&arena)), edges_(HullAllocator<Edge>(&arena)) {}
    static std::size_t ArenaBytes(int capacity);
    void Reset(const double* z, double sign, int capacity);
    void AddRight(int index);  // index above every index held
    bool Empty() const { return hull_.empty(); }
    int ArgMax(double b);

private:
    double Y(int index) const { return sign_ * z_[index]; }
    bool Steeper(int edge, double b) const;
    const double* z_ = nullptr;
    double sign_ = 1.0;
    HullVector<int> hull_;      // left to right
    HullVector<Edge> edges_;    // edges_[i] joins hull_[i] to hull_[i + 1]
    int hint_ = 0;
};

} // namespace rg::spatial_detail
