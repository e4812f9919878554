/*
 * Reads two fixed-header binary profile formats. A surface profile starts with "DIGITAL SURF" in a
 * 512-byte header, followed by comment and private blocks and then 16- or 32-bit integer samples
 * scaled by the header's height step. A VXF file has a 1200-byte header of calibration floats. Its
 * float samples become heights through a quadratic, and x positions are corrected by each height.
 * The resulting uneven points are handed to StoreResampledPoints, with the stylus tip radius
 * applied only when asked. Both readers set the file date before they look at the header.
 */
#include "importers/binary/SurfaceBinaryReaders.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace rg {

namespace {

// The samples start after these 512 bytes and the two variable-length blocks that follow them.
constexpr size_t kSurfaceHeaderBytes = 512;
constexpr size_t kVxfHeaderBytes = 1200;

struct SurfaceHeader {
    int16_t bitsPerSample = 0;
    int32_t samples = 0;
    float xSpacing = 0.0f;   // µm
    float heightStep = 0.0f; // µm per count
    int16_t commentBytes = 0;
    int16_t privateBytes = 0;
};

// False when fewer than 512 bytes are present or the first 12 do not match the signature in any
// letter case. Each field is read little-endian at its fixed offset.
bool DecodeSurfaceHeader(std::string_view bytes, SurfaceHeader& h) {
    return bytes.size() >= kSurfaceHeaderBytes && EqualsNoCase(bytes.substr(0, 12), "DIGITAL SURF") &&
           ReadLittleEndian(bytes, 98, h.bitsPerSample) && ReadLittleEndian(bytes, 108, h.samples) &&
           ReadLittleEndian(bytes, 120, h.xSpacing) && ReadLittleEndian(bytes, 128, h.heightStep) &&
           ReadLittleEndian(bytes, 334, h.commentBytes) && ReadLittleEndian(bytes, 336, h.privateBytes);
}

struct VxfHeader {
    int16_t headerBytes = 0;
    float c0 = 0.0f, c1 = 0.0f;  // height = c0 s + c1 s²
    float d1 = 0.0f, d2 = 0.0f;  // x correction −d1 h + d2 h²
    float tipRadiusMm = 0.0f;
    float xSpacingMm = 0.0f;
    int16_t samples = 0;
};

bool DecodeVxfHeader(std::string_view bytes, VxfHeader& h) {
    return bytes.size() >= kVxfHeaderBytes && ReadLittleEndian(bytes, 0, h.headerBytes) &&
           ReadLittleEndian(bytes, 64, h.c0) && ReadLittleEndian(bytes, 68, h.c1) &&
           ReadLittleEndian(bytes, 72, h.d1) && ReadLittleEndian(bytes, 76, h.d2) &&
           ReadLittleEndian(bytes, 88, h.tipRadiusMm) && ReadLittleEndian(bytes, 1134, h.xSpacingMm) &&
           ReadLittleEndian(bytes, 1138, h.samples);
}

} // namespace

bool ReadProBinaryFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    SetFileDate(call);
    SurfaceHeader h;
    if (!DecodeSurfaceHeader(bytes, h)) {
        // The signature with less than a header after it: a file cut in its header.
        if (bytes.size() >= 12 && EqualsNoCase(bytes.substr(0, 12), "DIGITAL SURF"))
            return RefuseField(call, FieldAt{"the header"}, "DIGITAL SURF",
                               FormatC("ends after %zu of its %zu bytes", bytes.size(), kSurfaceHeaderBytes));
        return false;
    }
    if (!FiniteOrRefuse(call, FieldAt{"the x spacing at byte 120"}, h.xSpacing) ||
        !FiniteOrRefuse(call, FieldAt{"the height step at byte 128"}, h.heightStep))
        return false;
    ByteReader in(bytes);
    in.Seek(kSurfaceHeaderBytes);
    // The comment and private blocks are skipped; one that runs past the file leaves no samples.
    const auto skipBlock = [&](int16_t length, const char* field) {
        return length <= 0 || in.Skip(static_cast<size_t>(length)) ||
               RefuseField(call, FieldAt{field}, FormatC("%d", length),
                           FormatC("runs past the end of the file (%zu bytes follow)", in.Remaining()));
    };
    if (!skipBlock(h.commentBytes, "the comment block length at byte 334") ||
        !skipBlock(h.privateBytes, "the private block length at byte 336"))
        return false;
    // Any width other than 16, such as 8 or 32, is read as 4-byte samples.
    const bool sixteenBits = h.bitsPerSample == 16;
    // The samples are the rest of the file, as many as the header states.
    if (h.samples >= 1 &&
        !CountHeldOrRefuse(call, FieldAt{"the sample count at byte 108"}, h.samples, in.Remaining(), sixteenBits ? 2 : 4))
        return false;
    const int n = LimitedPointCount(call, h.samples);
    // A point count below 1 ends the read with false.
    if (n < 1) return false;
    for (int i = 0; i < n; ++i) {
        double sample = 0.0;
        if (sixteenBits) {
            int16_t s = 0;
            in.Read(s);
            sample = s;
        } else {
            int32_t s = 0;
            in.Read(s);
            sample = s;
        }
        // Example: a sample of -250 with a height step of 0.02 gives -5.
        call.heights[i] = sample * h.heightStep;
    }
    // The spacing is used as stored, in the header's unit (µm, as noted on the field).
    call.spacing = h.xSpacing;
    call.count = n;
    return true;
}

