// Parameter table: layout arithmetic, the name rules, tolerance highlighting, decimal alignment,
// units in both unit systems, and damaged settings that must not crash the paint.
#include "ViewFixtures.h"

#include "app/views/ParameterCells.h"
#include "app/views/ParameterTable.h"
#include "app/views/RugolithParamView.h"
#include "resources/ViewIds.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rg {
namespace {

using test::TextRecorder;

TEST(ParameterTableLayout, ColumnWidthGapAndRowHeightFollowTheClosedForm) {
    CRugolithDoc doc;
    struct Case { int width, columns, w, gap, h; };
    const Case cases[] = {{1000, 3, 230, 76, 32}, {1000, 1, 600, 200, 85}, {800, 4, 141, 47, 20}, {1000, 8, 90, 30, 12}};
    for (const Case& c : cases) {
        const ParameterTableLayout l = LayoutParameterTable(c.width, doc, c.columns);
        EXPECT_EQ(l.columnWidth, c.w) << c.width << "/" << c.columns;
        EXPECT_EQ(l.gap, c.gap);
        EXPECT_EQ(l.rowHeight, c.h);
    }
}

TEST(ParameterTableLayout, RowsCountTwoRowFamiliesBearingAndHtpRowsAndAsphereRows) {
    CRugolithDoc doc;
    test::FillParameterTable(doc);  // 8 parameters, one of them two-row (Rsm) and Wseg; 2 ratios, 1 Htp
    ParameterTableLayout l = LayoutParameterTable(1000, doc, 3);
    EXPECT_EQ(l.rowCount, 8 + 2 + 2 * 3);
    EXPECT_EQ(l.rowsPerColumn, 6);
    EXPECT_EQ(l.height, 32 * (6 + 4) + 16);
    doc.FormRemovalType = 6;
    doc.Asphere.NumCoefficients = 10;
    l = LayoutParameterTable(1000, doc, 3);
    EXPECT_EQ(l.rowCount, 16 + 15 + 6);
    // A damaged settings file cannot make the rows run past the coefficient table.
    doc.Asphere.NumCoefficients = 80;
    l = LayoutParameterTable(1000, doc, 3);
    EXPECT_EQ(l.rowCount, 16 + kAsphereCoefficientCapacity + 5 + 6);
}

TEST(ParameterTableLayout, DamagedColumnCountsAreBoundedAndStillDraw) {
    CRugolithDoc doc;
    test::FillParameterTable(doc);
    for (int columns : {0, -5, 1000}) {
        doc.ParameterColumns = columns;
        const ParameterTableLayout l = LayoutParameterTable(600, doc, columns);
        EXPECT_GE(l.columns, kMinParameterColumns);
        EXPECT_LE(l.columns, kMaxParameterColumns);
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CRugolithParamView::Draw(painter, QRect(0, 0, 600, 400), doc);  // must not crash
    }
}

TEST(ParameterCells, PrecisionAndDecimalPositionByName) {
    CRugolithDoc doc;
    constexpr double kUin = 39.37007874015748, kIn = 0.03937007874015748;
    struct Case { const char* name; const char* unit; double factor; bool metric; int p; int zeros; int fraction; };
    // Inch display: the usual decimals, or more where they would carry less than the metric
    // text (Rsm in inches: 2 would show 0.113 mm as 0.00).
    const Case cases[] = {
        {"Ra", "\u00B5m", kUin, true, 3, 0, 0},  {"Ra", "\u00B5in", kUin, false, 2, 0, 0},
        {"Rmr", "%", 1.0, true, 2, 0, 0},        {"Rmr", "%", 1.0, false, 2, 0, 0},
        {"Rm0", "", 1.0, true, 4, 1, 0},         {"Rm0", "", 1550.0031000062002, false, 4, 2, 0},
        {"Pm4", "", 1.0, true, 5, 2, 0},         {"Rm4", "", 1.0, false, 5, 3, 0},
        {"Rsm", "mm", kIn, true, 4, 1, 0},       {"Rsm", "in", kIn, false, 6, 4, 0},
        {"Pdsm", "in", kIn, false, 5, 3, 0},     {"Wvda", "in2", 0.0015500031000062, false, 6, 4, 0},
        {"Rdq", "\u00B0", 1.0, false, 3, 1, 0},  {"Rpc", "#/in", 2.54, false, 3, 1, 0},
        {"AR", "mm", kUin, true, 3, 0, 0},       {"AR", "in", kUin, false, 6, 0, 70},
        {"R3z", "\u00B5m", kUin, true, 3, 0, 0}, {"Ft", "", 1.0, true, 3, 0, 0},
        {"Rdq", "\u00B0", 1.0, true, 3, 0, 0},   {"Wpc", "/cm", 2.54, true, 3, 0, 0},
        {"Rvc", "", 1.0, true, 0, 0, 0},         {"rvc", "", 1.0, true, 0, 0, 0},
        {"Rvc", "", 1.0, false, 0, 0, 0},        {"Wa", "\u00B5m", kUin, true, 3, 0, 0},
        {"P1x", "", 1.0, true, 6, 0, 75},        {"P6x", "", 1.0, true, 3, 0, 0},
    };
    for (const Case& c : cases) {
        ParameterEntry e;
        e.Name = c.name;
        e.MetricUnit = e.InchUnit = c.unit;
        e.InchFactor = c.factor;
        const PlainCellRule r = PlainCellRuleFor(e, doc, c.metric);
        EXPECT_EQ(r.precision, c.p) << c.name << (c.metric ? " metric" : " inch");
        EXPECT_EQ(r.zeroWidthsLeft, c.zeros) << c.name;
        EXPECT_EQ(r.nameFractionPercent, c.fraction) << c.name;
    }
}

// Oracle: for every parameter of the catalogue, the last digit of its inch text stands for no
// more than the last digit of its metric text, in plain and two-row cells.
TEST(ParameterCells, InchTextsCarryWhatTheMetricTextsCarry) {
    CRugolithDoc doc;
    for (const ParameterEntry& e : doc.Parameters) {
        if (e.Name.empty()) continue;
        SCOPED_TRACE(e.Name);
        const bool twoRow = IsTwoRowName(e.Name) && e.Name != "Wseg";
        const int pm = twoRow ? AnnotatedCellPrecision(e, true) : PlainCellRuleFor(e, doc, true).precision;
        const int pi = twoRow ? AnnotatedCellPrecision(e, false) : PlainCellRuleFor(e, doc, false).precision;
        ASSERT_GT(e.InchFactor, 0.0);
        EXPECT_LE(std::pow(10.0, -pi) / e.InchFactor, std::pow(10.0, -pm) * (1.0 + 1e-9));
    }
}

TEST(ParameterCells, ConstantsShownInPlaceOfUnitsLeaveTheRecordAlone) {
    CRugolithDoc doc;
    doc.RoughnessVCHeight = -0.5;
    doc.PrimaryHSCHeight = 0.26;
    ParameterEntry e;
    e.Name = "Rvc";
    e.MetricUnit = "";
    EXPECT_EQ(PlainCellRuleFor(e, doc, true).unit, "(-0.5)");
    EXPECT_EQ(PlainCellRuleFor(e, doc, false).unit, "(-19.7)");
    e.Name = "Phsc";
    EXPECT_EQ(PlainCellRuleFor(e, doc, true).unit, "(0.3)");
    EXPECT_EQ(PlainCellRuleFor(e, doc, false).unit, "(10)");
    EXPECT_EQ(e.MetricUnit, "");
}

TEST(ParameterCells, ToleranceTruthTable) {
    struct Case { bool on, computed, toleranced, bilateral; double value; bool out; };
    const Case cases[] = {
        {true, true, true, false, 6.0, true},   {true, true, true, false, 0.5, false},  // upper only: low is fine
        {true, true, true, true, 0.5, true},    {true, true, true, true, 3.0, false},
        {false, true, true, true, 6.0, false},  {true, false, true, true, 6.0, false},
        {true, true, false, true, 6.0, false},  {true, true, true, true, 5.0, false},  // on the limit is inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOutOfTolerance(c.on, c.computed, c.toleranced, c.bilateral, c.value, 5.0, 1.0), c.out)
            << c.on << c.computed << c.toleranced << c.bilateral << " " << c.value;
}

TEST(ParameterCells, AnnotationTexts) {
    CRugolithDoc doc;
    struct Case { const char* name; double radius; bool metric; const char* text; };
    const Case cases[] = {
        {"Wvoid", 5000.0, true, "   (Radius: 5.00 m)"},  {"Wvdd", 1000.0, true, "   (Radius: 1.00 m)"},
        {"Wvda", 999.99, true, "   (Radius: 999.99 mm)"}, {"Wvdm", 1.0, true, "   (Radius: 1.00 mm)"},
        {"Wvdc", 0.5, true, "   (Radius: 500.00 \u00B5m)"}, {"Wvoid", 5000.0, false, "   (Radius: 196.9 in)"},
        {"Wvoid", 2.5, false, "   (Radius: 0.0984 in)"},     {"Wvoid", 0.5, false, "   (Radius: 0.0196850 in)"},
    };
    for (const Case& c : cases) {
        doc.ClosingRadiusForWvoid = c.radius;
        EXPECT_EQ(AnnotationText(c.name, doc, c.metric), c.text) << c.name << " " << c.radius;
    }
    EXPECT_EQ(AnnotationText("Rc", doc, true), "   (z%: 10 l%: 1)");
    EXPECT_EQ(AnnotationText("Rsm", doc, false), "   (z: 10 %    l: 1 %)");
    EXPECT_EQ(AnnotationText("Rpc", doc, true), "   (+/- 0.625 \u00B5m)");
    EXPECT_EQ(AnnotationText("Rpc", doc, false), "   (+/- 24.61 \u00B5in)");
    EXPECT_EQ(AnnotationText("Wlslp", doc, false), "   (Window: 0.00984 in)");
    EXPECT_EQ(AnnotationText("Wlslp", doc, true), "   (Window: 0.250 mm)");
    EXPECT_EQ(AnnotationText("Wseg", doc, true), "   (Segment: 4.0 mm)");
    EXPECT_EQ(AnnotationText("Wseg", doc, false), "   (Segment: 0.157 in)");
    // A setting of seven digits or more before the point is written in exponent form.
    struct Huge { const char* name; bool metric; const char* text; };
    doc.PrimaryPcLevel = 1e300;
    doc.WavinessPcLevel = 19999998.0;
    doc.RoughnessPcLevel = std::numeric_limits<double>::infinity();
    doc.ClosingRadiusForWvoid = 1e12;
    for (const Huge& h : {Huge{"Ppc", true, "   (+/- 5.000e+299 \u00B5m)"}, Huge{"Wpc", true, "   (+/- 9999999.000 \u00B5m)"},
                          Huge{"Rpc", true, "   (+/- - \u00B5m)"}, Huge{"Wvoid", true, "   (Radius: 1.000e+009 m)"}})
        EXPECT_EQ(AnnotationText(h.name, doc, h.metric), h.text) << h.name;
    EXPECT_EQ(AnnotationText("Ppc", doc, false).find("e+"), std::string("   (+/- 1.969").size());
    EXPECT_EQ(AnnotationText("Ra", doc, true), "");
    EXPECT_TRUE(IsTwoRowName("Rsm"));
    EXPECT_FALSE(IsTwoRowName("rsm"));

    BearingRatioEntry b;
    b.MeanReferenced = true;
    b.DepthUM = -0.25;
    EXPECT_EQ(BearingRatioAnnotation(b, true), "   (Mean - 0.2 \u00B5m)");
    EXPECT_EQ(BearingRatioAnnotation(b, false), "   (Mean - 10 \u00B5in)");
    b.MeanReferenced = false;
    b.DepthUM = 0.5;
    b.OffsetPercent = 5.0;
    EXPECT_EQ(BearingRatioAnnotation(b, true), "   (0.50 \u00B5m  5.0 %)");
    EXPECT_EQ(BearingRatioAnnotation(b, false), "   (19.7 \u00B5in  5.0 %)");
    HtpEntry h;
    h.UpperPercent = 20.0;
    h.LowerPercent = 80.0;
    EXPECT_EQ(HtpAnnotation(h), "   (20.0%,  80.0%)");
}

TEST(ParameterCells, ValueTextsAndDecimalLead) {
    EXPECT_EQ(FormatCellValue(0.6366, 3, false), "0.637");
    EXPECT_EQ(FormatCellValue(-12.5, 2, false), "-12.50");
    EXPECT_EQ(FormatCellValue(1.5e-7, 6, true), "1.500000e-007");
    EXPECT_EQ(FormatCellValue(std::nan(""), 3, false), "-");
    EXPECT_EQ(DecimalLeadCount("-12.50"), 3);
    EXPECT_EQ(DecimalLeadCount("123"), 2);  // the last digit starts at the decimal position
}

// A value whose text does not fit its place takes the exponent form of the coefficient rows where
// that is narrower, with as many of its decimals as fit in three quarters of the font.
TEST(ParameterCells, ValuesThatDoNotFitTakeTheExponentFormWhereItIsNarrower) {
    struct Case {
        double value;
        int precision;
        bool exponentForm;
        int room;  // pixels, 8 to a character
        const char* text;
    };
    const Case cases[] = {
        {0.6366, 3, false, 40, "0.637"},
        {123456.789, 3, false, 72, "123456.789"},  // "1.235e+005" is no narrower: the text shrinks
        {4.9e26, 4, false, 88, "4.9000e+026"},
        {4.9e26, 4, false, 66, "4.9000e+026"},  // fits in three quarters of the font
        {4.9e26, 4, false, 60, "4.900e+026"},
        {-4.9e26, 4, false, 66, "-4.900e+026"},
        {4.9e26, 4, false, 10, "5e+026"},  // nothing fits: the shortest
        {19926041180483.324, 3, false, 100, "1.993e+013"},
        {1.5e-7, 6, true, 48, "1.5e-007"},
        {std::nan(""), 3, false, 0, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.room);
        EXPECT_EQ(FitCellValue(c.value, c.precision, c.exponentForm, c.precision, c.room,
                               [](const std::string& t) { return 8 * static_cast<int>(t.size()); }),
                  c.text);
    }
}

TEST(ParameterCells, AsphereRowsFollowTheConicMethodAndStayInsideTheTable) {
    CRugolithDoc doc;
    doc.Asphere.ConicMethod = 2;
    doc.Asphere.E_ConicConstant = 1.5;  // oblate: sqrt(1 - E) has no value
    doc.Asphere.NumCoefficients = 80;
    doc.Asphere.EvenTermsOnly = true;
    const std::vector<AsphereRow> rows = AsphereResultRows(doc);
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[6].entry.Name, "Ase");
    EXPECT_EQ(FormatCellValue(rows[6].entry.Value, 6, false), "-");
    EXPECT_EQ(rows.size(), 7u + kAsphereCoefficientCapacity / 2);
    EXPECT_EQ(rows[7].entry.Name, "A02");
    EXPECT_TRUE(rows[7].exponentForm);
    EXPECT_DOUBLE_EQ(rows[7].entry.InchFactor, 25.4);
    EXPECT_EQ(rows[5].entry.Name, "AsT");
    EXPECT_DOUBLE_EQ(rows[5].entry.InchFactor, 1.0);
}

// Decimal point x of a recorded value text.
double DecimalX(const test::RecordedText& t, const QPaintDevice& device) {
    const std::string s = t.text.toStdString();
    const int lead = DecimalLeadCount(s);
    return t.position.x() + QFontMetrics(t.font, &device).horizontalAdvance(QString::fromStdString(s.substr(0, lead)));
}

TEST(ParameterTableDrawing, ShowsSelectedParametersWithUnitsAndAlignedDecimals) {
    CRugolithDoc doc;
    test::FillParameterTable(doc);
    doc.ParameterColumns = 1;
    for (bool metric : {true, false}) {
        doc.Metric = metric;
        TextRecorder device(1000, 2000);
        {
            QPainter painter(&device);
            CRugolithParamView::Draw(painter, QRect(0, 0, 1000, 2000), doc);
        }
        for (const char* name : {"Ra", "Rq", "Rz", "Rsm", "Pmr", "RHtp", "Wseg"})
            EXPECT_EQ(device.Find(QString::fromUtf8(name)).size(), 1u) << name;
        EXPECT_EQ(device.Find(QStringLiteral("Rmr")).size(), 2u);  // the parameter and the bearing-ratio row
        const QString height = metric ? QStringLiteral("\u00B5m") : QStringLiteral("\u00B5in");
        EXPECT_GE(device.Find(height).size(), 3u) << "unit of Ra, Rq, Rz and the Htp row";
        EXPECT_EQ(device.Find(metric ? QStringLiteral("mm") : QStringLiteral("in")).size(), 1u);
        const QString ra = metric ? QStringLiteral("0.637") : QStringLiteral("25.06");
        const QString rq = metric ? QStringLiteral("0.707") : QStringLiteral("27.84");
        const QString rz = metric ? QStringLiteral("1.988") : QStringLiteral("78.25");
        ASSERT_EQ(device.Find(ra).size(), 1u) << ra.toStdString();
        ASSERT_EQ(device.Find(rq).size(), 1u);
        ASSERT_EQ(device.Find(rz).size(), 1u);
        const double x = DecimalX(device.Find(ra)[0], device);
        EXPECT_NEAR(DecimalX(device.Find(rq)[0], device), x, 0.5);
        EXPECT_NEAR(DecimalX(device.Find(rz)[0], device), x, 0.5);
        // Rows alternate black and dark grey by their place, also after a highlighted (white) row.
        EXPECT_EQ(device.Find(QStringLiteral("Ra"))[0].colour, QColor(255, 255, 255));
        EXPECT_EQ(device.Find(QStringLiteral("Rq"))[0].colour, kAlternateRowColour);
        EXPECT_EQ(device.Find(QStringLiteral("Rz"))[0].colour, QColor(0, 0, 0));
    }
}

// What the user saw: Rsm of a turned profile (0.113 mm) in inch display read "0.00 in".
TEST(ParameterTableDrawing, InchDisplayShowsSmallLengthsWithTheirDigits) {
    CRugolithDoc doc;
    test::FillParameterTable(doc);
    doc.WorkingParameters[3].Value = 0.113;  // Rsm, mm
    doc.Metric = false;
    TextRecorder device(1000, 2000);
    {
        QPainter painter(&device);
        CRugolithParamView::Draw(painter, QRect(0, 0, 1000, 2000), doc, 3);
    }
    EXPECT_TRUE(device.Find(QStringLiteral("0.00")).empty());
    ASSERT_EQ(device.Find(QStringLiteral("0.00445")).size(), 1u);
    // Still on its row between the name and the unit "in".
    const auto rsm = device.Find(QStringLiteral("Rsm"))[0];
    const auto value = device.Find(QStringLiteral("0.00445"))[0];
    const auto unit = device.Find(QStringLiteral("in"))[0];
    EXPECT_EQ(value.position.y(), rsm.position.y());
    const QFontMetrics fm(value.font, &device);
    EXPECT_GT(value.position.x(), rsm.position.x() + QFontMetrics(rsm.font, &device).horizontalAdvance(QStringLiteral("Rsm")));
    EXPECT_LT(value.position.x() + fm.horizontalAdvance(value.text), unit.position.x());
}

// A ball that leaves the void family (or part of it) without values says why on the rows' second
// line, for the waviness the analysis really made.
TEST(ParameterTableDrawing, UncomputedVoidRowsSayWhy) {
    CRugolithDoc doc;
    doc.SilentMode = true;
    // 8 mm of gentle waviness: its valleys are far wider than any ball that fits the profile.
    doc.services.loadProfileByExtension = [](const ProfileLoadRequest& r) {
        for (int i = 0; i < 8000; ++i) r.heights[i] = 1.5 * std::sin(i * 0.001 * 2.0 * 3.141592653589793 / 2.5);
        *r.count = 8000;
        *r.spacingUM = 1.0;
        return true;
    };
    ASSERT_TRUE(doc.LoadFile("/data/waviness.prf"));
    const char* voids[] = {"Wvoid", "Wvdd", "Wvddl", "Wvdc", "Wvdmp", "Wvdas", "Wvdm", "Wvda"};
    doc.WorkingParameterCount = 0;
    for (const char* name : voids) {
        int index = -1;
        ASSERT_TRUE(doc.FindParameter(name, index));
        doc.WorkingParameters[doc.WorkingParameterCount++] = doc.Parameters[index];
    }
    struct Case {
        double radiusMM;
        int uncomputed;
        const char* note;
    };
    const Case cases[] = {{2.5, 4, "no void under the ball"}, {0.0, 8, "the ball radius must be above 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radiusMM);
        doc.ClosingRadiusForWvoid = c.radiusMM;
        doc.ClosingEnvelopeValid = false;
        for (const char* name : voids) doc.ComputeNamedParameter(name);
        int blank = 0;
        for (int i = 0; i < doc.WorkingParameterCount; ++i) blank += doc.WorkingParameters[i].Computed ? 0 : 1;
        ASSERT_EQ(blank, c.uncomputed);
        TextRecorder device(1000, 2000);
        {
            QPainter painter(&device);
            CRugolithParamView::Draw(painter, QRect(0, 0, 1000, 2000), doc);
        }
        int notes = 0;
        for (const auto& t : device.texts) notes += t.text.contains(QString::fromUtf8(c.note)) ? 1 : 0;
        EXPECT_EQ(notes, c.uncomputed);
        // A computed row keeps the annotation as it stands.
        for (int i = 0; i < doc.WorkingParameterCount; ++i) {
            if (doc.WorkingParameters[i].Computed) {
                EXPECT_EQ(UncomputedNote(doc.WorkingParameters[i], doc), "");
            }
        }
    }
}

// What the user saw on a turned profile: "(Radius: 5.00 m) - no void under the ball" ran over the
// next columns' Rmax, Rz1max and Rsm. Every text of a cell stays inside its column, and the
// texts of one row never run into each other, on screen and on a printer page.
TEST(ParameterTableDrawing, LongTextsStayInsideTheirCells) {
    CRugolithDoc doc;
    test::FillParameterTable(doc);
    ParameterEntry e = doc.WorkingParameters[1];
    e.Name = "Wvoid";
    e.Computed = false;
    doc.WorkingParameters[1] = e;
    e = doc.WorkingParameters[0];
    e.Name = "Rz1max";
    e.Value = 123456.789;  // wider than its place
    e.Toleranced = false;
    doc.WorkingParameters[doc.WorkingParameterCount++] = e;
    e.Name = "Rmax";
    doc.WorkingParameters[doc.WorkingParameterCount++] = e;
    doc.ClosingRadiusForWvoid = 5000.0;
    doc.ProfilesFiltered = doc.WavinessAvailable = doc.ClosingEnvelopeValid = true;
    doc.RoughnessCount = 1000;
    ASSERT_EQ(UncomputedNote(doc.WorkingParameters[1], doc), "  - no void under the ball");

    {
        QImage image(1000, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawParameterTable(painter, GraphRect{0, 0, 1000, 600}, doc, 3, false);
        painter.end();
        test::SaveScreen(image, "param-table-long-texts");
    }
    struct Page { int width, height, dpi, columns; bool printing; bool metric; };
    for (const Page page : {Page{1000, 600, 96, 3, false, true}, Page{700, 500, 96, 4, false, false},
                            Page{4800, 3000, 600, 5, true, true}}) {
        SCOPED_TRACE(page.width);
        doc.Metric = page.metric;
        TextRecorder device(page.width, page.height, page.dpi);
        const GraphRect r{0, 0, page.width, page.height};
        ParameterTableLayout l;
        {
            QPainter painter(&device);
            l = DrawParameterTable(painter, r, doc, page.columns, page.printing);
        }
        struct Box { int left, right, baseline; QString text; };
        std::vector<Box> boxes;
        bool sawAnnotation = false;
        for (const auto& t : device.texts) {
            if (t.position.y() <= r.top + l.rowHeight * 3) continue;  // the description lines
            const int left = static_cast<int>(t.position.x());
            boxes.push_back({left, left + QFontMetrics(t.font, &device).horizontalAdvance(t.text),
                             static_cast<int>(t.position.y()), t.text});
            sawAnnotation = sawAnnotation || t.text.startsWith(QStringLiteral("   (Radius: "));
        }
        EXPECT_TRUE(sawAnnotation);
        for (const Box& b : boxes) {
            const int column = (b.left - r.left - l.gap) / (l.columnWidth + l.gap);
            const int cellLeft = r.left + column * l.columnWidth + (column + 1) * l.gap;
            EXPECT_GE(b.left, cellLeft - 1) << b.text.toStdString();
            EXPECT_LE(b.right, cellLeft + l.columnWidth + 1) << b.text.toStdString();
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (boxes[i].baseline != boxes[j].baseline) continue;
                EXPECT_TRUE(boxes[i].right <= boxes[j].left || boxes[j].right <= boxes[i].left)
                    << boxes[i].text.toStdString() << " | " << boxes[j].text.toStdString();
            }
        }
    }
}

// A degenerate form fit (a polynomial free over an excluded stretch) leaves moments of 1e26 and
// more. Such a value shows in exponent form, in the cell's font or nearly, between its name and
// its unit; a long value that fits stays as it is.
TEST(ParameterTableDrawing, ValuesOfManyDigitsShowInExponentForm) {
    struct Case {
        const char* name;
        double value;  // metric
        const char* metricUnit;
        const char* inchUnit;
        double inchFactor;
        bool metric;
        int width, columns;
        const char* shown;
    };
    const Case cases[] = {
        {"Pm0", 4.9e26, "\u00B5m2", "\u00B5in2", 1550.0031000062002, true, 1000, 3, "4.9000e+026"},
        {"Pm0", 4.9e26, "\u00B5m2", "\u00B5in2", 1550.0031000062002, false, 1000, 3, "7.5950e+029"},
        {"Pm0", 4.9e26, "\u00B5m2", "\u00B5in2", 1550.0031000062002, true, 700, 4, "4.9000e+026"},
        {"Rz", -3.25e18, "\u00B5m", "\u00B5in", 39.37007874015748, true, 1000, 3, "-3.250e+018"},
        {"Rz", 123456.789, "\u00B5m", "\u00B5in", 39.37007874015748, true, 1000, 3, "123456.789"},
        {"Pa", 19926041180483.324, "\u00B5m", "\u00B5in", 39.37007874015748, true, 640, 3, "1.993e+013"},
        // Inch display gives a moment the decimals its factor needs in fixed form; its exponent
        // form keeps the metric digits, so that it is still written in the cell's font or nearly.
        {"Pm4", 2.429e25, "\u00B5m-2", "\u00B5in-2", 0.00064516, false, 435, 3, "1.56709e+022"},
        {"Pm4", 2.429e25, "\u00B5m-2", "\u00B5in-2", 0.00064516, true, 435, 3, "2.42900e+025"},
        {"Pm0", 4.9e26, "\u00B5m2", "\u00B5in2", 1550.0031000062002, false, 435, 3, "7.5950e+029"},
        {"Psm", 3.099e8, "mm", "in", 0.03937007874015748, false, 435, 3, "1.220e+007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.value << (c.metric ? " metric " : " inch ") << c.width);
        CRugolithDoc doc;
        test::FillParameterTable(doc);
        ParameterEntry& e = doc.WorkingParameters[2];
        e.Name = c.name;
        e.Value = c.value;
        e.MetricUnit = c.metricUnit;
        e.InchUnit = c.inchUnit;
        e.InchFactor = c.inchFactor;
        e.Toleranced = false;
        doc.Metric = c.metric;
        TextRecorder device(c.width, 800);
        ParameterTableLayout layout;
        {
            QPainter painter(&device);
            layout = DrawParameterTable(painter, GraphRect{0, 0, c.width, 800}, doc, c.columns, false);
        }
        const std::vector<test::RecordedText> shown = device.Find(QString::fromLatin1(c.shown));
        ASSERT_EQ(shown.size(), 1u) << [&] {
            std::string drawn;  // the numbers drawn instead, to see what went wrong
            for (const test::RecordedText& t : device.texts)
                if (t.text.contains(QLatin1Char('e'))) drawn += " \"" + t.text.toStdString() + "\"";
            return drawn;
        }();
        const int cellFont = std::max(1, layout.rowHeight * 75 / 100);
        EXPECT_GE(shown[0].font.pixelSize(), MakeArialFont(cellFont * 3 / 4).pixelSize());
        const auto cell = std::find_if(layout.cells.begin(), layout.cells.end(),
                                       [&](const ParameterTableLayout::CellTexts& t) { return t.name == c.name; });
        ASSERT_NE(cell, layout.cells.end());
        EXPECT_GT(cell->valueBox.left(), cell->nameBox.right());
        EXPECT_LT(cell->valueBox.right(), cell->unitBox.left());
    }
}

TEST(ParameterTableDrawing, HighlightsOnlyValuesOutsideTolerance) {
    CRugolithDoc doc;
    test::FillParameterTable(doc);
    auto render = [&] {
        QImage image(900, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CRugolithParamView::Draw(painter, image.rect(), doc, 3);
        return image;
    };
    const QImage withOut = render();
    EXPECT_GT(test::CountColour(withOut, withOut.rect(), kHighlightColour), 100);
    test::SaveScreen(withOut, "param-table");
    doc.WorkingParameters[0].Value = 0.3;  // Ra back inside; Rz below a lower limit that is not bilateral
    const QImage inside = render();
    EXPECT_EQ(test::CountColour(inside, inside.rect(), kHighlightColour), 0);
    doc.WorkingParameters[0].Value = 0.6366;
    doc.HighlightOutOfTolerance = false;
    const QImage off = render();
    EXPECT_EQ(test::CountColour(off, off.rect(), kHighlightColour), 0);
}

TEST(ParameterView, ScrollsTallTablesAndRaisesItsCommands) {
    CRugolithDoc doc;
    test::FillParameterTable(doc);
    doc.ParameterColumns = 1;
    CRugolithParamView view(doc);
    std::vector<int> raised;
    view.SetCommandHandler([&](int id) { raised.push_back(id); });
    view.resize(400, 150);
    view.show();
    view.OnUpdate();
    const int width = view.viewport()->width();
    EXPECT_EQ(view.ScrollSize().height(), LayoutParameterTable(width, doc, 1).height);
    EXPECT_GT(view.ScrollSize().height(), view.viewport()->height());
    EXPECT_FALSE(view.Picture().isNull());
    EXPECT_EQ(view.RenderTable().height(), view.ScrollSize().height());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(&view, Qt::Key_R);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0], view_ids::kParameterSelection);
    EXPECT_EQ(raised[1], view_ids::kDisplayRoughness);
    EXPECT_EQ(view.objectName(), QString::fromLatin1(view_ids::kParamViewName));
}

} // namespace
} // namespace rg
