// The report page, the print commands, the batch bitmap and dropped files, on the bundled
// example where the picture matters.
#include "app/MainFrame.h"
#include "app/ReportPageLayout.h"
#include "app/RugolithView.h"
#include "app/ShellServices.h"
#include "app/views/ParameterTable.h"
#include "app/views/ResultViews.h"
#include "output/DocumentWiring.h"
#include "platform/core/ScriptedHost.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace rg {
namespace {

using test::QtTest;

// Path of the bundled example, built from a build-time macro; the example fixtures load it
// directly and the drop test copies it under another name.
const std::string kExample = std::string(RUGOLITH_EXAMPLES) + "/Example.twk";

// Writes a PNG into a screens folder under the build directory, creating the folder first; the
// save result is not checked, so these pictures are for looking at and never decide a test.
void SaveScreen(const QImage& image, const char* name) {
    const QString folder = QStringLiteral(RUGOLITH_BUILD_DIR "/screens");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// An unreadable or missing file gives an empty array, so a later startsWith("%PDF") check fails
// plainly instead of the test breaking.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the three row counts that PlanReportPage and ReportTableColumns read to decide the page
// shape and the number of table columns.
void SelectRows(CRugolithDoc& doc, int parameters, int bearing, int htp) {
    doc.WorkingParameterCount = parameters;
    doc.SelectedBearingRatioCount = bearing;
    doc.SelectedHtpCount = htp;
}

// On a portrait page the profile block spans the full width, the curves and spectrum share the
// next band with a gap between them (477 to 573), and the table takes the rest.
TEST(ReportPagePlanTest, BlocksAndColumnsByPageShape) {
    CRugolithDoc doc;
    SelectRows(doc, 12, 2, 2);
    const ReportPagePlan portrait = PlanReportPage({0, 0, 1000, 1400}, doc);
    EXPECT_TRUE(portrait.portrait);
    EXPECT_EQ(portrait.profile, (GraphRect{50, 35, 1000, 350}));
    EXPECT_EQ(portrait.curves, (GraphRect{50, 365, 477, 680}));
    EXPECT_EQ(portrait.spectrum, (GraphRect{573, 365, 1000, 680}));
    EXPECT_EQ(portrait.table, (GraphRect{50, 719, 1000, 1400}));
    EXPECT_EQ(portrait.columns, 5);  // 12 + 2 x (2 + 2) = 20

    // An offset page keeps its origin.
    const ReportPagePlan moved = PlanReportPage({100, 200, 1100, 1600}, doc);
    // Every coordinate shifts by the page origin: 50+100=150, 35+200=235, 350+200=550, and the
    // right edge stays at the page's 1100.
    EXPECT_EQ(moved.profile, (GraphRect{150, 235, 1100, 550}));

    const ReportPagePlan landscape = PlanReportPage({0, 0, 1400, 1000}, doc);
    EXPECT_FALSE(landscape.portrait);
    EXPECT_EQ(landscape.profile, (GraphRect{0, 50, 1400, 500}));
    EXPECT_EQ(landscape.table, (GraphRect{0, 550, 1400, 1000}));
    EXPECT_EQ(landscape.columns, 8);
    // Only a page strictly taller than wide is portrait, so equal sides fall to the landscape
    // plan.
    EXPECT_FALSE(PlanReportPage({0, 0, 1000, 1000}, doc).portrait);  // a square page is landscape

    struct Case { int parameters, bearing, htp; bool portrait; int columns; };
    // Per these cases, in portrait 20 or more rows give 5 columns (12+2×(2+2)=20, 0+2×10=20) and
    // 19 or fewer give 4 (11+8=19, 0); landscape gives 8 for any count, even 1 row.
    const Case cases[] = {{12, 2, 2, true, 5}, {11, 2, 2, true, 4}, {20, 0, 0, true, 5}, {0, 10, 0, true, 5},
                          {0, 0, 0, true, 4}, {60, 10, 10, false, 8}, {1, 0, 0, false, 8}};
    for (const Case& c : cases) {
        SelectRows(doc, c.parameters, c.bearing, c.htp);
        // The streamed counts name the failing case, since the loop gives no other way to tell the
        // cases apart.
        EXPECT_EQ(ReportTableColumns(doc, c.portrait), c.columns) << c.parameters << "/" << c.bearing << "/" << c.htp;
    }
}

// The bundled example loaded and analysed through the real importers.
class ExampleTest : public QtTest {
protected:
    // Services are connected before LoadFile because loading goes through the real importers; the
    // view is built only after the document holds the filtered profile, and an ASSERT failure here
    // stops the test before its body runs.
    void SetUp() override {
        state = MakeImporterState();
        doc.SetHost(&host);
        ConnectDocumentServices(doc, *state);
        ASSERT_TRUE(doc.LoadFile(kExample));
        ASSERT_TRUE(doc.ProfilesFiltered);
        view = std::make_unique<CRugolithView>(doc, nullptr, nullptr);
        view->resize(900, 450);
    }
    void TearDown() override {
        // The view is destroyed before the host is detached from the document it refers to.
        view.reset();
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    // The report on a white page of the size, kept as a picture in the build folder.
    CRugolithView::ReportPageResult PrintOnImage(QSize size, const char* name) {
        // The page is filled white so any pixel darker than the background is ink the report drew.
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        CRugolithView::ReportPageResult result;
        {
            QPainter painter(&page);
            result = view->PrintPage(painter, {0, 0, page.width(), page.height()});
        }
        SaveScreen(page, name);
        // Kept so tests can inspect the pixels of the page they just printed.
        lastPage = page;
        return result;
    }
    std::shared_ptr<ImporterState> state;
    ScriptedHost host;
    CRugolithDoc doc;
    std::unique_ptr<CRugolithView> view;
    QImage lastPage;
};

TEST_F(ExampleTest, EveryViewRendersTheExample) {
    const QImage profile = view->RenderImage(QSize(900, 450));
    SaveScreen(profile, "example-profile");
    int dark = 0;
    const GraphRect& plot = view->Graph().plotRect;
    // Counts dark pixels on every third column inside the plot, two pixels in from the frame so
    // the frame itself is not counted; over 100 means a profile was drawn.
    for (int y = plot.top + 2; y < plot.bottom - 1; ++y)
        for (int x = plot.left + 2; x < plot.right - 1; x += 3)
            if (qGray(profile.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 100);

    struct Pane { ResultViewKind kind; const char* name; };
    for (const Pane& pane : {Pane{ResultViewKind::Parameters, "example-parameters"},
                             Pane{ResultViewKind::Spectrum, "example-spectrum"},
                             Pane{ResultViewKind::BearingRatio, "example-bearing-ratio"}}) {
        // Each result pane is created, updated and grabbed as a widget at 700×450, outside any
        // window.
        std::unique_ptr<QWidget> widget(CreateResultView(pane.kind, doc, nullptr));
        widget->resize(700, 450);
        UpdateResultView(widget.get());
        const QImage image = widget->grab().toImage();
        SaveScreen(image, pane.name);
        // Something besides the background was drawn.
        const QRgb corner = image.pixel(1, 1);
        int other = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (image.pixel(x, y) != corner) ++other;
        EXPECT_GT(other, 500) << pane.name;
    }
}

TEST_F(ExampleTest, PortraitPageLinesUpTheBlocksAndKeepsTheScreenColumns) {
    // The screen's column setting is set to 2 so the test can check that printing with its own 5
    // columns leaves it at 2.
    doc.ParameterColumns = 2;
    // At least 12 parameters plus 2×(2+2) rows make at least 20 rows, which the plan test shows
    // gives 5 portrait columns.
    SelectRows(doc, std::max(doc.WorkingParameterCount, 12), 2, 2);
    const CRugolithView::ReportPageResult result = PrintOnImage(QSize(1240, 1754), "report-portrait");  // A4, 150 dpi
    const QImage& page = lastPage;
    EXPECT_TRUE(result.plan.portrait);
    EXPECT_EQ(result.columns, 5);
    EXPECT_EQ(doc.ParameterColumns, 2);
    // The curves block lines up with the profile's left plot edge and the spectrum with its right,
    // and the table starts below the curves.
    EXPECT_EQ(result.curvesPlot.left, result.profilePlot.left);
    EXPECT_EQ(result.spectrumPlot.right, result.profilePlot.right);
    EXPECT_GE(result.table.top, result.curves.bottom);
    // The curve and spectrum blocks have ink.
    auto inked = [&](const GraphRect& r) {
        // Every other pixel is sampled and x is clamped to the page, so a block reaching past the
        // page edge does not read outside the image.
        int n = 0;
        for (int y = r.top; y < r.bottom; y += 2)
            for (int x = std::max(0, r.left); x < std::min(page.width(), r.right); x += 2)
                if (qGray(page.pixel(x, y)) < 128) ++n;
        return n;
    };
    EXPECT_GT(inked(result.curvesPlot), 50);
    EXPECT_GT(inked(result.spectrumPlot), 20);
}

// The page's spectrum shows the X cursors and read-outs of the spectrum pane where it shows them,
// at the pane's values, none where the pane hides them, and a fresh pane's where there is no pane.
TEST_F(ExampleTest, ThePagesSpectrumShowsThePanesCursors) {
    // Whether a spectrum pane is supplied, whether it shows its X cursors, its two cursor values,
    // and how many full-height dark columns the page must then show.
    struct Case {
        const char* what;
        bool pane, shown;
        double values[2];
        int lines;
    };
    // The spectrum axis runs from twice the spacing to the profile length, converted from µm to
    // mm, and is widened to whole decades; e.g. a spacing of 0.5 µm over 1000 points gives 0.001
    // to 0.5 mm, so lower = -3 and upper = 0.
    const double lo = 2.0 * doc.WorkingSpacingUM * 0.001, hi = doc.PointCount * doc.WorkingSpacingUM * 0.001;
    const double lower = std::floor(std::log10(lo)), upper = std::ceil(std::log10(hi));
    for (const Case& c : {Case{"no pane", false, false, {0, 0}, 2}, Case{"hidden", true, false, {0.015, 0.25}, 0},
                          Case{"moved", true, true, {0.015, 0.25}, 2}}) {  // off the grid lines
        SCOPED_TRACE(c.what);
        CClickableProfileGraph pane;
        pane.showXCursors = c.shown;
        pane.resetXCursors = false;
        pane.xCursorValue[0] = c.values[0];
        pane.xCursorValue[1] = c.values[1];
        // The source returns the pane declared in this iteration; the empty function removes any
        // source set by an earlier case.
        if (c.pane) view->SetSpectrumCursorSource([&pane]() -> const CClickableProfileGraph* { return &pane; });
        else view->SetSpectrumCursorSource({});
        const CRugolithView::ReportPageResult result = PrintOnImage(QSize(1240, 1754), "report-spectrum-cursors");
        const GraphRect& plot = result.spectrumPlot;
        // Columns drawn dark from top to bottom: the cursors (the grid is grey and dotted).
        std::vector<int> columns;
        // A column counts as a cursor when more than 90% of the plot's inner height is dark, e.g.
        // 266 of 296 pixels for a 300-pixel plot; a column within 3 pixels of the last one found
        // is skipped so a line several pixels wide counts once.
        for (int x = plot.left + 2; x < plot.right - 1; ++x) {
            int dark = 0;
            for (int y = plot.top + 2; y < plot.bottom - 1; ++y) dark += qGray(lastPage.pixel(x, y)) < 100;
            if (dark > (plot.Height() - 4) * 9 / 10 && (columns.empty() || x > columns.back() + 3)) columns.push_back(x);
        }
        ASSERT_EQ(static_cast<int>(columns.size()), c.lines) << ::testing::PrintToString(columns);
        if (c.shown) {
            for (int i = 0; i < 2; ++i) {
                // Log-scale position: for lower = -3, upper = 0 and a 400-pixel plot, 0.015 gives
                // (-1.824+3)×400/3 ≈ 157 pixels from the left edge, allowed within 3 pixels.
                const double expected = plot.left + (std::log10(c.values[i]) - lower) * plot.Width() / (upper - lower);
                EXPECT_NEAR(columns[static_cast<std::size_t>(i)], expected, 3.0) << i;
            }
        }
    }
}

// The landscape page keeps its own 8 columns, leaves the screen's 3 untouched and draws no curves
// or spectrum blocks, which stay empty rectangles.
TEST_F(ExampleTest, LandscapePageHasNoCurvesAndEightColumns) {
    doc.ParameterColumns = 3;
    const CRugolithView::ReportPageResult result = PrintOnImage(QSize(1754, 1240), "report-landscape");
    EXPECT_FALSE(result.plan.portrait);
    EXPECT_EQ(result.columns, 8);
    EXPECT_EQ(doc.ParameterColumns, 3);
    EXPECT_EQ(result.curves, GraphRect{});
    EXPECT_EQ(result.spectrum, GraphRect{});
}

TEST_F(ExampleTest, ALongSelectionShrinksTheTableOntoThePage) {
    // Every bearing-ratio and Htp row on a short page.
    for (auto& row : doc.PrimaryBearingRatios) row.Selected = true;
    for (auto& row : doc.RoughnessBearingRatios) row.Selected = true;
    doc.ComputeBearingRatioTables();
    const CRugolithView::ReportPageResult result = PrintOnImage(QSize(600, 800), "report-long-selection");
    // Laid out at the block's full width the table would run off the page; it is narrowed until
    // it fits.
    ASSERT_GT(LayoutParameterTable(result.plan.table.Width(), doc, result.columns).height, result.plan.table.Height());
    EXPECT_LT(result.table.Width(), result.plan.table.Width());
    EXPECT_LE(LayoutParameterTable(result.table.Width(), doc, result.columns).height, result.plan.table.Height());
    EXPECT_GT(result.table.Width(), result.plan.table.Width() / 3);
}

TEST_F(ExampleTest, ReportPrintsToPdfInBothOrientations) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        // High resolution gives a 1200 dpi device, the same setting the preview test depends on
        // for its pen width.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(orientation == QPageLayout::Portrait ? "portrait.pdf" : "landscape.pdf");
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        ASSERT_TRUE(view->PrintToPrinter(printer));
        const QByteArray pdf = ReadFile(path);
        EXPECT_TRUE(pdf.startsWith("%PDF")) << path.toStdString();
        EXPECT_GT(pdf.size(), 5000);
        // One page.
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    }
}

// What the user saw: the preview had frames four pixels thick and a heavy dotted grid over faint
// curves, while the printed page was right. The preview shows the page's picture at its own
// scale: a line is no heavier there than its width on paper at that scale (at least a pixel).
TEST_F(ExampleTest, PreviewShowsThePageAsItPrints) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QImage shown;
    PrintDialogs dialogs;
    // A real preview widget is built, shown, fitted to width and refreshed, and events are
    // processed so it paints before being grabbed; its paint requests go to the view's render
    // function.
    dialogs.preview = [&](QWidget*, QPrinter& p, std::function<void(QPrinter&)> render) {
        QPrintPreviewWidget preview(&p);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* target) { render(*target); });
        preview.resize(900, 1250);
        preview.show();
        preview.fitToWidth();
        preview.updatePreview();
        QCoreApplication::processEvents();
        shown = preview.grab().toImage();
    };
    view->SetPrintDialogs(dialogs);
    view->OnFilePrintPreview();
    ASSERT_FALSE(shown.isNull());
    SaveScreen(shown, "print-preview");
    const CClickableProfileGraph& graph = view->Graph();  // as the page laid it out
    // At 1200 dpi the frame pen is at least 4 device pixels wide; the preview must shrink it with
    // the rest of the page.
    ASSERT_GE(graph.framePenWidth, 4);                   // 1200 dpi

    // The page: the white area of the preview; device pixels map onto it at one scale.
    QRect page;
    // The page is the bounding box of all pure-white pixels in the grab.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 255, 255)) page |= QRect(x, y, 1, 1);
    // The printable area's offset inside the paper and the ratio of shown width to paper width map
    // device pixels onto the grab; A4 at 1200 dpi is about 9921 pixels wide, so a preview page of
    // about 800 pixels gives a scale near 0.08.
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QPoint origin = printer.pageRect(QPrinter::DevicePixel).toRect().topLeft() - paper.topLeft();
    const double scale = double(page.width()) / paper.width();
    ASSERT_GT(scale, 0.02);
    ASSERT_LT(scale, 0.5);
    // Adds the printable-area offset, scales, and rounds by adding 0.5 before truncation.
    const auto toShown = [&](int x, int y) {
        return QPoint(page.left() + static_cast<int>((x + origin.x()) * scale + 0.5),
                      page.top() + static_cast<int>((y + origin.y()) * scale + 0.5));
    };
    // Ink across the top edge of the profile plot, column by column.
    const GraphRect& plot = graph.plotRect;
    // The frame's expected thickness in the preview, never under one pixel: 4 × 0.08 = 0.32
    // becomes 1.
    const double paperWidth = std::max(1.0, graph.framePenWidth * scale);
    std::vector<int> inks;
    // Nineteen points along the plot's top edge each sum the ink of 13 pixels around the frame
    // line; the median ignores a few points that land on ticks or labels.
    for (int i = 1; i < 20; ++i) {
        const QPoint at = toShown(plot.left + plot.Width() * i / 20, plot.top);
        int ink = 0;
        for (int y = at.y() - 6; y <= at.y() + 6; ++y) ink += 255 - qGray(shown.pixel(at.x(), y));
        inks.push_back(ink);
    }
    std::nth_element(inks.begin(), inks.begin() + inks.size() / 2, inks.end());
    const int median = inks[inks.size() / 2];
    EXPECT_GT(median, 20) << "the frame is there";
    // With a one-pixel frame the limit is 255 × 1 × 1.5 ≈ 382, about one and a half fully dark
    // pixels per sampled column.
    EXPECT_LE(median, 255 * paperWidth * 1.5) << "no heavier than on paper";
}

