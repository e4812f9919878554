#pragma once
// x–z points gathered by a reader, handed to the equal-spacing resampler into the caller's
// height buffer.
#include "importers/ReaderCall.h"

#include <vector>

namespace rg {

struct PointList {
    std::vector<double> x, z;

    void Add(double xValue, double zValue) {
        x.push_back(xValue);
        z.push_back(zValue);
    }
    int Count() const { return static_cast<int>(x.size()); }
    bool Full(int maxPoints) const { return Count() >= maxPoints; }
    void Clear() {
        x.clear();
        z.clear();
    }
};

// Resamples the points (µm, tip radius in µm; 0 or below: no tip) into the call's heights and
// sets count and spacing. False, outputs untouched, when there are fewer than 2 points, more than
// the buffer holds, or the points span no length.
bool StoreResampled(ProfileReadCall& call, PointList& points, double tipRadiusUm = 0.0);

// Multiplies every value by the factor.
void ScaleValues(std::vector<double>& values, double factor);
// Largest minus smallest value; 0 for none.
double ValueSpan(const std::vector<double>& values);

} // namespace rg
