#pragma once
// Profile files of the binary and structured formats with every field their readers take written
// in the ways a lab meets: as the format writes it, with a decimal comma, a word in its place, a
// number with a unit or letters after it, a count written with decimals, "nan" and "inf" (as text
// and as binary numbers), a count of samples above and below the samples that follow it, a block
// that runs past the end of the file, sample text broken into indented lines, a character that is
// no digit of the sample text, and sample text cut inside a group. Each file comes with what
// reading it right means (the count, the spacing and every height, in micrometres), or with the
// field and the text that a refusal of it names.
//
// Only the standard library and the test fixtures' byte builders are used, so that an earlier
// build of the program can load the same files (scripts/record-earlier-readings.sh).
#include "FormatBuilders.h"
#include "InstrumentFixtures.h"
#include "NotationFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rg::fields {

// How one field is written.
enum class Spoil {
    AsWritten,   // as the format writes it
    Comma,       // its decimal point written as a comma ("0,5")
    Word,        // a word in its place
    Tail,        // a unit or letters glued to the number ("4.0mm", "8pts")
    Fraction,    // a count written with decimals ("8.0")
    NaN,         // "nan", or a binary not-a-number
    Infinite,    // "inf", or a binary infinity
    CountAbove,  // a count of samples two above the samples that follow it
    CountBelow,  // two below
    Beyond,      // a block length that runs past the end of the file
    Short,       // a header length below the header's own size
    LineBreaks,  // sample text broken into indented lines
    Stray,       // a character in the sample text that is no digit of it
    LowerCase,   // hexadecimal sample digits in lower case
    Cut,         // sample text that ends inside a group of digits
};

inline const char* SpoilName(Spoil s) {
    switch (s) {
    case Spoil::AsWritten: return "as-written";
    case Spoil::Comma: return "comma";
    case Spoil::Word: return "word";
    case Spoil::Tail: return "tail";
    case Spoil::Fraction: return "fraction";
    case Spoil::NaN: return "nan";
    case Spoil::Infinite: return "inf";
    case Spoil::CountAbove: return "count-above";
    case Spoil::CountBelow: return "count-below";
    case Spoil::Beyond: return "beyond";
    case Spoil::Short: return "short";
    case Spoil::LineBreaks: return "line-breaks";
    case Spoil::Stray: return "stray";
    case Spoil::LowerCase: return "lower-case";
    case Spoil::Cut: return "cut";
    }
    return "?";
}

// What a field is, and so the ways it is spoilt.
enum class Kind {
    Number,       // a number as text that scales nothing ("a value that is not used")
    Scale,        // a number as text that the heights or the spacing are multiplied by
    Code,         // a whole number as text that picks a table row (a type, a range)
    Count,        // the number of samples as text
    BinaryScale,  // a binary float or double the heights or the spacing are multiplied by
    BinaryCount,  // the number of samples as a binary integer
    BinaryBlock,  // the length of a block to be skipped, as a binary integer
    BinaryHeader, // the header's own length, as a binary integer
    HexSamples,   // samples as hexadecimal text
    Base64Samples // point records as Base64 text
};

// The values of one file: every field as text (binary fields too: the writer converts them), and
// the samples as the file stores them.
struct Values {
    std::map<std::string, std::string> text;
    std::vector<double> samples;
    const std::string& operator[](const std::string& key) const { return text.at(key); }
    double Number(const std::string& key) const { return std::strtod(text.at(key).c_str(), nullptr); }
    long long Whole(const std::string& key) const { return std::strtoll(text.at(key).c_str(), nullptr, 10); }
    int Samples() const { return static_cast<int>(samples.size()); }
};

struct Field {
    std::string key;
    Kind kind;
    std::string named;          // what a refusal calls the field ("Factor", "line 8", "c0")
    bool decimalComma = true;   // the layout takes a decimal comma in it
};

struct Reading {
    int count = 0;
    double spacing = 0.0;
    std::vector<double> heights;
};

struct Layout {
    std::string name;
    std::function<std::vector<notation::File>(const Values&)> write;
    Values values;
    std::vector<Field> fields;
    std::function<Reading(const Values&)> read;  // what reading the values right gives
    int recordIndex = -1;
};

