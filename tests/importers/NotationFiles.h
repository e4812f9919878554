#pragma once
// Profile files written from the readers' layouts in every notation a lab meets: decimal point and
// comma, exponents in either case and Fortran's "D", integers, signs, leading and trailing points,
// leading zeros, negative zeros, thousands separators of every kind, Windows, Mac and mixed line
// ends, a UTF-8 byte-order mark, Latin-1 and UTF-16 text, NUL bytes, tabs, trailing separators,
// commas between the fields, quoted numbers, a word, a "nan", a unit glued to a number, 1e400 or a
// denormal among the heights, blank lines, comment lines and a units row inside the data, a very
// long line, a footer after the last record, a file cut inside its last number and a header count
// that is not the number of values. Each file comes with what reading it right means: the count,
// the spacing and every height as written, in micrometres.
//
// Only the standard library is used, so that an earlier build of the program can load the same
// files (tests/importers/NotationReading.h, scripts/record-earlier-readings.sh).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rg::notation {

enum class Notation {
    Point,
    Comma,
    Exponent,
    Integer,
    ThousandsPoint,  // "1,234.567"
    ThousandsComma,  // "1.234,567"
    Crlf,
    Bom,
    Tabs,          // tabs where the layout puts blanks
    Trailing,      // a separator after the last field of each record
    CommaFields,   // commas where the layout puts blanks
    Word,          // a word in place of one height
    Nan,           // "nan" in place of one height
    Footer,        // lines of text after the last record
    // Decimal commas with Windows line ends, a byte-order mark or trailing separators.
    CommaCrlf,
    CommaBom,
    CommaTrailing,
    IntegerCommaFields,  // whole numbers with commas where the layout puts blanks ("12,34")
    // Line ends and lines.
    CrOnly,          // carriage returns alone end the lines
    MixedLineEnds,   // CR LF and LF by turns
    BlankLine,       // an empty line among the records
    CommentLine,     // a line of text among the records
    UnitsRow,        // a row of column units before the first record ("X [mm] Z [µm]")
    UnitsRowLatin1,  // the same written in Latin-1
    LongLine,        // a record followed by 40,000 blanks
    // Numbers.
    Plus,                 // "+0.123"
    LeadingPoint,         // ".123", "-.123"
    TrailingPoint,        // whole numbers with a point after them ("12.")
    UpperExponent,        // "1.234500E-003"
    FortranD,             // "1.234500D-003"
    LeadingZeros,         // "0001.234", "-0000.050"
    NegativeZero,         // "-0.000" for the heights that are zero
    ThousandsBlank,       // "1 234.567"
    ThousandsBlankComma,  // "1 234,567"
    ThousandsApostrophe,  // "1'234.567"
    Quoted,               // every value of the records in double quotes
    Overflow,             // "1e400" in place of one height
    Denormal,             // "1e-310" for one height, "0." then 330 zeros and "1" for another
    GluedWord,            // a unit glued to one height ("0.123mm")
    // Encodings and bytes.
    Latin1,    // the header's "µ" written in Latin-1
    NulBytes,  // NUL bytes after the text
    Utf16,     // the file in UTF-16 with its byte-order mark
    // The file as a whole.
    CutMidNumber,         // the file ends inside its last number (written with exponents)
    CountMore,            // the header states fewer values than the file holds
    CountFewer,           // the header states more values than the file holds
    CountThousandsPoint,  // 1200 values, the header count written "1.200"
    CountThousandsComma,  // 1200 values, the header count written "1,200"
};

inline bool WritesDecimalCommas(Notation n) {
    return n == Notation::Comma || n == Notation::CommaCrlf || n == Notation::CommaBom || n == Notation::CommaTrailing;
}
inline bool WritesWindowsLineEnds(Notation n) { return n == Notation::Crlf || n == Notation::CommaCrlf; }
inline bool WritesByteOrderMark(Notation n) { return n == Notation::Bom || n == Notation::CommaBom; }
inline bool WritesTrailingSeparators(Notation n) { return n == Notation::Trailing || n == Notation::CommaTrailing; }
inline bool WritesThousands(Notation n) {
    return n == Notation::ThousandsPoint || n == Notation::ThousandsComma || n == Notation::ThousandsBlank ||
           n == Notation::ThousandsBlankComma || n == Notation::ThousandsApostrophe;
}
// A comma inside a number: no reading of a layout that parts its fields by commas can be right.
inline bool WritesCommaInNumbers(Notation n) {
    return WritesDecimalCommas(n) || n == Notation::ThousandsPoint || n == Notation::ThousandsComma ||
           n == Notation::ThousandsBlankComma;
}
inline bool WritesStatedCount(Notation n) {
    return n == Notation::CountMore || n == Notation::CountFewer || n == Notation::CountThousandsPoint ||
           n == Notation::CountThousandsComma;
}

inline const char* NotationName(Notation n) {
    switch (n) {
    case Notation::Point: return "point";
    case Notation::Comma: return "comma";
    case Notation::Exponent: return "exponent";
    case Notation::Integer: return "integer";
    case Notation::ThousandsPoint: return "thousands-point";
    case Notation::ThousandsComma: return "thousands-comma";
    case Notation::Crlf: return "crlf";
    case Notation::Bom: return "bom";
    case Notation::Tabs: return "tabs";
    case Notation::Trailing: return "trailing";
    case Notation::CommaFields: return "comma-fields";
    case Notation::Word: return "word";
    case Notation::Nan: return "nan";
    case Notation::Footer: return "footer";
    case Notation::CommaCrlf: return "comma-crlf";
    case Notation::CommaBom: return "comma-bom";
    case Notation::CommaTrailing: return "comma-trailing";
    case Notation::IntegerCommaFields: return "integer-comma-fields";
    case Notation::CrOnly: return "cr-only";
    case Notation::MixedLineEnds: return "mixed-line-ends";
    case Notation::BlankLine: return "blank-line";
    case Notation::CommentLine: return "comment-line";
    case Notation::UnitsRow: return "units-row";
    case Notation::UnitsRowLatin1: return "units-row-latin1";
    case Notation::LongLine: return "long-line";
    case Notation::Plus: return "plus";
    case Notation::LeadingPoint: return "leading-point";
    case Notation::TrailingPoint: return "trailing-point";
    case Notation::UpperExponent: return "upper-exponent";
    case Notation::FortranD: return "fortran-d";
    case Notation::LeadingZeros: return "leading-zeros";
    case Notation::NegativeZero: return "negative-zero";
    case Notation::ThousandsBlank: return "thousands-blank";
    case Notation::ThousandsBlankComma: return "thousands-blank-comma";
    case Notation::ThousandsApostrophe: return "thousands-apostrophe";
    case Notation::Quoted: return "quoted";
    case Notation::Overflow: return "overflow";
    case Notation::Denormal: return "denormal";
    case Notation::GluedWord: return "glued-word";
    case Notation::Latin1: return "latin1";
    case Notation::NulBytes: return "nul-bytes";
    case Notation::Utf16: return "utf16";
    case Notation::CutMidNumber: return "cut-mid-number";
    case Notation::CountMore: return "count-more";
    case Notation::CountFewer: return "count-fewer";
    case Notation::CountThousandsPoint: return "count-thousands-point";
    case Notation::CountThousandsComma: return "count-thousands-comma";
    }
    return "?";
}

