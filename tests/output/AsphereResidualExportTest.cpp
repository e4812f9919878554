// The asphere residual export: the grid walk about the vertex with its padding and offset, the
// four layouts, the question before a too short export, and grids the walk cannot finish.
#include "ExportTestSupport.h"

#include "analysis/document/RugolithDoc.h"
#include "output/AsphereResidualExport.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

using namespace rg::test;

// Points 0.1 mm apart, the vertex at index 20 (x = 0); valid data from index 5 to 26, so the
// data reaches -1.5 mm and +0.6 mm. The waviness at index i is i µm, the primary 100 + i µm.
void AsphereDocument(CRugolithDoc& d) {
    d.AppliedFormType = 6;
    d.WavinessAvailable = true;
    // Both spacings are 100 µm, so each index step is 0.1 mm; with AsphereXMM at 2.0 mm the vertex
    // falls at index 20, and x = -1 mm is index 10, whose waviness is 0.010 mm.
    d.FileSpacingUM = d.WorkingSpacingUM = 100.0;
    d.EvalFirst = 0;
    d.AsphereXMM = 2.0;
    d.RoughnessFirst = 5;
    d.RoughnessLast = 26;
    for (int i = 0; i < 40; ++i) {
        d.WavinessProfile[i] = i;
        d.PrimaryProfile[i] = 100.0 + i;
    }
    // With a length of 1 mm and a spacing of 0.5 mm the walk visits x = -1, -0.5, 0, 0.5 and 1 mm,
    // a span of 2 mm about the vertex.
    d.AspResidualLengthMM = 1.0;
    d.AspResidualSpacingMM = 0.5;
    d.AsphereResidualOffsetUM = 0.0;
    d.AsphereResidualPadding = 0;
    d.Identification = "Lens 12";
    d.AsphereMODFileComment = "";
}

// Each case changes one setting of the base document. End-value padding repeats the nearest kept
// grid value, not the data edge: with data from index 12 (x = -0.8 mm), x = -1 takes 0.015 from x
// = -0.5 and x = 1 takes 0.025. The 2 µm offset adds 0.002 mm even to a zero pad, and a padding of
// 7 behaves like none.
TEST(AsphereResiduals, TheWalkPadsAndOffsetsAsAsked) {
    struct Case {
        const char* what;
        int padding;
        double offsetUM;
        int first;  // RoughnessFirst
        bool waviness;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        // Five positions, the last kept by the quarter step; +1 lies beyond the data.
        {"no padding", 0, 0.0, 5, true, {{-1, 0.010}, {-0.5, 0.015}, {0, 0.020}, {0.5, 0.025}}},
        {"zeros", 1, 0.0, 5, true, {{-1, 0.010}, {-0.5, 0.015}, {0, 0.020}, {0.5, 0.025}, {1, 0.0}}},
        {"end values", 2, 0.0, 12, true, {{-1, 0.015}, {-0.5, 0.015}, {0, 0.020}, {0.5, 0.025}, {1, 0.025}}},
        {"offset", 1, 2.0, 5, true, {{-1, 0.012}, {-0.5, 0.017}, {0, 0.022}, {0.5, 0.027}, {1, 0.002}}},
        {"primary", 0, 0.0, 5, false, {{-1, 0.110}, {-0.5, 0.115}, {0, 0.120}, {0.5, 0.125}}},
        {"a padding made up", 7, 0.0, 5, true, {{-1, 0.010}, {-0.5, 0.015}, {0, 0.020}, {0.5, 0.025}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRugolithDoc doc;
        AsphereDocument(doc);
        doc.AsphereResidualPadding = c.padding;
        doc.AsphereResidualOffsetUM = c.offsetUM;
        doc.RoughnessFirst = c.first;
        // The flag picks the waviness profile; false takes the primary, which is 100 µm higher at
        // each index.
        const auto points = AsphereResidualPoints(doc, c.waviness);
        // Asserting the count first keeps the loop below from reading past either vector.
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].xMM, c.points[i].first, 1e-12) << i;
            EXPECT_NEAR(points[i].valueMM, c.points[i].second, 1e-12) << i;
        }
    }
}

