#include "importers/ColumnPairReaders.h"

#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"

namespace rg {

namespace {

constexpr double kMm = 1000.0;
constexpr int kMinimumRecords = 10;

enum class Record { Ok, End, Abort };
// One record from the scanner: x and height as they stand in the file. End when the text ends
// or the record is cut short (it is not counted); Abort refuses the whole file.
using RecordRead = Record (*)(TextScanner& in, bool separator, double& x, double& z);

// What the x values must look like once read: rising at both ends, or reversed when they fall.
enum class OrderRule { RisingEnds, ReverseWhenLastBelowFirst, ReverseWhenSecondBelowFirst, ReverseWhenFalling };

struct PairLayout {
    RecordRead record;
    double xFactor;
    double zFactor;
    OrderRule order;
    bool separator = false;
};

bool Number(TextScanner& in, double& v) { return in.ScanDouble(v) == ScanResult::Ok; }

bool Words(TextScanner& in, int n) {
    std::string token;
    for (int i = 0; i < n; ++i)
        if (in.ScanToken(token) != ScanResult::Ok) return false;
    return true;
}

Record NumberPair(TextScanner& in, bool separator, double& x, double& z) {
    if (!Number(in, x)) return Record::End;
    char dropped = 0;
    if (separator && !in.GetChar(dropped)) return Record::End;
    return Number(in, z) ? Record::Ok : Record::End;
}

// Every comma of the word becomes a point; a word without one refuses the file. The word is
// at most 255 characters, so it is turned in a buffer on the stack.
bool DecimalCommaWord(TextScanner& in, double& v, Record& outcome) {
    std::string_view word;
    if (in.ScanTokenView(word, 255) != ScanResult::Ok) {
        outcome = Record::End;
        return false;
    }
    char buffer[256];
    bool comma = false;
    for (size_t i = 0; i < word.size(); ++i) {
        const bool isComma = word[i] == ',';
        comma |= isComma;
        buffer[i] = isComma ? '.' : word[i];
    }
    if (!comma) {
        outcome = Record::Abort;
        return false;
    }
    v = AtoF(std::string_view(buffer, word.size()));
    return true;
}

Record DecimalCommaPair(TextScanner& in, bool, double& x, double& z) {
    Record outcome = Record::Ok;
    if (!DecimalCommaWord(in, x, outcome) || !DecimalCommaWord(in, z, outcome)) return outcome;
    return Record::Ok;
}

Record FirstAndThirdNumber(TextScanner& in, bool, double& x, double& z) {
    double unused = 0.0;
    return Number(in, x) && Number(in, unused) && Number(in, z) ? Record::Ok : Record::End;
}

Record XWordHeightFourWords(TextScanner& in, bool, double& x, double& z) {
    return Number(in, x) && Words(in, 1) && Number(in, z) && Words(in, 4) ? Record::Ok : Record::End;
}

Record WordXHeightThreeWords(TextScanner& in, bool, double& x, double& z) {
    return Words(in, 1) && Number(in, x) && Number(in, z) && Words(in, 3) ? Record::Ok : Record::End;
}

bool ApplyOrderRule(PointList& p, OrderRule rule) {
    const int n = p.Count();
    switch (rule) {
    case OrderRule::RisingEnds:
        return p.X(1) >= p.X(0) && p.X(n - 1) >= p.X(n - 2);
    case OrderRule::ReverseWhenLastBelowFirst:
        if (p.X(n - 1) < p.X(0)) p.Reverse();
        return true;
    case OrderRule::ReverseWhenSecondBelowFirst:
        if (p.X(1) < p.X(0)) p.Reverse();
        return true;
    case OrderRule::ReverseWhenFalling:
        if (p.X(1) < p.X(0) && p.X(0) > p.X(n - 1)) p.Reverse();
        return true;
    }
    return false;
}

// The shared pattern from the first record on: read, at least 10 records, order, resample.
bool ReadPairs(ProfileReadCall& call, TextScanner& in, const PairLayout& layout, double tipRadiusUm = 0.0) {
    PointList points(call.maxPoints);
    points.Reserve(in.Rest().size());
    // Without a separator character between x and height no comma separates the fields.
    in.ReadDecimalCommas(!layout.separator);
    double x = 0.0, z = 0.0;
    for (;;) {
        const Record r = layout.record(in, layout.separator, x, z);
        // Beyond the point limit nothing more is read, so nothing there can refuse the file.
        if (r == Record::Abort && !points.Full()) return false;
        if (r != Record::Ok) break;
        if (!points.Add(x * layout.xFactor, z * layout.zFactor)) break;
    }
    if (points.Count() < kMinimumRecords) return false;
    if (!ApplyOrderRule(points, layout.order)) return false;
    return StoreResampled(call, points, tipRadiusUm);
}

// The scanner after line 1.
TextScanner AfterFirstLine(std::string_view text) {
    TextScanner in(text);
    SkipLine(in);
    return in;
}

bool OnlyTabPairCharacters(std::string_view line) {
    return line.find_first_not_of("\t\n0123456789+,-.") == std::string_view::npos;
}

// The text of line 1 between "=" and the next comma (or the line end); 0 without "=".
double SipRadiusMm(const std::string& line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return 0.0;
    const size_t comma = line.find(',', eq + 1);
    return AtoF(std::string_view(line).substr(eq + 1, comma == std::string::npos ? std::string::npos : comma - eq - 1));
}

// Line 1 names the three columns; x and heights in mm from line 2.
bool ReadHeadedThreeColumns(ProfileReadCall& call, std::initializer_list<const char*> keys, OrderRule order) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    const std::string first = LineOf(text, 0);
    for (const char* key : keys)
        if (first.find(key) == std::string::npos) return false;
    TextScanner in = AfterFirstLine(text);
    return ReadPairs(call, in, PairLayout{&FirstAndThirdNumber, kMm, kMm, order});
}

} // namespace

