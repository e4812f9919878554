/*
 * Holds at most one decoded picture. LoadFromFile frees the old picture first, so a refused file
 * leaves none. GetPixelSize converts the picture's stored resolution to the target device's.
 * DrawPicture stretches the picture into a rectangle, and DrawFitted draws it into the aspect-kept
 * rectangle that FittedRect computes. Painter state is saved and restored around each draw.
 */
#include "graphics/LogoPicture.h"

#include "platform/core/FileIO.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

constexpr double kInchesPerMetre = 39.37007874015748;
constexpr double kDefaultDpi = 96.0;

double ImageDpi(int dotsPerMetre) {
    // A picture with no stored resolution counts as 96 dpi; 3780 dots per metre gives about 96.01.
    return dotsPerMetre > 0 ? dotsPerMetre / kInchesPerMetre : kDefaultDpi;
}

} // namespace

bool CLogoPicture::LoadFromFile(const std::filesystem::path& path) {
    FreePicture();
    // Only regular files, opened without blocking: a FIFO or a device at the name would block or
    // never end.
    struct stat st {};
    const int fd = OpenFileForReading(path, st);
    if (fd < 0) return false;
    QFile file;
    // The size from st is checked before any decoding. Once QFile opens the descriptor,
    // AutoCloseHandle makes the file close it.
    if (st.st_size > kMaxFileBytes || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QImageReader reader(&file);
    const QSize declared = reader.size();
    // The size declared in the header is checked before decoding, so an oversized picture is never
    // allocated; the 64-bit product cannot overflow. An invalid declared size goes on to the read.
    if (declared.isValid() && qint64(declared.width()) * declared.height() > kMaxPixels) return false;
    QImage image;
    if (!reader.read(&image) || image.isNull()) return false;
    picture_ = std::move(image);
    return true;
}

void CLogoPicture::FreePicture() {
    picture_ = QImage();
}

QSize CLogoPicture::GetPixelSize(const QPaintDevice* device) const {
    if (picture_.isNull()) return QSize(0, 0);
    double dpiX = kDefaultDpi, dpiY = kDefaultDpi;
    if (device) {
        dpiX = device->logicalDpiX();
        dpiY = device->logicalDpiY();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpiX = screen->logicalDotsPerInchX();
        dpiY = screen->logicalDotsPerInchY();
    }
    // Example: 300 pixels stored at 300 dpi (11811 dots per metre) on a 96 dpi device gives 300 /
    // 300 x 96 = 96 pixels.
    const double w = picture_.width() / ImageDpi(picture_.dotsPerMeterX()) * dpiX;
    const double h = picture_.height() / ImageDpi(picture_.dotsPerMeterY()) * dpiY;
    return QSize(RoundPixel(w), RoundPixel(h));
}

void CLogoPicture::DrawPicture(QPainter& painter, int left, int top, int right, int bottom) const {
    if (picture_.isNull()) return;
    // The all-zero rectangle means "natural size at the top-left corner of the device".
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        const QSize size = GetPixelSize(painter.device());
        right = size.width();
        bottom = size.height();
    }
    // Empty or inverted rectangles draw nothing.
    if (right <= left || bottom <= top) return;
    painter.save();
    // Smoothing only matters because the picture is scaled; save and restore keep the caller's
    // render hints.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(left, top, right - left, bottom - top), picture_);
    painter.restore();
}

GraphRect CLogoPicture::FittedRect(int w, int h, const GraphRect& rect) {
    if (w <= 0 || h <= 0 || rect.Width() <= 0 || rect.Height() <= 0) return GraphRect{rect.left, rect.top, rect.left, rect.top};
    const double gx = double(rect.Width()) / w;
    const double gy = double(rect.Height()) / h;
    GraphRect out = rect;
    // When gx >= gy the height limits the scale. Example: a 200 x 100 picture in a 400 x 100
    // rectangle gives gx 2 and gy 1, so it is drawn 200 x 100, moved right by 100 and kept at the
    // top.
    if (gx >= gy) {
        const int drawnW = static_cast<int>(w * gy);
        const int drawnH = static_cast<int>(h * gy);
        out.left = rect.left + (rect.Width() - drawnW) / 2;
        out.right = out.left + drawnW;
        out.bottom = out.top + drawnH;
    } else {
        const int drawnW = static_cast<int>(w * gx);
        const int drawnH = static_cast<int>(h * gx);
        out.top = rect.top + (rect.Height() - drawnH) / 2;
        out.bottom = out.top + drawnH;
        out.right = out.left + drawnW;
    }
    return out;
}

bool CLogoPicture::DrawFitted(QPainter& painter, const GraphRect& rect) const {
    if (picture_.isNull()) return false;
    const QSize size = GetPixelSize(painter.device());
    const GraphRect r = FittedRect(size.width(), size.height(), rect);
    // Returns true whenever a picture exists, even if the fitted rectangle is empty and nothing is
    // drawn.
    if (r.Width() <= 0 || r.Height() <= 0) return true;
    DrawPicture(painter, r.left, r.top, r.right, r.bottom);
    return true;
}

} // namespace rg