// One written file with what a load must give, and for a refusal the texts its message holds.
struct Written {
    notation::Written file;
    std::vector<std::string> cause;
};

namespace detail {

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

inline std::string Int16Bytes(const std::vector<double>& samples) {
    test::ByteImage b;
    for (double s : samples) b.Append(static_cast<int16_t>(s));
    return b.bytes();
}
inline std::string Int32Bytes(const std::vector<double>& samples) {
    test::ByteImage b;
    for (double s : samples) b.Append(static_cast<int32_t>(s));
    return b.bytes();
}
inline std::string FloatBytes(const std::vector<double>& samples) {
    test::ByteImage b;
    for (double s : samples) b.Append(static_cast<float>(s));
    return b.bytes();
}
inline float F(const Values& v, const std::string& key) { return static_cast<float>(v.Number(key)); }

// Upper-case hexadecimal words, low byte first.
inline std::string HexWords(const std::vector<double>& samples) {
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (double s : samples) {
        const auto u = static_cast<uint16_t>(static_cast<int16_t>(s));
        for (const unsigned byte : {static_cast<unsigned>(u & 0xFFu), static_cast<unsigned>(u >> 8)})
            out += std::string{digits[byte >> 4], digits[byte & 15]};
    }
    return out;
}

inline Reading Equal(const std::vector<double>& samples, double spacing, double factor, double offset = 0.0) {
    Reading r;
    r.count = static_cast<int>(samples.size());
    r.spacing = spacing;
    for (double s : samples) r.heights.push_back(s * factor + offset);
    return r;
}

inline std::vector<double> Ramp(int n, double step, double start) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(start + i * step);
    return v;
}

// A pattern of sample values: both signs, small and large.
inline std::vector<double> Pattern(int n, int scale) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<double>(((i * 37 + 11) % 29 - 14) * scale));
    return v;
}

} // namespace detail

