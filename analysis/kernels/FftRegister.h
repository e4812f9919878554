#pragma once
// A vector register of doubles (Reg: a vector type of two, four … doubles) taken as one value, with the operations
// the FFT's butterflies use, lane by lane. Internal linkage: each unit, compiled for its own
// instruction set, has its own copy.
#include <cstring>

namespace rg {
namespace {

template <class Reg>
struct DoubleLanes {
    static constexpr int kWidth = static_cast<int>(sizeof(Reg) / sizeof(double));
    Reg v;
    DoubleLanes() = default;
    DoubleLanes(Reg x) : v(x) {}
    explicit DoubleLanes(double x) {
        for (int i = 0; i < kWidth; ++i) v[i] = x;
    }
};

template <class Reg>
inline DoubleLanes<Reg> operator+(DoubleLanes<Reg> a, DoubleLanes<Reg> b) { return a.v + b.v; }
template <class Reg>
inline DoubleLanes<Reg> operator-(DoubleLanes<Reg> a, DoubleLanes<Reg> b) { return a.v - b.v; }
template <class Reg>
inline DoubleLanes<Reg> operator*(DoubleLanes<Reg> a, DoubleLanes<Reg> b) { return a.v * b.v; }
template <class Reg>
inline DoubleLanes<Reg> operator*(double a, DoubleLanes<Reg> b) { return DoubleLanes<Reg>(a).v * b.v; }
template <class Reg>
inline DoubleLanes<Reg> operator*(DoubleLanes<Reg> a, double b) { return a.v * DoubleLanes<Reg>(b).v; }

// The lanes as a pass of the FFT takes them: kWidth neighbouring butterflies in one value, read
// from and written to memory of any alignment.
template <class Reg>
struct RegisterLanes {
    using Value = DoubleLanes<Reg>;
    static constexpr int kWidth = Value::kWidth;
    static Value Load(const double* p) {
        Reg r;
        std::memcpy(&r, p, sizeof r);
        return r;
    }
    static void Store(double* p, Value x) { std::memcpy(p, &x.v, sizeof x.v); }
};

} // namespace
} // namespace rg