// Each layout fixes its own widths. CSV writes x to six places and the value to twelve under an mm
// header. SEF packs signed fixed-width X and Z fields. CMM writes two header lines and the point
// count before six-place pairs.
TEST(AsphereResiduals, CsvSefAndCmmLayouts) {
    const std::vector<ResidualPoint> points = {{-1.0, 0.01}, {0.5, -0.0025}};
    EXPECT_EQ(AsphereResidualsCsvText(points), "mm, mm\n-1.000000, 0.010000000000\n0.500000, -0.002500000000\n");
    EXPECT_EQ(AsphereResidualsSefText(points), "X-01.00000Z000.01000\nX000.50000Z-00.00250\n");
    EXPECT_EQ(AsphereResidualsCmmText(points), "Tolbrenik\nmm\n2\n-1.000000, 0.010000\n0.500000, -0.002500\n");
}

TEST(AsphereResiduals, ModLayoutCountsItsPointsAndKeepsAnEmptyCommentOut) {
    CRugolithDoc doc;
    AsphereDocument(doc);
    // Padding 1 gives the five points counted in NUMBER_MOD_POINTS; the fifth is a zero at x = 1
    // mm, which ends the tail checked below.
    doc.AsphereResidualPadding = 1;
    doc.Asphere.C_CurvatureMM = 0.0;  // flat: no radius
    // The expected ASPHERIC_K of -0.75 is this 0.25 less one.
    doc.Asphere.E_ConicConstant = 0.25;
    doc.Asphere.Coefficients[0] = 1.5e-3;
    // The identification's space is written as an underscore, and ASSESSMENT_LENGTH is the 2 mm
    // span of the grid.
    const std::string text = AsphereResidualsModText(doc, AsphereResidualPoints(doc, true));
    const std::string head =
        "1 2\nLens_12 0.000000e+000 MOD\nCX A 5.000000e+000 MM 5.000000e-001 D\nCZ A 5.000000e+000 MM 5.000000e-001 D\n"
        "EOR\nFILTER_MODE WAVINESS\nFORM ASPHERIC\nASSESSMENT_LENGTH 2.000000e+000 MM\nNUMBER_MOD_POINTS 5.000000e+000\n"
        "ASPHERIC_COEFF 1.500000e-003 MM -1.000000e+000\nASPHERIC_COEFF 0.000000e+000 MM -2.000000e+000\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("ASPHERIC_COEFF 0.000000e+000 MM -2.000000e+001\nASPHERIC_RADIUS 0.000000e+000 MM\n"
                        "ASPHERIC_K -7.500000e-001\nEOR\n-1.000000e+000\n"),
              std::string::npos);
    EXPECT_EQ(text.find("COMMENT"), std::string::npos);
    const std::string tail = "2.000000e-002\n2.500000e-002\n0.000000e+000\nEOR\nEOF\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Only a non-empty comment gets a COMMENT record, and an empty point list is enough to check
    // it.
    doc.AsphereMODFileComment = "sm_win=.01";
    EXPECT_NE(AsphereResidualsModText(doc, {}).find("\nCOMMENT sm_win=.01\nEOR\n"), std::string::npos);
}

TEST(AsphereResiduals, TheModFileReadsBackWithTheGridSpacing) {
    TempFolder folder;
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    AsphereDocument(doc);
    // Padding 2 fills x = 1 mm with the end value, so five heights are written and heights[2] is
    // the vertex at 20 µm.
    doc.AsphereResidualPadding = 2;
    const auto path = folder.path() / "res.mod";
    // Type 2 is the MOD layout, as FileTypesAndExtensions maps it.
    ASSERT_TRUE(WriteAsphereResiduals(doc, 2, path.string(), true));
    LoadTarget back;
    ASSERT_TRUE(back.Load(path));
    ASSERT_EQ(back.count, 5);
    EXPECT_NEAR(back.spacing, 4 * 500.0 / 5, 1e-6);  // the span of x over the count, as MOD files read
    EXPECT_NEAR(back.heights[2], 20.0, 1e-6);
    doc.SetHost(nullptr);
}

