#pragma once
// Windows bitmap (.bmp) files: a 14-byte file header followed by the packed bitmap block (a
// 40-byte information header, the colour table for 1, 4 and 8 bits per pixel, and the pixel rows
// bottom-up, each padded to a multiple of 4 bytes, uncompressed).
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string>

namespace rg {

inline constexpr int kBitmapCompressionRgb = 0;
inline constexpr int kBitmapCompressionBitFields = 3;

// Bytes of pixel data for the given width, height and depth: rows rounded up to 32 bits.
std::uint64_t BitmapImageSize(int width, int height, int bitsPerPixel);

// Builds the packed block of the image at 1, 4, 8, 16, 24 or 32 bits per pixel. Only
// uncompressed RGB is written; false for other compressions, a null image or sizes the
// format's 32-bit fields cannot hold.
bool PackBitmap(const QImage& image, int bitsPerPixel, int compression, std::string& block);

// Writes the file header and the block through a temporary file renamed over the path; false
// without a valid block or when the file cannot be written.
bool WriteBitmapFile(const std::filesystem::path& path, const std::string& block, std::string* error = nullptr);

// The image as a 24-bit bitmap file (the depth the batch images are written in).
bool SaveBitmapToFile(const QImage& image, const std::filesystem::path& path, int bitsPerPixel = 24,
                      std::string* error = nullptr);

} // namespace rg
