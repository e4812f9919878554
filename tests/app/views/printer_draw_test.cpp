// The drawing routines serve a printer as well as the screen: all three views draw one report
// page into a PDF at printer resolution, with the table's column count forced for the page and
// the document's own setting left alone.
#include "ViewFixtures.h"

#include "app/views/ResultViews.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rg {
namespace {

TEST(PrinterDrawing, ViewsDrawOnAPdfPageAtPrinterResolution) {
    CRugolithDoc doc;
    test::FillSinusoidSpectrum(doc);
    test::FillParameterTable(doc);
    test::FillGaussianBearing(doc, 5000, 5u);
    doc.ParameterColumns = 2;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        QPainter painter(&writer);
        const QRect page(0, 0, writer.width(), writer.height());
        CRugolithBRCView brc(doc);
        brc.report = true;
        brc.Draw(painter, QRect(page.left(), page.top(), page.width() * 45 / 100, page.height() / 4));
        CRugolithSpectView spect(doc);
        spect.report = true;
        spect.Draw(painter, QRect(page.width() / 2, page.top(), page.width() / 2, page.height() / 4));
        const ParameterTableLayout l = CRugolithParamView::Draw(
            painter, QRect(page.left(), page.height() / 3, page.width(), page.height() * 2 / 3), doc, 5, true);
        EXPECT_EQ(l.columns, 5);
        EXPECT_EQ(brc.ProbabilityGraph().thickPenWidth, 24);  // 600 dpi: trunc(600 x 0.04)
        EXPECT_EQ(brc.ProbabilityGraph().framePenWidth, 1);   // trunc(600 x 0.0025)
        EXPECT_EQ(spect.Graph().framePenWidth, 2);            // 600 / 300
    }
    EXPECT_EQ(doc.ParameterColumns, 2);
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

} // namespace
} // namespace rg
