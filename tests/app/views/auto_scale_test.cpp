// The automatic height scale of the profile graph holds every point of every curve drawn, for each
// display type, on profiles whose raw heights sit far from their mean (a tilt, an arc, an offset).
#include "app/views/GraphAreaLayout.h"

#include "analysis/document/RugolithDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace rg {
namespace {

constexpr int kPoints = 8000;  // 8 mm at 1 µm

void Load(CRugolithDoc& doc, const std::function<double(double xMM)>& height) {
    doc.SilentMode = true;
    doc.services.loadProfileByExtension = [height](const ProfileLoadRequest& r) {
        for (int i = 0; i < kPoints; ++i) r.heights[i] = height(i * 0.001);
        *r.count = kPoints;
        *r.spacingUM = 1.0;
        return true;
    };
    ASSERT_TRUE(doc.LoadFile("/data/profile.prf"));
    ASSERT_TRUE(doc.ProfilesFiltered);
}

struct Extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Add(const double* buffer, int first, int count) {
        for (int i = first; i < first + count; ++i) {
            lo = std::min(lo, buffer[i]);
            hi = std::max(hi, buffer[i]);
        }
    }
};

// The curves each display type draws (the profile view's drawing table), at the heights drawn.
Extent DrawnCurves(const CRugolithDoc& d) {
    Extent e;
    const int rf = d.RoughnessFirst, rc = d.RoughnessCount;
    const auto envelopes = [&] {
        e.Add(d.WavinessProfile, rf, rc);
        if (d.ShowOpeningProfile && d.OpeningEnvelopeValid) e.Add(d.OpeningProfile, rf, rc);
        if (d.ShowClosingProfile && d.ClosingEnvelopeValid) e.Add(d.ClosingProfile, rf, rc);
    };
    switch (d.ProfileType) {
    case 0: e.Add(d.PrimaryProfile, d.PrimaryFirst, d.PrimaryCount); break;
    case 1: e.Add(d.PrimaryProfile, d.PrimaryFirst, d.PrimaryCount); envelopes(); break;
    case 2: envelopes(); break;
    case 3: e.Add(d.PrimaryProfile, d.PrimaryFirst, d.PrimaryCount); e.Add(d.RoughnessProfile, rf, rc); break;
    case 4: e.Add(d.RoughnessProfile, rf, rc); break;
    case 5: e.Add(d.RawProfile, 0, d.PointCount); e.Add(d.FormCurve, d.EvalFirst, d.EvalCount); break;
    case 6: e.Add(d.RoughnessProfile, rf, rc); envelopes(); break;
    }
    return e;
}

