// Powell reaching the bottom of hard objectives: a narrow valley between two parameters that act
// almost alike, and a minimum of zero.
#include "analysis/kernels/ConjugateDirections.h"
#include "analysis/kernels/Powell.h"

#include "platform/core/ScriptedHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace rg {
namespace {

// Residuals of a line-like model whose second parameter differs from the first only by a small
// cubic term: p0·x + p1·(x + 0.002·x³) + p2 − y on x in [−1, 1], y made with (0.3, −0.2, 0.05).
constexpr int kPoints = 201;
double X(int i) { return -1.0 + 2.0 * i / (kPoints - 1); }
double Model(const double* p, double x) { return p[0] * x + p[1] * (x + 0.002 * x * x * x) + p[2]; }
const double kTruth[3] = {0.3, -0.2, 0.05};

void ValleyResiduals(const double* p, double* e) {
    for (int i = 0; i < kPoints; ++i) e[i] = Model(p, X(i)) - Model(kTruth, X(i));
}

double ValleyObjective(const double* p) {
    std::vector<double> e(kPoints);
    ValleyResiduals(p, e.data());
    double sum = 0.0;
    for (const double v : e) sum += v * v;
    return sum;
}

// aᵀ·JᵀJ·b of the (linear) model: the residual change along a times that along b.
double GInner(const double* a, const double* b) {
    double sum = 0.0;
    for (int i = 0; i < kPoints; ++i) sum += Model(a, X(i)) * Model(b, X(i));
    return sum;
}

TEST(ConjugateDirections, NarrowValleyIsCrossedInAFewIterations) {
    const double start[3] = {0.0, 0.0, 0.0};
    const double steps[3] = {0.1, 0.1, 0.1};
    double directions[9];
    ASSERT_TRUE(ConjugateDirections(ValleyResiduals, kPoints, start, steps, 3, directions));
    double column[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) column[i][j] = directions[j * 3 + i];
    // Mutually conjugate, each keeping its own step and compensating moves no larger than the steps.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(column[i][i], steps[i]) << i;
        for (int j = 0; j < 3; ++j) EXPECT_LE(std::fabs(column[i][j]), 2.0 * 0.1) << i << j;
        for (int j = i + 1; j < 3; ++j) {
            const double cosine =
                GInner(column[i], column[j]) / std::sqrt(GInner(column[i], column[i]) * GInner(column[j], column[j]));
            EXPECT_LT(std::fabs(cosine), 1e-9) << i << j;
        }
    }
    double p[3] = {0.0, 0.0, 0.0};
    int iterations = 0;
    double minimum = 0.0;
    ScriptedHost host;
    EXPECT_EQ(1, PowellIterate("Fitting", p, directions, 3, 1e-6, iterations, minimum, ValleyObjective, &host));
    EXPECT_LE(iterations, 5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], kTruth[k], 1e-6) << k;
    EXPECT_TRUE(host.messages.empty());
}

TEST(ConjugateDirections, RedundantOrUndefinedParameters) {
    // p1 acts exactly like p0: its direction comes out as the null move (p1 up, p0 down), finite.
    const ResidualFunction twins = [](const double* p, double* e) {
        for (int i = 0; i < kPoints; ++i) e[i] = (p[0] + p[1]) * X(i) + p[2] - 0.1;
    };
    const double start[3] = {0.0, 0.0, 0.0};
    const double steps[3] = {0.1, 0.1, 0.05};
    double d[9];
    ASSERT_TRUE(ConjugateDirections(twins, kPoints, start, steps, 3, d));
    for (const double v : d) EXPECT_TRUE(std::isfinite(v));
    int null = 0;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(d[0 * 3 + i] + d[1 * 3 + i]) < 1e-12 && std::fabs(d[2 * 3 + i]) < 1e-12 &&
            std::fabs(d[0 * 3 + i]) > 0.05)
            ++null;
    EXPECT_EQ(null, 1);
    // Residuals that are not finite: the plain axis steps, and false.
    const ResidualFunction undefined = [](const double*, double* e) {
        for (int i = 0; i < kPoints; ++i) e[i] = std::numeric_limits<double>::quiet_NaN();
    };
    ASSERT_FALSE(ConjugateDirections(undefined, kPoints, start, steps, 3, d));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d[j * 3 + i], i == j ? steps[i] : 0.0);
}

TEST(Powell, MinimumOfZeroConverges) {
    // Flat-bottomed bowls q^k with minimum 0: the values keep falling by large factors right down
    // to nothing, so a purely relative test is met late or never.
    for (const int power : {3, 4, 6}) {
        for (const int n : {3, 4}) {
            const Objective bowl = [=](const double* p) {
                double q = 0.0;
                for (int i = 0; i < n; ++i) {
                    const double a = p[i] - 0.3 * (i + 1);
                    q += (i + 1) * a * a;
                    if (i > 0) q += 0.5 * a * (p[i - 1] - 0.3 * i);
                }
                return std::pow(q, power);
            };
            std::vector<double> p(n, 0.0), steps(n, 1.0);
            ScriptedHost host;
            EXPECT_EQ(1, PowellMinimize("Fitting", bowl, p.data(), steps.data(), n, 1e-6, &host)) << power << " " << n;
            EXPECT_FALSE(host.Said("Too many interations.")) << power << " " << n;
            EXPECT_LT(bowl(p.data()), 1e-24) << power << " " << n;
        }
    }
}

} // namespace
} // namespace rg
