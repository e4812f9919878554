/*
 * Reads a Wexmoor PRF profile in its binary or its ASCII variant and hands the resampled points to
 * the load call. ReadPrfFile dates the call, reads the file's bytes and picks the variant from the
 * first byte, allowing a byte-order mark before the ASCII marker. Each variant reads record 1,
 * derives the decimation step from the z count, reserves room for the kept points, reads record 2,
 * and then streams record 3 through a PrfSampleSink that turns each kept sample into an x and a
 * height. Finish then scales both axes, shifts x to start at zero and stores the resampled points,
 * with tip compensation only when the file gives a radius.
 */
#include "importers/wexmoor/PrfReader.h"

#include "analysis/numeric/AsideFailure.h"
#include "importers/support/ByteReader.h"
#include "importers/support/DateTexts.h"
#include "importers/support/Decimation.h"
#include "importers/support/FieldNumbers.h"
#include "importers/wexmoor/PrfRecords.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <climits>
#include <cmath>
#include <new>

namespace rg {

namespace {

// Sums c[i] × v^(i+1), so the series has no constant term and an empty list gives 0. With c = {2,
// 3} and v = 2 the result is 2×2 + 3×4 = 16.
double PowerSeries(const std::vector<double>& c, double v) {
    double sum = 0.0, power = 1.0;
    for (double ci : c) {
        power *= v;
        sum += ci * power;
    }
    return sum;
}

// Kept-point storage for the decimated samples; false after the warning when there is no memory.
bool Reserve(PointPairs& points, long long samples, long long step, const PrfMessages& m) {
    // A bad_alloc from either reserve is caught here, so a huge stated count ends the load with a
    // warning rather than an exception.
    try {
        const auto kept = static_cast<size_t>(DecimatedCount(samples, step));
        points.x.reserve(kept);
        points.z.reserve(kept);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        m.Warn("Insufficient memory for temporary storage.");
        return false;
    }
    return true;
}

// Units, the x shift and the resampling, shared by both variants.
bool Finish(ProfileReadCall& call, PointPairs& points, const PrfRecord1& r1, const PrfRecord2& r2, bool binary) {
    // Inches take 25400 on both axes, which is 25.4 times the default 1000. An ASCII file whose z
    // unit is not MM keeps its heights unscaled (factor 1), while x still takes 1000.
    double xFactor = 1000.0, zFactor = 1000.0;
    if (r1.z.unit == "in") {
        xFactor = zFactor = 25400.0;
    } else if (!binary && !EqualsNoCase(r1.z.unit, "MM")) {
        zFactor = 1.0;
    }
    // The extra raw-height factor applies only to binary files whose record 2 gave no height
    // constants.
    if (binary && r2.heightMap.empty()) zFactor *= wexmoor::kBinaryRawHeightFactor;
    ScaleValues(points.x, xFactor);
    ScaleValues(points.z, zFactor);
    // Subtracting the first x makes every profile start at zero, whatever offset the x calibration
    // series added.
    if (!points.x.empty()) {
        const double x0 = points.x.front();
        for (double& x : points.x) x -= x0;
    }
    call.tipRadius = r2.radiusUm * 0.001;
    // Only a radius the file really gives is compensated; none (-1) leaves the heights as they are.
    const bool compensate = call.compensateTip && r2.radiusUm > 0.0 && std::isfinite(r2.radiusUm);
    call.tipApplied = compensate;
    if (!StoreResampledPoints(call, points.x, points.z, compensate ? r2.radiusUm : 0.0)) {
        call.count = 0;
        return false;
    }
    call.identification = r1.identification;
    return true;
}

// A profile that kept every step-th sample says so once it is read; always true.
bool NoteDecimation(ProfileReadCall& call, long long samples, long long step) {
    if (step > 1) NotePointLimit(call, samples, call.count, step);
    return true;
}

bool ReadBinaryPrf(ProfileReadCall& call, std::string_view bytes, const PrfMessages& m) {
    ByteReader in(bytes);
    PrfRecord1 r1;
    if (!ReadPrfHeaderBinary(in, m, r1)) {
        m.Warn("Error reading record 1.");
        return false;
    }
    // ReadPrfHeaderBinary has already refused a z count below 1, so the step and the reservation
    // see at least one sample.
    const long long samples = r1.z.count;
    const long long step = DecimationStep(samples, call.maxPoints);
    PointPairs points;
    if (!Reserve(points, samples, step, m)) return false;
    PrfRecord2 r2;
    if (!ReadPrfParametersBinary(in, m, r2)) {
        m.Warn("Error reading record 2.");
        return false;
    }
    PrfSampleSink sink(r1, r2, step, points);
    if (!ReadPrfDataBinary(in, m, samples, step, sink)) {
        m.Warn("Error reading record 3.");
        return false;
    }
    return Finish(call, points, r1, r2, true) && NoteDecimation(call, samples, step);
}

bool ReadAsciiPrf(ProfileReadCall& call, const PrfMessages& m) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) {
        m.Warn("Error Unable of Open the File");
        return false;
    }
    TextScanner in(text);
    PrfRecord1 r1;
    if (!ReadPrfHeaderText(in, m, r1)) {
        m.Warn("Error reading record one.");
        return false;
    }
    const long long samples = r1.z.count;
    const long long step = DecimationStep(samples, call.maxPoints);
    PointPairs points;
    // The reservation is capped at the text length, because a stated count larger than that cannot
    // all be present in the text.
    if (!Reserve(points, std::min<long long>(samples, static_cast<long long>(text.size())), step, m)) return false;
    PrfRecord2 r2;
    if (!ReadPrfParametersText(in, m, r1.version, r2)) {
        m.Warn("Error reading record 2.");
        return false;
    }
    // This is set after record 2 is parsed, so it overrides whatever the parser stored, and Finish
    // then compensates nothing.
    r2.radiusUm = -1.0;  // the ASCII variant reports no radius
    PrfSampleSink sink(r1, r2, step, points);
    if (!ReadPrfDataText(call, text, in.Position(), m, samples, step, sink)) return false;
    return Finish(call, points, r1, r2, false) && NoteDecimation(call, samples, step);
}

} // namespace