bool ReadVxfFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    SetFileDate(call);
    VxfHeader h;
    if (!DecodeVxfHeader(bytes, h)) {
        if (bytes.size() < 2) return false;
        return RefuseField(call, FieldAt{"the header"}, FormatC("%zu bytes", bytes.size()),
                           FormatC("is shorter than its %zu bytes", kVxfHeaderBytes));
    }
    // A length above 1200 is accepted, but the samples are still read from byte 1200.
    if (h.headerBytes < static_cast<int16_t>(kVxfHeaderBytes))
        return RefuseField(call, FieldAt{"the header length at byte 0"}, FormatC("%d", h.headerBytes),
                           FormatC("is below %zu", kVxfHeaderBytes));
    if (!FiniteOrRefuse(call, FieldAt{"c0 at byte 64"}, h.c0) || !FiniteOrRefuse(call, FieldAt{"c1 at byte 68"}, h.c1) ||
        !FiniteOrRefuse(call, FieldAt{"d1 at byte 72"}, h.d1) || !FiniteOrRefuse(call, FieldAt{"d2 at byte 76"}, h.d2) ||
        !FiniteOrRefuse(call, FieldAt{"the x spacing at byte 1134"}, h.xSpacingMm))
        return false;
    // The samples follow the 1200 bytes read as the header, as many as it states.
    if (h.samples >= 1 && !CountHeldOrRefuse(call, FieldAt{"the sample count at byte 1138"}, h.samples,
                                             bytes.size() - kVxfHeaderBytes, 4))
        return false;
    const int n = LimitedPointCount(call, h.samples);
    // Fewer than two points end the read with false.
    if (n < 2) return false;
    ByteReader in(bytes);
    in.Seek(kVxfHeaderBytes);
    std::vector<double> x(static_cast<size_t>(n)), z(static_cast<size_t>(n));
    const double c0 = h.c0, c1 = h.c1, d1 = h.d1, d2 = h.d2;
    for (int i = 0; i < n; ++i) {
        float sample = 0.0f;
        in.Read(sample);
        const double s = sample;
        const double height = c0 * s + c1 * s * s;
        // Example: c0 = 0.001, c1 = 0 and s = 500 give a height of 0.5 mm. With d1 = 0.01, d2 = 0,
        // i = 10 and a spacing of 0.002, x = (0.02 − 0.005) × 1000 = 15, and z = 500; the factor
        // of 1000 turns millimetres into micrometres.
        x[static_cast<size_t>(i)] = (i * static_cast<double>(h.xSpacingMm) - d1 * height + d2 * height * height) * 1000.0;
        z[static_cast<size_t>(i)] = height * 1000.0;
    }
    // A radius that is not a number is none, as a negative one.
    const double radiusMm = std::isfinite(h.tipRadiusMm) ? h.tipRadiusMm : -1.0;
    // A radius of 0 still counts as compensated, by 0. The radius is reported even when it is not
    // applied, and it is -1 when not finite.
    const bool compensate = call.compensateTip && radiusMm >= 0.0;
    if (!StoreResampledPoints(call, x, z, compensate ? radiusMm * 1000.0 : 0.0)) return false;
    call.tipRadius = radiusMm;
    call.tipApplied = compensate;
    return true;
}

} // namespace rg
