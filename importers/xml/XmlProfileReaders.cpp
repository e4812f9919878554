#include "importers/xml/XmlProfileReaders.h"

#include "importers/xml/Base64Decoder.h"
#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/WholeRecords.h"
#include "importers/xml/XmlDom.h"
#include "platform/core/NumberText.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace rg {

namespace {

constexpr size_t kPointRecordBytes = 25;  // x, y, z doubles and one spare byte

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Refuses the file for the point records' text that is not Base64, naming it.
bool RefuseBase64(ProfileReadCall& call, const Base64Fault& fault) {
    if (fault.cut) return RefuseField(call, FieldAt{"<ProfilePoints>"}, fault.text, "ends inside a group of four Base64 characters");
    return RefuseField(call, FieldAt{"<ProfilePoints>"}, fault.text,
                       FormatC("at character %zu is not a Base64 character", fault.offset + 1));
}

bool ChildText(const CXmlDomNode& parent, std::string_view name, std::string& text) {
    CXmlDomNode node;
    if (!FindXmlChild(parent, name, node)) return false;
    text = node.GetText();
    return true;
}

} // namespace

int16_t ParseHexWord(std::string_view c) {
    if (c.size() < 4) return 0;
    const unsigned value = static_cast<unsigned>(HexDigit(c[2]) << 12 | HexDigit(c[3]) << 8 | HexDigit(c[0]) << 4 |
                                                 HexDigit(c[1]));
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

bool ReadXmlProfileFile(ProfileReadCall& call) {
    if (!call.heights) return false;
    CXmlDomDoc doc;
    doc.Load(call.path);  // a file that does not parse has no elements: the version check refuses it
    CXmlDomNode entry;
    std::string version;
    if (!FindXmlPath(doc.GetRootElement(), {"DataElements", "ListEntry"}, entry) ||
        !ChildText(entry, "Version", version) || version != "100") {
        call.host().Show("Wrong file version.  Contact Brevanta");
        return false;
    }
    std::string date, name, equidistant, tipRadiusText, pointsCopy;
    CXmlDomNode profile, pointsNode;
    if (!ChildText(entry, "LastChangedDate", date) || !ChildText(entry, "Name", name) ||
        !FindXmlChild(entry, "Profile", profile) || !ChildText(profile, "IsEquidistantSpaced", equidistant) ||
        !ChildText(profile, "ProbeTipRadius", tipRadiusText) || !FindXmlChild(profile, "ProfilePoints", pointsNode))
        return false;
    const std::string_view points = XmlTextView(pointsNode, pointsCopy);
    // No radius written is none; one that is written reads whole.
    double tipRadiusMm = -1.0;
    if (!IsBlankLine(tipRadiusText) && !FieldNumberOrRefuse(call, FieldAt{"<ProbeTipRadius>"}, tipRadiusText, tipRadiusMm))
        return false;
    if (!std::isfinite(tipRadiusMm)) tipRadiusMm = -1.0;

    // Only the records the heights can take are kept; the rest of the text is checked and
    // counted in the same pass.
    const size_t kept = std::min(Base64Decoder::DecodedSize(points),
                                 static_cast<size_t>(call.maxPoints < 0 ? 0 : call.maxPoints) * kPointRecordBytes);
    std::vector<unsigned char> decoded(kept);
    Base64Fault fault;
    const auto written = Base64Decoder::DecodeFirst(points, decoded, &fault);
    if (!written) return RefuseBase64(call, fault);
    const int n = LimitedPointCount(call, static_cast<long long>(*written / kPointRecordBytes));
    if (n < 2) return false;
    const std::string_view records(reinterpret_cast<const char*>(decoded.data()), std::min(*written, kept));
    std::vector<double> x(static_cast<size_t>(n)), z(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i) * kPointRecordBytes;
        double xmm = 0.0, zmm = 0.0;
        ReadLittleEndian(records, at, xmm);
        ReadLittleEndian(records, at + 16, zmm);
        x[static_cast<size_t>(i)] = xmm * 1000.0;
        z[static_cast<size_t>(i)] = zmm * 1000.0;
    }
    // A negative radius is none: the heights are compensated only for a radius of 0 or more.
    const bool compensate = call.compensateTip && tipRadiusMm >= 0.0;
    if (!StoreResampledPoints(call, x, z, compensate ? tipRadiusMm * 1000.0 : 0.0)) return false;
    call.date = date;
    call.identification = name;
    call.tipRadius = tipRadiusMm;
    call.tipApplied = compensate;
    return true;
}

