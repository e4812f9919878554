// The bearing-ratio pages explain a row's position with two pictures: a level at a depth below
// the offset's reference level, and a level at a height from the mean line.
#include "dialogs/BearingRatioPictures.h"
#include "dialogs/BearingRatioSheet.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QTabWidget>
#include <QPainter>

namespace rg {
namespace {

QImage Render(BearingRatioPictureKind kind, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawBearingRatioPicture(painter, image.rect(), kind, QStringLiteral("Pmr"));
    return image;
}

// Rows where at least half of the width is (nearly) the colour.
std::vector<int> RowsOf(const QImage& image, QColor colour) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 40;
        }
        if (n >= image.width() / 2) rows.push_back(y);
    }
    return rows;
}

int CountDark(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
}

class BearingRatioPictures : public test::QtTest {};

TEST_F(BearingRatioPictures, ShowTheLevelOfARowAgainstItsReference) {
    for (const QSize size : {QSize(240, 110), QSize(480, 220)}) {
        const QImage depth = Render(BearingRatioPictureKind::DepthBelowReference, size);
        const QImage height = Render(BearingRatioPictureKind::HeightFromMeanLine, size);
        // Drawn over the whole rectangle on white.
        EXPECT_EQ(QColor(depth.pixel(0, 0)), QColor(Qt::white));
        EXPECT_EQ(QColor(height.pixel(size.width() - 1, size.height() - 1)), QColor(Qt::white));
        // The row's level runs across profile and curve in red, in both pictures.
        const std::vector<int> depthLevel = RowsOf(depth, QColor(192, 0, 0));
        const std::vector<int> heightLevel = RowsOf(height, QColor(192, 0, 0));
        ASSERT_FALSE(depthLevel.empty());
        ASSERT_FALSE(heightLevel.empty());
        // The depth picture's level lies below its (blue, dashed) reference; the height picture's
        // lies above its mean line, which stands about the middle of the profile.
        int blueRow = -1;
        for (int y = 0; y < size.height() && blueRow < 0; ++y) {
            int n = 0;
            for (int x = 0; x < size.width(); ++x) n += QColor(depth.pixel(x, y)) == QColor(0, 0, 160);
            if (n > size.width() / 4) blueRow = y;
        }
        ASSERT_GE(blueRow, 0);
        EXPECT_GT(depthLevel.front(), blueRow + size.height() / 10);
        EXPECT_LT(heightLevel.back(), size.height() / 2);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) ASSERT_NE(QColor(height.pixel(x, y)), QColor(0, 0, 160));
        // A profile on the left and its material-ratio curve on the right, both drawn.
        EXPECT_GT(CountDark(depth, QRect(0, 0, size.width() / 2, size.height())), size.width() / 4);
        EXPECT_GT(CountDark(depth, QRect(size.width() * 2 / 3, 0, size.width() / 3 - 1, size.height())), size.width() / 10);
        EXPECT_NE(depth, height);
    }
    EXPECT_EQ(BearingRatioPictureLabels(BearingRatioPictureKind::DepthBelowReference, QStringLiteral("Rmr")),
              QStringList({"Rmr0", "Depth", "Rmr", "%"}));
    EXPECT_EQ(BearingRatioPictureLabels(BearingRatioPictureKind::HeightFromMeanLine, QStringLiteral("Pmr")),
              QStringList({"Mean line", "Height", "Pmr", "%"}));
}

class BearingRatioPicturesOnPages : public test::QtTest {};

TEST_F(BearingRatioPicturesOnPages, BothPagesShowBothPictures) {
    CBearingRatioSheet sheet;
    sheet.show();
    for (QWidget* page : {static_cast<QWidget*>(&sheet.Primary()), static_cast<QWidget*>(&sheet.Roughness())}) {
        sheet.Tabs()->setCurrentWidget(page);
        QCoreApplication::processEvents();
        auto* depth = FindControl<CBearingRatioPicture>(page, kDepthPictureId);
        auto* height = FindControl<CBearingRatioPicture>(page, kHeightPictureId);
        ASSERT_NE(depth, nullptr);
        ASSERT_NE(height, nullptr);
        EXPECT_EQ(depth->Kind(), BearingRatioPictureKind::DepthBelowReference);
        EXPECT_EQ(height->Kind(), BearingRatioPictureKind::HeightFromMeanLine);
        EXPECT_GE(depth->width(), depth->sizeHint().width() * 9 / 10);
        EXPECT_GE(depth->height(), depth->sizeHint().height() * 9 / 10);
    }
    // What the window shows of a picture holds its red level.
    EXPECT_FALSE(RowsOf(FindControl<CBearingRatioPicture>(&sheet.Primary(), kDepthPictureId)->grab().toImage(),
                        QColor(192, 0, 0))
                     .empty());
}

} // namespace
} // namespace rg
