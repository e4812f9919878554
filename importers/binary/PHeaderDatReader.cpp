#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <cstdint>
#include <string>

namespace rg {

namespace {

constexpr size_t kWordChars = 79;
constexpr size_t kTrailerChars = 255;
constexpr double kMicroinchesPerMicrometre = 39.37007874015748;
constexpr size_t kSkippedBytes = 3;  // between the samples and the identification

// One blank-terminated word, a view into the bytes; false when the file ends first.
bool ReadWord(std::string_view bytes, TextScanner& in, std::string_view& word) {
    const size_t start = in.Position();
    std::string text;
    if (!ReadToDelimiter(in, text, kWordChars, ' ', false, false)) return false;
    word = bytes.substr(start, text.size());
    return true;
}

bool IsTextByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u < 0x7F) || c == '\t' || c == '\r' || c == '\n';
}

// Where the text at the end of the bytes begins: the identification and what follows it.
size_t TextTailStart(std::string_view bytes) {
    size_t start = bytes.size();
    while (start > 0 && IsTextByte(bytes[start - 1])) --start;
    return start;
}

// What follows n samples: three bytes, then text to the end of the file holding a word, a blank
// and the identification up to "|". Samples that reach into that text, with the three bytes
// before them (a count above the samples), or a tail that is no such text (a count below them),
// break it.
bool TrailerFollows(std::string_view rest, size_t sampleBytes) {
    if (rest.size() < sampleBytes + kSkippedBytes) return false;
    const std::string_view tail = rest.substr(sampleBytes + kSkippedBytes);
    const size_t blank = tail.find(' ');
    if (TextTailStart(tail) != 0 || blank == std::string_view::npos || tail.find('|', blank) == std::string_view::npos)
        return false;
    const size_t last = sampleBytes >= 4 ? sampleBytes - 4 : 0;
    return TextTailStart(rest.substr(0, sampleBytes + kSkippedBytes)) > last || sampleBytes < 4;
}

} // namespace

bool ReadPHeaderDatFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    TextScanner words(bytes);
    std::string_view word, heightWord, spacingWord;
    if (!ReadWord(bytes, words, word) || word.empty() || word[0] != 'P') return false;
    for (int i = 0; i < 6; ++i)
        if (!ReadWord(bytes, words, word)) return false;
    if (!ReadWord(bytes, words, heightWord) || heightWord.empty() || !ReadWord(bytes, words, spacingWord)) return false;
    double heightFactor = 0.0, spacingInches = 0.0;
    if (!FieldScaleOrRefuse(call, FieldAt{"the height factor", bytes}, heightWord, heightFactor) ||
        !FieldScaleOrRefuse(call, FieldAt{"the spacing", bytes}, spacingWord, spacingInches))
        return false;

    ByteReader in(bytes.substr(words.Position()));
    int32_t n = 0;
    if (!in.Read(n) || n < 0) return false;
    // The samples, three bytes and the identification: a count that does not end its samples
    // where they end refuses the file with both counts.
    const std::string_view rest = bytes.substr(words.Position() + 4);
    if (n >= 1 && !TrailerFollows(rest, 2 * static_cast<size_t>(n))) {
        const size_t text = TextTailStart(rest);
        const auto held = static_cast<long long>((text > kSkippedBytes && text % 2 != 0 ? text - kSkippedBytes : text) / 2);
        if (held == n)
            return RefuseField(call, FieldAt{"the count after the spacing"}, FormatC("%d", n),
                               "is followed by no identification ending at \"|\"");
        return RefuseHeldCount(call, FieldAt{"the count after the spacing"}, n, held);
    }
    const int count = LimitedPointCount(call, n);
    if (count < 1 || !ReadScaledInt16Samples(in, count, heightFactor / kMicroinchesPerMicrometre, call.heights))
        return false;
    call.spacing = spacingInches * 25400.0;
    call.count = count;
    SetFileDate(call);

    // After all n samples: three bytes, a word, then "|"-delimited text whose first character is
    // not part of the identification.
    TextScanner tail(rest.substr(2 * static_cast<size_t>(n) + kSkippedBytes));
    std::string text;
    if (ReadToDelimiter(tail, text, kTrailerChars, ' ', false, false) &&
        ReadToDelimiter(tail, text, kTrailerChars, '|', false, false) && !text.empty())
        call.identification = DecodeFileText(text.substr(1));
    return true;
}

} // namespace rg