bool ReadNdsFile(ProfileReadCall& call) {
    if (!call.heights) return false;
    CXmlDomDoc doc;
    doc.Load(call.path);
    const CXmlDomNode root = doc.GetRootElement();
    static constexpr std::string_view kKeys[] = {"Time",      "Polarity",          "Name",
                                                 "Gain",      "Sensitivity",       "CalibrationFactor",
                                                 "ZeroShift", "SampleSpacing",     "Samples"};
    // The samples are taken as a view of the document (they may be most of the file); the
    // heights are decoded from it straight into the buffer, no more than it holds.
    std::string values[std::size(kKeys)];
    CXmlDomNode samplesNode;
    for (size_t i = 0; i + 1 < std::size(kKeys); ++i)
        if (!FindXmlGrandchildText(root, "Trace", kKeys[i], values[i])) return false;
    if (!FindXmlPath(root, {"Trace", kKeys[8]}, samplesNode)) return false;
    const std::string_view samples = XmlTextView(samplesNode, values[8]);
    const double sign = EqualsNoCase(values[1], "Positive") ? 1.0 : -1.0;
    // Each number reads whole and is finite.
    double numbers[std::size(kKeys)] = {};
    std::string names[std::size(kKeys)];
    for (size_t i = 3; i <= 7; ++i) {
        names[i] = "<" + std::string(kKeys[i]) + ">";
        if (!FieldScaleOrRefuse(call, FieldAt{names[i]}, values[i], numbers[i])) return false;
    }
    const double gain = numbers[3], sensitivity = numbers[4], calibration = numbers[5], zeroShift = numbers[6];
    // 5/16384 of the calibration per unit of sensitivity and gain.
    const double factor = calibration * 0.00030517578125 / (sensitivity * gain) * sign;
    if (!std::isfinite(factor)) {
        const size_t zero = gain == 0.0 ? 3 : 4;
        return RefuseField(call, FieldAt{names[zero]}, values[zero], "divides the heights by 0");
    }
    // Four upper-case hexadecimal digits a sample; white space between them (lines, indentation)
    // is no part of the samples.
    std::string compact;
    bool spaced = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        const char c = samples[i];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
            if (spaced) compact.push_back(c);
            continue;
        }
        if (!IsSpaceChar(c))
            return RefuseField(call, FieldAt{"<Samples>"}, samples.substr(i, 1),
                               FormatC("at character %zu is not an upper-case hexadecimal digit", i + 1));
        if (!spaced) {
            spaced = true;
            compact.reserve(samples.size());
            compact.assign(samples.substr(0, i));
        }
    }
    const std::string_view digits = spaced ? std::string_view(compact) : samples;
    if (digits.size() % 4 != 0)
        return RefuseField(call, FieldAt{"<Samples>"}, digits.substr(digits.size() / 4 * 4),
                           "ends inside a sample of four hexadecimal digits");
    const int n = LimitedPointCount(call, static_cast<long long>(digits.size() / 4));
    if (n < 1) return false;
    for (int i = 0; i < n; ++i)
        call.heights[i] = ParseHexWord(digits.substr(static_cast<size_t>(i) * 4, 4)) * factor * 25.4 + zeroShift;
    call.spacing = numbers[7] * 25400.0;
    call.count = n;
    call.date = values[0];
    call.identification = values[2];
    return true;
}

} // namespace rg