TEST_F(ExampleTest, BatchBitmapIsWhiteWithoutCursors) {
    view->show();
    // Cursor display and cursor mode make the on-screen grab show X cursors over the profile.
    doc.CursorDisplayType = 0;
    view->Graph().interactionMode = CClickableProfileGraph::kCursorMode;
    const QImage screen = view->grab().toImage();  // with the cursors over the picture
    QTemporaryDir dir;
    const QString path = dir.filePath("profile.bmp");
    ASSERT_TRUE(view->RenderProfileBitmap(path.toStdString()));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage bitmap = reader.read();
    ASSERT_EQ(bitmap.size(), view->size());
    EXPECT_EQ(bitmap.depth() == 24 || bitmap.depth() == 32, true);
    // The alpha byte is masked off so the white check holds whether the bitmap is read with 24 or
    // 32 bits per pixel.
    EXPECT_EQ(bitmap.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    // The screen shows a cursor at its column, the bitmap does not.
    const int column = view->Graph().xCursorColumn[0];
    const GraphRect plot = view->Graph().plotRect;
    const QImage plain = view->RenderProfilePicture(view->size()).convertToFormat(QImage::Format_RGB32);
    const QImage bmp = bitmap.convertToFormat(QImage::Format_RGB32);
    const QImage shown = screen.convertToFormat(QImage::Format_RGB32);
    int bitmapDiffers = 0, screenDiffers = 0;
    // Down the first cursor's column the bitmap must equal a plain picture rendering while the
    // screen grab differs over more than half the plot height, which shows that the bitmap leaves
    // out the cursors.
    for (int y = plot.top + 1; y < plot.bottom; ++y) {
        if (bmp.pixel(column, y) != plain.pixel(column, y)) ++bitmapDiffers;
        if (shown.pixel(column, y) != plain.pixel(column, y)) ++screenDiffers;
    }
    EXPECT_EQ(bitmapDiffers, 0);
    EXPECT_GT(screenDiffers, plot.Height() / 2);
    view->hide();
}

TEST_F(ExampleTest, HiddenWindowStillGivesABitmap) {
    CRugolithView unseen(doc, nullptr, nullptr);
    // A view that was never shown reports the default bitmap size and renders a bitmap of that
    // width.
    EXPECT_EQ(unseen.BitmapSize(), QSize(CRugolithView::kDefaultBitmapWidth, CRugolithView::kDefaultBitmapHeight));
    QTemporaryDir dir;
    ASSERT_TRUE(unseen.RenderProfileBitmap(dir.filePath("unseen.bmp").toStdString()));
    EXPECT_EQ(QImage(dir.filePath("unseen.bmp")).width(), CRugolithView::kDefaultBitmapWidth);
    // An unwritable place fails plainly and leaves nothing behind.
    std::string error;
    // The failure is reported through the return value and a non-empty error message.
    EXPECT_FALSE(unseen.RenderProfileBitmap("/nonexistent-folder/x.bmp", &error));
    EXPECT_FALSE(error.empty());
}

TEST(DropFilterTest, WholeExtensionsOfTheOpenFilterIgnoringCase) {
    const std::string filter = ProfileOpenFileFilter();
    struct Case { const char* path; bool accepted; };
    const Case cases[] = {
        {"/d/a.PRF", true}, {"/d/a.prf", true}, {"/d/b.xls", true}, {"/d/c.Twk", true}, {"/d/e.twkh", true},
        {"/d/notes", false}, {"/d/x.p", false}, {"/d/x.pr", true}, {"/d/y.", false}, {"", false},
        {"/d/settings.ini", false}, {"/d/picture.png", false}, {"/d/all.*", false}, {"/d.prf/notes", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CRugolithView::IsOpenableDrop(c.path, filter), c.accepted) << c.path;
}

class DropTest : public ExampleTest {
protected:
    static QMimeData* Files(std::initializer_list<QString> paths) {
        // The URLs are local-file URLs; Drop takes ownership, since the synthetic events do not
        // delete their mime data.
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        return data;
    }
    // Drag enter, then drop; true when the view accepted the drop.
    bool Drop(QMimeData* data) {
        std::unique_ptr<QMimeData> owned(data);
        // Drag enter is sent before the drop, as a real drag does; the result is whether the drop
        // event itself was accepted.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &drop);
        return drop.isAccepted();
    }
    QTemporaryDir dir;
};

TEST_F(DropTest, AKnownExtensionOpensAndOthersLeaveTheProfileAlone) {
    const QString copy = dir.filePath("Copy.TWK");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kExample), copy));
    const QString notes = dir.filePath("notes.txt2");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a profile\n");
    }
    const int points = doc.PointCount;
    const std::string name = doc.FileName;

    // Only the first of several files counts.
    EXPECT_FALSE(Drop(Files({notes, copy})));
    EXPECT_EQ(view->DropEffect(), 0);
    EXPECT_EQ(doc.FileName, name);
    EXPECT_EQ(doc.PointCount, points);
    EXPECT_FALSE(Drop(new QMimeData));  // no files at all
    EXPECT_EQ(doc.FileName, name);

    const int updates = host.viewUpdates;
    // With the profile first the drop is accepted despite the upper-case extension, the file name
    // becomes the copy's name alone, the point count matches because the data are the same, and
    // the host sees view updates.
    EXPECT_TRUE(Drop(Files({copy, notes})));
    EXPECT_EQ(view->DropEffect(), 1);
    EXPECT_EQ(doc.FileName, "Copy.TWK");
    EXPECT_EQ(doc.PointCount, points);
    EXPECT_GT(host.viewUpdates, updates);
}

