#include "importers/support/TextReaderSupport.h"

#include "analysis/numeric/ArrayHelpers.h"
#include "analysis/numeric/LargeArray.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace rg {

void PointList::Reserve(size_t textBytes) {
    const size_t n = std::min(textBytes / 4 + 1, static_cast<size_t>(limit_));
    x_.reserve(n);
    z_.reserve(n);
}

void PointList::Reverse() {
    ReverseArray(x_.data(), Count());
    ReverseArray(z_.data(), Count());
}

void PointList::Scale(double xFactor, double zFactor) {
    for (double& v : x_) v *= xFactor;
    for (double& v : z_) v *= zFactor;
}

void PointList::DropFirst() {
    if (x_.empty()) return;
    x_.erase(x_.begin());
    z_.erase(z_.begin());
}

void PointList::Clear() {
    x_.clear();
    z_.clear();
    overflowed_ = false;
}

bool StoreResampled(ProfileReadCall& call, PointList& points, double tipRadiusUm, double spacingFactor) {
    if (!call.heights || !StoreResampledPoints(call, points.Xs(), points.Zs(), tipRadiusUm)) return false;
    if (points.Overflowed() && points.Count() == call.maxPoints && !call.context.findings.limited)
        NoteCutAtLimit(call, points.Count());
    call.spacing *= spacingFactor;
    SetFileDate(call);
    return true;
}

namespace {

// The fields of the line in the shape's separators, at most max + 1 stored.
int LineFields(std::string_view line, char separator, std::string_view* fields, int max) {
    if (separator != ' ') return RecordFields(line, separator, fields, max);
    int n = 0;
    size_t i = 0;
    const size_t size = line.size();
    while (i < size) {
        while (i < size && IsSpaceChar(line[i])) ++i;
        const size_t start = i;
        while (i < size && !IsSpaceChar(line[i])) ++i;
        if (i == start) break;
        if (n <= max) fields[n] = line.substr(start, i - start);
        ++n;
    }
    return n;
}

} // namespace

bool ReadFieldLines(ProfileReadCall& call, std::string_view text, TextScanner& in, const FieldLine& shape,
                    PointList& points, double xFactor, double zFactor) {
    constexpr int kMostFields = 8;  // stored; x and the height stand among the first seven
    const int most = std::min(shape.maxFields, kMostFields - 1);
    int fields = 0;  // of the first record
    points.Reserve(in.Rest().size());
    // The fields of a line, filled afresh for each (made once: records come by the million).
    std::string_view f[kMostFields];
    return WalkRecordLines(call, text, in, shape.headed, [&](std::string_view line, bool keep, std::string_view& culprit) {
        if (points.NoRoomFor(keep)) return LineRecord::Full;
        const int n = LineFields(line, shape.separator, f, most);
        double x = 0.0, z = 0.0;
        culprit = line;
        if (n < shape.minFields || n > shape.maxFields || (fields > 0 && n != fields) ||
            (shape.xField >= 0 && !FieldNumber(f[shape.xField], shape.decimalComma, x, culprit)) ||
            !FieldNumber(f[shape.zField], shape.decimalComma, z, culprit)) {
            // Where the layout says so, a line without all the fields is passed over (unless the
            // file was cut in it).
            if (n < shape.minFields && shape.fewerPassedOver && !IsCutRecord(text, line)) return LineRecord::PassedOver;
            return LineRecord::NoRecord;
        }
        if (keep) {
            fields = n;
            points.Add(x * xFactor, z * zFactor);
        }
        return LineRecord::Taken;
    }, shape.stated);
}

