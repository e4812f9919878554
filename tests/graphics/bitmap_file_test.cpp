/*
 * Checks that Qt images written as bitmaps carry the expected header fields, row layout and sizes
 * at each bit depth. It also checks that they read back through QImage with the same pixels, and
 * that bad input is refused. Each test writes into a fresh temporary folder that the fixture
 * creates and removes. The header checks read the raw file bytes with the little-endian helpers
 * U32 and U16, so they depend on nothing but the file contents.
 */
#include "graphics/BitmapFile.h"
#include "graphics/ClickableProfileGraph.h"

#include "platform/core/FileIO.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

// Reads four bytes starting at at as a little-endian value, lowest byte first: the bytes 36 00 00
// 00 give 54. The caller must leave four bytes after at.
std::uint32_t U32(const std::string& s, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}
// Two-byte little-endian counterpart of U32, used for the reserved words, the plane count and the
// depth.
std::uint16_t U16(const std::string& s, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

class BitmapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in this writable buffer in place, so folder_ gets
        // the name actually created. A failed assertion here stops the test before its body runs.
        char pattern[] = "/tmp/rg_bmp_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path folder_;
};

// The same seed and size give the same pixels, so every depth in the header test writes the same
// picture.
QImage NoiseImage(int w, int h, unsigned seed) {
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(rng() & 0xFF, rng() & 0xFF, rng() & 0xFF));
    return image;
}

TEST_F(BitmapFileTest, HeaderFieldsFollowTheDepth) {
    struct Case { int bpp, w, h; std::uint32_t offset, imageSize; };
    // Rows are padded to four bytes, and the data offset is 54 plus four bytes per colour-table
    // entry. At 24 bits, 101 pixels take 303 bytes, padded to 304. At 4 bits, 9 pixels take 5
    // bytes, padded to 8, after a 16-entry table (54 + 64). At 1 bit, 40 pixels take 5 bytes,
    // padded to 8, after a 2-entry table (62).
    const Case cases[] = {
        {24, 101, 10, 54, 3040},        // rows of 304 bytes
        {8, 33, 7, 1078, 36 * 7},       // 256 colour-table entries
        {4, 9, 3, 54 + 64, 8 * 3},
        {1, 40, 5, 62, 8 * 5},
        {16, 3, 2, 54, 8 * 2},
        {32, 17, 4, 54, 68 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        const fs::path path = folder_ / ("h" + std::to_string(c.bpp) + ".bmp");
        ASSERT_TRUE(SaveBitmapToFile(NoiseImage(c.w, c.h, 1), path, c.bpp));
        std::string f;
        ASSERT_TRUE(ReadFileBytes(path, f));
        ASSERT_GE(f.size(), 54u);
        // Offsets: 2 file size, 6 and 8 reserved, 10 data offset, 14 info header size, 18 and 22
        // width and height, 26 planes, 28 depth, 30 compression, 34 image size. The four words
        // from 38 to 53 must all be zero.
        EXPECT_EQ(f.substr(0, 2), "BM");
        EXPECT_EQ(U32(f, 2), f.size());
        EXPECT_EQ(U16(f, 6), 0);
        EXPECT_EQ(U16(f, 8), 0);
        EXPECT_EQ(U32(f, 10), c.offset);
        EXPECT_EQ(U32(f, 14), 40u);
        EXPECT_EQ(U32(f, 18), std::uint32_t(c.w));
        EXPECT_EQ(U32(f, 22), std::uint32_t(c.h));
        EXPECT_EQ(U16(f, 26), 1);
        EXPECT_EQ(U16(f, 28), c.bpp);
        EXPECT_EQ(U32(f, 30), 0u);
        EXPECT_EQ(U32(f, 34), c.imageSize);
        for (size_t at = 38; at < 54; at += 4) EXPECT_EQ(U32(f, at), 0u);
        // The file holds exactly header, table and rows, with nothing after the last row.
        EXPECT_EQ(f.size(), c.offset + c.imageSize);
        EXPECT_EQ(BitmapImageSize(c.w, c.h, c.bpp), c.imageSize);
    }
}

// Our own reading of the rows: bottom-up, B G R, padded to 4 bytes.
TEST_F(BitmapFileTest, RowsAreStoredBottomUpInBgrOrderAndPadded) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(1, 2, 3));
    image.setPixel(2, 0, qRgb(255, 0, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(4, 5, 6));
    image.setPixel(2, 1, qRgb(0, 0, 255));
    const fs::path path = folder_ / "rows.bmp";
    ASSERT_TRUE(SaveBitmapToFile(image, path));
    std::string f;
    ASSERT_TRUE(ReadFileBytes(path, f));
    // A 24-bit row of 3 pixels takes 9 bytes, padded to 12, and no colour table comes before it,
    // so the default depth is 24.
    ASSERT_EQ(f.size(), 54u + 2 * 12);
    // The bottom image row (y = 1) comes first, at 54: blue is written ff 00 00 and (4, 5, 6) as
    // 06 05 04, then three zero padding bytes.
    const std::string bottomRow = f.substr(54, 12);
    const std::string topRow = f.substr(66, 12);
    EXPECT_EQ(bottomRow, std::string("\xff\x00\x00\x06\x05\x04\xff\x00\x00\x00\x00\x00", 12));
    EXPECT_EQ(topRow, std::string("\x00\x00\xff\x03\x02\x01\x00\x00\xff\x00\x00\x00", 12));
}