inline std::vector<Layout> Layouts() {
    using detail::F;
    using detail::Int16Bytes;
    using detail::Int32Bytes;
    using notation::File;
    std::vector<Layout> l;

    // .PDI: "~Traced Profile" with Points, Spacing (mm) and Factor, then 16-bit samples.
    l.push_back({"pdi",
                 [](const Values& v) {
                     return std::vector<File>{{"trace.pdi", test::Pdi(v["Points"], v["Spacing"], v["Factor"],
                                                                      Int16Bytes(v.samples))}};
                 },
                 {{{"Points", "8"}, {"Spacing", "0.25"}, {"Factor", "0.5"}}, detail::Pattern(8, 3)},
                 {{"Points", Kind::Count, "Points"}, {"Spacing", Kind::Scale, "Spacing"}, {"Factor", Kind::Scale, "Factor"}},
                 [](const Values& v) { return detail::Equal(v.samples, v.Number("Spacing") * 1000.0, v.Number("Factor")); }});

    // .PIP with binary samples and its .MBD: range 80 (gain 0.01), an unused value, the length (mm).
    l.push_back({"pip-binary",
                 [](const Values& v) {
                     test::ByteImage b;
                     b.Append<uint8_t>(0xFF).Append<uint16_t>(1).Append<uint16_t>(2).Append<uint16_t>(3);
                     b.Append(static_cast<uint16_t>(v.Whole("count")));
                     b.AppendText(Int16Bytes(v.samples));
                     return std::vector<File>{{"trace.pip", b.bytes()},
                                              {"trace.MBD", v["range"] + " " + v["second"] + " " + v["length"] + "\n"}};
                 },
                 {{{"count", "8"}, {"range", "80.0"}, {"second", "0.0"}, {"length", "2.0"}}, detail::Pattern(8, 25)},
                 {{"range", Kind::Scale, "range"},
                  {"second", Kind::Number, "second value"},
                  {"length", Kind::Scale, "length"},
                  {"count", Kind::BinaryCount, "sample count"}},
                 [](const Values& v) { return detail::Equal(v.samples, v.Number("length") * 1000.0 / v.Samples(), 0.01); }});

    // .PIP with text samples ("<count> <word>", then "<sample> <word>") and its .MBD (range 3200:
    // gain 0.01, the length in inches).
    l.push_back({"pip-text",
                 [](const Values& v) {
                     std::string t = v["count"] + " counts\n";
                     for (int i = 0; i < v.Samples(); ++i)
                         t += (i == 3 ? v["sample"] : std::to_string(static_cast<int>(v.samples[static_cast<size_t>(i)]))) +
                              " s\n";
                     return std::vector<File>{{"text12.pip", t}, {"text1.MBD", "3200 0 " + v["length"] + "\n"}};
                 },
                 {{{"count", "8"}, {"sample", "-3"}, {"length", "0.5"}}, {10, 20, -30, -3, 7, 0, 12, -5}},
                 {{"count", Kind::Count, "line 1"}, {"sample", Kind::Code, "line 5"}, {"length", Kind::Scale, "length"}},
                 [](const Values& v) {
                     return detail::Equal(v.samples, v.Number("length") * 25.4 * 1000.0 / v.Samples(), 0.01);
                 }});

    // .HWP: "CX"/"CZ" lines of count, unit and scale, the date lines, then double x and z.
    l.push_back({"hwp",
                 [](const Values& v) {
                     test::ByteImage points;
                     for (int i = 0; i < v.Samples(); ++i) points.Append(static_cast<double>(i)).Append(v.samples[static_cast<size_t>(i)]);
                     return std::vector<File>{
                         {"points.hwp", test::Hwp("HWP export\nCX A " + v["cx count"] + " um " + v["cx scale"] + "\nCZ A " +
                                                      v["cz count"] + " um " + v["cz scale"] + "\n",
                                                  "DATE 05.03.2024\nTIME 14:07:00\n", points.bytes())}};
                 },
                 {{{"cx count", "8"}, {"cx scale", "1.0"}, {"cz count", "8"}, {"cz scale", "0.5"}}, detail::Pattern(8, 1)},
                 {{"cx count", Kind::Code, "line 2"},
                  {"cx scale", Kind::Scale, "line 2"},
                  {"cz count", Kind::Count, "line 3"},
                  {"cz scale", Kind::Scale, "line 3"}},
                 [](const Values& v) { return detail::Equal(v.samples, v.Number("cx scale"), v.Number("cz scale")); }});

    // .NDS: the Trace element's numbers and its samples as hexadecimal words.
    l.push_back({"nds",
                 [](const Values& v) {
                     test::NdsLayout n;
                     n.gain = v["Gain"], n.sensitivity = v["Sensitivity"], n.calibration = v["CalibrationFactor"];
                     n.zeroShift = v["ZeroShift"], n.spacing = v["SampleSpacing"], n.samples = v["Samples"];
                     return std::vector<File>{{"trace.nds", test::Nds(n)}};
                 },
                 {{{"Gain", "2.0"},
                   {"Sensitivity", "1.0"},
                   {"CalibrationFactor", "3276.8"},
                   {"ZeroShift", "0.5"},
                   {"SampleSpacing", "0.0001"},
                   {"Samples", detail::HexWords(detail::Pattern(8, 1000))}},
                  detail::Pattern(8, 1000)},
                 {{"Gain", Kind::Scale, "Gain"},
                  {"Sensitivity", Kind::Scale, "Sensitivity"},
                  {"CalibrationFactor", Kind::Scale, "CalibrationFactor"},
                  {"ZeroShift", Kind::Scale, "ZeroShift"},
                  {"SampleSpacing", Kind::Scale, "SampleSpacing"},
                  {"Samples", Kind::HexSamples, "Samples"}},
                 [](const Values& v) {
                     const double factor =
                         v.Number("CalibrationFactor") * 0.00030517578125 / (v.Number("Sensitivity") * v.Number("Gain"));
                     return detail::Equal(v.samples, v.Number("SampleSpacing") * 25400.0, factor * 25.4, v.Number("ZeroShift"));
                 }});

    // The .DAT variant whose first word begins with "P": words, the height factor K and the
    // spacing S (inches), an int32 count, 16-bit samples, three bytes and the identification.
    l.push_back({"p-header-dat",
                 [](const Values& v) {
                     return std::vector<File>{{"p-header.dat", test::PHeaderDat("P1", v["K"], v["S"],
                                                                                static_cast<int32_t>(v.Whole("count")),
                                                                                Int16Bytes(v.samples), "abcword #Probe 9|rest|")}};
                 },
                 {{{"K", "2.5"}, {"S", "0.0001"}, {"count", "8"}}, detail::Pattern(8, 40)},
                 {{"K", Kind::Scale, "height factor"}, {"S", Kind::Scale, "spacing"}, {"count", Kind::BinaryCount, "count"}},
                 [](const Values& v) {
                     return detail::Equal(v.samples, v.Number("S") * 25400.0, v.Number("K") / 39.37007874015748);
                 }});

    // .RST: comma-separated header fields (4 length in mm, 5 range, 6 arm, 7 type, 13 count), then
    // int32 samples and one byte. Type 11 with range 3 divides the samples by 500.
    l.push_back({"rst",
                 [](const Values& v) {
                     std::string t = "RST,v1,x," + v["length"] + "," + v["range"] + "," + v["arm"] + "," + v["type"] +
                                     ",f8,f9,f10,f11,f12," + v["count"] + ",f14,f15,f16,f17,f18,f19,";
                     return std::vector<File>{{"profile.rst", t + Int32Bytes(v.samples) + std::string(1, '\0')}};
                 },
                 {{{"length", "4.0"}, {"range", "3"}, {"arm", "0"}, {"type", "11"}, {"count", "8"}}, detail::Pattern(8, 500)},
                 {{"length", Kind::Scale, "length", false},
                  {"range", Kind::Code, "range", false},
                  {"arm", Kind::Code, "arm", false},
                  {"type", Kind::Code, "type", false},
                  {"count", Kind::Count, "count", false}},
                 [](const Values& v) { return detail::Equal(v.samples, v.Number("length") * 1000.0 / v.Samples(), 1.0 / 500.0); }});

    // Binary .PRF, with and without height calibration: record 1 with the axes, record 2 with the
    // spacing and the maps, record 3 with int32 samples, then the end of record and of file.
    for (const bool calibrated : {false, true}) {
        Layout prf{calibrated ? "prf-binary-calibrated" : "prf-binary",
                   [calibrated](const Values& v) {
                       test::BinaryPrf f;
                       f.zScale = v.Number("z scale");
                       f.spacing = v.Number("x scale");  // the x axis scale and the spacing of record 2
                       f.countOverride = v.Number("z count");
                       if (calibrated) {
                           f.ending = test::BinaryPrf::Ending::EndOfRecord;
                           f.heightMap = {v.Number("c1"), v.Number("c2")};
                       }
                       for (double s : v.samples) f.samples.push_back(static_cast<int32_t>(s));
                       return std::vector<File>{{"binary.prf", f.Bytes()}};
                   },
                   {{{"z scale", "0.001"}, {"x scale", "0.001"}, {"z count", "8"}}, detail::Pattern(8, 650)},
                   {{"z count", Kind::BinaryCount, "z axis count"},
                    {"z scale", Kind::BinaryScale, "z axis scale"},
                    {"x scale", Kind::BinaryScale, "x axis scale"}},
                   nullptr};
        if (calibrated) {
            prf.values.text["c1"] = "2";
            prf.values.text["c2"] = "0";
            prf.fields.push_back({"c1", Kind::BinaryScale, "height calibration constant 1"});
            prf.fields.push_back({"c2", Kind::BinaryScale, "height calibration constant 2"});
        }
        prf.read = [calibrated](const Values& v) {
            // Millimetres; the raw counts of an uncalibrated file are 1/65536 of the unit.
            const double raw = v.Number("z scale") * 1000.0;
            return detail::Equal(v.samples, v.Number("x scale") * 1000.0,
                                 calibrated ? raw * v.Number("c1") : raw / 65536.0);
        };
        l.push_back(prf);
    }

    // "DIGITAL SURF" .PRO, 16- and 32-bit samples behind a comment block of 6 bytes and a private
    // block of 3, whose lengths the header states.
    for (const int bits : {16, 32}) {
        l.push_back({bits == 16 ? "surface-16" : "surface-32",
                     [bits](const Values& v) {
                         test::ByteImage b(512);
                         b.Text(0, "DIGITAL SURF").Put<int16_t>(98, static_cast<int16_t>(bits));
                         b.Put(108, static_cast<int32_t>(v.Whole("count"))).Put(120, F(v, "x spacing"));
                         b.Put(128, F(v, "height step")).Put(334, static_cast<int16_t>(v.Whole("comment")));
                         b.Put(336, static_cast<int16_t>(v.Whole("private")));
                         b.AppendText("commnt" "prv");
                         b.AppendText(bits == 16 ? Int16Bytes(v.samples) : Int32Bytes(v.samples));
                         return std::vector<File>{{"surface.pro", b.bytes()}};
                     },
                     {{{"count", "8"}, {"x spacing", "0.5"}, {"height step", "0.0625"}, {"comment", "6"}, {"private", "3"}},
                      detail::Pattern(8, bits == 16 ? 100 : 70000)},
                     {{"count", Kind::BinaryCount, "sample count"},
                      {"x spacing", Kind::BinaryScale, "x spacing"},
                      {"height step", Kind::BinaryScale, "height step"},
                      {"comment", Kind::BinaryBlock, "comment block"},
                      {"private", Kind::BinaryBlock, "private block"}},
                     [](const Values& v) {
                         return detail::Equal(v.samples, static_cast<float>(v.Number("x spacing")),
                                              static_cast<float>(v.Number("height step")));
                     }});
    }

    // .VXF: the 1200-byte header with its calibration and spacing (mm), then float samples.
    l.push_back({"vxf",
                 [](const Values& v) {
                     test::VxfLayout x;
                     x.headerBytes = static_cast<int16_t>(v.Whole("header length"));
                     x.c0 = F(v, "c0"), x.c1 = F(v, "c1"), x.d1 = F(v, "d1"), x.d2 = F(v, "d2");
                     x.xSpacingMm = F(v, "x spacing");
                     x.statedSamples = static_cast<int16_t>(v.Whole("count"));
                     for (double s : v.samples) x.samples.push_back(static_cast<float>(s));
                     return std::vector<File>{{"form.vxf", test::Vxf(x)}};
                 },
                 {{{"header length", "1200"},
                   {"c0", "1"},
                   {"c1", "0"},
                   {"d1", "0"},
                   {"d2", "0"},
                   {"x spacing", "0.5"},
                   {"count", "8"}},
                  {0.25, -0.5, 0.75, 0.125, -0.0625, 0.5, -1.0, 0.375}},
                 {{"header length", Kind::BinaryHeader, "header length"},
                  {"c0", Kind::BinaryScale, "c0"},
                  {"c1", Kind::BinaryScale, "c1"},
                  {"d1", Kind::BinaryScale, "d1"},
                  {"d2", Kind::BinaryScale, "d2"},
                  {"x spacing", Kind::BinaryScale, "x spacing"},
                  {"count", Kind::BinaryCount, "sample count"}},
                 [](const Values& v) {
                     std::vector<double> mm;
                     for (double s : v.samples) mm.push_back(static_cast<float>(s));
                     return detail::Equal(mm, static_cast<float>(v.Number("x spacing")) * 1000.0, 1000.0);
                 }});

    // .PCD: a 768-byte header (counts, the scale K, the spacing in mm, the data type), then heights
    // as floats (type 7), x-z float pairs (type 20) or ten-byte records (type 128).
    for (const int type : {7, 20, 128}) {
        Layout pcd{"pcd-" + std::to_string(type),
                   [type](const Values& v) {
                       test::ByteImage data;
                       for (int i = 0; i < v.Samples(); ++i) {
                           const auto z = static_cast<float>(v.samples[static_cast<size_t>(i)]);
                           if (type == 20) data.Append(static_cast<float>(i * 250)).Append(z);
                           else if (type == 128) data.Append(static_cast<float>(i * 0.125)).Append(z).Append<uint16_t>(0xABCD);
                           else data.Append(z);
                       }
                       return std::vector<File>{{"part.pcd", test::Pcd(static_cast<uint8_t>(type),
                                                                       static_cast<uint16_t>(v.Whole("count")), 0,
                                                                       v.Number("K"), v.Number("spacing"), data.bytes())}};
                   },
                   {{{"count", "8"}, {"K", "4"}, {"spacing", "0.004"}}, {0.25, -0.5, 0.75, 0.125, -0.0625, 0.5, -1.0, 0.375}},
                   {{"count", Kind::BinaryCount, "point count"}},
                   [type](const Values& v) {
                       std::vector<double> z;
                       for (double s : v.samples) z.push_back(static_cast<float>(s));
                       if (type == 20) return detail::Equal(z, 250.0 * v.Number("K") * 0.001, v.Number("K"));
                       if (type == 128) return detail::Equal(z, 125.0, 1000.0);
                       return detail::Equal(z, v.Number("spacing") * 1000.0 / v.Samples(), v.Number("K"));
                   }};
        if (type != 128) pcd.fields.push_back({"K", Kind::BinaryScale, "scale factor"});
        if (type == 7) pcd.fields.push_back({"spacing", Kind::BinaryScale, "spacing"});
        l.push_back(pcd);
    }

    // .STR: a 497-byte header (height exponent, count, start and end with their exponent), then
    // int32 samples.
    l.push_back({"str",
                 [](const Values& v) {
                     test::ByteImage b(497);
                     b.Put<uint16_t>(2, 6).Put(16, static_cast<int16_t>(v.Whole("count"))).Put<int32_t>(85, 0);
                     b.Put<int32_t>(89, 4000).Put<int16_t>(93, 6);
                     b.AppendText(Int32Bytes(v.samples));
                     return std::vector<File>{{"trace.str", b.bytes()}};
                 },
                 {{{"count", "8"}}, detail::Pattern(8, 7)},
                 {{"count", Kind::BinaryCount, "sample count"}},
                 [](const Values& v) { return detail::Equal(v.samples, 4000.0 / v.Samples(), 1.0); }});

    // A .DIR data set: "datafpc" with the spacing factors, the height per count and the sample
    // count, and "datafpc.p" with 16-bit samples.
    {
        Layout dir{"dir",
                   [](const Values& v) {
                       return std::vector<File>{
                           {"set.dir", test::DirIndex({"Data set 1"})},
                           {"D001/datafpc", test::DataFpc(1, F(v, "first factor"), F(v, "second factor"),
                                                          F(v, "height per count"), static_cast<int32_t>(v.Whole("count")))},
                           {"D001/datafpc.p", Int16Bytes(v.samples)}};
                   },
                   {{{"first factor", "0.5"}, {"second factor", "0.125"}, {"height per count", "0.25"}, {"count", "8"}},
                    detail::Pattern(8, 9)},
                   {{"first factor", Kind::BinaryScale, "first spacing factor"},
                    {"second factor", Kind::BinaryScale, "second spacing factor"},
                    {"height per count", Kind::BinaryScale, "height per count"},
                    {"count", Kind::BinaryCount, "sample count"}},
                   [](const Values& v) {
                       return detail::Equal(v.samples, 0.5f * 0.125f * 1000.0, static_cast<float>(v.Number("height per count")));
                   }};
        dir.recordIndex = 0;
        l.push_back(dir);
    }

    // A .HDR header beside its binary .DAT of 16-bit samples, loaded as either of the two.
    for (const bool asData : {false, true}) {
        l.push_back({asData ? "dat-binary-beside-hdr" : "hdr-binary",
                     [asData](const Values& v) {
                         const std::string header = "IDENT\nBore 7\nx\n2024-03-04 10:20:30\nx\nx\nx\n" + v["divisor"] +
                                                    "\nx\n" + v["spacing"] + "\nx\n" + v["count"] + "\n";
                         const File h{"bore.hdr", header}, d{"bore.dat", Int16Bytes(v.samples)};
                         return asData ? std::vector<File>{d, h} : std::vector<File>{h, d};
                     },
                     {{{"divisor", "2.0"}, {"spacing", "2.5"}, {"count", "8"}}, detail::Pattern(8, 300)},
                     {{"divisor", Kind::Scale, "line 8"}, {"spacing", Kind::Scale, "line 10"}, {"count", Kind::Count, "line 12"}},
                     [](const Values& v) { return detail::Equal(v.samples, v.Number("spacing"), 1.0 / v.Number("divisor")); }});
    }

    // .XML: the profile's elements, the tip radius and the point records as Base64.
    {
        const std::vector<double> z = {0.001, -0.002, 0.0005, 0.003, -0.001, 0.0, 0.002, -0.0015};
        test::ByteImage records;
        for (size_t i = 0; i < z.size(); ++i)
            records.Append(static_cast<double>(i) * 0.002).Append(0.5).Append(z[i]).Append<uint8_t>(7);
        l.push_back({"xml",
                     [](const Values& v) {
                         test::XmlProfileLayout x;
                         x.points = v["ProfilePoints"];
                         x.tipRadius = v["ProbeTipRadius"];
                         return std::vector<File>{{"profile.xml", test::XmlProfile(x)}};
                     },
                     {{{"ProbeTipRadius", "0.002"}, {"ProfilePoints", test::EncodeBase64(records.bytes())}}, z},
                     {{"ProbeTipRadius", Kind::Number, "ProbeTipRadius"}, {"ProfilePoints", Kind::Base64Samples, "ProfilePoints"}},
                     [](const Values& v) { return detail::Equal(v.samples, 2.0, 1000.0); }});
    }

    // Ventaro 6/10 (.TEN): the directory, then a slot with its header (F, scale, L, n) and samples.
    {
        Layout ten{"ventaro-ten",
                   [](const Values& v) {
                       test::VentaroFile f;
                       f.layout = &ventaro::kTen;
                       test::VentaroFile::Slot s;
                       s.description = "Bore 1";
                       s.identification = "Bore 1";
                       s.date = "05.03.24";
                       s.f = F(v, "F");
                       s.scale = F(v, "scale");
                       s.length = 7;
                       for (double x : v.samples) s.samples.push_back(static_cast<int16_t>(x));
                       f.slots.push_back(s);
                       return std::vector<File>{{"probe.ten", f.Bytes()}};
                   },
                   {{{"F", "0.001"}, {"scale", "4"}}, detail::Pattern(8, 11)},
                   {{"F", Kind::BinaryScale, "F"}, {"scale", Kind::BinaryScale, "scale"}},
                   [](const Values& v) {
                       return detail::Equal(v.samples, 7 * static_cast<double>(F(v, "F")) * 1000.0 / (v.Samples() - 1),
                                            1.0 / static_cast<double>(F(v, "scale")));
                   }};
        ten.recordIndex = 0;
        l.push_back(ten);
    }
    return l;
}