bool ReadWordPairs(ProfileReadCall& call, std::string_view text, TextScanner& in, char separator, bool decimalComma,
                   PointList& points, double xFactor, double zFactor) {
    const auto pairOf = [separator, decimalComma](std::string_view w, double& x, double& z) {
        std::string_view f[3];
        return RecordFields(w, separator, f, 2) == 2 && ParseWholeNumber(f[0], x, decimalComma) &&
               ParseWholeNumber(f[1], z, decimalComma);
    };
    const auto lineOfPairs = [&pairOf](std::string_view line) {
        TextScanner words(line);
        std::string_view w;
        double x = 0.0, z = 0.0;
        bool any = false;
        while (words.ScanTokenView(w, 35999) == ScanResult::Ok)
            if (!(any = pairOf(w, x, z))) return false;
        return any;
    };
    // The word of two short decimals, each with an optional sign, around the separator, with a
    // blank or the end after it: read in one walk (what pairOf reads it as, bit for bit). Any
    // other word is left to pairOf. Its end, or nullptr. A comma marks decimals here only where
    // it does not part the fields.
    const bool commaMarks = decimalComma && separator != ',';
    const auto quickPair = [separator, commaMarks](const char* p, const char* last, double& x, double& z) -> const char* {
        const auto signedDecimal = [last, commaMarks](const char* q, double& v) -> const char* {
            const bool negative = q < last && *q == '-';
            if (q < last && (*q == '-' || *q == '+')) ++q;
            double magnitude = 0.0;
            q = ScanShortDecimal(q, last, magnitude, commaMarks);
            if (q) v = negative ? -magnitude : magnitude;
            return q;
        };
        p = signedDecimal(p, x);
        if (!p || p == last || *p != separator) return nullptr;
        p = signedDecimal(p + 1, z);
        return p && (p == last || IsSpaceChar(*p)) ? p : nullptr;
    };
    std::string_view w;
    bool any = false;
    // Room for the pairs at once: growing by doubling would fault in and copy twice the memory.
    points.Reserve(in.Rest().size());
    for (;;) {
        double x = 0.0, z = 0.0;
        // The run of words that quickPair takes, walked on a pointer of its own (the scanner is
        // moved past them once).
        const std::string_view rest = in.Rest();
        const char* p = rest.data();
        const char* const last = p + rest.size();
        bool full = false;
        for (;;) {
            while (p < last && IsSpaceChar(*p)) ++p;
            const char* end = quickPair(p, last, x, z);
            if (!end) break;
            p = end;
            any = true;
            if ((full = !points.Add(x * xFactor, z * zFactor))) break;
        }
        in.Advance(static_cast<size_t>(p - rest.data()));
        if (full) break;
        if (in.ScanTokenView(w, 35999) != ScanResult::Ok) break;
        if (!pairOf(w, x, z)) {
            const auto isPair = [&pairOf](std::string_view word) {
                double u = 0.0, v = 0.0;
                return pairOf(word, u, v);
            };
            if (!any || LaterLineReads(text, static_cast<size_t>(w.data() - text.data()), lineOfPairs) ||
                AmongValuesOfItsLine(text, w, isPair) || IsCutRecord(text, w))
                return RefuseNotANumber(call, text, w);
            break;
        }
        any = true;
        if (!points.Add(x * xFactor, z * zFactor)) break;
    }
    return true;
}

void SetContentDate(ProfileReadCall& call, std::string date) {
    if (IsBlankLine(date)) {
        SetFileDate(call);
        return;
    }
    call.date = std::move(date);
}

std::string JoinDateAndTime(const std::string& day, const std::string& time) {
    if (time.empty()) return day;
    return day + " - " + time;
}

std::string_view WithLineFeeds(std::string_view text, std::string& lineFed) {
    if (text.find('\r') == std::string_view::npos) return text;
    lineFed.assign(text);
    std::replace(lineFed.begin(), lineFed.end(), '\r', '\n');
    return lineFed;
}

std::string FileNameOf(const ProfileReadCall& call) { return call.path.filename().string(); }

std::string Trimmed(std::string text) {
    TrimBuffer(text);
    return text;
}

std::string LineOf(std::string_view text, int n, size_t maxChars) {
    TextScanner in(text);
    std::string line;
    for (int i = 0; i <= n; ++i)
        if (!in.ReadLine(line, maxChars)) return std::string();
    return line;
}

