#include "importers/xml/XmlProfileReaders.h"

#include "importers/xml/Base64Decoder.h"
#include "importers/support/ByteReader.h"
#include "importers/support/PointListOutput.h"
#include "importers/xml/XmlDom.h"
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

    // Only the records the heights can take are kept; the rest of the text is checked and
    // counted in the same pass.
    const size_t kept = std::min(Base64Decoder::DecodedSize(points),
                                 static_cast<size_t>(call.maxPoints < 0 ? 0 : call.maxPoints) * kPointRecordBytes);
    std::vector<unsigned char> decoded(kept);
    const auto written = Base64Decoder::DecodeFirst(points, decoded);
    if (!written) return false;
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
    const double tipRadiusMm = AtoF(tipRadiusText);
    if (!StoreResampledPoints(call, x, z, call.compensateTip ? tipRadiusMm * 1000.0 : 0.0)) return false;
    call.date = date;
    call.identification = name;
    call.tipRadius = tipRadiusMm;
    call.tipApplied = call.compensateTip;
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
    const double gain = AtoF(values[3]), sensitivity = AtoF(values[4]), calibration = AtoF(values[5]);
    const double zeroShift = AtoF(values[6]);
    // 5/16384 of the calibration per unit of sensitivity and gain.
    const double factor = calibration * 0.00030517578125 / (sensitivity * gain) * sign;
    if (!std::isfinite(factor) || !std::isfinite(zeroShift)) return false;
    const int n = LimitedPointCount(call, static_cast<long long>(samples.size() / 4));
    if (n < 1) return false;
    for (int i = 0; i < n; ++i)
        call.heights[i] = ParseHexWord(samples.substr(static_cast<size_t>(i) * 4, 4)) * factor * 25.4 + zeroShift;
    call.spacing = AtoF(values[7]) * 25400.0;
    call.count = n;
    call.date = values[0];
    call.identification = values[2];
    return true;
}

} // namespace rg