inline const std::vector<Notation>& AllNotations() {
    using N = Notation;
    static const std::vector<Notation> all = {
        N::Point,       N::Comma,    N::Exponent,    N::Integer, N::ThousandsPoint,
        N::ThousandsComma, N::Crlf,  N::Bom,         N::Tabs,    N::Trailing,
        N::CommaFields, N::Word,     N::Nan,         N::Footer,  N::CommaCrlf,
        N::CommaBom,    N::CommaTrailing, N::IntegerCommaFields,
        N::CrOnly, N::MixedLineEnds, N::BlankLine, N::CommentLine, N::UnitsRow, N::UnitsRowLatin1, N::LongLine,
        N::Plus, N::LeadingPoint, N::TrailingPoint, N::UpperExponent, N::FortranD, N::LeadingZeros, N::NegativeZero,
        N::ThousandsBlank, N::ThousandsBlankComma, N::ThousandsApostrophe, N::Quoted, N::Overflow, N::Denormal,
        N::GluedWord, N::Latin1, N::NulBytes, N::Utf16, N::CutMidNumber, N::CountMore, N::CountFewer,
        N::CountThousandsPoint, N::CountThousandsComma,
    };
    return all;
}

// What a load of the file must give.
enum class Expect {
    Read,                  // read right
    Refuse,                // refused (no reading of it can be right)
    RefuseForCause,        // refused with a message that names the line and its text, or the missing points
    ReadOrRefuse,          // read right or refused, never read otherwise
    ReadOrRefuseForCause,  // read right or refused for its cause, never read otherwise
};

inline const char* ExpectName(Expect e) {
    switch (e) {
    case Expect::Read: return "read";
    case Expect::Refuse: return "refuse";
    case Expect::RefuseForCause: return "refuse for cause";
    case Expect::ReadOrRefuse: return "read or refuse";
    case Expect::ReadOrRefuseForCause: return "read or refuse for cause";
    }
    return "?";
}

// A number as a file writes it: units / 10^decimals.
struct Decimal {
    long long units = 0;
    int decimals = 0;
    double Value() const { return static_cast<double>(units) / std::pow(10.0, decimals); }
};

inline Decimal Times(Decimal d, long long factor) { return {d.units * factor, d.decimals}; }

struct File {
    std::string name;
    std::string bytes;
};

// One written file (and its companions) with what reading it right gives.
struct Written {
    std::string name;  // "<layout>-<notation>"
    std::string layout;
    Notation notation = Notation::Point;
    std::vector<File> files;  // the first is loaded
    Expect expect = Expect::Read;
    int count = 0;
    double spacing = 0.0;
    std::vector<double> heights;
    std::vector<std::string> prompts;  // answers to the one-line prompts, in order
    int recordIndex = -1;              // the profile of a multi-profile file that is read
};

namespace detail {

inline std::string Grouped(const std::string& digits, char separator) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (separator && i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

inline std::string WithDecimalMark(Decimal d, char mark, char thousands, size_t wholeDigits = 0) {
    const bool negative = d.units < 0;
    const unsigned long long u = static_cast<unsigned long long>(negative ? -d.units : d.units);
    std::string digits = std::to_string(u);
    if (static_cast<int>(digits.size()) <= d.decimals) digits.insert(0, static_cast<size_t>(d.decimals) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(d.decimals));
    if (whole.size() < wholeDigits) whole.insert(0, wholeDigits - whole.size(), '0');
    std::string out = negative ? "-" : "";
    out += Grouped(whole, thousands);
    if (d.decimals > 0) {
        out += mark;
        out += digits.substr(digits.size() - static_cast<size_t>(d.decimals));
    }
    return out;
}

// "1.234500e-003": seven significant digits give back every number written here exactly.
inline std::string WithExponent(Decimal d, char letter = 'e') {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6e", d.Value());
    std::string t = buffer;
    const size_t e = t.find('e');
    if (e != std::string::npos && t.size() - e == 4) t.insert(e + 2, "0");
    if (e != std::string::npos) t[e] = letter;
    return t;
}

} // namespace detail

// The writing of one file: its notation, the profile's numbers and how a record is put together.
class Sheet {
public:
    static constexpr int kPoints = 40;
    static constexpr int kOddRecord = 20;  // where a word or "nan" stands in for the height
    static constexpr int kCountsPoints = 1200;  // written with a thousands separator in the count
    static constexpr int kCountDifference = 8;  // between the stated count and the values held

    Sheet(Notation notation, char separator, bool commaBase, Decimal xStep, int zDecimals, int wordChoice)
        : n_(notation), separator_(separator), commaBase_(commaBase), xStep_(xStep), zDecimals_(zDecimals),
          wordChoice_(wordChoice) {}

    Notation notation() const { return n_; }
    bool Is(Notation n) const { return n_ == n; }
    int Points() const {
        return n_ == Notation::CountThousandsPoint || n_ == Notation::CountThousandsComma ? kCountsPoints : kPoints;
    }
    bool Integers() const {
        return n_ == Notation::Integer || n_ == Notation::IntegerCommaFields || n_ == Notation::TrailingPoint;
    }

    // Step along the profile in the layout's length unit (1 unit with integers).
    Decimal XStep() const { return Integers() ? Decimal{1, 0} : xStep_; }
    Decimal X(int i) const { return Times(XStep(), i); }
    // Heights in the layout's height unit: a pattern over ±1000 units of the last decimal, one in
    // five of them near 1234 with thousands separators, whole numbers with integers, one in six
    // zero with negative zeros.
    Decimal Z(int i) const {
        if (Integers()) return {((i * 37 + 11) % 97) - 48, 0};
        if (n_ == Notation::NegativeZero && i % 6 == 2) return {0, zDecimals_};
        long long u = ((i * 7919LL + 13) % 2001) - 1000;
        if (WritesThousands(n_) && i % 5 == 3) {
            long long offset = 1234;
            for (int k = 0; k < zDecimals_; ++k) offset *= 10;
            u += offset;
        }
        return {u, zDecimals_};
    }
    // The height as a reading right gives it: the denormal records as the C library reads them;
    // no reading of a number with a word glued to it is right.
    double ZValue(int i) const {
        if (n_ == Notation::GluedWord && i == kOddRecord) return std::nan("");
        if (n_ == Notation::Denormal && i == kOddRecord) return 1e-310;
        if (n_ == Notation::Denormal && i == kOddRecord + 5) return 0.0;
        return Z(i).Value();
    }

    std::string Num(Decimal d) const {
        if (WritesDecimalCommas(n_)) return detail::WithDecimalMark(d, ',', 0);
        const char mark = commaBase_ ? ',' : '.';
        switch (n_) {
        case Notation::Exponent:
        case Notation::CutMidNumber: return detail::WithExponent(d);
        case Notation::UpperExponent: return detail::WithExponent(d, 'E');
        case Notation::FortranD: return detail::WithExponent(d, 'D');
        case Notation::ThousandsPoint: return detail::WithDecimalMark(d, '.', ',');
        case Notation::ThousandsComma: return detail::WithDecimalMark(d, ',', '.');
        case Notation::ThousandsBlank: return detail::WithDecimalMark(d, '.', ' ');
        case Notation::ThousandsBlankComma: return detail::WithDecimalMark(d, ',', ' ');
        case Notation::ThousandsApostrophe: return detail::WithDecimalMark(d, '.', '\'');
        // Only numbers with decimals are padded: a whole number of zeros before digits ("0012") is
        // what a decimal comma between fields leaves of "0,0012".
        case Notation::LeadingZeros: return detail::WithDecimalMark(d, mark, 0, d.decimals > 0 ? 4 : 0);
        case Notation::TrailingPoint:
            return detail::WithDecimalMark(d, mark, 0) + (d.decimals == 0 ? std::string(1, mark) : std::string());
        case Notation::Plus: return (d.units > 0 ? "+" : "") + detail::WithDecimalMark(d, mark, 0);
        case Notation::LeadingPoint: {
            std::string t = detail::WithDecimalMark(d, mark, 0);
            const size_t zero = t[0] == '-' ? 1 : 0;
            if (d.decimals > 0 && t.size() > zero + 1 && t[zero] == '0' && t[zero + 1] == mark) t.erase(zero, 1);
            return t;
        }
        default: return detail::WithDecimalMark(d, mark, 0);
        }
    }
    std::string Int(long long v) const { return std::to_string(v); }
    // The number of values that the header states.
    std::string Count() const {
        switch (n_) {
        case Notation::CountMore: return Int(kPoints - kCountDifference);
        case Notation::CountFewer: return Int(kPoints + kCountDifference);
        case Notation::CountThousandsPoint: return "1.200";
        case Notation::CountThousandsComma: return "1,200";
        default: return Int(Points());
        }
    }
    std::string XText(int i) const { return Value(Num(X(i))); }
    // The height as written; the odd records hold the word, "nan" or the odd number of the notation.
    std::string ZText(int i) const { return ZTextOf(i, Z(i)); }
    std::string ZTextOf(int i, Decimal value) const {
        if (i == kOddRecord && n_ == Notation::Word) {
            static const char* const words[] = {"n/a", "-", "err"};
            return words[wordChoice_ % 3];
        }
        if (i == kOddRecord && n_ == Notation::Nan) return "nan";
        if (i == kOddRecord && n_ == Notation::Overflow) return "1e400";
        if (i == kOddRecord && n_ == Notation::Denormal) return commaBase_ ? "1,0e-310" : "1e-310";
        if (i == kOddRecord + 5 && n_ == Notation::Denormal)
            return std::string("0") + (commaBase_ ? ',' : '.') + std::string(330, '0') + "1";
        if (i == kOddRecord && n_ == Notation::GluedWord) return Num(value) + "mm";
        if (n_ == Notation::NegativeZero && value.units == 0) return "-" + Num(value);
        return Value(Num(value));
    }

