#pragma once
// The records of a PRF file as its record readers hand them on: the axes of record 1, the
// stylus, spacing and calibration of record 2. Record 3 (the samples) goes straight into a
// PrfSampleSink.
#include "importers/support/PointPairs.h"
#include "importers/ReaderCall.h"
#include "platform/core/Host.h"

#include <string>
#include <string_view>
#include <vector>

namespace rg {

class ByteReader;
class TextScanner;

struct PrfAxisInfo {
    long long count = 0;  // a real number in the file, truncated
    std::string unit;     // up to 3 characters
    double scale = 1.0;   // value of one count in the axis unit
    char kind = 'D';
    char dataType = 'M';
};

struct PrfRecord1 {
    std::string identification;
    PrfAxisInfo x, z;
    int version = 0;
};

struct PrfRecord2 {
    double radiusUm = -1.0;          // working radius; negative: none
    double spacing = 0.0;            // x spacing in the file's units
    std::vector<double> heightMap;   // c1 … cn
    std::vector<double> xMap;        // d1 … dm
};

// Turns kept samples into points: raw = sample × z scale; height = Σ ci raw^i (raw when there
// are no constants); x = spacing × step × k + Σ dj height^j, all in the file's units.
class PrfSampleSink {
public:
    PrfSampleSink(const PrfRecord1& r1, const PrfRecord2& r2, long long step, PointPairs& points)
        : r1_(r1), r2_(r2), step_(step), points_(points) {}
    void Add(double sample);

private:
    const PrfRecord1& r1_;
    const PrfRecord2& r2_;
    long long step_;
    long long kept_ = 0;
    PointPairs& points_;
};

// Where the record readers report (warnings carry the file's path as caption), and the load
// whose file a record refuses for a field it names.
struct PrfMessages {
    Host& host;
    std::string path;
    ProfileReadCall* call = nullptr;
    void Show(const char* text) const { host.Show(text); }
    void Warn(const char* text) const { host.Show(text, Icon::Warning, path); }
    // A binary number that must be finite; false after naming it (the caller adds the record's
    // warning).
    bool Finite(std::string_view field, double value) const;
    // A count of samples that is not the samples the file holds; always false.
    bool RefuseCount(std::string_view field, long long stated, long long held) const;
};

// "%s_%d" of the name and the integer part of the number.
std::string PrfIdentification(std::string_view name, double number);

// Binary variant; each false has shown its message (the caller adds the record's warning).
bool ReadPrfHeaderBinary(ByteReader& in, const PrfMessages& m, PrfRecord1& r);
bool ReadPrfAxisBinary(ByteReader& in, const PrfMessages& m, PrfAxisInfo& axis, bool& typeShown);
bool ReadPrfParametersBinary(ByteReader& in, const PrfMessages& m, PrfRecord2& r);
// The samples, then the end of their record and of the file: a z count that does not end the
// samples there refuses the file with both counts.
bool ReadPrfDataBinary(ByteReader& in, const PrfMessages& m, long long samples, long long step, PrfSampleSink& sink);

// ASCII variant over the text (text mode, decoded).
bool ReadPrfHeaderText(TextScanner& in, const PrfMessages& m, PrfRecord1& r);
bool ReadPrfParametersText(TextScanner& in, const PrfMessages& m, int version, PrfRecord2& r);
// Record 3 from the offset of the text after record 2: one number per item; a missing one, or a
// number after the last, refuses the file.
bool ReadPrfDataText(ProfileReadCall& call, std::string_view text, size_t offset, const PrfMessages& m,
                     long long samples, long long step, PrfSampleSink& sink);

} // namespace rg
