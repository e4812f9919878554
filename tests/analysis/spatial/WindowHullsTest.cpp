/*
 * Checks the window hulls and SlopeThreshold against literal versions kept in this file.
 * LiteralSuffixHull grows an upper hull leftward and can undo its latest addition;
 * LiteralPrefixHull grows one rightward. Each answers which vertex maximises sign·z[i] − b·i for a
 * slope b. The main test slides a window of w points through fixed blocks: the suffix hulls hold
 * the part inside the block and shrink by undo, the prefix hulls hold the part past it and grow,
 * and both kinds must name the same index for every slope tried.
 */
#include "analysis/spatial/WindowHulls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <limits>
#include <random>
#include <vector>

namespace rg::spatial_detail {
namespace {

// True when the middle point lies strictly above the line from the left to the right point, which
// is when the cross product is negative. Example: (0,0), (1,1), (2,0) gives 1·0 − 1·2 = −2, above.
// Collinear points give 0, count as not above, and are dropped from a hull.
bool Above(double xl, double yl, double xm, double ym, double xr, double yr) {
    return (xm - xl) * (yr - yl) - (ym - yl) * (xr - xl) < 0.0;
}

// The hulls as they were, bisecting with the slope test made on the heights: the oracle.
class LiteralSuffixHull {
public:
    // A sign of −1 builds the hull of −z, that is the lower hull of z. One slot is allocated so
    // that the first AddLeft writes position 0.
    void Reset(const double* z, double sign) {
        z_ = z;
        sign_ = sign;
        hull_.assign(1, 0);
        undo_.clear();
        top_ = 0;
    }
    // Indices must come in decreasing order. hull_[0] is the rightmost vertex and higher positions
    // lie further left. Instead of popping, the bisection finds the last vertex still above the
    // chord from the new point to its right neighbour, and the new point overwrites the next slot.
    // Entries past top_ stay in hull_, so UndoLeft can restore the overwritten one at once.
    void AddLeft(int index) {
        int position = top_;
        // With fewer than two vertices nothing can be cut, so the new point goes at top_.
        if (top_ >= 2) {
            // hull_[0] is never the tested middle point, so it always stays. A kept of 0 places
            // the new point at position 1.
            int lo = 1, hi = top_ - 1, kept = 0;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                const int m = hull_[mid], r = hull_[mid - 1];
                if (Above(index, Y(index), m, Y(m), r, Y(r))) {
                    kept = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            position = kept + 1;
        }
        if (hull_.size() <= static_cast<std::size_t>(position)) hull_.resize(position + 1);
        // Records the old top_ and the index being overwritten, so that this addition can be taken
        // back exactly.
        undo_.push_back({top_, position, hull_[position]});
        hull_[position] = index;
        top_ = position + 1;
    }
    // Takes back only the latest AddLeft. Calls must mirror the additions in reverse order.
    void UndoLeft() {
        const Undo u = undo_.back();
        undo_.pop_back();
        hull_[u.position] = u.previous;
        top_ = u.top;
    }
    // Returns the first vertex from the right whose left edge is steeper than b. An edge of slope
    // exactly b, or a NaN b that fails every comparison, moves the answer to the edge's left end.
    // Needs at least one vertex.
    int ArgMax(double b) const {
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

private:
    struct Undo {
        int top, position, previous;
    };
    double Y(int i) const { return sign_ * z_[i]; }
    const double* z_ = nullptr;
    double sign_ = 1.0;
    std::vector<int> hull_;
    int top_ = 0;
    std::vector<Undo> undo_;
};

// A monotone chain with indices added in increasing order and stored left to right. Popped
// vertices are gone, so until Reset it only grows rightward.
class LiteralPrefixHull {
public:
    void Reset(const double* z, double sign) {
        z_ = z;
        sign_ = sign;
        hull_.clear();
    }
    // Drops the last vertex while it is not strictly above the chord from its left neighbour to
    // the new point.
    void AddRight(int index) {
        while (hull_.size() >= 2) {
            const int l = hull_[hull_.size() - 2], m = hull_.back();
            if (Above(l, Y(l), m, Y(m), index, Y(index))) break;
            hull_.pop_back();
        }
        hull_.push_back(index);
    }
    // Returns the same maximiser as the suffix hull, scanning edges left to right: the first
    // vertex whose right edge is not steeper than b. Ties and a NaN b therefore also pick the
    // lower index.
    int ArgMax(double b) const {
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

private:
    double Y(int i) const { return sign_ * z_[i]; }
    const double* z_ = nullptr;
    double sign_ = 1.0;
    std::vector<int> hull_;
};

// Integer spacings up to 41 or 80001, and heights over many powers of ten, a ninth of them zero.
// The threshold must pass dy > b·dx, and its next double up must fail it.
TEST(SlopeThreshold, IsTheTopOfTheSlopesThatPass) {
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int t = 0; t < 100000; ++t) {
        const double dx = 1 + static_cast<int>((unit(gen) + 1.0) * (t % 2 ? 20.0 : 40000.0));
        const double dy = t % 9 == 0 ? 0.0 : unit(gen) * std::pow(10.0, static_cast<int>(unit(gen) * 8));
        const double b = SlopeThreshold(dy, dx);
        ASSERT_TRUE(dy > b * dx) << dy << " " << dx;
        const double next = std::nextafter(b, std::numeric_limits<double>::infinity());
        ASSERT_FALSE(dy > next * dx) << dy << " " << dx;
    }
    // An infinite or NaN height difference has no threshold.
    EXPECT_TRUE(std::isnan(SlopeThreshold(std::numeric_limits<double>::infinity(), 3.0)));
    EXPECT_TRUE(std::isnan(SlopeThreshold(std::numeric_limits<double>::quiet_NaN(), 3.0)));
}

// The threshold as it was found with the library's nextafter: the oracle.
double LiteralSlopeThreshold(double dy, double dx) {
    const double inf = std::numeric_limits<double>::infinity();
    // Walks one double at a time from the rounded quotient: up while the next value still passes,
    // or down until one first passes. Example: dy 0, dx 1 gives b 0, where 0·1 < 0 fails, so b
    // steps to −denorm_min, whose negative product passes.
    double b = dy / dx;
    // Covers a non-finite dy and a quotient that overflows, such as max / 0.5.
    if (!std::isfinite(dy) || !std::isfinite(b)) return std::numeric_limits<double>::quiet_NaN();
    if (b * dx < dy) {
        for (double up = std::nextafter(b, inf); up * dx < dy; up = std::nextafter(up, inf)) b = up;
    } else {
        do b = std::nextafter(b, -inf);
        while (!(b * dx < dy));
    }
    return b;
}

// The same bits as the library's steps, on quotients of every sign and size: zero and signed
// zeros, subnormal ones (where the steps cross zero), the largest finite ones and beyond.
TEST(SlopeThreshold, StepsAsTheLibrarysNextafter) {
    std::mt19937_64 gen(13);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    // Fixed corners: signed zeros, the smallest subnormal over 3, whose quotient rounds to zero,
    // and the largest finite heights, one of which overflows when divided.
    std::vector<std::pair<double, double>> cases{{0.0, 1.0},
                                                 {-0.0, 1.0},
                                                 {0.0, 40000.0},
                                                 {std::numeric_limits<double>::denorm_min(), 1.0},
                                                 {-std::numeric_limits<double>::denorm_min(), 3.0},
                                                 {std::numeric_limits<double>::denorm_min(), 3.0},
                                                 {std::numeric_limits<double>::max(), 1.0},
                                                 {-std::numeric_limits<double>::max(), 1.0},
                                                 {std::numeric_limits<double>::max(), 0.5},
                                                 {1e-310, 7.0}};
    for (int t = 0; t < 200000; ++t) {
        const double dx = 1 + static_cast<int>((unit(gen) + 1.0) * (t % 2 ? 20.0 : 40000.0));
        cases.push_back({std::ldexp(unit(gen), exponent(gen)), dx});
    }
    for (const auto& [dy, dx] : cases) {
        const double expected = LiteralSlopeThreshold(dy, dx), got = SlopeThreshold(dy, dx);
        // NaN never equals itself, so two NaNs count as a match.
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(got)) << dy << " " << dx;
            continue;
        }
        // Compares bit patterns so that 0.0 and −0.0, which == treats as equal, must also agree.
        std::uint64_t e = 0, g = 0;
        std::memcpy(&e, &expected, sizeof e);
        std::memcpy(&g, &got, sizeof g);
        ASSERT_EQ(e, g) << dy << " " << dx;
    }
}

// Profiles whose hulls are long and ordered, nearly straight (thresholds out of order from
// rounding), flat, noisy, quantised, and broken by a height that is not a number.
std::vector<std::vector<double>> Profiles(int n) {
    std::vector<std::vector<double>> profiles(10, std::vector<double>(n));
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> unit(-0.5, 0.5);
    for (int i = 0; i < n; ++i) {
        profiles[0][i] = 3.0 * std::sin(i / 700.0) + 0.01 * std::sin(i / 9.0);
        profiles[1][i] = 0.1 * i / 3.0 + 1e-15 * unit(gen);
        profiles[2][i] = 1.25;
        profiles[3][i] = unit(gen);
        profiles[4][i] = std::round((3.0 * std::sin(i / 300.0) + 0.001 * unit(gen)) * 1e6) / 1e6;
        profiles[5][i] = profiles[0][i];
        profiles[6][i] = std::round(i / 7.0) * 0.5;
        // Barely bent and far from zero: neighbouring edges differ in slope by about an ulp.
        const double c = i - n / 2.0;
        profiles[7][i] = 1e5 + i / 3.0 - 1e-12 * c * c;
        profiles[8][i] = 4096.0 - 1e-13 * c * c + 1e-12 * unit(gen);
        profiles[9][i] = 1e3 + 0.7 * i - 3e-14 * c * c;
    }
    // Profile 5 is profile 0 with a NaN and an infinity, where comparisons fail; both
    // implementations must still agree.
    profiles[5][n / 3] = std::numeric_limits<double>::quiet_NaN();
    profiles[5][n / 2] = std::numeric_limits<double>::infinity();
    return profiles;
}

// As the windowed waviness uses them: slopes of windows that move slowly, jump now and then, sit
// exactly on an edge's slope or an ulp beside it, and are not numbers.
TEST(WindowHulls, AnswerAsTheLiteralBisection) {
    // Blocks start at 0, 400, …, 2400. Because s < n − w, the last block stops at s 2699 and is
    // partial.
    const int n = 3100, w = 400;
    std::mt19937_64 gen(9);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    int p = 0;
    for (const auto& z : Profiles(n)) {
        for (double sign : {1.0, -1.0}) {
            SuffixHull suffix;
            PrefixHull prefix;
            LiteralSuffixHull literalSuffix;
            LiteralPrefixHull literalPrefix;
            double b = 0.0;
            for (int blockStart = 0; blockStart < n - w; blockStart += w) {
                suffix.Reset(z.data(), sign, w);
                literalSuffix.Reset(z.data(), sign);
                prefix.Reset(z.data(), sign, w);
                literalPrefix.Reset(z.data(), sign);
                for (int j = blockStart + w - 1; j >= blockStart; --j) {
                    suffix.AddLeft(j);
                    literalSuffix.AddLeft(j);
                }
                // For start s the suffix holds [s, blockStart + w − 1] and the prefix holds
                // [blockStart + w, s + w − 1], together the w points from s.
                for (int s = blockStart; s < blockStart + w && s < n - w; ++s) {
                    // kind runs from 0 to 11, so the default drift takes about half the queries.
                    const int kind = static_cast<int>((unit(gen) + 1.0) * 6.0);
                    const int a = s + static_cast<int>((unit(gen) + 1.0) * 0.5 * w);
                    const int c = a + 1 + static_cast<int>((unit(gen) + 1.0) * 8.0);
                    // The chord slope between a point in the window and one up to 16 past it, or
                    // its neighbouring doubles, probes slopes that meet edges exactly.
                    const double edge = c < n ? (z[c] - z[a]) / (c - a) : 0.0;
                    switch (kind) {
                    case 0: b = edge; break;
                    case 1: b = std::nextafter(edge, inf); break;
                    case 2: b = std::nextafter(edge, -inf); break;
                    case 3: b = unit(gen) * 0.1; break;
                    // NaN comes only at every 97th s and an infinity at every 89th. Otherwise
                    // these kinds keep the previous b.
                    case 4: b = s % 97 == 0 ? std::numeric_limits<double>::quiet_NaN() : b; break;
                    case 5: b = s % 89 == 0 ? (unit(gen) > 0 ? inf : -inf) : b; break;
                    default: b = (std::isfinite(b) ? b : 0.0) + 1e-5 * unit(gen); break;
                    }
                    for (double q : {b, -b}) {
                        ASSERT_EQ(literalSuffix.ArgMax(q), suffix.ArgMax(q)) << "profile " << p << " at " << s;
                        // At the block's first window the prefix is empty, and ArgMax needs a
                        // vertex.
                        if (s > blockStart) {
                            ASSERT_EQ(literalPrefix.ArgMax(q), prefix.ArgMax(q)) << "profile " << p << " at " << s;
                        }
                    }
                    // Slides the window one point: s leaves the suffix and s + w joins the prefix.
                    suffix.UndoLeft();
                    literalSuffix.UndoLeft();
                    prefix.AddRight(s + w);
                    literalPrefix.AddRight(s + w);
                }
            }
        }
        ++p;
    }
}

} // namespace
} // namespace rg::spatial_detail