    // The separator between fields: the layout's, tabs or commas instead of its blanks.
    std::string Sep() const {
        if (separator_ == ' ' && n_ == Notation::Tabs) return "\t";
        if (separator_ == ' ' && (n_ == Notation::CommaFields || n_ == Notation::IntegerCommaFields)) return ",";
        return std::string(1, separator_ ? separator_ : ' ');
    }
    // A line of a header written as a record is: the fields joined, the trailing separator of its
    // notation, the line end.
    std::string Line(std::initializer_list<std::string> fields) const { return Joined(fields) + "\n"; }
    // A data record, and the lines that its notation puts before or after one record. Records are
    // counted as they are written: a layout writes them one after the other, never two in the
    // operands of one expression (whose order C++ leaves open).
    std::string Rec(std::initializer_list<std::string> fields) const {
        const int record = records_++;
        std::string line;
        if (record == 0 && (n_ == Notation::UnitsRow || n_ == Notation::UnitsRowLatin1))
            line += (separator_ ? "X [mm]" + Sep() : std::string()) + "Z [\xC2\xB5m]\n";
        line += Joined(fields);
        if (record == kOddRecord && n_ == Notation::LongLine) line += std::string(40000, ' ');
        line += "\n";
        if (record == kOddRecord && n_ == Notation::BlankLine) line += "\n";
        if (record == kOddRecord && n_ == Notation::CommentLine) line += "# probe lifted and set down again\n";
        return line;
    }
    // Text after the last record.
    std::string Footer() const { return n_ == Notation::Footer ? "End of data\nOperator: J. Smith\n" : ""; }

private:
    std::string Joined(std::initializer_list<std::string> fields) const {
        std::string line;
        bool first = true;
        for (const std::string& f : fields) {
            if (!first) line += Sep();
            line += f;
            first = false;
        }
        if (WritesTrailingSeparators(n_)) line += Sep();
        return line;
    }
    // A value of a record as its notation writes it.
    std::string Value(std::string text) const { return n_ == Notation::Quoted ? "\"" + text + "\"" : text; }

