// The parameter catalogue, the bearing-ratio and Htp tables and the name lookups.
#include "analysis/document/ParameterTables.h"
#include "analysis/document/RugolithDoc.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace rg {
namespace {

// The catalogue in table order and its unit groups, as the reference lists them.
const char* const kOrder =
    "Ft Pt Pa Pq Psk Pku Pp Pv Psm Ps Phsc Pvc Pm0 Pm2 Pm4 Pdsm Wt Wa Wq Wp Wpl Wpr Wv Wseg Wsegl Wsm Ws Wdq Wcvx "
    "Wcvxm Wcvxl Wvoid Wvdd Wvddl Wvdc Wvdas Wvdmp Wvdm Wvda Wtc Wc Wlslp Wlslpl Weslp Weslpl Ra Ra1 Ra1l Ra7 Ra7l "
    "Rpm7 Rpm7l Rc Rt Rp Rv Rq Rdq Rdmd Rdmn Rdsk Rsk Rku RzDIN Rzi R3z RzJIS Rpm Rpm/3z Rvm Rmax Ry Rz1max Rsm Rs "
    "Rhsc Rvc Rk Rpk Rpk* Rpk+k Rpk/k Rk+vk Rvk/k Rvk Rvk* Rmr1 Rmr2 Rvo Rpq Rvq Rmq Rcl Rm0 Rm2 Rm4 Rpc Rtwi Ppc "
    "Wpc R Rx AR Wte W Wx AW";

// A unit pair, the factor that turns a metric value into its inch value, and the blank-separated
// parameter names that share them. For example, µm to µin multiplies by 39.37007874015748, which
// is 1/0.0254.
struct UnitGroup {
    const char* metric;
    const char* inch;
    double factor;
    const char* names;
};

// Each catalogue name must appear in exactly one group. The groups with factor 1.0 keep the same
// number in both unit systems, including the group whose unit strings are empty.
const UnitGroup kGroups[] = {
    {"µm", "µin", 39.37007874015748,
     "Ft Pt Pa Pq Pp Pv Wt Wa Wq Wp Wpl Wpr Wv Wseg Wcvx Wcvxm Wvoid Wvdd Wvdm Wtc Wc Ra Ra1 Ra7 Rpm7 Rc Rt Rp Rv Rq "
     "RzDIN Rzi R3z RzJIS Rpm Rvm Rmax Ry Rz1max Rk Rpk Rpk* Rpk+k Rk+vk Rvk Rvk* Rvo Rpq Rvq Rcl R Rx AR Wte W Wx AW"},
    {"mm", "in", 0.03937007874015748,
     "Psm Ps Pdsm Wsegl Wsm Ws Wcvxl Wvddl Wvdmp Wlslpl Weslpl Ra1l Ra7l Rpm7l Rsm Rs"},
    {"", "", 1.0, "Psk Pku Phsc Pvc Pm2 Wvdas Rdsk Rsk Rku Rpm/3z Rhsc Rvc Rpk/k Rvk/k Rm2"},
    {"°", "°", 1.0, "Wdq Rdq Rdmd Rdmn"},
    {"%", "%", 1.0, "Rmr1 Rmr2 Rmq Rtwi"},
    {"µm2", "µin2", 1550.0031000062002, "Pm0 Rm0"},
    {"µm-2", "µin-2", 0.00064516, "Pm4 Rm4"},
    {"1/cm", "1/in", 2.54, "Wvdc"},
    {"mm2", "in2", 0.0015500031000062, "Wvda"},
    {"min", "min", 1.0, "Wlslp Weslp"},
    {"#/cm", "#/in", 2.54, "Rpc Ppc Wpc"},
};

// Splits on any run of whitespace, so doubled blanks give no empty words and an empty text gives
// an empty vector.
std::vector<std::string> Words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(ParameterTables, CatalogueRowsInOrderWithUnitsAndFactors) {
    std::map<std::string, const UnitGroup*> groupOf;
    for (const UnitGroup& g : kGroups)
        for (const std::string& n : Words(g.names)) groupOf[n] = &g;
    const std::vector<std::string> order = Words(kOrder);
    // The two counts agree only if the group lists hold the same 107 distinct names as the order
    // list.
    ASSERT_EQ(order.size(), 107u);
    ASSERT_EQ(groupOf.size(), 107u);

    CRugolithDoc doc;
    ASSERT_EQ(doc.ParameterCount, 107);
    for (int i = 0; i < 107; ++i) {
        const ParameterEntry& p = doc.Parameters[i];
        // This is an ASSERT, because one misplaced row would shift every later comparison.
        ASSERT_EQ(p.Name, order[i]) << i;
        // at() throws for an order name that no group lists, which fails the test instead of
        // reading a null group.
        const UnitGroup* g = groupOf.at(order[i]);
        EXPECT_EQ(p.MetricUnit, g->metric) << p.Name;
        EXPECT_EQ(p.InchUnit, g->inch) << p.Name;
        EXPECT_DOUBLE_EQ(p.InchFactor, g->factor) << p.Name;
        // The free catalogue must list its names in the same order as the document's rows.
        EXPECT_EQ(ParameterCatalogue()[i].name, order[i]);
    }
}

TEST(ParameterTables, FactorsAreTheExactUnitConversions) {
    CRugolithDoc doc;
    int ra1l = -1, rm0 = -1, pm4 = -1, wvda = -1;
    ASSERT_TRUE(doc.FindParameter("Ra1l", ra1l));
    ASSERT_TRUE(doc.FindParameter("Rm0", rm0));
    ASSERT_TRUE(doc.FindParameter("Pm4", pm4));
    ASSERT_TRUE(doc.FindParameter("Wvda", wvda));
    // Ra1l is in the mm group, so 2.5 mm times 0.03937007874015748 gives 0.0984252 in.
    EXPECT_NEAR(2.5 * doc.Parameters[ra1l].InchFactor, 0.0984252, 5e-8);
    // 1/(0.0254 × 0.0254) is 1550.0031..., the µm² to µin² factor listed for Rm0.
    EXPECT_NEAR(doc.Parameters[rm0].InchFactor, 1.0 / (0.0254 * 0.0254), 1e-9);
    // Going the other way, µm-2 to µin-2 multiplies by 0.0254², which is 0.00064516.
    EXPECT_NEAR(doc.Parameters[pm4].InchFactor, 0.0254 * 0.0254, 1e-15);
    // 1/(25.4 × 25.4) is 0.00155..., the mm² to in² factor for Wvda.
    EXPECT_NEAR(doc.Parameters[wvda].InchFactor, 1.0 / (25.4 * 25.4), 1e-15);
}

// Every parameter that Parameter Selection offers is selected after construction, in catalogue
// order: all but Rzi, the jobs' Rz of each sampling length, which that dialog never lists (it
// would drop it from a working copy that held it).
TEST(ParameterTables, RowsAfterConstruction) {
    CRugolithDoc doc;
    // 106 is the 107 catalogue rows less Rzi.
    ASSERT_EQ(doc.WorkingParameterCount, 106);
    int rzi = -1;
    ASSERT_TRUE(doc.FindParameter("Rzi", rzi));
    for (int i = 0; i < kParameterCapacity; ++i) {
        // After construction, both tables have every flag cleared and both limits at zero in every
        // slot, the spare slots included.
        for (const ParameterTable* t : {&doc.Parameters, &doc.WorkingParameters}) {
            const ParameterEntry& p = (*t)[i];
            EXPECT_FALSE(p.Toleranced) << i;
            EXPECT_FALSE(p.BilateralTol) << i;
            EXPECT_FALSE(p.Computed) << i;
            EXPECT_EQ(p.MetricUpperTolLimit, 0.0);
            EXPECT_EQ(p.MetricLowerTolLimit, 0.0);
        }
        const ParameterEntry& row = doc.Parameters[i];
        // HighlightIfOut is set on every catalogue slot, the empty spare ones too.
        EXPECT_TRUE(row.HighlightIfOut) << i;
        EXPECT_EQ(row.Name.empty(), i >= 107) << i;
        EXPECT_EQ(row.Selected, i < 107 && i != rzi) << i;
        const ParameterEntry& working = doc.WorkingParameters[i];
        if (i < 106) {
            // Working slots before Rzi's index mirror the catalogue; from there on they hold the
            // next row. For example, working slot 64 holds row 65, R3z.
            EXPECT_EQ(working.Name, doc.Parameters[i < rzi ? i : i + 1].Name) << i;
            EXPECT_TRUE(working.Selected) << i;
            EXPECT_TRUE(working.HighlightIfOut) << i;
        } else {
            EXPECT_TRUE(working.Name.empty()) << i;
            EXPECT_FALSE(working.Selected) << i;
        }
    }
}

TEST(ParameterTables, BearingRatioAndHtpDefaults) {
    const double depth[10] = {0.5, 1.0, 1.5, 2.0, 2.5, 0.5, 1.0, 1.5, 2.0, 2.5};
    const double offset[10] = {2, 2, 2, 2, 2, 5, 5, 5, 5, 5};
    const double upper[10] = {10, 10, 10, 10, 10, 20, 20, 20, 20, 20};
    // The first five Htp rows pair an upper 10 with lowers 50 to 90, and the last five pair 20
    // with the same lowers.
    const double lower[10] = {50, 60, 70, 80, 90, 50, 60, 70, 80, 90};
    CRugolithDoc doc;
    for (int i = 0; i < 10; ++i) {
        for (const auto* t : {&doc.PrimaryBearingRatios, &doc.RoughnessBearingRatios}) {
            const BearingRatioEntry& r = (*t)[i];
            EXPECT_EQ(r.DepthUM, depth[i]);
            EXPECT_EQ(r.OffsetPercent, offset[i]);
            EXPECT_FALSE(r.MeanReferenced || r.Selected || r.Computed || r.Toleranced || r.BilateralTol || r.HighlightIfOut);
            EXPECT_EQ(r.MetricUpperTolLimit, 0.0);
            EXPECT_EQ(r.MetricLowerTolLimit, 0.0);
        }
        EXPECT_EQ(doc.PrimaryBearingRatios[i].Label, "Pmr");
        EXPECT_EQ(doc.RoughnessBearingRatios[i].Label, "Rmr");
        for (const auto* t : {&doc.PrimaryHtps, &doc.RoughnessHtps}) {
            const HtpEntry& h = (*t)[i];
            EXPECT_EQ(h.UpperPercent, upper[i]);
            EXPECT_EQ(h.LowerPercent, lower[i]);
            EXPECT_FALSE(h.Selected || h.Computed || h.Toleranced || h.BilateralTol || h.HighlightIfOut);
            EXPECT_EQ(h.UpperTolLimitUM, 0.0);
            EXPECT_EQ(h.LowerTolLimitUM, 0.0);
        }
        EXPECT_EQ(doc.PrimaryHtps[i].Label, "PHtp");
        EXPECT_EQ(doc.RoughnessHtps[i].Label, "RHtp");
    }
}

// Each column gives the index one lookup should return for the name; -1 means no match.
struct LookupCase {
    const char* name;
    int findParameter;         // expected index, -1 none
    int findWorking;
    int findEntryByName;
};

TEST(ParameterTables, NameLookups) {
    CRugolithDoc doc;
    // These are fixed catalogue positions, asserted first so that a reordered catalogue fails here
    // rather than in the case table.
    const int ra = 45, rzi = 64, rz1max = 72, rpm3z = 68, rpkStar = 79, rpk = 78, aw = 106;
    ASSERT_EQ(doc.Parameters[ra].Name, "Ra");
    ASSERT_EQ(doc.Parameters[rzi].Name, "Rzi");
    ASSERT_EQ(doc.Parameters[rz1max].Name, "Rz1max");
    ASSERT_EQ(doc.Parameters[rpm3z].Name, "Rpm/3z");
    ASSERT_EQ(doc.Parameters[rpkStar].Name, "Rpk*");
    // The working copy holds every row but Rzi: the rows after it stand one place earlier.
    const auto w = [&](int row) { return row > rzi ? row - 1 : row; };
    // FindParameter ignores case, as "RA" and "rA" show. The working lookups do not. Only
    // FindParameterEntryByName matches on the first word, so "Rz1max comment here" finds Rz1max.
    // No lookup matches a prefix: "Rpk" is not "Rpk*".
    const LookupCase cases[] = {
        {"Ra", ra, ra, ra},
        {"RA", ra, -1, -1},
        {"rA", ra, -1, -1},
        {"Rz1max comment here", -1, -1, w(rz1max)},
        {"Rz1max", rz1max, w(rz1max), w(rz1max)},
        {" Ra", -1, -1, -1},  // a leading blank leaves an empty name
        {"", -1, -1, -1},     // the spare rows have empty names but are never searched
        {"Rpm/3z", rpm3z, w(rpm3z), w(rpm3z)},
        {"Rpk*", rpkStar, w(rpkStar), w(rpkStar)},
        {"Rpk", rpk, w(rpk), w(rpk)},
        {"Rdsm", -1, -1, -1},
        {"Rzi", rzi, -1, -1},
        {"AW", aw, w(aw), w(aw)},
    };
    for (const LookupCase& c : cases) {
        // The 99 sentinel shows that the lookup writes -1 into index on a miss instead of leaving
        // it untouched.
        int index = 99;
        EXPECT_EQ(doc.FindParameter(c.name, index), c.findParameter >= 0) << c.name;
        EXPECT_EQ(index, c.findParameter) << c.name;
        index = 99;
        EXPECT_EQ(doc.FindWorkingParameter(c.name, index), c.findWorking >= 0) << c.name;
        EXPECT_EQ(index, c.findWorking) << c.name;
        // This searches only the first WorkingParameterCount entries, which is why the empty names
        // of the spare slots never match.
        EXPECT_EQ(FindParameterEntryByName(c.name, doc.WorkingParameters.data(), doc.WorkingParameterCount),
                  c.findEntryByName)
            << c.name;
    }
}

TEST(ParameterTables, CopyFromCopiesEveryField) {
    ParameterEntry a;
    // Each field gets its own value in a, so a field that CopyFrom skipped would show up in the
    // checks on b.
    a.Selected = a.Computed = a.Toleranced = a.BilateralTol = a.HighlightIfOut = true;
    a.Name = "Rq";
    a.MetricUnit = "µm";
    a.InchUnit = "µin";
    a.Value = 1.5;
    a.MetricUpperTolLimit = 2.0;
    a.MetricLowerTolLimit = -1.0;
    a.InchFactor = 3.0;
    ParameterEntry b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.Selected && b.Computed && b.Toleranced && b.BilateralTol && b.HighlightIfOut);
    EXPECT_EQ(b.Name, "Rq");
    EXPECT_EQ(b.MetricUnit, "µm");
    EXPECT_EQ(b.InchUnit, "µin");
    EXPECT_EQ(b.Value, 1.5);
    EXPECT_EQ(b.MetricUpperTolLimit, 2.0);
    EXPECT_EQ(b.MetricLowerTolLimit, -1.0);
    EXPECT_EQ(b.InchFactor, 3.0);
}

TEST(ParameterTables, WorkingTableStoresOnlyInsideItsCapacity) {
    CRugolithDoc doc;
    ParameterEntry e;
    e.Name = "Rq";
    // Slot 127 is the last one accepted, and the stored entry lands at exactly that index.
    EXPECT_TRUE(doc.StoreWorkingParameter(127, e));
    EXPECT_EQ(doc.WorkingParameters[127].Name, "Rq");
    // Indices past the end and negative indices are refused with false.
    EXPECT_FALSE(doc.StoreWorkingParameter(128, e));
    EXPECT_FALSE(doc.StoreWorkingParameter(-1, e));
}

} // namespace
} // namespace rg
