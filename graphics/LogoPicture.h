#pragma once
// The company logo of the page heading: loaded from a picture file, drawn into a rectangle or
// fitted into one with its aspect kept.
#include "graphics/GraphPrimitives.h"

#include <QImage>
#include <QSize>
#include <filesystem>

class QPainter;
class QPaintDevice;

namespace rg {

class CLogoPicture {
public:
    // Files larger than this, or pictures of more pixels, are not decoded.
    static constexpr qint64 kMaxFileBytes = 64ll * 1024 * 1024;
    static constexpr qint64 kMaxPixels = 64ll * 1024 * 1024;

    // Releases the current picture and loads the file. False, with no picture, when the file is
    // missing, not a regular file, too large, or not a picture that Qt can read.
    bool LoadFromFile(const std::filesystem::path& path);
    void FreePicture();
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }

    // The picture's physical size in pixels of the device (the primary screen when null);
    // (0, 0) without a picture.
    QSize GetPixelSize(const QPaintDevice* device = nullptr) const;
    // Draws the whole picture into the rectangle; an all-zero rectangle uses the pixel size.
    void DrawPicture(QPainter& painter, int left, int top, int right, int bottom) const;
    // Draws the picture as large as fits the rectangle, centred along the spare direction.
    bool DrawFitted(QPainter& painter, const GraphRect& rect) const;

    // The rectangle DrawFitted draws a picture of w x h pixels into (empty for empty sizes).
    static GraphRect FittedRect(int w, int h, const GraphRect& rect);

private:
    QImage picture_;
};

} // namespace rg
