// The heading's texts keep places of their own, whatever their lengths, on the screen and on
// the printed page: no two overlap, none leaves the heading, and a text is only cut short when
// even the smallest font and two lines cannot hold it.
#include "analysis/document/RugolithDoc.h"
#include "app/HeadingLayout.h"
#include "app/RugolithView.h"
#include "platform/core/ScriptedHost.h"
#include "tests/app/AppTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

namespace rg {
namespace {

using Role = PlacedHeadingText::Role;

// Shared by the direct layout test and the view fixture, so both check the same text that the
// screen case below keeps whole.
const QString kLongIdentification = QStringLiteral(
    "Crankshaft main bearing journal 3, after final grinding pass, operator check batch 2026-12-14 line B, st. 4");

// No two texts overlap and each lies within the heading's width, below its top.
void ExpectApart(const HeadingTextLayout& layout, const GraphRect& h, int top) {
    // Each pair of texts is compared once, with j running past i; the right edge is taken as left
    // plus width because QRect::right() is one pixel short of that.
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
        const QRect& a = layout.texts[i].bounds;
        // Names the text under test in every failure from this iteration, including those of the
        // inner pair loop.
        SCOPED_TRACE(layout.texts[i].text.toStdString());
        EXPECT_GE(a.left(), h.left);
        EXPECT_LE(a.left() + a.width(), h.right);
        EXPECT_GE(a.top(), top);
        for (std::size_t j = i + 1; j < layout.texts.size(); ++j)
            EXPECT_FALSE(a.intersects(layout.texts[j].bounds)) << "with " << layout.texts[j].text.toStdString();
    }
}

// Rejoins the role's texts with one space per break, so an identification wrapped at a space
// compares equal to the input; a role with no texts gives an empty string.
QString Joined(const HeadingTextLayout& layout, Role role) {
    QStringList parts;
    for (const PlacedHeadingText& t : layout.texts)
        if (t.role == role) parts << t.text;
    return parts.join(QLatin1Char(' '));
}

class HeadingLayout : public test::QtTest {};

TEST_F(HeadingLayout, LongTextsKeepTheirPlacesAtEveryWidth) {
    // Only the device the layout measures against; nothing is painted into it here.
    QImage device(10, 10, QImage::Format_RGB32);
    struct Case {
        const char* what;
        QString identification, date, file, company;
    };
    const QString date = QStringLiteral("14 Dec 2026 - 10:30:00");
    const Case cases[] = {
        {"short", QStringLiteral("Ground shaft"), date, QStringLiteral("Example.twk  (Rugolith.ini)"), QStringLiteral("Brevanta")},
        {"long identification", kLongIdentification, date, QStringLiteral("a.twk  (Rugolith.ini)"), QStringLiteral("Brevanta")},
        {"one long word", QString(140, QLatin1Char('W')), date, QStringLiteral("a.twk  (Rugolith.ini)"), QString()},
        {"long date and company", QStringLiteral("Ground shaft"), QString(60, QLatin1Char('9')),
         QStringLiteral("/very/long/path/to/a/profile/folder/Example.twk  (/etc/rugolith/Rugolith.ini)"),
         QStringLiteral("Brevanta Metrology Services and Calibration Laboratories International")},
        {"empty", QString(), QString(), QString(), QString()},
    };
    // Five inputs times five widths; the empty case checks that a heading with no texts still
    // passes the placement rules.
    for (const Case& c : cases) {
        for (int width : {300, 520, 800, 1400, 3000}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << width);
            // The heading is an eighth as tall as it is wide: at width 300 it spans 37 units down
            // from top 10.
            const GraphRect h{40, 10, 40 + width, 10 + width / 8};
            // The full font is the smaller of a third of the height and a twentieth of the width,
            // at least 1: at width 300, min(37/3, 300/20) = min(12, 15) = 12; at 3000, min(125,
            // 150) = 125.
            const int full = std::max(1, std::min(h.Height() / 3, h.Width() / 20));
            const HeadingTextLayout layout = LayoutHeadingTexts({c.identification, c.date, c.file, c.company}, h, full,
                                                                h.top, &device);
            // The top passed equals the heading's own top, so texts may start at its upper edge
            // but not above it.
            ExpectApart(layout, h, h.top);
            // A shortened layout may cut the identification, so only unshortened ones are held to
            // the full text.
            if (!layout.shortened && !c.identification.isEmpty()) {
                EXPECT_EQ(Joined(layout, Role::Identification), c.identification);
            }
        }
    }
    // The long identification of a usual screen heading is never cut: a smaller font, then two
    // lines, hold it.
    const GraphRect screen{120, 3, 760, 60};
    // Font size 19 is about a third of this heading's 57-unit height.
    const HeadingTextLayout layout =
        LayoutHeadingTexts({kLongIdentification, date, QStringLiteral("a.twk  (Rugolith.ini)"), QStringLiteral("Brevanta")},
                           screen, 19, screen.top, &device);
    EXPECT_FALSE(layout.shortened);
    EXPECT_EQ(Joined(layout, Role::Identification), kLongIdentification);
}

// The whole view on the screen and on the page, with the identification of a real part.
class HeadingOnScreenAndPage : public test::QtTest {
protected:
    void SetUp() override {
        // The host is attached before loading and detached in TearDown only after the view is
        // gone.
        doc.SetHost(&host);
        test::UseSyntheticProfile(doc, 4000, 1.0, [](int i) { return test::Sine(i, 1.0, 400.0); });
        ASSERT_TRUE(doc.LoadFile("/data/journal.twk"));
        // Assigned after loading and before the view is built, so the view lays out these texts.
        doc.Identification = kLongIdentification.toStdString();
        doc.DateText = "14 Dec 2026 - 10:30:00";
        doc.CompanyName = "Brevanta";
        view = std::make_unique<CRugolithView>(doc, nullptr, nullptr);
    }
    void TearDown() override {
        // The view is destroyed first, while the document it was built on still has its host.
        view.reset();
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    void ExpectHeadingApartFromTheTitle() {
        const HeadingTextLayout& layout = view->HeadingLayout();
        // At least four, not exactly four: the identification may take two texts when it wraps.
        ASSERT_GE(layout.texts.size(), 4u);
        ExpectApart(layout, view->HeadingRect(), view->HeadingRect().top);
        for (const PlacedHeadingText& t : layout.texts)
            EXPECT_FALSE(t.bounds.intersects(view->TitleRect())) << t.text.toStdString();
        EXPECT_EQ(Joined(layout, Role::Identification), kLongIdentification);
    }
    ScriptedHost host;
    CRugolithDoc doc;
    std::unique_ptr<CRugolithView> view;
};

TEST_F(HeadingOnScreenAndPage, OnScreenAtUsualPaneSizes) {
    for (const QSize size : {QSize(900, 450), QSize(800, 380), QSize(1200, 500), QSize(640, 320)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // Each render lays the heading out again for that size; the checks read the layout of this
        // render.
        view->RenderImage(size);
        ExpectHeadingApartFromTheTitle();
    }
}

TEST_F(HeadingOnScreenAndPage, OnThePrintedPageInBothOrientations) {
    // Both orientations write the same file name in it, the second overwriting the first.
    QTemporaryDir dir;
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        // High resolution puts the heading in page coordinates much larger than screen pixels, so
        // the same rules are checked at printer scale.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        // After printing, HeadingLayout returns the layout made for the page, not the last screen
        // render.
        ASSERT_TRUE(view->PrintToPrinter(printer));
        ExpectHeadingApartFromTheTitle();
    }
}

} // namespace
} // namespace rg