TEST(AutoScale, DirectDisplayHoldsTheRawProfileWhereverItLies) {
    struct Case {
        const char* name;
        std::function<double(double)> height;
        double lowest, highest;  // of the raw profile, µm
    };
    const Case cases[] = {
        // 2 µm/mm over 8 mm: 0 .. 16 µm, mean 8.
        {"tilt", [](double x) { return 2.0 * x; }, 0.0, 15.998},
        {"tilt with offset", [](double x) { return 40.0 - 2.0 * x + 0.1 * std::sin(2 * std::numbers::pi * x / 0.1); },
         24.0, 40.1},
        // An arc of 50 mm radius: 160 µm of sag over 8 mm.
        {"arc", [](double x) { return (std::sqrt(2500.0 - (x - 4.0) * (x - 4.0)) - std::sqrt(2484.0)) * 1000.0; }, 0.0,
         160.26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRugolithDoc doc;
        Load(doc, c.height);
        doc.ProfileType = 5;
        doc.ProfileAutoScale = true;
        CClickableProfileGraph graph;
        LayoutGraphAreaFromDocument({0, 0, 800, 400}, graph, doc, false);
        const Extent drawn = DrawnCurves(doc);
        EXPECT_NEAR(drawn.lo, c.lowest, 0.2);
        EXPECT_NEAR(drawn.hi, c.highest, 0.2);
        EXPECT_LE(graph.yMinimum, drawn.lo);
        EXPECT_GE(graph.yMaximum, drawn.hi);
        // A scale, not the whole world: the range stays within a few grid steps of the data.
        EXPECT_LT(graph.yMaximum - graph.yMinimum, 3.0 * (drawn.hi - drawn.lo));
    }
}

TEST(AutoScale, EveryDisplayTypeHoldsAllItsCurves) {
    CRugolithDoc doc;
    Load(doc, [](double x) {
        return 3.0 * x + 2.0 * std::sin(2 * std::numbers::pi * x / 2.0) + 0.5 * std::sin(2 * std::numbers::pi * x / 0.05);
    });
    doc.ShowOpeningProfile = doc.ShowClosingProfile = true;
    doc.ComputeNamedParameter("Wvoid");
    doc.ComputeNamedParameter("Wcvx");
    for (int type = 0; type <= 6; ++type) {
        SCOPED_TRACE(type);
        doc.ProfileType = type;
        CClickableProfileGraph graph;
        LayoutGraphAreaFromDocument({0, 0, 800, 400}, graph, doc, false);
        const Extent drawn = DrawnCurves(doc);
        ASSERT_LT(drawn.lo, drawn.hi);
        EXPECT_LE(graph.yMinimum, drawn.lo);
        EXPECT_GE(graph.yMaximum, drawn.hi);
    }
}

// A long profile's heights are scanned in parts at once; whatever the number of parts, the axis
// gets the extremes of one pass: those of every part (also the last ones), the first met of equal
// heights (-0 beside +0 across a border between parts, which labels the axis "-0.000" or "0.000"),
// and only finite heights.
TEST(AutoScale, HeightsScannedInPartsGiveTheExtremesOfOnePass) {
    constexpr int n = 1000;  // 4 parts: borders at 250, 500 and 750; 3 parts: at 333 and 666
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(std::vector<double>&)> shape;  // applied to n heights of 0.75 .. 1.25
        bool found;
        double lowest, highest;  // compared bit for bit
    };
    const auto teeth = [](std::vector<double>& z) {
        for (int i = 0; i < n; ++i) z[i] = 0.75 + 0.125 * (i % 5);
    };
    const Case cases[] = {
        {"extremes in the last part", [](std::vector<double>& z) { z[900] = -40.0; z[n - 1] = 160.0; }, true, -40.0,
         160.0},
        {"extremes in a middle part", [](std::vector<double>& z) { z[400] = -25.0; z[600] = 15.0; }, true, -25.0, 15.0},
        {"lowest +0 just before a border, -0 after it",
         [](std::vector<double>& z) {
             z[499] = 0.0;
             z[500] = z[750] = z[n - 1] = -0.0;
         },
         true, 0.0, 1.25},
        {"highest -0 just before a border, +0 after it",
         [](std::vector<double>& z) {
             for (double& v : z) v = -v;
             z[749] = -0.0;
             z[750] = z[800] = 0.0;
         },
         true, -1.25, -0.0},
        {"equal extremes in several parts",
         [](std::vector<double>& z) {
             z[10] = z[260] = z[510] = z[760] = -3.0;
             z[20] = z[270] = z[990] = 9.0;
         },
         true, -3.0, 9.0},
        {"not finite in the first part and beside the extremes",
         [nan, inf](std::vector<double>& z) {
             std::fill(z.begin(), z.begin() + 300, nan);
             z[400] = inf;
             z[401] = -inf;
             z[600] = -1.0;
             z[950] = 2.5;
         },
         true, -1.0, 2.5},
        {"nothing finite", [nan](std::vector<double>& z) { std::fill(z.begin(), z.end(), nan); }, false, 0.0, 0.0},
    };
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const Case& c : cases) {
        std::vector<double> z(n);
        teeth(z);
        c.shape(z);
        for (const int parts : {1, 2, 3, 4, 7}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << parts << " parts");
            double lo = 123.0, hi = 456.0;
            ASSERT_EQ(FiniteHeightRangeInParts(z.data(), n, parts, lo, hi), c.found);
            if (!c.found) continue;
            EXPECT_EQ(bits(lo), bits(c.lowest)) << lo;
            EXPECT_EQ(bits(hi), bits(c.highest)) << hi;
        }
    }
}

} // namespace
} // namespace rg
