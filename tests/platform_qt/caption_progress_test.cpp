#include "platform/qt/CaptionProgressCtrl.h"

#include "QtTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace rg {
namespace {

constexpr int kHeight = 24;

class CaptionProgress : public test::QtTest {
protected:
    void SetUp() override {
        bar.resize(200, kHeight);
    }
    QImage Render() {
        QImage image(bar.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        bar.render(&image);
        return image;
    }
    // Pixels of the text rows in the columns [x0, x1) that are nearer to the text colour than to
    // the colour beneath it (letters are antialiased).
    int CountInTextRows(const QImage& image, QColor text, QColor beneath, int x0, int x1) {
        auto distance = [](QRgb a, QColor b) {
            return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
        };
        int n = 0;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = x0; x < x1; ++x)
                if (distance(image.pixel(x, y), text) < distance(image.pixel(x, y), beneath)) ++n;
        return n;
    }
    // The first column of the top row that is not bar coloured.
    int EdgeInTopRow(const QImage& image) {
        int x = 0;
        while (x < image.width() && image.pixel(x, 0) == bar.BarColour().rgb()) ++x;
        return x;
    }
    CCaptionProgressCtrl bar;
};

TEST_F(CaptionProgress, ThirtySevenPercentOfTwoHundredPixelsFillsSeventyFour) {
    ASSERT_NE(bar.BarColour(), bar.BackgroundColour());
    EXPECT_EQ(bar.SetPos(37), 0);
    const QImage image = Render();
    for (int y : {0, 1, kHeight - 1}) {
        EXPECT_EQ(image.pixel(73, y), bar.BarColour().rgb()) << y;
        EXPECT_EQ(image.pixel(74, y), bar.BackgroundColour().rgb()) << y;
    }
    EXPECT_EQ(EdgeInTopRow(image), 74);
    EXPECT_EQ(bar.DisplayText(), "37%");
    // The centred percentage lies over the background, in the text-over-background colour.
    EXPECT_GT(CountInTextRows(image, bar.TextOverBackgroundColour(), bar.BackgroundColour(), 74, 200), 10);
    EXPECT_EQ(image.pixel(199, 0), bar.BackgroundColour().rgb());
}

TEST_F(CaptionProgress, FilledWidthIsTheTruncatedShareOfTheClientWidth) {
    struct Case { int position; int width; int filled; const char* text; };
    const Case cases[] = {
        {37, 200, 74, "37%"}, {29, 100, 29, "29%"}, {1, 50, 0, "1%"},       {99, 50, 49, "99%"},
        {0, 200, 0, "0%"},    {100, 200, 200, "100%"}, {57, 7, 3, "57%"},
        {150, 200, 200, "100%"}, {-5, 200, 0, "0%"},  // callers should clamp; drawing does anyway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        SCOPED_TRACE(c.width);
        bar.resize(c.width, kHeight);
        bar.SetPos(c.position);
        EXPECT_EQ(EdgeInTopRow(Render()), c.filled);
        EXPECT_EQ(bar.DisplayText(), c.text);
    }
}

TEST_F(CaptionProgress, TextChangesColourExactlyAtTheBarEdge) {
    bar.SetCaption("MMMMMMMMMMMM");
    bar.SetPos(50);
    const QImage image = Render();
    EXPECT_GT(CountInTextRows(image, bar.TextOverBarColour(), bar.BarColour(), 0, 100), 20);
    EXPECT_GT(CountInTextRows(image, bar.TextOverBackgroundColour(), bar.BackgroundColour(), 100, 200), 20);
    // Oracle: the text drawn whole in each colour scheme; the control is the left part of the
    // one and the right part of the other, split at column 100.
    auto whole = [&](QColor fill, QColor pen) {
        QImage img(bar.size(), QImage::Format_RGB32);
        img.fill(fill);
        QPainter p(&img);
        p.setFont(bar.font());
        p.setPen(pen);
        p.drawText(QRect(QPoint(0, 0), bar.size()), Qt::AlignCenter | Qt::TextSingleLine, bar.DisplayText());
        return img;
    };
    const QImage overBar = whole(bar.BarColour(), bar.TextOverBarColour());
    const QImage overBackground = whole(bar.BackgroundColour(), bar.TextOverBackgroundColour());
    int mismatches = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != (x < 100 ? overBar : overBackground).pixel(x, y)) ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST_F(CaptionProgress, CaptionReplacesThePercentageUntilCleared) {
    bar.SetPos(37);
    const QImage percent = Render();
    bar.SetCaption("Loading");
    EXPECT_EQ(bar.Caption(), "Loading");
    EXPECT_EQ(bar.DisplayText(), "Loading");
    const QImage caption = Render();
    EXPECT_NE(caption, percent);
    bar.SetCaption("");
    EXPECT_EQ(bar.DisplayText(), "37%");
    EXPECT_EQ(Render(), percent);

    bar.SetShowText(false);
    const QImage plain = Render();
    EXPECT_EQ(CountInTextRows(plain, bar.TextOverBackgroundColour(), bar.BackgroundColour(), 74, 200), 0);
}

TEST_F(CaptionProgress, RepaintsOnlyWhenTheFilledWidthMovesByAPixel) {
    bar.resize(50, kHeight);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, test::kWaitDeadlineMs));
    QCoreApplication::processEvents();
    int paints = bar.PaintCount();
    bar.SetPos(10);  // 5 px: painted at once, without the event loop
    EXPECT_EQ(bar.PaintCount(), ++paints);
    bar.SetPos(10);
    bar.SetPos(11);  // 5.5 px: the same whole pixel
    EXPECT_EQ(bar.PaintCount(), paints);
    EXPECT_EQ(bar.SetPos(12), 11);  // 6 px
    EXPECT_EQ(bar.PaintCount(), ++paints);
    bar.resize(60, kHeight);
    QCoreApplication::processEvents();
    paints = bar.PaintCount();
    bar.SetPos(12);  // unchanged position, but the size changed since the last measure
    EXPECT_EQ(bar.PaintCount(), paints + 1);
    bar.hide();
}

} // namespace
} // namespace rg