void PrfSampleSink::Add(double sample) {
    const double raw = sample * r1_.z.scale;
    const double height = r2_.heightMap.empty() ? raw : PowerSeries(r2_.heightMap, raw);
    // kept_ counts kept samples, so each one sits step_ spacings after the previous. With spacing
    // 0.5, step 3 and kept_ 2, the base x is 3.0, to which the x series of the height is added.
    const double x = r2_.spacing * static_cast<double>(step_) * static_cast<double>(kept_) + PowerSeries(r2_.xMap, height);
    ++kept_;
    points_.Add(x, height);
}

bool PrfMessages::Finite(std::string_view field, double value) const {
    if (std::isfinite(value)) return true;
    if (call) FiniteOrRefuse(*call, FieldAt{field}, value);
    return false;
}

bool PrfMessages::RefuseCount(std::string_view field, long long stated, long long held) const {
    if (call) RefuseHeldCount(*call, FieldAt{field}, stated, held);
    return false;
}

std::string PrfIdentification(std::string_view name, double number) {
    long long whole = 0;
    // The number is clamped to the int range before truncating: 12.9 gives 12, -3.7 gives -3, 1e12
    // gives INT_MAX, and a non-finite number gives 0.
    if (std::isfinite(number)) whole = static_cast<long long>(std::trunc(std::fmax(std::fmin(number, INT_MAX), INT_MIN)));
    return FormatC(wexmoor::kIdentificationFormat, std::string(name), static_cast<int>(whole));
}

bool ReadPrfFile(ProfileReadCall& call) {
    // The file's date replaces the current date where it can be read; the current date is taken
    // again if that leaves the text empty.
    CurrentDateText(call.date);
    FileDateText(call.path, call.date);
    if (call.date.empty()) CurrentDateText(call.date);
    // The count is reset before any exit, so every refused load reports no points.
    call.count = 0;
    if (!call.heights || call.maxPoints < 1) return false;
    const PrfMessages m{call.host(), call.path.string(), &call};
    // A file that cannot be opened is refused silently, as by every reader of the chain; one that
    // opens but yields no first byte is a read error.
    std::string own;
    std::string_view bytes;
    if (!ReadReaderBytes(call, own, bytes)) return false;
    if (bytes.empty()) {
        m.Warn("Error Reading File!!");
        return false;
    }
    // Only the first byte chooses the binary variant; the ASCII check, with its optional
    // byte-order mark, comes after it.
    if (bytes[0] == wexmoor::kBinaryVariant) return ReadBinaryPrf(call, bytes, m);
    // The text variant may begin with a byte-order mark.
    if (bytes[0] == wexmoor::kAsciiVariant || (StartsWithByteOrderMark(bytes) && bytes.size() > kByteOrderMark.size() &&
                                               bytes[kByteOrderMark.size()] == wexmoor::kAsciiVariant))
        return ReadAsciiPrf(call, m);
    return false;  // another format: the next .PRF reader tries
}

} // namespace rg