    Notation n_;
    char separator_;
    bool commaBase_;
    Decimal xStep_;
    int zDecimals_;
    int wordChoice_;
    mutable int records_ = 0;
};

// A layout as its reader's Part gives it.
struct Layout {
    const char* name;
    const char* file;          // the loaded file's name; its extension picks the chain
    char separator = ' ';      // between the fields of a record: ' ', '\t', ',', ';' (0: one value a line)
    bool commaFields = false;  // commas separate fields: a decimal comma cannot be written
    bool commaBase = false;    // the layout itself writes decimal commas
    Decimal xStep{5, 4};       // along the profile, in the layout's length unit
    int zDecimals = 3;         // of the heights in the layout's height unit
    double xFactor = 1000.0;   // µm per length unit
    double zFactor = 1.0;      // µm per height unit (negative: the reader turns the sign)
    std::function<std::string(const Sheet&)> write;
    // Companion files beside the loaded one.
    std::function<std::vector<File>(const Sheet&)> companions = nullptr;
    // The spacing read right, µm (default: the step times xFactor).
    std::function<double(const Sheet&)> spacing = nullptr;
    // What the load must give where a notation differs from the common rule.
    std::vector<std::pair<Notation, Expect>> expects = {};
    std::vector<std::string> prompts = {};
    // Heights in another unit for a notation (the file then belongs to another reader's layout).
    std::function<double(Notation)> zFactorFor = nullptr;
    // Notations that do not apply to the layout (none of its separators is a blank, say).
    std::vector<Notation> without = {};
    // The records are the whole layout, without a header of their own: a file whose every record
    // is spoilt is no file of the layout, and may be refused without a word.
    bool plain = false;
};

inline bool Has(const std::vector<Notation>& list, Notation n) {
    for (Notation m : list)
        if (m == n) return true;
    return false;
}

// The common rule: the notations every reader reads, those no reading can be right for, and those
// a layout may refuse.
inline Expect CommonExpect(const Layout& l, Notation n) {
    using N = Notation;
    for (const auto& [notation, expect] : l.expects)
        if (notation == n) return expect;
    if (n == N::CommaCrlf || n == N::CommaBom) return CommonExpect(l, N::Comma);
    if (n == N::ThousandsBlankComma && l.commaFields) return Expect::Refuse;
    switch (n) {
    case N::Point:
    case N::Exponent:
    case N::Integer:
    case N::Crlf:
    case N::Bom:
    case N::Footer:
    case N::MixedLineEnds:
    case N::BlankLine:
    case N::LongLine:
    case N::Plus:
    case N::LeadingPoint:
    case N::TrailingPoint:
    case N::UpperExponent:
    case N::LeadingZeros:
    case N::NegativeZero:
    case N::Denormal:
    case N::Latin1:
        return Expect::Read;
    case N::Comma:
        return l.commaFields ? Expect::Refuse : Expect::Read;
    case N::Word:
    case N::Nan:
    case N::Overflow:
    case N::GluedWord:
    case N::ThousandsBlank:
    case N::ThousandsBlankComma:
    case N::ThousandsApostrophe:
    case N::CountMore:
    case N::CountThousandsPoint:
    case N::CountThousandsComma:
        return Expect::RefuseForCause;
    case N::CommentLine:
    case N::UnitsRow:
    case N::UnitsRowLatin1:
        return l.plain ? Expect::ReadOrRefuse : Expect::ReadOrRefuseForCause;
    case N::FortranD:
    case N::Quoted:
        return l.plain ? Expect::Refuse : Expect::RefuseForCause;
    case N::Utf16:
        return Expect::Refuse;
    case N::CutMidNumber:  // read right where the cut spares the values the reader takes
        return Expect::ReadOrRefuse;
    default:
        return Expect::ReadOrRefuse;
    }
}

inline bool Applies(const Layout& l, Notation n) {
    if (Has(l.without, n)) return false;
    if ((n == Notation::Tabs || n == Notation::CommaFields || n == Notation::IntegerCommaFields) && l.separator != ' ')
        return false;
    if (WritesTrailingSeparators(n) && l.separator == 0) return false;
    return true;
}

inline std::string WithWindowsLineEnds(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Every line end a carriage return alone; with mixed, Windows and plain line ends by turns.
inline std::string WithOtherLineEnds(const std::string& text, bool mixed) {
    std::string out;
    bool windows = true;
    for (char c : text) {
        if (c != '\n') {
            out += c;
        } else if (!mixed) {
            out += '\r';
        } else {
            out += windows ? "\r\n" : "\n";
            windows = !windows;
        }
    }
    return out;
}

// "µ" (and the other characters of UTF-8 that Latin-1 holds) as Latin-1 bytes.
inline std::string InLatin1(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            out += static_cast<char>((static_cast<unsigned char>(text[i + 1]) & 0x3F) | (c == 0xC3 ? 0xC0 : 0x80));
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// UTF-16 little-endian with its byte-order mark; bytes that are no UTF-8 are taken as Latin-1.
inline std::string InUtf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned code = static_cast<unsigned char>(text[i]);
        if ((code == 0xC2 || code == 0xC3) && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            ++i;
        }
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
    }
    return out;
}

// The text cut right after the letter of its last exponent ("1.234500e").
inline std::string CutInLastNumber(const std::string& text) {
    const size_t minus = text.rfind("e-"), plus = text.rfind("e+");
    size_t at = minus == std::string::npos ? plus : plus == std::string::npos ? minus : std::max(minus, plus);
    return at == std::string::npos ? text : text.substr(0, at + 1);
}

std::vector<Layout> Layouts();

inline std::vector<Written> AllWritten() {
    std::vector<Written> all;
    int choice = 0;
    for (const Layout& l : Layouts()) {
        for (Notation n : AllNotations()) {
            if (!Applies(l, n)) continue;
            const Sheet s(n, l.separator, l.commaBase, l.xStep, l.zDecimals, choice++);
            Written w;
            w.layout = l.name;
            w.notation = n;
            w.name = std::string(l.name) + "-" + NotationName(n);
            std::string text = l.write(s);
            std::vector<File> besides = l.companions ? l.companions(s) : std::vector<File>{};
            if (WritesStatedCount(n)) {
                // A layout that states no count writes these as it writes any other file.
                const Notation other = n == Notation::CountThousandsPoint   ? Notation::CountThousandsComma
                                       : n == Notation::CountThousandsComma ? Notation::CountThousandsPoint
                                                                            : Notation::Point;
                const Sheet o(other, l.separator, l.commaBase, l.xStep, l.zDecimals, 0);
                bool same = l.write(o) == text;
                const std::vector<File> others = l.companions ? l.companions(o) : std::vector<File>{};
                for (size_t i = 0; i < others.size() && same; ++i) same = others[i].bytes == besides[i].bytes;
                if (same) continue;
            }
            if (WritesWindowsLineEnds(n)) {
                text = WithWindowsLineEnds(text);
                for (File& f : besides) f.bytes = WithWindowsLineEnds(f.bytes);
            }
            if (n == Notation::CrOnly || n == Notation::MixedLineEnds) {
                text = WithOtherLineEnds(text, n == Notation::MixedLineEnds);
                for (File& f : besides) f.bytes = WithOtherLineEnds(f.bytes, n == Notation::MixedLineEnds);
            }
            if (n == Notation::Latin1 || n == Notation::UnitsRowLatin1) {
                const std::string latin1 = InLatin1(text);
                if (n == Notation::Latin1 && latin1 == text) continue;  // no "µ" in the layout
                text = latin1;
                for (File& f : besides) f.bytes = InLatin1(f.bytes);
            }
            if (n == Notation::CutMidNumber) text = CutInLastNumber(text);
            if (n == Notation::NulBytes) text += std::string(16, '\0');
            if (WritesByteOrderMark(n)) {
                text.insert(0, "\xEF\xBB\xBF");
                for (File& f : besides) f.bytes.insert(0, "\xEF\xBB\xBF");
            }
            // Only the loaded file: a header beside it stays readable, so that its data file is the
            // one in UTF-16.
            if (n == Notation::Utf16) text = InUtf16(text);
            w.files.push_back({l.file, text});
            for (File& f : besides) w.files.push_back(std::move(f));
            w.expect = CommonExpect(l, n);
            w.prompts = l.prompts;
            const double zFactor = l.zFactorFor ? l.zFactorFor(n) : l.zFactor;
            w.count = s.Points();
            w.spacing = l.spacing ? l.spacing(s) : s.XStep().Value() * l.xFactor;
            for (int i = 0; i < s.Points(); ++i) w.heights.push_back(s.ZValue(i) * zFactor);
            all.push_back(std::move(w));
        }
    }
    return all;
}

// Lines of a heights-only body: one height a line.
inline std::string HeightLines(const Sheet& s) {
    std::string out;
    for (int i = 0; i < s.Points(); ++i) out += s.Rec({s.ZText(i)});
    return out;
}

// x and height a line.
inline std::string PairLines(const Sheet& s) {
    std::string out;
    for (int i = 0; i < s.Points(); ++i) out += s.Rec({s.XText(i), s.ZText(i)});
    return out;
}

inline double StepTimes(const Sheet& s, double factor) { return s.XStep().Value() * factor; }

inline std::vector<Layout> Layouts() {
    using N = Notation;
    const Expect either = Expect::ReadOrRefuse;
    std::vector<Layout> l;

    // ---- the .TXT chain
    l.push_back({"header-csv", "header.txt", 0, false, false, {5, 1}, 3, 1.0, 1.0, [](const Sheet& s) {
                     return "// Header 1\nDate;2024-03-04;10:20:30\nProfile;P\nPitch;" + s.Num(s.XStep()) +
                            ";um\n// CalcData\n" + s.Count() + " heights\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"cellview", "cellview.txt", '\t', false, false, {5, 1}, 3, 1.0, 1.0,
                 [](const Sheet& s) {
                     std::string t = "Report\nCellView export\nTest Date\t2024-03-04\nStart Time\t10:20:30\n"
                                     "Data Points\t" + s.Count() + "\nIndex\tExtn (\xC2\xB5)\nunits\tum\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.Int(i + 1), s.ZText(i)});
                     return t + s.Footer();
                 },
                 nullptr, [](const Sheet&) { return 2.115; }});
    l.push_back({"s1c1", "s1c1.txt", ',', true, false, {5, 1}, 3, 1.0, 1.0,
                 [](const Sheet& s) { return "x,s1c1\n" + PairLines(s) + s.Footer(); }});
    l.push_back({"point-count", "point_count.txt", 0, false, false, {25, 2}, 3, 1.0, 1.0, [](const Sheet& s) {
                     return "Sample profile A\nNumber of points " + s.Count() + "\nPoint spacing " + s.Num(s.XStep()) +
                            "\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"mm-semicolon", "mm_semicolon.txt", ';', false, false, {5, 4}, 6, 1000.0, -1000.0,
                 [](const Sheet& s) { return "X;Y mm;mm\n" + PairLines(s) + s.Footer(); }});
    l.push_back({"fdata", "fdata.txt", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "FDATA/SURF\nPOINTS," + s.Int(s.Points() + 1) + "\nF(P1),FEAT/SURFINISH\n";
                     for (int i = 0; i < s.Points(); ++i)
                         t += s.Rec({"HIT", s.Int(i + 1), s.Int(i + 1), s.XText(i), s.ZText(i), s.Num({0, 0}),
                                     s.Num({2, 3}), "0", "0", "0"});
                     return t + s.Footer();
                 }});
    l.push_back({"linear-contour", "contour.txt", ',', true, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     std::string t = std::string(62, '-') + " report\nTitle,Cam lobe\nProgram,contour\n"
                                     "Linear Contour<LCon_1>,x\nUnits,mm\nElement,Name,Data Size\n1,LCon_1," +
                                     s.Count() + ",extra,2\nNo,Kind,X,Z\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.Int(i + 1), "P", s.XText(i), s.ZText(i)});
                     return t + s.Footer();
                 }});
    // A line without a second tab field is passed over.
    l.push_back({"zx-table", "table.txt", '\t', false, false, {5, 1}, 3, 1.0, 1.0,
                 [](const Sheet& s) { return "X [\xC2\xB5m]\tZ [\xC2\xB5m]\nunits\n" + PairLines(s) + s.Footer(); }, nullptr,
                 nullptr, {{N::CommentLine, Expect::Read}}});
    l.push_back({"txtpda", "txtpda.txt", 0, false, false, {5, 4}, 1, 1000.0, 0.001, [](const Sheet& s) {
                     std::string t = "[txtpda] LE=" + s.Num(Times(s.XStep(), s.Points())) +
                                     " DATE=05.03.24 TIME=14:07:00 NPT=" + s.Count() + "\n";
                     for (int i = 0; i < 9; ++i) t += "h\n";
                     return t + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"xyzuvwr", "xyzuvwr.txt", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "x y z u v w r\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), "a", s.ZText(i), "b", "c", "d", "e"});
                     return t + s.Footer();
                 }});
    l.push_back({"eval-length", "eval.txt", 0, false, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     return "Eval.Length 1\nfirst block\n\nsecond block\n\nMM Length " +
                            s.Num(Times(s.XStep(), s.Points())) + " " + s.Count() + "\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"profile-header", "profile_header.txt", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0,
                 [](const Sheet& s) {
                     std::string t = "[PROFILE_HEADER]\nNO_TOT_POINTS=" + s.Count() +
                                     "\nDateTime=2024-03-05 14:07\nOBJECT=Shaft 12\nNUMBER=7\n[PROFILE_VALUES]\nX Z F\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({"X=" + s.XText(i), "Z=", s.ZText(i), "F=", "0"});
                     return t + s.Footer();
                 }});
    l.push_back({"profiles-of-file", "profiles.txt", ' ', false, false, {5, 7}, 9, 1.0e6, 1.0e6, [](const Sheet& s) {
                     return "Profiles of file: sample.prf\nxpoints = " + s.Count() +
                            "\n- end of header -\nskip1\nskip2\nskip3\ncolumns\n" + PairLines(s) + s.Footer();
                 }});
    l.push_back({"quendal", "quendal.txt", 0, false, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     return "[Quendal surface]\nNPRF=1 x LENGTH= " + s.Num(Times(s.XStep(), s.Points())) +
                            " POINTS= " + s.Count() + "\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"pa", "pa.txt", ',', true, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     std::string t = "PA start\nPE,1," + s.Count() + "\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), " " + s.ZText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"date-time-mm", "trace.txt", 0, false, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     return "Surface trace 7\nDate 2024-03-04\nTime 10:20:30\nMM header line\nsecond line\nMM R " +
                            s.Num(Times(s.XStep(), s.Points())) + " " + s.Count() + "\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"plot-data-commas", "plot.txt", ',', true, false, {5, 4}, 3, 1000.0, 1.0,
                 [](const Sheet& s) { return "\"Bore 12\"\nProfile Plot Data\n" + PairLines(s) + s.Footer(); }});
    l.push_back({"plot-data-blanks", "plot.txt", ' ', false, false, {5, 4}, 3, 1000.0, 1.0,
                 [](const Sheet& s) { return "\"Bore 12\"\nProfile Plot Data\n" + PairLines(s) + s.Footer(); }});
    l.push_back({"two-sided-scan", "scan.txt", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "SCAN REPORT\n";
                     for (int i = 0; i < s.Points(); ++i) {
                         const bool left = i < s.Points() / 2;
                         // Left heights are written with the sign turned: the reader turns it back.
                         const Decimal z = left ? Decimal{-s.Z(i).units, s.Z(i).decimals} : s.Z(i);
                         t += s.Rec({left ? "LEFT_FORM HITS" : "RIGHT_FORM HITS", s.XText(i), s.ZTextOf(i, z)});
                     }
                     return t + s.Footer();
                 }});
    l.push_back({"distance-um", "distance.txt", ' ', false, false, {5, 1}, 3, 1.0, 1.0,
                 [](const Sheet& s) { return "Distance(um) Height\n" + PairLines(s) + s.Footer(); }, nullptr, nullptr,
                 {{N::CrOnly, Expect::Read}}});
    l.push_back({"comma-pairs", "pairs.txt", ',', true, false, {5, 4}, 3, 1000.0, 1.0,
                 [](const Sheet& s) { return PairLines(s) + s.Footer(); }});
    {
        Layout tab{"tab-pairs", "tabs.txt", '\t', false, false, {5, 4}, 3, 1000.0, 1.0,
                   [](const Sheet& s) { return PairLines(s) + s.Footer(); }};
        // Written with decimal commas the pairs are the decimal-comma reader's, heights in mm.
        tab.zFactorFor = [](Notation n) { return WritesDecimalCommas(n) ? 1000.0 : 1.0; };
        // Its first line holds only digits, signs, points, commas and one tab.
        tab.expects = {{N::Exponent, either}};
        // A units row "X [mm]", tab, "Z [µm]" makes the file the Z table's layout, read as its own.
        tab.without = {N::UnitsRow, N::UnitsRowLatin1};
        l.push_back(tab);
    }
    {
        Layout dc{"decimal-comma", "decimal.txt", ' ', false, true, {5, 4}, 6, 1000.0, 1000.0,
                  [](const Sheet& s) { return PairLines(s) + s.Footer(); }};
        // Without commas the pairs are no layout of the chain, and with commas between whole
        // numbers they are the comma pairs' layout. Its words are read as they stand, whatever
        // ends the lines.
        dc.expects = {{N::Point, either}, {N::Exponent, either}, {N::Integer, either}, {N::CrOnly, Expect::Read}};
        dc.without = {N::IntegerCommaFields};
        l.push_back(dc);
    }
    l.push_back({"xact", "xact.txt", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "XACT YACT ZACT\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), "0", s.ZText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"radius", "radius.txt", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "RADIUS ANGLE HEIGHT\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), "90", s.ZText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"three-column", "columns.txt", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t;
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), s.ZText(i), "7"});
                     return t + s.Footer();
                 }});
    l.push_back({"generic", "generic.txt", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t;
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({"p1", s.XText(i), s.ZText(i), "a", "b", "c"});
                     return t + s.Footer();
                 }});

    // ---- the .CSV family
    l.push_back({"xzd-commas", "xzd.csv", ',', true, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     std::string t = "FILE:,part.xzd\nTitle,Gear flank\nRevised Date,2024-03-05 10:11:12\n"
                                     "DATAAXIS:,X,Z,D\nDATAUNIT:,mm,um\nXPITCH:," + s.Num(s.XStep()) +
                                     "\nDATANUM:," + s.Count() + "\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.Int(i + 1), s.XText(i), s.ZText(i), s.Num({0, 1})});
                     return t + s.Footer();
                 }});
    l.push_back({"xzd-semicolons", "xzd.csv", ';', false, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     std::string t = "FILE:;part\nDescription:;Bore\nDATAAXIS:;Z;D\nDATAUNIT:;um;\nXPITCH:;" +
                                     s.Num(s.XStep()) + "\nDATANUM:;" + s.Count() + "\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.Int(i + 1), s.ZText(i), "0"});
                     return t + s.Footer();
                 }});
    l.push_back({"time-date", "logger.csv", ',', true, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     std::string t = "Time/Date,2024-01-02 10:00:00,Part,Shaft 7,Operator,Smith\na,b,c,d,Spacing (mm)," +
                                     s.Num(s.XStep()) + "\nPoints," + s.Count() + "\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.Int(i), s.ZText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"own-csv", "own.csv", ',', true, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     std::string t = "\"File:\", \"sample.prf\"\n\"Identification:\", \"Ground shaft\"\n\n"
                                     "\"Primary Profile\"\n\n\"Least squares line; Gaussian filter\"\n"
                                     "\"Short Cutoff = 0.0025 mm\"\n\n\"Number of Points\", " +
                                     s.Count() + "\n\"X\", \"Height\"\n\"mm\", \"um\"\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), " " + s.ZText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"unit-pair", "units.csv", ',', true, false, {5, 4}, 3, 1000.0, 1.0,
                 [](const Sheet& s) { return "mm,um\nx,z\n" + PairLines(s) + s.Footer(); }});
    l.push_back({"xz-units", "xz.csv", ',', true, false, {5, 1}, 3, 1.0, 1.0,
                 [](const Sheet& s) { return "X,Z\num,um\nheader skipped\n" + PairLines(s) + s.Footer(); }});
    l.push_back({"mitutoyo", "mitutoyo.csv", ',', true, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     std::string t = "Mitutoyo SJ export\nTitle,Crank pin\nRevision,2\nblank\nmm,um\na\nb\nc\n" + s.Count() + "\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), s.ZText(i), s.Int(i + 1)});
                     return t + s.Footer();
                 }});
    l.push_back({"seven-columns", "seven.csv", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t;
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), "a", "b", "c", "d", "e", s.ZText(i)});
                     return t + s.Footer();
                 }});
    {
        Layout counted{"counted-column", "counted.csv", 0, false, false, {5, 4}, 3, 1000.0, 1.0,
                       [](const Sheet& s) { return s.Count() + "\n" + HeightLines(s) + s.Footer(); }};
        // The trace length asked is 40 steps: 0.02 mm, or 40 mm with integers.
        counted.prompts = {"0.02"};
        counted.spacing = [](const Sheet&) { return 0.5; };
        // Exactly one line more than the count.
        counted.expects = {{N::Footer, either}, {N::Integer, either}};
        l.push_back(counted);
    }
    {
        // All values on the last line, in mm: the first above -0.098 mm (here 0) is passed over.
        Layout strg{"time-to-strg", "strg.csv", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                        std::string t = "Time to strg,run 4\n0,1,2,3\nt" + s.Sep() + "0";
                        for (int i = 0; i < s.Points(); ++i) t += s.Sep() + s.ZText(i);
                        if (WritesTrailingSeparators(s.notation())) t += s.Sep();
                        return t + "\n" + s.Footer();
                    }};
        // The spacing is the one last entered, 10 µm at the start.
        strg.spacing = [](const Sheet&) { return 10.0; };
        // The data are the last line. Values below -0.098 mm are markers (whole millimetres make
        // them), and none reaches a metre.
        strg.expects = {{N::Footer, either}};
        strg.without = {N::Integer, N::ThousandsPoint};
        l.push_back(strg);
    }
    {
        Layout out1{"out1", "logger_out1.csv", 0, false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                        return "Data logger OUT1 export version 2\nstation A\nchannel Z\n" + s.Count() +
                               "\ngain 1\noffset 0\nfilter none\nunits length\nRecorded 2024-02-03 08:09:10\n"
                               "trigger manual\nOUT1:OUT1\nvalues follow\n\n" + HeightLines(s) + s.Footer();
                    }};
        out1.prompts = {"0.5"};
        out1.without = {N::Integer};  // values below -0.9 mm are markers
        out1.spacing = [](const Sheet&) { return 0.5; };
        l.push_back(out1);
    }
    {
        Layout semicolons{"semicolon-pairs", "semicolons.csv", ';', false, false, {5, 4}, 6, 1000.0, 1000.0,
                          [](const Sheet& s) { return PairLines(s) + s.Footer(); }};
        // Every line of the layout holds a semicolon.
        semicolons.expects = {{N::Footer, either}};
        l.push_back(semicolons);
    }
    {
        Layout element{"element", "element.csv", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                           std::string t = "\nLDBELE: element 1\ncomment line\n";
                           for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.ZText(i), s.XText(i), "a", "b", "c"});
                           return t + s.Footer();
                       }};
        // A line of 10 characters or fewer ends the element: short whole numbers make such lines.
        element.expects = {{N::Integer, either}};
        l.push_back(element);
    }
    l.push_back({"twk-in-csv", "own_data.csv", 0, false, false, {5, 1}, 3, 1.0, 1.0, [](const Sheet& s) {
                     return "Tarnwick_Data 1.0\nIDENTIFICATION: own data in a csv\nDATE: 1 Feb 2024 - 09:30:00\n"
                            "SPACING_UM: " + s.Num(s.XStep()) + "\nNUMBER_OF_POINTS: " + s.Count() + "\nPROFILE_UM:\n" +
                            HeightLines(s) + s.Footer();
                 }, nullptr, nullptr, {{N::Comma, either}}});

    // ---- one reader an extension
    l.push_back({"ruf", "sample.ruf", ' ', false, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     return "Roughness Data\nInstrument X\nDate\nOperator\nX (mm)   Z (\xC2\xB5m)\n---\n" + PairLines(s) +
                            s.Footer();
                 }});
    {
        Layout mod{"mod", "sample.mod", 0, false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                       std::string t = "1 2\nRUGO_  0.000000e+000 MOD\nCX A " + s.Count() + " MM " + s.Num(s.XStep()) +
                                       " D\nCZ A " + s.Count() + " MM 1 D\nEOR\nFILTER_MODE 1\nFORM 0\nNUMBER_MOD_POINTS " +
                                       s.Count() + "\nEOR\n";
                       for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i)});
                       return t + HeightLines(s) + "EOR\nEOF\n" + s.Footer();
                   }};
        // The span of the kept x values divided by the kept count.
        mod.spacing = [](const Sheet& s) { return StepTimes(s, 1000.0) * (s.Points() - 1) / s.Points(); };
        l.push_back(mod);
    }
    {
        // The resolution in points per millimetre: 2000 at 0.5 µm, 1 with integers.
        const auto resolution = [](const Sheet& s) { return s.Integers() ? Decimal{1, 0} : Decimal{200000, 2}; };
        l.push_back({"pr", "shaft.pr", 0, false, false, {5, 4}, 6, 1000.0, 1.0, [resolution](const Sheet& s) {
                         return "Profil shaft.pr\nX-Ma\xDF = " + s.Num(Times(s.XStep(), s.Points())) + " X-Aufl\xF6sung " +
                                s.Num(resolution(s)) + " Punkte/Zeile : " + s.Count() + "\n" + HeightLines(s) + s.Footer();
                     }});
        l.push_back({"pr-variant", "variant.pr", 0, false, false, {5, 4}, 6, 1000.0, 1.0, [resolution](const Sheet& s) {
                         return "Messprofil\nLaenge=" + s.Num(Times(s.XStep(), s.Points())) + " Aufloesung=" +
                                s.Num(resolution(s)) + " Punkte:" + s.Count() + "\n" + HeightLines(s) + s.Footer();
                     }});
    }
    // The numbers are read as they stand, whatever ends the lines.
    l.push_back({"zpx", "pairs.zpx", ' ', false, false, {5, 1}, 3, 1.0, 1.0,
                 [](const Sheet& s) { return PairLines(s) + s.Footer(); }, nullptr, nullptr, {{N::CrOnly, Expect::Read}}});
    l.push_back({"mes", "profile.mes", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "Header:info\nMP:" + s.Count() + "\nLZ:x\n##\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), "0", s.ZText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"sip", "tip.sip", ',', true, false, {5, 4}, 6, 1000.0, 1000.0,
                 [](const Sheet& s) { return "RtipMM=0.002,probe\n" + PairLines(s) + s.Footer(); }});
    l.push_back({"ist", "heights.ist", 0, false, false, {5, 1}, 3, 1.0, 1.0,
                 [](const Sheet& s) { return s.Num(s.XStep()) + "\n" + HeightLines(s) + s.Footer(); }});
    l.push_back({"tx1", "length.tx1", ' ', false, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     return s.Line({s.Num(Times(s.XStep(), s.Points())), s.Count()}) + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"ynz", "trace.ynz", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "scbada ynz export\n" + s.Rec({"a", "b", s.Count(), "c"});
                     for (int i = 0; i < s.Points(); ++i) {
                         const Decimal z{-s.Z(i).units, s.Z(i).decimals};  // the reader turns the sign
                         t += s.Rec({i == 0 ? "x" : "y", s.Int(i + 1), s.XText(i), s.ZTextOf(i, z)});
                     }
                     return t + s.Footer();
                 }});
    l.push_back({"nc", "path.nc", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "(trace)\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({"X" + s.XText(i), "Z" + s.ZText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"xy", "counted.xy", ' ', false, false, {5, 1}, 3, 1.0, 1.0,
                 [](const Sheet& s) { return s.Count() + "\n" + PairLines(s) + s.Footer(); }, nullptr, nullptr,
                 {{N::CrOnly, Expect::Read}}});
    {
        Layout pro{"pro-units", "units.pro", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                       return "exported profile\nt1 t2 05.03.2024 t4 14:07 mm mm\n" + PairLines(s) + s.Footer();
                   }};
        // The span of x divided by the number of pairs.
        pro.spacing = [](const Sheet& s) { return StepTimes(s, 1000.0) * (s.Points() - 1) / s.Points(); };
        l.push_back(pro);
    }
    l.push_back({"pro-fallback", "fallback.pro", ' ', false, false, {5, 1}, 3, 1.0, 1.0, [](const Sheet& s) {
                     return "PROFILE EXPORT\na\nb\nc\n" + s.Line({s.Count(), s.Num(s.XStep())}) + "x\ny\n" + HeightLines(s) +
                            s.Footer();
                 }});
    l.push_back({"asc-file-format", "format.asc", '\t', false, false, {5, 4}, 1, 1000.0, 0.001, [](const Sheet& s) {
                     std::string t = "# File Format = ASCII\nline2\nline3\nNumber of points = " + s.Count() +
                                     "\nX-Axis: mm; Y-Axis: nm\n";
                     for (int i = 0; i < 7; ++i) t += "h\n";
                     return t + PairLines(s) + s.Footer();
                 }});
    {
        Layout two{"asc-two-columns", "two.asc", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0,
                   [](const Sheet& s) { return "mm um\n" + PairLines(s) + s.Footer(); }};
        // Heights that span more than 1000 µm as millimetres are taken as micrometres.
        two.zFactorFor = [](Notation n) { return n == Notation::Integer || n == Notation::TrailingPoint ? 1.0 : 1000.0; };
        l.push_back(two);
    }
    l.push_back({"asc-three-columns", "three.asc", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t;
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), "9", s.ZText(i)});
                     return t + s.Footer();
                 }});
    {
        // A header beside its data file; the heights are divided by the header's divisor 2.
        const auto header = [](const Sheet& s) {
            return "IDENT\nBore 7\nx\n2024-03-04 10:20:30\nx\nx\nx\n2\nx\n" + s.Num(s.XStep()) + "\nx\n" + s.Count() + "\n";
        };
        const auto data = [](const Sheet& s) { return HeightLines(s) + s.Footer(); };
        l.push_back({"hdr", "bore.hdr", 0, false, false, {5, 1}, 3, 1.0, 0.5, header,
                     [data](const Sheet& s) { return std::vector<File>{{"bore.dat", data(s)}}; }});
        l.push_back({"dat-beside-hdr", "bore.dat", 0, false, false, {5, 1}, 3, 1.0, 0.5, data,
                     [header](const Sheet& s) { return std::vector<File>{{"bore.hdr", header(s)}}; }});
    }
    l.push_back({"dat-scbada", "scbada.dat", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "scbada a b c d e " + s.Count() + " f\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({"r", s.Int(i + 1), s.ZText(i), s.XText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"dat-unit-keyword", "keyword.dat", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "mm " + s.Count() + "\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), " " + s.ZText(i)});
                     return t + s.Footer();
                 }});
    l.push_back({"dat-points", "points.dat", 0, false, false, {5, 1}, 3, 1.0, 1.0, [](const Sheet& s) {
                     return "points = " + s.Count() + "\nspacing = " + s.Num(s.XStep()) + "\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"dat-five-fields", "table.dat", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t;
                     for (int i = 0; i < s.Points(); ++i) {
                         const Decimal z{-s.Z(i).units, s.Z(i).decimals};  // the reader turns the sign
                         t += s.Rec({"a", s.ZTextOf(i, z), s.XText(i), "d", "e"});
                     }
                     return t + s.Footer();
                 }});
    l.push_back({"dat-comma-pairs", "pairs.dat", ',', true, false, {5, 4}, 6, 1000.0, 1000.0,
                 [](const Sheet& s) { return PairLines(s) + s.Footer(); }});
    l.push_back({"hfm-test-plan", "plan.hfm", ' ', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "Test plan\tGear 7\nx\nPart\tBore\nDate\t05.03.2024\ns\ns\nNo\tX [mm]\tY [mm]\tZ [mm]\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.Int(i + 1), s.XText(i), s.Num({0, 0}), s.ZText(i), "0"});
                     return t + s.Footer();
                 }});
    l.push_back({"hfm-table", "table.hfm", ';', false, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "X;Y;valid\nmm;mm;-\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({s.XText(i), s.ZText(i), "1"});
                     return t + s.Footer();
                 }});
    l.push_back({"sdf", "single.sdf", 0, false, false, {5, 7}, 3, 1.0e6, 1.0, [](const Sheet& s) {
                     return "aNIST-1.0\nManufacID   = fixture\nCreateDate  = 050320241407\nModDate     = 050320241407\n"
                            "NumPoints   = " + s.Count() + "\nNumProfiles = 1\nXscale      = " + s.Num(s.XStep()) +
                            "\nYscale      = 1\nZscale      = " + s.Num({1, 6}) +
                            "\nZresolution = -1\nCompression = 0\nDataType    = 7\nCheckType   = 0\n*\n" + HeightLines(s) + s.Footer();
                 }, nullptr, nullptr, {{N::Comma, either}}});
    l.push_back({"twk", "own.twk", 0, false, false, {5, 1}, 3, 1.0, 1.0, [](const Sheet& s) {
                     return "Tarnwick_Data 1.0\nIDENTIFICATION: Shaft 7\nDATE: 05 Mar 2024 - 14:07:09\nSPACING_UM: " +
                            s.Num(s.XStep()) + "\nNUMBER_OF_POINTS: " + s.Count() + "\nPROFILE_UM:\n" + HeightLines(s) + s.Footer();
                 }, nullptr, nullptr, {{N::Comma, either}}});
    {
        Layout twkh{"twkh", "columns.TWKH", '\t', false, false, {5, 1}, 3, 1.0, 1.0, [](const Sheet& s) {
                        return "Tarnwick_Data 1.0\nIDENTIFICATION: column pair\nDATE: 05 Mar 2024 - 14:07:09\nSPACING_UM: " +
                               s.Num(s.XStep()) + "\nNUMBER_OF_POINTS: " + s.Count() + "\n";
                    }};
        twkh.companions = [](const Sheet& s) {
            return std::vector<File>{{"columns.TWKd", PairLines(s) + s.Footer()}};
        };
        twkh.prompts = {"2"};
        twkh.expects = {{N::Comma, either}};
        // The column file holds at least ten lines, and the header's count says how many of them
        // are the profile: more lines than it states are no fault.
        twkh.without = {N::CountMore};
        l.push_back(twkh);
    }
    {
        Layout pra{"pra", "export.pra", 0, false, false, {5, 4}, 1, 1000.0, 0.001, [](const Sheet& s) {
                       return "[EXPORTHEADER]\nMEASSAMPLERATE=" + s.Num(s.XStep()) + "\nMEASINDEXSTART=1\nMEASINDEXEND=" +
                              s.Count() + "\n[PROFIL]\n" + HeightLines(s) + s.Footer();
                   }};
        // The start and end indexes choose the heights among the values: more values are no fault.
        pra.without = {N::CountMore};
        l.push_back(pra);
    }
    l.push_back({"qr4", "profile.qr4", 0, false, false, {5, 4}, 1, 1000.0, 0.001, [](const Sheet& s) {
                     return "[qr4da0] v1\nline 2\nline 3\nLE=" + s.Num(Times(s.XStep(), s.Points())) +
                            ";x;y\nskipped\nDATE=05.03.24 TIME=14:07:00 NPT=" + s.Count() + " a b\n" + HeightLines(s) +
                            s.Footer();
                 }});
    l.push_back({"yz", "labels.yz", ',', true, false, {5, 4}, 6, 1000.0, 1000.0, [](const Sheet& s) {
                     std::string t = "NAM=SHAFT,TYP=YZ\n";
                     for (int i = 0; i < s.Points(); ++i) t += s.Rec({"P" + s.Int(i + 1), s.XText(i), s.ZText(i)});
                     return t + "END\n" + s.Footer();
                 }});
    l.push_back({"smd", "generic.smd", 0, false, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     return "ISO 5436-2 SMD\nCX I " + s.Count() + " MM 1 D " + s.Num(s.XStep()) + "\nCZ A " + s.Count() +
                            " MM 1 D\nDATE 05.03.2024\nTIME 14:07\n\x03\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"smd-hommelwerke", "hommel.smd", ' ', false, false, {500, 0}, 1, 0.001, 0.001, [](const Sheet& s) {
                     return "Hommelwerke SMD\nCX=A " + s.Count() + " MM 1 D\nCZ=A " + s.Count() +
                            " NM 1 D\nDATE 05.03.2024 TIME 14:07\n\x03\n" + PairLines(s) + s.Footer();
                 }});
    l.push_back({"smd-alicona", "alicona.smd", 0, false, false, {5, 7}, 3, 1.0e6, 1.0, [](const Sheet& s) {
                     return "Alicona Imaging\nCX A " + s.Count() + " um 1 D " + s.Num(s.XStep()) +
                            "\nDATE 05.03.2024 TIME 14:07 INSTRUMENT_SERIAL x y\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"pvsc", "pvsc.prf", 0, false, false, {5, 1}, 3, 1.0, 1.0, [](const Sheet& s) {
                     return "PVSC 2 header lines follow\nCylinder bore 3\nsecond header line\nskip a\nskip b\n1 2 3 " +
                            s.Num(s.XStep()) + "\n7 3\n8 9 10\n" + s.Count() + "\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"profileview", "view.prf", 0, false, false, {5, 1}, 3, 1.0, 1.0, [](const Sheet& s) {
                     return "profileView export 2\nGauge block 5\nDATE: 2024-03-04 10:20:30\nPoints 12\nSpacing " +
                            s.Num(s.XStep()) + "\nCount " + s.Count() + "\nHeights\n" + HeightLines(s) + s.Footer();
                 }});
    l.push_back({"prf-ascii", "ascii.prf", 0, true, false, {5, 4}, 3, 1000.0, 1.0, [](const Sheet& s) {
                     return "1 2\nsample 0.000000 PRF\nCX M " + s.Count() + " MM 1 D\nCZ M " + s.Count() +
                            " MM 0.001 D\nEOR\nSTYLUS_RADIUS 0 MM\nSPACING CX " + s.Num(s.XStep()) +
                            " MM\nMAP 1 CZ CZ 1 1\nMAP 2 CZ CX 1 0\nEOR\n" + HeightLines(s) + "EOR\nEOF\n" + s.Footer();
                 }});
    // Whole numbers with a point after them are whole numbers, and upper-case exponents exponents,
    // to every rule a layout has for them.
    for (Layout& layout : l) {
        const auto copied = [&layout](Notation from, Notation to) {
            bool has = false;
            Expect e = Expect::Read;
            for (const auto& [n, expect] : layout.expects) {
                if (n == to) return;
                if (n == from) {
                    has = true;
                    e = expect;
                }
            }
            if (has) layout.expects.push_back({to, e});
        };
        copied(N::Integer, N::TrailingPoint);
        copied(N::Exponent, N::UpperExponent);
        if (Has(layout.without, N::Integer)) layout.without.push_back(N::TrailingPoint);
    }
    for (const char* name : {"comma-pairs", "tab-pairs", "decimal-comma", "three-column", "generic", "seven-columns",
                             "semicolon-pairs", "zpx", "asc-two-columns", "asc-three-columns", "dat-five-fields",
                             "dat-comma-pairs", "tx1", "ist", "xy", "counted-column", "nc"})
        for (Layout& layout : l)
            if (std::string(layout.name) == name) layout.plain = true;
    // Where a reader's own rule refuses a file without naming a line of it.
    const auto refused = [&l](const char* name, std::initializer_list<Notation> notations, Expect e = Expect::Refuse) {
        for (Layout& layout : l)
            if (std::string(layout.name) == name)
                for (Notation n : notations) layout.expects.push_back({n, e});
    };
    // The file is as many lines as the count states, plus one.
    refused("counted-column", {N::BlankLine, N::LongLine, N::CountMore, N::CountThousandsPoint, N::CountThousandsComma});
    // Every line holds a semicolon (a line longer than the reader's lines arrives in pieces).
    refused("semicolon-pairs", {N::BlankLine, N::LongLine});
    // Each of the first five lines is of two or three items.
    for (const char* name : {"three-column", "asc-two-columns", "asc-three-columns"})
        refused(name, {N::ThousandsBlank, N::ThousandsBlankComma});
    // Every value holds a decimal comma, between digits.
    refused("decimal-comma", {N::ThousandsBlank, N::ThousandsApostrophe});
    // A spacing that does not read leaves its tail where the count's keyword must stand.
    for (const char* name : {"twk", "twkh", "twk-in-csv"}) refused(name, {N::FortranD, N::ThousandsBlankComma});
    // A line without the chosen column is a fault of the file's format.
    refused("twkh", {N::CommentLine}, Expect::ReadOrRefuse);
    // An empty line ends the data, and a short line the element: records after it are refused.
    refused("asc-two-columns", {N::BlankLine}, Expect::RefuseForCause);
    refused("element", {N::BlankLine}, Expect::RefuseForCause);
    // A resolution with a thousands separator moves the count from its word of line 2.
    refused("pr", {N::ThousandsBlank, N::ThousandsBlankComma});
    // The record messages of the ASCII PRF name no line.
    refused("prf-ascii", {N::CountMore, N::CountThousandsPoint, N::CountThousandsComma, N::ThousandsBlank, N::FortranD});
    // A byte that is no text byte ("µ") makes the file one these readers do not take.
    for (const char* name : {"s1c1", "fdata", "mod", "dat-unit-keyword"})
        refused(name, {N::UnitsRow, N::UnitsRowLatin1}, Expect::ReadOrRefuse);
    return l;
}

} // namespace rg::notation
