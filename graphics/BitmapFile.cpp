/*
 * Writes uncompressed Windows bitmaps in two stages. PackBitmap turns a QImage into the
 * information header, colour table and padded bottom-up rows. WriteBitmapFile puts the 14-byte
 * file header before that block, reading the depth back from the block to work out the pixel
 * offset, and writes the file atomically. SaveBitmapToFile runs the two in turn. Every multi-byte
 * field is little-endian, written by Put16/Put32 and read by Get16/Get32.
 */
#include "graphics/BitmapFile.h"

#include "platform/core/FileIO.h"

#include <QColor>
#include <QVector>
#include <cstring>
#include <limits>

namespace rg {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Little-endian read; the caller must guarantee four bytes from at.
std::uint32_t Get32(const std::string& s, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

std::uint16_t Get16(const std::string& s, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

// Only palette depths carry a colour table: 1 bit gives 2 entries, 4 bits 16, 8 bits 256; other
// depths give none.
int ColourTableEntries(int bitsPerPixel) {
    return (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8) ? (1 << bitsPerPixel) : 0;
}

// The sixteen colours of the standard VGA palette, for 4-bit files.
QVector<QRgb> SixteenColours() {
    static const QRgb colours[16] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return QVector<QRgb>(colours, colours + 16);
}

} // namespace

std::uint64_t BitmapImageSize(int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return 0;
    // Each row is rounded up to whole 32-bit words: width 5 at 24 bits is 120 bits, (120+31)/32 =
    // 4 words = 16 bytes, of which 15 hold pixels and 1 is padding.
    const std::uint64_t rowBytes = ((std::uint64_t(bitsPerPixel) * std::uint64_t(width) + 31) / 32) * 4;
    return rowBytes * std::uint64_t(height);
}

bool PackBitmap(const QImage& source, int bitsPerPixel, int compression, std::string& block) {
    block.clear();
    if (compression != kBitmapCompressionRgb) return false; // bit fields and run-length coding are not written
    if (source.isNull() || source.width() <= 0 || source.height() <= 0) return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return false;
    const int width = source.width();
    const int height = source.height();
    const std::uint64_t imageSize = BitmapImageSize(width, height, bitsPerPixel);
    const int entries = ColourTableEntries(bitsPerPixel);
    const std::uint64_t total = kFileHeaderSize + kInfoHeaderSize + 4ull * entries + imageSize;
    // The whole file size must fit a signed 32-bit value; otherwise the pack fails before any
    // conversion starts.
    if (total > std::numeric_limits<std::int32_t>::max()) return false;

    QImage image;
    QVector<QRgb> table;
    if (bitsPerPixel == 1) {
        image = source.convertToFormat(QImage::Format_Mono);
        table = image.colorTable();
    } else if (bitsPerPixel == 4) {
        // Depth 4 is converted to 8-bit indices over the fixed 16-colour palette and packed two to
        // a byte further down.
        image = source.convertToFormat(QImage::Format_Indexed8, SixteenColours());
        table = SixteenColours();
    } else if (bitsPerPixel == 8) {
        // An image that is already indexed keeps its own indices and table.
        image = source.format() == QImage::Format_Indexed8 ? source : source.convertToFormat(QImage::Format_Indexed8);
        table = image.colorTable();
    } else {
        // Depths 16, 24 and 32 all read their pixels from 32-bit RGB.
        image = source.convertToFormat(QImage::Format_RGB32);
    }
    if (image.isNull()) return false;
    // Gives the table exactly 2^bits entries (none for direct colour), padding with zero, so the
    // pixel offset that WriteBitmapFile derives from the depth matches the block.
    table.resize(entries);

    // The height is known to be positive here, so this division gives back the padded row length.
    const size_t rowBytes = static_cast<size_t>(imageSize / std::uint64_t(height));
    block.reserve(kInfoHeaderSize + 4 * entries + static_cast<size_t>(imageSize));
    Put32(block, kInfoHeaderSize);
    Put32(block, static_cast<std::uint32_t>(width));
    Put32(block, static_cast<std::uint32_t>(height)); // positive: rows bottom-up
    // One colour plane.
    Put16(block, 1);
    Put16(block, static_cast<std::uint16_t>(bitsPerPixel));
    Put32(block, kBitmapCompressionRgb);
    Put32(block, static_cast<std::uint32_t>(imageSize));
    // Resolution and the used and important colour counts are left at zero; zero colours used
    // means the full table.
    Put32(block, 0);
    Put32(block, 0);
    Put32(block, 0);
    Put32(block, 0);
    for (int i = 0; i < entries; ++i) {
        // Entries are stored as blue, green, red and a zero byte.
        const QRgb c = i < table.size() ? table[i] : 0;
        block.push_back(static_cast<char>(qBlue(c)));
        block.push_back(static_cast<char>(qGreen(c)));
        block.push_back(static_cast<char>(qRed(c)));
        block.push_back(0);
    }

    std::string row(rowBytes, '\0');
    // The last scan line comes first, matching the positive height written in the header.
    for (int y = height - 1; y >= 0; --y) {
        // Cleared for each row, so the padding bytes and the OR-ed nibbles start at zero.
        std::fill(row.begin(), row.end(), '\0');
        const uchar* line = image.constScanLine(y);
        if (bitsPerPixel == 1) {
            // Format_Mono is already one bit per pixel, most significant bit first.
            std::memcpy(row.data(), line, static_cast<size_t>((width + 7) / 8));
        } else if (bitsPerPixel == 4) {
            for (int x = 0; x < width; ++x) {
                const unsigned index = line[x] & 0x0F;
                // An even x goes in the high nibble and an odd x in the low: indices 3 and 10 give
                // byte 0x3A.
                row[x / 2] = static_cast<char>(static_cast<unsigned char>(row[x / 2]) | (x % 2 == 0 ? index << 4 : index));
            }
        } else if (bitsPerPixel == 8) {
            std::memcpy(row.data(), line, static_cast<size_t>(width));
        } else {
            const QRgb* pixels = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < width; ++x) {
                const QRgb c = pixels[x];
                if (bitsPerPixel == 16) {
                    // 5-5-5 layout with the top bit zero; red 255 becomes 31 << 10.
                    const unsigned v = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
                    row[2 * x] = static_cast<char>(v & 0xFF);
                    row[2 * x + 1] = static_cast<char>((v >> 8) & 0xFF);
                } else {
                    // 3 bytes per pixel at 24 bits, 4 at 32, with the fourth byte left zero.
                    const size_t at = static_cast<size_t>(x) * (bitsPerPixel / 8);
                    row[at] = static_cast<char>(qBlue(c));
                    row[at + 1] = static_cast<char>(qGreen(c));
                    row[at + 2] = static_cast<char>(qRed(c));
                }
            }
        }
        block.append(row);
    }
    return true;
}

bool WriteBitmapFile(const std::filesystem::path& path, const std::string& block, std::string* error) {
    // The block must start with the 40-byte header size, which turns away an empty block or one
    // built some other way.
    if (block.size() < kInfoHeaderSize || Get32(block, 0) != kInfoHeaderSize) {
        if (error) *error = "no bitmap to write";
        return false;
    }
    // The depth sits at offset 14 of the information header, after its size, width, height and
    // plane count.
    const int entries = ColourTableEntries(Get16(block, 14));
    std::string file;
    file.reserve(kFileHeaderSize + block.size());
    file += "BM";
    Put32(file, static_cast<std::uint32_t>(kFileHeaderSize + block.size()));
    Put16(file, 0);
    Put16(file, 0);
    // Pixel data offset: 14 + 40 + 4 x entries; at 8 bits that is 14 + 40 + 1024 = 1078.
    Put32(file, kFileHeaderSize + kInfoHeaderSize + 4u * static_cast<std::uint32_t>(entries));
    file += block;
    return WriteFileAtomically(path, file, error);
}

bool SaveBitmapToFile(const QImage& image, const std::filesystem::path& path, int bitsPerPixel, std::string* error) {
    std::string block;
    if (!PackBitmap(image, bitsPerPixel, kBitmapCompressionRgb, block)) {
        if (error) *error = "the image cannot be packed as a bitmap";
        return false;
    }
    return WriteBitmapFile(path, block, error);
}

} // namespace rg