TEST_F(DropTest, TheApplicationsOpenPathIsUsedWhenGiven) {
    std::string opened;
    view->SetOpenDocumentHandler([&](const std::string& path) { opened = path; });
    const QString copy = dir.filePath("other.sdf");
    // The dropped file was never created, so acceptance rests on the extension alone, and the path
    // goes to the handler unchanged.
    EXPECT_TRUE(Drop(Files({copy})));  // the extension decides; the reader judges the content
    EXPECT_EQ(opened, copy.toStdString());
}

// The print commands of the frame's panes reach the profile view.
class PrintCommandTest : public QtTest {
protected:
    void SetUp() override {
        // The frame's settings file is placed in the private temporary folder; the frame is built
        // only after the example has loaded.
        folder = test::MakePrivateDir(dir);
        state = MakeImporterState();
        doc.SetHost(&host);
        ConnectDocumentServices(doc, *state);
        ASSERT_TRUE(doc.LoadFile(kExample));
        CMainFrame::Options options;
        options.defaultSettingsPath = folder / "Rugolith.ini";
        frame = std::make_unique<CMainFrame>(doc, shell, options);
        frame->resize(1000, 800);
    }
    void TearDown() override {
        frame.reset();
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    QTemporaryDir dir;
    std::filesystem::path folder;
    std::shared_ptr<ImporterState> state;
    ScriptedHost host;
    CRugolithDoc doc;
    ShellServices shell;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(PrintCommandTest, PrintPreviewAndSetupGoThroughTheProfileView) {
    const QString pdf = dir.filePath("report.pdf");
    int printAsked = 0, setupAsked = 0, previewPages = 0;
    PrintDialogs dialogs;
    // The fake print dialog accepts and redirects the output to a PDF; the page-setup fake
    // switches to landscape; the preview fake renders one page to its own PDF and counts it.
    dialogs.print = [&](QWidget*, QPrinter& printer) {
        ++printAsked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    dialogs.pageSetup = [&](QWidget*, QPrinter& printer) {
        ++setupAsked;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    dialogs.preview = [&](QWidget*, QPrinter& printer, std::function<void(QPrinter&)> render) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("preview.pdf"));
        render(printer);
        ++previewPages;
    };
    ASSERT_NE(frame->ProfileView(), nullptr);
    frame->ProfileView()->SetPrintDialogs(dialogs);
    EXPECT_TRUE(frame->QueryCommand(ids::kFilePrint).enabled);
    EXPECT_TRUE(frame->QueryCommand(ids::kFilePrintPreview).enabled);

    // Setup, print and preview run in this order through the frame's command routing, each
    // reaching the profile view's dialogs once.
    frame->ExecuteCommand(ids::kFilePrintSetup);
    EXPECT_EQ(setupAsked, 1);
    frame->ExecuteCommand(ids::kFilePrint);
    EXPECT_EQ(printAsked, 1);
    EXPECT_TRUE(ReadFile(pdf).startsWith("%PDF"));
    frame->ExecuteCommand(ids::kFilePrintPreview);
    EXPECT_EQ(previewPages, 1);
    EXPECT_TRUE(ReadFile(dir.filePath("preview.pdf")).startsWith("%PDF"));

    // Cancel in the print dialog prints nothing.
    QFile::remove(pdf);
    // A print dialog that returns false must produce no file and post no message to the host.
    dialogs.print = [&](QWidget*, QPrinter&) { return false; };
    frame->ProfileView()->SetPrintDialogs(dialogs);
    frame->ExecuteCommand(ids::kFilePrint);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
} // namespace rg
