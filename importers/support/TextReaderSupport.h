#pragma once
// What the text readers share: the points they gather on the way to the resampler, the date
// rule, counts stated by files, and the small reads that C's stdio gave them.
#include "analysis/numeric/LargeArray.h"
#include "importers/support/PointListOutput.h"
#include "importers/ReaderCall.h"
#include "importers/support/TextScanner.h"
#include "importers/support/WholeRecords.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

// x values and heights gathered by a reader; never more than the limit it was made with. A point
// offered beyond the limit is remembered, so that the load can say the profile was cut.
class PointList {
public:
    explicit PointList(int limit) : limit_(limit < 0 ? 0 : limit) {}
    int Count() const { return static_cast<int>(x_.size()); }
    bool Full() const { return Count() >= limit_; }
    // Room for the points a text of textBytes can hold (at least 4 bytes each), up to the limit.
    void Reserve(size_t textBytes);
    // False (nothing added) when full. (Inline: points come by the million.)
    bool Add(double x, double z) {
        if (Full()) {
            overflowed_ = true;
            return false;
        }
        x_.push_back(x);
        z_.push_back(z);
        return true;
    }
    // A point was offered when the list was full.
    bool Overflowed() const { return overflowed_; }
    // A record to keep (keep) finds the list full: it is noted as offered (the profile was cut).
    bool NoRoomFor(bool keep) {
        if (!keep || !Full()) return false;
        overflowed_ = true;
        return true;
    }
    double X(int i) const { return x_[static_cast<size_t>(i)]; }
    double Z(int i) const { return z_[static_cast<size_t>(i)]; }
    void SetZ(int i, double z) { z_[static_cast<size_t>(i)] = z; }
    void Reverse();
    void Scale(double xFactor, double zFactor);
    void DropFirst();
    void Clear();
    // Mapped memory: a list of 750,000 points then costs a few page faults instead of some 3,000.
    using Values = std::vector<double, MappedAllocator<double>>;
    Values& Xs() { return x_; }
    Values& Zs() { return z_; }

private:
    int limit_;
    bool overflowed_ = false;
    Values x_, z_;
};

inline constexpr int kAnyFields = 1 << 20;

// The shape of a record line: its fields between separators (' ': between blanks and tabs), how
// many it has, where x and the height stand (0-based; x -1: none, read as 0), and the number rule
// of the fields.
struct FieldLine {
    char separator = ' ';
    int minFields = 2;
    int maxFields = 2;
    int xField = 0;
    int zField = 1;
    bool decimalComma = true;
    bool headed = false;  // a header of the layout recognised the file (WalkRecordLines)
    long long stated = 0;  // the points the file states, all of them kept: a record more refuses it
    bool fewerPassedOver = false;  // a line of fewer than minFields fields is no record: passed over
};

// Lines of that shape from the cursor, x and the height read whole into the points (each times
// its factor) up to their limit, as WalkRecordLines walks them; every line has the fields of the
// first (a line of more has a separator in a number). False when the file was refused (also for
// a record beyond the count it states) or its first line is none (unless headed).
bool ReadFieldLines(ProfileReadCall& call, std::string_view text, TextScanner& in, const FieldLine& shape,
                    PointList& points, double xFactor = 1.0, double zFactor = 1.0);
// Lines of exactly two numbers, x and the height, in the cursor's number rule.
inline bool ReadPairLines(ProfileReadCall& call, std::string_view text, TextScanner& in, PointList& points, bool headed,
                          double xFactor = 1.0, double zFactor = 1.0, long long stated = 0) {
    return ReadFieldLines(call, text, in, FieldLine{' ', 2, 2, 0, 1, in.DecimalCommas(), headed, stated}, points,
                          xFactor, zFactor);
}

// The count the file states when all its points are kept (its records must then end there),
// else 0 (the buffer keeps the first of them).
inline long long StatedWhenAllKept(long long stated, int kept) { return stated == kept ? stated : 0; }

// Words of x, the separator and the height ("0.5;1.25"), each number read whole, from the cursor
// into the points (times their factors) up to their limit. A word that is no pair ends the data
// when no line of pairs follows it, and refuses the file when one does, when the file was cut in
// it, or when it is the first after the layout's header. False when refused.
bool ReadWordPairs(ProfileReadCall& call, std::string_view text, TextScanner& in, char separator, bool decimalComma,
                   PointList& points, double xFactor = 1.0, double zFactor = 1.0);

