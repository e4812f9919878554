#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/headers/BracketedTextReaders.h"
#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/LoadingProgress.h"
#include "importers/support/PathUtilities.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "platform/core/FileIO.h"
#include "platform/core/TextCase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rg {

namespace {

constexpr size_t kPcdHeaderBytes = 768;

struct PcdHeader {
    long long points = 0;
    const char* pointsField = "the point count at byte 36";
    double scale = 0.0;      // K
    double spacingMm = 0.0;  // over all points
    uint8_t dataType = 0;    // 20 (x, z) floats, 128 ten-byte records, else z floats
};

bool DecodePcdHeader(std::string_view bytes, PcdHeader& h) {
    if (bytes.size() < kPcdHeaderBytes) return false;
    // The signature is text up to the first zero byte, searched only inside the header.
    const std::string_view header = bytes.substr(0, kPcdHeaderBytes);
    if (header.substr(0, header.find('\0')).find("PCD") == std::string_view::npos) return false;
    uint16_t points16 = 0;
    uint32_t points32 = 0;
    if (!ReadLittleEndian(header, 36, points16) || !ReadLittleEndian(header, 114, points32) ||
        !ReadLittleEndian(header, 56, h.scale) || !ReadLittleEndian(header, 128, h.spacingMm) ||
        !ReadLittleEndian(header, 189, h.dataType))
        return false;
    h.points = points16 != 0 ? points16 : points32;
    if (points16 == 0) h.pointsField = "the point count at byte 114";
    return true;
}

} // namespace

bool ReadPcdFile(ProfileReadCall& call) {
    if (EqualsNoCase(SplitPath(call.path).extension, ".txt")) return ReadZxTextFile(call);
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    PcdHeader h;
    if (!DecodePcdHeader(bytes, h)) return false;
    if (h.points < 1) return false;
    // The file holds every point its header states, also beyond the limit, and no more. The
    // scale applies to the heights and the pair's x; the spacing to the heights alone.
    ByteReader in(bytes);
    in.Seek(kPcdHeaderBytes);
    const size_t recordBytes = h.dataType == 20 ? 8 : h.dataType == 128 ? 10 : 4;
    // Under another name (a try of the .PRF chain) the signature is weak, as text files that
    // mention "PCD" have it: there the size is the signature, and a file it does not fit is
    // no PCD file at all.
    if (!EqualsNoCase(SplitPath(call.path).extension, ".pcd") &&
        in.Remaining() / recordBytes != static_cast<unsigned long long>(h.points))
        return false;
    if (!CountHeldOrRefuse(call, FieldAt{h.pointsField}, h.points, in.Remaining(), recordBytes) ||
        (h.dataType != 128 && !FiniteOrRefuse(call, FieldAt{"the scale factor at byte 56"}, h.scale)) ||
        (h.dataType != 20 && h.dataType != 128 && !FiniteOrRefuse(call, FieldAt{"the spacing at byte 128"}, h.spacingMm)))
        return false;
    const int count = LimitedPointCount(call, h.points);
    SetFileDate(call);
    const size_t n = static_cast<size_t>(count);
    const double scale = h.scale;

    if (h.dataType == 20 || h.dataType == 128) {
        std::vector<double> x(n), z(n);
        std::unique_ptr<LoadingProgress> progress;
        if (h.dataType == 128) progress = std::make_unique<LoadingProgress>(call.host(), call.path);
        for (size_t i = 0; i < n; ++i) {
            float fx = 0.0f, fz = 0.0f;
            in.Read(fx);
            in.Read(fz);
            if (h.dataType == 20) {
                // The scale applies to both numbers of a pair.
                x[i] = fx * scale * 0.001;
                z[i] = fz * scale;
            } else {
                x[i] = fx * 1000.0;
                z[i] = fz * 1000.0;
                in.Skip(2);
                progress->Update(static_cast<long long>(i + 1), count);
            }
        }
        return StoreResampledPoints(call, x, z, -1.0);
    }
    for (size_t i = 0; i < n; ++i) {
        float v = 0.0f;
        in.Read(v);
        call.heights[i] = v * scale;
    }
    call.spacing = h.spacingMm * 1000.0 / static_cast<double>(h.points);
    call.count = count;
    return true;
}

} // namespace rg
