#pragma once
// x–z points gathered by a reader before StoreResampledPoints (PointListOutput.h) puts them into
// the caller's height buffer, and the scalings some readers apply to them first.
#include "importers/support/PointListOutput.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace rg {

struct PointPairs {
    std::vector<double> x, z;

    void Add(double xValue, double zValue) {
        x.push_back(xValue);
        z.push_back(zValue);
    }
    int Count() const { return static_cast<int>(x.size()); }
    // Room for the points a text of textBytes can hold (at least 4 bytes each), up to maxPoints.
    void Reserve(size_t textBytes, int maxPoints) {
        const size_t n = std::min(textBytes / 4 + 1, static_cast<size_t>(maxPoints < 0 ? 0 : maxPoints));
        x.reserve(n);
        z.reserve(n);
    }
    bool Full(int maxPoints) const { return Count() >= maxPoints; }
};

// Multiplies every value by the factor.
void ScaleValues(std::span<double> values, double factor);
// Largest minus smallest value; 0 for none.
double ValueSpan(std::span<const double> values);

} // namespace rg