TEST_F(BitmapFileTest, WrittenBitmapsReadBackWithTheSamePixels) {
    for (const int bpp : {24, 32}) {
        SCOPED_TRACE(bpp);
        const QImage source = NoiseImage(101, 10, 5);
        const fs::path path = folder_ / ("noise" + std::to_string(bpp) + ".bmp");
        ASSERT_TRUE(SaveBitmapToFile(source, path, bpp));
        QImage back(QString::fromStdString(path.string()));
        ASSERT_FALSE(back.isNull());
        ASSERT_EQ(back.size(), source.size());
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                ASSERT_EQ(back.pixel(x, y) & 0xFFFFFF, source.pixel(x, y) & 0xFFFFFF) << x << "," << y;
    }
    // A drawn graph, as batch runs save the profile view.
    CClickableProfileGraph graph;
    graph.plotRect = {60, 20, 380, 200};
    graph.xLabelBand = {60, 202, 380, 238};
    graph.yLabelBand = {3, 20, 59, 200};
    graph.SetYAxis(true, -1.2, 1.3);
    QImage picture(400, 240, QImage::Format_RGB32);
    picture.fill(Qt::white);
    std::vector<double> heights(2000);
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = std::sin(i * 0.01);
    {
        QPainter painter(&picture);
        graph.Draw(painter);
        painter.setPen(QPen(QColor(0, 0, 192), graph.framePenWidth));
        graph.PlotHeights(painter, heights.data(), int(heights.size()), 0.0, 0.005, false);
    }
    const fs::path path = folder_ / "graph.bmp";
    ASSERT_TRUE(SaveBitmapToFile(picture, path));
    // Read back and converted to RGB32, the file must equal the drawn picture exactly.
    EXPECT_EQ(QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32), picture);

    // Indexed: the colour table carries the colours.
    QImage two(8, 2, QImage::Format_RGB32);
    two.fill(Qt::white);
    two.setPixel(3, 1, qRgb(0, 0, 0));
    for (const int bpp : {1, 8}) {
        SCOPED_TRACE(bpp);
        const fs::path p = folder_ / ("indexed" + std::to_string(bpp) + ".bmp");
        ASSERT_TRUE(SaveBitmapToFile(two, p, bpp));
        const QImage back = QImage(QString::fromStdString(p.string())).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(back, two);
    }
}

TEST_F(BitmapFileTest, FailuresAreReportedAndLeaveNoFile) {
    std::string block;
    // Each of these is refused: a null image, bit-field compression, depth 12, and an empty block,
    // which must also leave no file behind. A missing folder fails and fills the error text.
    EXPECT_FALSE(PackBitmap(QImage(), 24, kBitmapCompressionRgb, block));
    EXPECT_FALSE(PackBitmap(NoiseImage(4, 4, 1), 24, kBitmapCompressionBitFields, block));
    EXPECT_FALSE(PackBitmap(NoiseImage(4, 4, 1), 12, kBitmapCompressionRgb, block));
    EXPECT_FALSE(WriteBitmapFile(folder_ / "empty.bmp", std::string()));
    EXPECT_FALSE(fs::exists(folder_ / "empty.bmp"));
    std::string error;
    EXPECT_FALSE(SaveBitmapToFile(NoiseImage(4, 4, 1), folder_ / "no such folder" / "x.bmp", 24, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(BitmapImageSize(0, 5, 24), 0u);
}

} // namespace
} // namespace rg
