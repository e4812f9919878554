#include "importers/columns/ColumnPairReaders.h"

#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

namespace rg {

namespace {

constexpr double kMm = 1000.0;
constexpr int kMinimumRecords = 10;

// One record from its line: x and height as they stand in the file. False when the line is not a
// record of the layout read whole; culprit is then the field that is no number, or the line when
// fields are missing or left over.
using RecordRead = bool (*)(std::string_view line, bool separator, bool decimalComma, double& x, double& z,
                            std::string_view& culprit);

// What the x values must look like once read: rising at both ends, or reversed when they fall.
enum class OrderRule { RisingEnds, ReverseWhenLastBelowFirst, ReverseWhenSecondBelowFirst, ReverseWhenFalling };

struct PairLayout {
    RecordRead record;
    double xFactor;
    double zFactor;
    OrderRule order;
    bool separator = false;
    // Recognised by a header of its own: a first record that does not read is then a fault of the
    // file. Without one the records are the layout, and a first line that is none is another's.
    bool headed = false;
    // A comma between digits is the decimal mark (the layout separates no fields by commas).
    bool decimalComma = true;
};

// A number read whole at the cursor; false, culprit the word there, when it is none.
bool NumberAt(TextScanner& in, double& v, std::string_view terminators, std::string_view& culprit) {
    if (in.ScanNumber(v, terminators) == ScanResult::Ok) return true;
    in.ScanTokenView(culprit, 35999);
    return false;
}

bool NumberPair(std::string_view line, bool separator, bool decimalComma, double& x, double& z,
                std::string_view& culprit) {
    TextScanner in(line);
    in.ReadDecimalCommas(decimalComma);
    culprit = line;
    if (!NumberAt(in, x, separator ? "," : "", culprit)) return false;
    char dropped = 0;
    if (separator && !(in.GetChar(dropped) && dropped == ',')) return false;
    if (!NumberAt(in, z, "", culprit)) return false;
    culprit = line;
    in.SkipSpace();
    return in.AtEnd();
}

// The words of the line, at most n + 1 (one more tells that the line has too many).
int LineWords(std::string_view line, std::string_view* words, int n) {
    TextScanner in(line);
    int count = 0;
    while (count <= n && in.ScanTokenView(words[count], 35999) == ScanResult::Ok) ++count;
    return count;
}

// A word whose comma becomes its decimal point (",5" and "5," too), read whole as a number.
bool CommaWordNumber(std::string_view word, double& value) {
    const size_t comma = word.find(',');
    if (comma == std::string_view::npos) return false;
    std::string pointed(word);
    pointed[comma] = '.';
    return ParseWholeNumber(pointed, value, false);
}

// Exactly `fields` words, x and the height at the given places (with commaRequired each holds a
// comma, its decimal point).
template <int fields, int xAt, int zAt, bool commaRequired = false>
bool WordsWithNumbers(std::string_view line, bool, bool decimalComma, double& x, double& z, std::string_view& culprit) {
    std::string_view w[fields + 1];
    culprit = line;
    if (LineWords(line, w, fields) != fields) return false;
    for (const auto& [word, value] : {std::pair{w[xAt], &x}, std::pair{w[zAt], &z}}) {
        culprit = word;
        if (commaRequired ? !CommaWordNumber(word, *value) : !ParseWholeNumber(word, *value, decimalComma)) return false;
    }
    return true;
}

// Two words, each a number with its decimal comma.
constexpr RecordRead kDecimalCommaPair = &WordsWithNumbers<2, 0, 1, true>;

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

// The shared pattern from the first record on: read (WalkRecordLines), at least 10 records,
// order, resample.
bool ReadPairs(ProfileReadCall& call, std::string_view text, TextScanner& in, const PairLayout& layout,
               double tipRadiusUm = 0.0) {
    PointList points(call.maxPoints);
    points.Reserve(in.Rest().size());
    const auto record = [&](std::string_view line, bool keep, std::string_view& culprit) {
        // Beyond the point limit nothing more is read, so nothing there can refuse the file.
        if (points.NoRoomFor(keep)) return LineRecord::Full;
        double x = 0.0, z = 0.0;
        if (!layout.record(line, layout.separator, layout.decimalComma, x, z, culprit)) return LineRecord::NoRecord;
        if (keep) points.Add(x * layout.xFactor, z * layout.zFactor);
        return LineRecord::Taken;
    };
    if (!WalkRecordLines(call, text, in, layout.headed, record)) return false;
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
    return ReadPairs(call, text, in, PairLayout{&WordsWithNumbers<3, 0, 2>, kMm, kMm, order, false, true});
}

} // namespace

bool ReadDistanceUmFile(ProfileReadCall& call) {
    std::string own, lineFed;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string word;
    if (in.ScanToken(word) != ScanResult::Ok || !EqualsNoCase(word, "Distance(um)")) return false;
    // Its pairs are read as they stand, whatever ends the lines.
    const size_t afterWord = in.Position();
    text = WithLineFeeds(text, lineFed);
    in = TextScanner(text);
    in.Advance(afterWord);
    in.ScanToken(word);
    const PairLayout layout{&NumberPair, 1.0, call.options.heightFactor, OrderRule::RisingEnds,
                            call.options.hasSeparator, true, !call.options.hasSeparator};
    return ReadPairs(call, text, in, layout);
}

bool ReadCommaPairsFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text) || CountChar(LineOf(text, 0), ',') != 1) return false;
    TextScanner in(text);
    const PairLayout layout{&NumberPair, kMm, call.options.heightFactor, OrderRule::RisingEnds,
                            call.options.hasSeparator, false, !call.options.hasSeparator};
    return ReadPairs(call, text, in, layout);
}

bool ReadTabPairsFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    const std::string line = LineOf(text, 0);
    if (CountChar(line, '\t') != 1 || !OnlyTabPairCharacters(line)) return false;
    TextScanner in(text);
    // Its numbers are C's: a tab file in decimal commas is the decimal-comma reader's.
    const PairLayout layout{&NumberPair, kMm, call.options.heightFactor, OrderRule::RisingEnds,
                            call.options.hasSeparator, false, false};
    if (!ReadPairs(call, text, in, layout)) return false;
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
    const PairLayout layout{&NumberPair, kMm, kMm, OrderRule::RisingEnds, true, true, false};
    const bool compensate = call.compensateTip;
    if (!ReadPairs(call, text, in, layout, compensate ? radiusMm * 1000.0 : 0.0)) return false;
    call.tipRadius = radiusMm;
    call.tipApplied = compensate;
    return true;
}

bool ReadDecimalCommaFile(ProfileReadCall& call) {
    std::string own, lineFed;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    // Its words are read as they stand, whatever ends the lines.
    text = WithLineFeeds(text, lineFed);
    TextScanner in(text);
    return ReadPairs(call, text, in, PairLayout{kDecimalCommaPair, kMm, kMm, OrderRule::RisingEnds});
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
    return ReadPairs(call, text, in,
                     PairLayout{&WordsWithNumbers<7, 0, 2>, kMm, kMm, OrderRule::ReverseWhenFalling, false, true});
}

bool ReadGenericTextFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    std::vector<std::string> pieces;
    SplitAtAnyOf(WithoutLineEnd(LineOf(text, 0)), " ", pieces);
    if (pieces.size() != 6) return false;
    TextScanner in(text);
    return ReadPairs(call, text, in, PairLayout{&WordsWithNumbers<6, 1, 2>, kMm, kMm, OrderRule::ReverseWhenFalling});
}

} // namespace rg
