#pragma once
// Files of the binary, XML and instrument text formats built from their layout tables, so that
// every byte a test feeds a reader is one the test put there.
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rg::test {

static_assert(std::endian::native == std::endian::little, "the fixtures copy values byte for byte");

// A little-endian byte image: values put at fixed offsets or appended.
class ByteImage {
public:
    explicit ByteImage(size_t size = 0) : bytes_(size, '\0') {}
    template <class T>
    ByteImage& Put(size_t offset, T value) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        if (bytes_.size() < offset + sizeof(T)) bytes_.resize(offset + sizeof(T), '\0');
        for (size_t i = 0; i < sizeof(T); ++i) bytes_[offset + i] = static_cast<char>(raw[i]);
        return *this;
    }
    template <class T>
    ByteImage& Append(T value) {
        return Put(bytes_.size(), value);
    }
    ByteImage& Text(size_t offset, const std::string& text) {
        if (bytes_.size() < offset + text.size()) bytes_.resize(offset + text.size(), '\0');
        bytes_.replace(offset, text.size(), text);
        return *this;
    }
    ByteImage& AppendText(const std::string& text) { return Text(bytes_.size(), text); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The .DIR index: a 14-byte header, then 18-byte records (texts padded with zero bytes).
inline std::string DirIndex(const std::vector<std::string>& records, size_t extraBytes = 0) {
    ByteImage b(14);
    b.Text(0, "VANTRYDIR");
    for (const std::string& r : records) {
        std::string record = r.substr(0, 18);
        record.resize(18, '\0');
        b.AppendText(record);
    }
    for (size_t i = 0; i < extraBytes; ++i) b.Append<uint8_t>(0x41);
    return b.bytes();
}

// "datafpc": unit flag, the two spacing factors, the height per count and the sample count.
inline std::string DataFpc(int16_t unitFlag, float factor1, float factor2, float heightPerCount, int32_t samples) {
    ByteImage b(6154);
    b.Put(0, unitFlag).Put(2, factor1).Put(100, heightPerCount).Put(2712, samples).Put(2728, factor2);
    return b.bytes();
}

template <class T>
std::string LittleEndianSamples(std::initializer_list<T> values) {
    ByteImage b;
    for (T v : values) b.Append(v);
    return b.bytes();
}

// The 512-byte "DIGITAL SURF" header, comment and private blocks, then the samples.
inline std::string SurfaceProfile(const std::string& magic, int16_t bits, int32_t samples, float xSpacing,
                                  float heightStep, int16_t commentBytes, int16_t privateBytes,
                                  const std::string& sampleBytes) {
    ByteImage b(512);
    b.Text(0, magic).Put(98, bits).Put(108, samples).Put(120, xSpacing).Put(128, heightStep);
    b.Put(334, commentBytes).Put(336, privateBytes);
    b.AppendText(std::string(static_cast<size_t>(commentBytes > 0 ? commentBytes : 0), 'c'));
    b.AppendText(std::string(static_cast<size_t>(privateBytes > 0 ? privateBytes : 0), 'p'));
    b.AppendText(sampleBytes);
    return b.bytes();
}

struct VxfLayout {
    int16_t headerBytes = 1200;
    float c0 = 1.0f, c1 = 0.0f, d1 = 0.0f, d2 = 0.0f;
    float tipRadiusMm = 0.002f;
    float xSpacingMm = 0.001f;
    std::vector<float> samples;
    int16_t statedSamples = -1;  // -1: the number of samples
};

inline std::string Vxf(const VxfLayout& v) {
    ByteImage b(1200);
    b.Put(0, v.headerBytes).Put(64, v.c0).Put(68, v.c1).Put(72, v.d1).Put(76, v.d2).Put(88, v.tipRadiusMm);
    b.Put(1134, v.xSpacingMm).Put(1138, v.statedSamples >= 0 ? v.statedSamples : static_cast<int16_t>(v.samples.size()));
    for (float s : v.samples) b.Append(s);
    return b.bytes();
}

// The 768-byte PCD header with the data after it.
inline std::string Pcd(uint8_t type, uint16_t points16, uint32_t points32, double scale, double spacingMm,
                       const std::string& data) {
    ByteImage b(768);
    b.Text(0, "PCD profile").Put(36, points16).Put(56, scale).Put(114, points32).Put(128, spacingMm).Put(189, type);
    b.AppendText(data);
    return b.bytes();
}

inline std::string PcdRecords128(std::initializer_list<std::pair<float, float>> points) {
    ByteImage b;
    for (const auto& [x, z] : points) b.Append(x).Append(z).Append<uint16_t>(0xABCD);
    return b.bytes();
}

// HWP: text lines, a 0x03 line, more lines, another 0x03 line, then the binary points.
inline std::string Hwp(const std::string& firstGroup, const std::string& secondGroup, const std::string& points) {
    return firstGroup + "\x03\n" + secondGroup + "\x03\n" + points;
}

// PIP binary samples: one byte, four 16-bit words (the fourth the count), the samples.
inline std::string PipBinary(std::initializer_list<int16_t> samples, int stated = -1) {
    ByteImage b;
    b.Append<uint8_t>(0xFF).Append<uint16_t>(1).Append<uint16_t>(2).Append<uint16_t>(3);
    b.Append<uint16_t>(static_cast<uint16_t>(stated >= 0 ? stated : static_cast<int>(samples.size())));
    for (int16_t s : samples) b.Append(s);
    return b.bytes();
}

inline std::string Pdi(const std::string& points, const std::string& spacingMm, const std::string& factor,
                       const std::string& samples) {
    return "[General]\r\nName=probe\r\n[~traced profile] trace\r\nunits=1\r\nPoints=" + points + "\r\nSpacing=" +
           spacingMm + "\r\nFactor=" + factor + "\r\nData\r\n" + samples;
}

// The .DAT variant with a "P" header: words, the count, 16-bit samples, three bytes, a word, the
// identification between its marker character and "|".
inline std::string PHeaderDat(const std::string& firstWord, const std::string& heightFactor,
                              const std::string& spacingInches, int32_t n, const std::string& samples,
                              const std::string& trailer) {
    ByteImage b;
    b.AppendText(firstWord + " w1 w2 w3 w4 w5 w6 " + heightFactor + " " + spacingInches + " ");
    b.Append(n).AppendText(samples).AppendText(trailer);
    return b.bytes();
}

inline std::string Str(uint16_t heightExponent, int16_t samples, int32_t start, int32_t end, int16_t positionExponent,
                       std::initializer_list<int32_t> values) {
    ByteImage b(497);
    b.Put(2, heightExponent).Put(16, samples).Put(85, start).Put(89, end).Put(93, positionExponent);
    for (int32_t v : values) b.Append(v);
    return b.bytes();
}

// Base64 of bytes (RFC 4648), for the XML fixtures.
inline std::string EncodeBase64(const std::string& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (bytes.size() - i == 1) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// 25-byte point records: x, y, z doubles (mm) and a spare byte.
inline std::string PointRecords(std::initializer_list<std::pair<double, double>> xz) {
    ByteImage b;
    for (const auto& [x, z] : xz) b.Append(x).Append(0.5).Append(z).Append<uint8_t>(7);
    return b.bytes();
}

struct XmlProfileLayout {
    std::string version = "100";
    std::string points;  // Base64 text
    std::string tipRadius = "0.002";
    bool equidistant = true;
};

inline std::string XmlProfile(const XmlProfileLayout& x) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Measurement xmlns:ns=\"urn:m\">\n"
                    " <ns:DataElements>\n  <ListEntry>\n   <VERSION>" + x.version + "</VERSION>\n"
                    "   <LastChangedDate>2024-03-05 14:07</LastChangedDate>\n   <Name>Shaft 7</Name>\n"
                    "   <Profile>\n";
    if (x.equidistant) s += "    <IsEquidistantSpaced>true</IsEquidistantSpaced>\n";
    s += "    <ProbeTipRadius>" + x.tipRadius + "</ProbeTipRadius>\n    <ProfilePoints>" + x.points +
         "</ProfilePoints>\n   </Profile>\n  </ListEntry>\n </ns:DataElements>\n</ns:Measurement>\n";
    return s;
}

struct NdsLayout {
    std::string polarity = "Positive";
    std::string gain = "1";
    std::string sensitivity = "1";
    std::string calibration = "3276.8";  // with gain and sensitivity 1: a factor of 1 per count
    std::string zeroShift = "0.5";
    std::string spacing = "0.0001";
    std::string samples = "0100FFFF";
    bool withZeroShift = true;
};

inline std::string Nds(const NdsLayout& n) {
    std::string s = "<?xml version=\"1.0\"?>\n<NDS>\n <trace>\n  <Time>5 Mar 2024 14:07</Time>\n"
                    "  <Polarity>" + n.polarity + "</Polarity>\n  <Name>Bore 3</Name>\n  <Gain>" + n.gain +
                    "</Gain>\n  <Sensitivity>" + n.sensitivity + "</Sensitivity>\n  <CalibrationFactor>" +
                    n.calibration + "</CalibrationFactor>\n";
    if (n.withZeroShift) s += "  <ZeroShift>" + n.zeroShift + "</ZeroShift>\n";
    s += "  <SampleSpacing>" + n.spacing + "</SampleSpacing>\n  <Samples>" + n.samples + "</Samples>\n </trace>\n</NDS>\n";
    return s;
}

} // namespace rg::test