TEST(AsphereResiduals, ATooShortExportAsksFirstAndNoLeavesTheFileAlone) {
    TempFolder folder;
    const auto target = folder.Write("res.csv", "old table\n");
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    AsphereDocument(doc);
    // The base grid reaches x = 1 mm while the data ends at 0.6 mm with no padding, so the write
    // asks first; the queued No makes it return false before the file is touched.
    host.answers.push_back(Answer::No);
    EXPECT_FALSE(WriteAsphereResidualsCsv(doc, target.string(), true));
    EXPECT_TRUE(host.Said("Side length greater than data extent.  Export anyway?"));
    EXPECT_EQ(ReadText(target), "old table\n");
    host.answers.push_back(Answer::Yes);
    EXPECT_TRUE(WriteAsphereResidualsCsv(doc, target.string(), true));
    EXPECT_EQ(ReadText(target).substr(0, 7), "mm, mm\n");
    // Data that covers the side, or padding, asks nothing.
    host.messages.clear();
    // A 0.5 mm side keeps the grid between -0.5 and 0.5 mm, inside the data.
    doc.AspResidualLengthMM = 0.5;
    EXPECT_TRUE(WriteAsphereResidualsSef(doc, target.string(), true));
    doc.AspResidualLengthMM = 1.0;
    // With padding the point beyond the data is filled, so no question is asked.
    doc.AsphereResidualPadding = 1;
    EXPECT_TRUE(WriteAsphereResidualsCmm(doc, target.string(), true));
    EXPECT_TRUE(host.messages.empty());
    doc.SetHost(nullptr);
}

TEST(AsphereResiduals, AGridTheWalkCannotFinishIsRefused) {
    TempFolder folder;
    const auto target = folder.path() / "res.csv";
    struct Case {
        double length, spacing;
        const char* message;
    } cases[] = {
        {1.0, 0.0, kResidualGridRefused},       {1.0, -0.5, kResidualGridRefused},
        {-1.0, 0.5, kResidualGridRefused},      {1.0, std::nan(""), kResidualGridRefused},
        {1e6, 1e-6, kResidualGridTooLarge},
    };
    // A zero, negative or NaN spacing and a negative side are refused outright. A 1e6 mm side at a
    // 1e-6 mm spacing passes those checks but would need about 2e12 points. No case may create the
    // target.
    for (const Case& c : cases) {
        CRugolithDoc doc;
        ScriptedHost host;
        doc.SetHost(&host);
        AsphereDocument(doc);
        doc.AsphereResidualPadding = 1;
        doc.AspResidualLengthMM = c.length;
        doc.AspResidualSpacingMM = c.spacing;
        EXPECT_FALSE(WriteAsphereResidualsMod(doc, target.string(), true)) << c.length << " " << c.spacing;
        EXPECT_TRUE(host.Said(c.message));
        doc.SetHost(nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(AsphereResiduals, FileTypesAndExtensions) {
    // Extensions match without regard to case; no extension, or an unknown one, falls back to CSV,
    // type 0.
    const std::pair<const char*, int> types[] = {{"/o/r.cmm", 3}, {"/o/r.MOD", 2}, {"/o/r.SEF", 1}, {"/o/r.csv", 0},
                                                 {"/o/r", 0},     {"/o/r.txt", 0}};
    for (const auto& [path, type] : types) EXPECT_EQ(AsphereResidualTypeOf(path), type) << path;
    EXPECT_STREQ(AsphereResidualExtension(3), ".cmm");
    EXPECT_STREQ(AsphereResidualExtension(2), ".mod");
    EXPECT_STREQ(AsphereResidualExtension(1), ".sef");
    // A type of -1 gets the CSV extension.
    EXPECT_STREQ(AsphereResidualExtension(-1), ".csv");
}

} // namespace
} // namespace rg
