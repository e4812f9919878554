#pragma once
// The sample asphere of the asphere tests and a field-by-field comparison of two records.
#include "analysis/document/RugolithDoc.h"

#include <gtest/gtest.h>

namespace rg::test {

// Convex, even terms A4 … A10, x fixed with its start a third of a millimetre.
inline AsphereRecord SampleRecord() {
    AsphereRecord r;
    r.Coefficients[3] = -1.32128878e-06;
    r.Coefficients[5] = 1.037349451e-10;
    r.Coefficients[7] = -2.759186935e-14;
    r.Coefficients[9] = 3.902915782e-18;
    r.NumCoefficients = 10;
    r.AsphereXFixed = true;
    r.AsphereXPositionMethod = 2;
    r.AsphereXStartMM = 1.0 / 3.0;
    return r;
}

inline void ExpectSameRecord(const AsphereRecord& a, const AsphereRecord& b) {
    EXPECT_EQ(a.NumCoefficients, b.NumCoefficients);
    EXPECT_EQ(a.C_CurvatureMM, b.C_CurvatureMM);
    EXPECT_EQ(a.E_ConicConstant, b.E_ConicConstant);
    for (int i = 0; i < kAsphereCoefficientCapacity; ++i) EXPECT_EQ(a.Coefficients[i], b.Coefficients[i]) << i;
    EXPECT_EQ(a.RadiusMethod, b.RadiusMethod);
    EXPECT_EQ(a.ConicMethod, b.ConicMethod);
    EXPECT_EQ(a.EvenTermsOnly, b.EvenTermsOnly);
    EXPECT_EQ(a.AsphereXFixed, b.AsphereXFixed);
    EXPECT_EQ(a.AsphereXPositionMethod, b.AsphereXPositionMethod);
    EXPECT_EQ(a.AsphereXStartMM, b.AsphereXStartMM);
}

} // namespace rg::test