namespace detail {

inline std::vector<Spoil> SpoilsOf(Kind k) {
    using S = Spoil;
    switch (k) {
    case Kind::Number: return {S::Comma, S::Word, S::Tail};
    case Kind::Scale: return {S::Comma, S::Word, S::Tail, S::NaN, S::Infinite};
    case Kind::Code: return {S::Word, S::Tail, S::Fraction};
    case Kind::Count: return {S::Word, S::Tail, S::Fraction, S::CountAbove, S::CountBelow};
    case Kind::BinaryScale: return {S::NaN, S::Infinite};
    case Kind::BinaryCount: return {S::CountAbove, S::CountBelow};
    case Kind::BinaryBlock: return {S::Beyond};
    case Kind::BinaryHeader: return {S::Short};
    case Kind::HexSamples: return {S::LineBreaks, S::Stray, S::LowerCase, S::Cut};
    case Kind::Base64Samples: return {S::LineBreaks, S::Stray, S::Cut};
    }
    return {};
}

// Sample text in lines of eight characters, each indented, as an XML writer that pretty-prints
// puts it.
inline std::string InLines(const std::string& text) {
    std::string out = "\n";
    for (size_t i = 0; i < text.size(); i += 8) out += "      " + text.substr(i, 8) + "\r\n";
    return out + "    ";
}

inline std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace detail

// Every layout with each of its fields spoilt in each way that applies, and each layout as written.
inline std::vector<Written> AllWritten() {
    using notation::Expect;
    std::vector<Written> all;
    for (const Layout& layout : Layouts()) {
        const auto add = [&](const std::string& name, const Values& v, Expect expect, std::vector<std::string> cause) {
            Written w;
            w.file.name = layout.name + "-" + name;
            w.file.layout = layout.name;
            w.file.files = layout.write(v);
            w.file.expect = expect;
            w.file.recordIndex = layout.recordIndex;
            // A spoilt field read right means what the layout's own value means; no reading of a
            // field that must refuse the file is right, even one that happens to give the profile
            // (the leading number of "8pts").
            const Reading r = layout.read(layout.values);
            w.file.count = r.count;
            w.file.spacing = r.spacing;
            w.file.heights = r.heights;
            if (expect == Expect::Refuse || expect == Expect::RefuseForCause)
                for (double& h : w.file.heights) h = std::nan("");
            w.cause = std::move(cause);
            all.push_back(std::move(w));
        };
        add("as-written", layout.values, Expect::Read, {});
        for (const Field& field : layout.fields) {
            for (const Spoil spoil : detail::SpoilsOf(field.kind)) {
                Values v = layout.values;
                std::string& text = v.text[field.key];
                const std::string name = field.key + "-" + SpoilName(spoil);
                std::string slug = name;
                for (char& c : slug)
                    if (c == ' ') c = '-';
                // The refusal names the field and the text it holds.
                const auto refused = [&](const std::string& shown) {
                    add(slug, v, Expect::RefuseForCause, {field.named, detail::Quoted(shown)});
                };
                switch (spoil) {
                case Spoil::Comma: {
                    const size_t point = text.find('.');
                    text[point] = ',';
                    if (field.decimalComma) add(slug, v, Expect::Read, {});
                    else add(slug, v, Expect::Refuse, {});
                    break;
                }
                case Spoil::Word:
                    text = field.kind == Kind::Count || field.kind == Kind::Code ? "eight" : "half";
                    refused(text);
                    break;
                case Spoil::Tail:
                    text += field.kind == Kind::Count || field.kind == Kind::Code ? "pts" : "mm";
                    refused(text);
                    break;
                case Spoil::Fraction:
                    text += ".0";
                    refused(text);
                    break;
                case Spoil::NaN:
                case Spoil::Infinite:
                    text = spoil == Spoil::NaN ? "nan" : "inf";
                    refused(text);
                    break;
                case Spoil::CountAbove:
                case Spoil::CountBelow: {
                    const long long stated = v.Samples() + (spoil == Spoil::CountAbove ? 2 : -2);
                    text = std::to_string(stated);
                    // Both counts: the one stated and the samples the file holds.
                    add(slug, v, Expect::RefuseForCause,
                        {field.named, detail::Quoted(text), " " + std::to_string(v.Samples()) + " "});
                    break;
                }
                case Spoil::Beyond:
                    text = "30000";
                    refused(text);
                    break;
                case Spoil::Short:
                    text = "1000";
                    refused(text);
                    break;
                case Spoil::LineBreaks:
                    text = detail::InLines(text);
                    add(slug, v, Expect::Read, {});
                    break;
                case Spoil::Stray:
                    text.insert(text.size() / 2, field.kind == Kind::HexSamples ? "G" : "@");
                    refused(field.kind == Kind::HexSamples ? "G" : "@");
                    break;
                case Spoil::LowerCase:
                    text = detail::Lowered(text);
                    add(slug, v, Expect::RefuseForCause,
                        {field.named, detail::Quoted(text.substr(text.find_first_of("abcdef"), 1))});
                    break;
                case Spoil::Cut:
                    while (!text.empty() && text.back() == '=') text.pop_back();
                    if (field.kind == Kind::HexSamples) text.pop_back();
                    add(slug, v, Expect::RefuseForCause, {field.named});
                    break;
                case Spoil::AsWritten: break;
                }
            }
        }
    }
    return all;
}

} // namespace rg::fields