bool ReadDistanceUmFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string word;
    if (in.ScanToken(word) != ScanResult::Ok || !EqualsNoCase(word, "Distance(um)")) return false;
    in.ScanToken(word);
    const PairLayout layout{&NumberPair, 1.0, call.options.heightFactor, OrderRule::RisingEnds,
                            call.options.hasSeparator};
    return ReadPairs(call, in, layout);
}

bool ReadCommaPairsFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text) || CountChar(LineOf(text, 0), ',') != 1) return false;
    TextScanner in(text);
    const PairLayout layout{&NumberPair, kMm, call.options.heightFactor, OrderRule::RisingEnds,
                            call.options.hasSeparator};
    return ReadPairs(call, in, layout);
}

bool ReadTabPairsFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    const std::string line = LineOf(text, 0);
    if (CountChar(line, '\t') != 1 || !OnlyTabPairCharacters(line)) return false;
    TextScanner in(text);
    const PairLayout layout{&NumberPair, kMm, call.options.heightFactor, OrderRule::RisingEnds,
                            call.options.hasSeparator};
    if (!ReadPairs(call, in, layout)) return false;
    // x written in µm rather than mm would make the profile longer than a metre.
    if (call.count * call.spacing * 0.001 > 1000.0) call.spacing *= 0.001;
    return true;
}

bool ReadSipFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    const std::string first = LineOf(text, 0);
    if (first.find("RtipMM") == std::string::npos || CountChar(LineOf(text, 1), ',') != 1) return false;
    const double radiusMm = SipRadiusMm(WithoutLineEnd(first));
    TextScanner in = AfterFirstLine(text);
    const PairLayout layout{&NumberPair, kMm, kMm, OrderRule::RisingEnds, true};
    const bool compensate = call.compensateTip;
    if (!ReadPairs(call, in, layout, compensate ? radiusMm * 1000.0 : 0.0)) return false;
    call.tipRadius = radiusMm;
    call.tipApplied = compensate;
    return true;
}

bool ReadDecimalCommaFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    return ReadPairs(call, in, PairLayout{&DecimalCommaPair, kMm, kMm, OrderRule::RisingEnds});
}

bool ReadXactFile(ProfileReadCall& call) {
    return ReadHeadedThreeColumns(call, {"XACT", "YACT", "ZACT"}, OrderRule::ReverseWhenLastBelowFirst);
}

bool ReadRadiusFile(ProfileReadCall& call) {
    return ReadHeadedThreeColumns(call, {"RADIUS", "ANGLE", "HEIGHT"}, OrderRule::ReverseWhenSecondBelowFirst);
}

bool ReadXyzuvwrFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    std::string first = LineOf(text, 0);
    StripWhitespace(first);
    if (!EqualsNoCase(first, "xyzuvwr")) return false;
    TextScanner in = AfterFirstLine(text);
    return ReadPairs(call, in, PairLayout{&XWordHeightFourWords, kMm, kMm, OrderRule::ReverseWhenFalling});
}

bool ReadGenericTextFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    std::vector<std::string> pieces;
    SplitAtAnyOf(WithoutLineEnd(LineOf(text, 0)), " ", pieces);
    if (pieces.size() != 6) return false;
    TextScanner in(text);
    return ReadPairs(call, in, PairLayout{&WordXHeightThreeWords, kMm, kMm, OrderRule::ReverseWhenFalling});
}

} // namespace rg