std::string_view LineBody(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

bool PieceAt(std::string_view text, char delimiter, size_t n, bool keepEmpty, std::string_view& piece) {
    size_t start = 0, seen = 0;
    for (;;) {
        const size_t at = text.find(delimiter, start);
        const std::string_view p = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (keepEmpty || !p.empty()) {
            if (seen == n) {
                piece = p;
                return true;
            }
            ++seen;
        }
        if (at == std::string_view::npos) return false;
        start = at + 1;
    }
}

std::vector<std::string> SplitFields(std::string_view text, char delimiter) {
    std::vector<std::string> fields;
    SplitDelimited(text, std::string_view(&delimiter, 1), fields);
    return fields;
}

bool FirstLinesHaveItems(std::string_view text, int n, size_t items) {
    TextScanner in(text);
    std::string line;
    std::vector<std::string> tokens;
    for (int i = 0; i < n; ++i) {
        if (!in.ReadLine(line, 35999)) return false;
        if (static_cast<size_t>(SplitIntoTokens(line, ' ', tokens)) != items) return false;
    }
    return true;
}

bool SkipLine(TextScanner& in) {
    if (in.AtEnd()) return false;
    char c = 0;
    while (in.GetChar(c) && c != '\n') {}
    return true;
}

bool FindWord(TextScanner& in, std::string_view word) {
    // A word equal to it is a piece of the text: where the text holds no such piece (a file of
    // another format, read by a reader that looks for its key), the search is over at once.
    if (!ContainsNoCase(in.Rest(), word)) {
        in.Advance(in.Rest().size());
        return false;
    }
    std::string_view token;
    while (in.ScanTokenView(token, 35999) == ScanResult::Ok)
        if (EqualsNoCase(token, word)) return true;
    return false;
}

namespace {

// The load's file read once; false when it cannot be read.
LoadTextCache* SharedFile(const ProfileReadCall& call) {
    LoadTextCache& cache = *call.textCache;
    if (!cache.read || cache.path != call.path) {
        // The memory the cache holds (prepared for this load) takes the file: it is committed already.
        std::string memory = std::move(cache.data);
        cache = LoadTextCache{};
        cache.data = std::move(memory);
        cache.path = call.path;
        cache.read = true;
        cache.ok = ReadProfileFileBytes(call.path, cache.data);
    }
    return &cache;
}

} // namespace

void PrepareFileMemory(ImporterState& state, const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;  // a pipe or device is never read ahead
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxTextFileBytes) return;
    std::string& memory = state.preparedFileMemory;
    try {
        memory.clear();
        memory.reserve(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        std::string().swap(memory);  // short of memory: the load allocates what it needs as before
        return;
    }
    CommitPagesNow(memory.data(), memory.capacity());
}

bool ReadReaderText(const ProfileReadCall& call, std::string& own, std::string_view& text) {
    text = {};
    if (!call.heights || call.maxPoints < 1) return false;
    if (!call.textCache) {
        if (!ReadTextFile(call.path, own)) return false;
        text = own;
        return true;
    }
    LoadTextCache& cache = *SharedFile(call);
    if (!cache.ok) return false;
    if (!cache.isText) {
        cache.isText = true;
        cache.bytesKept = !TextFormDiffers(cache.data);
        cache.textOk = cache.bytesKept || MakeTextForm(cache.data);
    }
    if (cache.textOk) text = cache.data;
    return cache.textOk;
}

bool ReadReaderBytes(const ProfileReadCall& call, std::string& own, std::string_view& bytes) {
    bytes = {};
    if (!call.textCache) {
        if (!ReadProfileFileBytes(call.path, own)) return false;
        bytes = own;
        return true;
    }
    LoadTextCache& cache = *SharedFile(call);
    if (!cache.ok) return false;
    if (cache.bytesKept) {
        bytes = cache.data;
        return true;
    }
    // A text reader before this one has made the text in place: the bytes are read again.
    if (!ReadProfileFileBytes(call.path, own)) return false;
    bytes = own;
    return true;
}

void SplitLineViews(std::string_view text, std::vector<std::string_view>& lines, size_t maxLines) {
    lines.clear();
    TextScanner in(text);
    std::string_view line;
    while (lines.size() < maxLines && in.ReadLineView(line, 35999)) lines.push_back(line);
}

bool ReadReaderLines(const ProfileReadCall& call, std::string& own, std::vector<std::string_view>& lines,
                     size_t maxLines) {
    lines.clear();
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    SplitLineViews(text, lines, maxLines);
    return true;
}

} // namespace rg