// Resamples the points (µm, or mm with spacingFactor 1000) into the call's heights: the spacing
// is the resampler's times spacingFactor and the count the number of points; the date is the
// file's. False when fewer than two points or they span no length. Points that did not fit are
// noted as a cut at the point limit, unless the reader already said how the profile was limited.
bool StoreResampled(ProfileReadCall& call, PointList& points, double tipRadiusUm, double spacingFactor = 1.0);

// A date from the file's contents; the file's time (SetFileDate) when the contents give an empty
// text, so that the previous profile's date never stays.
void SetContentDate(ProfileReadCall& call, std::string date);

// "<day> - <time>" as the instruments' date and time parts are shown; the day alone without a
// time, empty without either.
std::string JoinDateAndTime(const std::string& day, const std::string& time);

// The text with every carriage return that is left (one that ends a line alone) a line feed, for
// the readers that take their numbers as they stand, wherever the lines end: a copy in lineFed
// then, else the text itself.
std::string_view WithLineFeeds(std::string_view text, std::string& lineFed);

// The file name of the path (last component, extension included).
std::string FileNameOf(const ProfileReadCall& call);

// TrimBuffer on a copy.
std::string Trimmed(std::string text);
// Line n (0-based) of the text, line feed included; empty when the text has fewer lines.
std::string LineOf(std::string_view text, int n, size_t maxChars = 35999);
// Piece n (0-based) of the text between delimiters, as SplitString gives them: with keepEmpty
// every piece counts (a text of k delimiters has k + 1), else only the non-empty ones. False
// when the text has fewer pieces.
bool PieceAt(std::string_view text, char delimiter, size_t n, bool keepEmpty, std::string_view& piece);
// The fields of the text between delimiters, empty ones included ("a,,b" gives three; nothing
// after a last delimiter is no field).
std::vector<std::string> SplitFields(std::string_view text, char delimiter);
// True when each of the first n lines of the text splits at blanks into exactly `items` items
// (the line end belongs to the last item); false when the text has fewer lines.
bool FirstLinesHaveItems(std::string_view text, int n, size_t items);
// Skips the rest of the current line, its line feed included; false when nothing was left.
bool SkipLine(TextScanner& in);
// Reads words until one equals the word (case ignored); false at the end of the text.
bool FindWord(TextScanner& in, std::string_view word);
// One load's file, read once for all the readers of its chain. It holds the bytes as read until
// a reader asks for the text; the text is then made in the same buffer (the file costs its size
// once), and where it equals the bytes both stay at hand.
struct LoadTextCache {
    std::filesystem::path path;
    bool read = false;
    bool ok = false;           // the file could be read
    bool isText = false;       // data holds the text form
    bool textOk = false;       // ... and it could be made
    bool bytesKept = true;     // data still equals the bytes as read
    std::string data;
};

// Commits memory for reading the file at path into (its size, up to the largest text file read)
// in the state's preparedFileMemory. Meant for another processor while the program starts: the
// state must not be used by anything else until the call returns.
void PrepareFileMemory(ImporterState& state, const std::filesystem::path& path);

// The file's text (text mode, decoded): the load's shared copy, or read into own when the call
// has none. False when it cannot be read.
bool ReadReaderText(const ProfileReadCall& call, std::string& own, std::string_view& text);
// The file's bytes as they are: the load's shared copy while it holds them, else read into own.
bool ReadReaderBytes(const ProfileReadCall& call, std::string& own, std::string_view& bytes);
// The lines of the file's text as ReadAllLines hands them out (line feed included, pieces of at
// most 35,999 characters), as views into the load's text (or into own when the call has none).
// With maxLines, only the first lines (readers look at them before they take the rest).
bool ReadReaderLines(const ProfileReadCall& call, std::string& own, std::vector<std::string_view>& lines,
                     size_t maxLines = static_cast<size_t>(-1));
// The same lines of a text in memory.
void SplitLineViews(std::string_view text, std::vector<std::string_view>& lines,
                    size_t maxLines = static_cast<size_t>(-1));

} // namespace rg
