#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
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

// One blank-terminated word; false when the file ends first.
bool ReadWord(TextScanner& in, std::string& word) { return ReadToDelimiter(in, word, kWordChars, ' ', false, false); }

} // namespace

bool ReadPHeaderDatFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    TextScanner words(bytes);
    std::string word, heightWord, spacingWord;
    if (!ReadWord(words, word) || word.empty() || word[0] != 'P') return false;
    for (int i = 0; i < 6; ++i)
        if (!ReadWord(words, word)) return false;
    if (!ReadWord(words, heightWord) || heightWord.empty() || !ReadWord(words, spacingWord)) return false;

    ByteReader in(std::string_view(bytes).substr(words.Position()));
    int32_t n = 0;
    if (!in.Read(n) || n < 0) return false;
    const int count = LimitedPointCount(call, n);
    if (count < 1 || !ReadScaledInt16Samples(in, count, AtoF(heightWord) / kMicroinchesPerMicrometre, call.heights))
        return false;
    call.spacing = AtoF(spacingWord) * 25400.0;
    call.count = count;
    SetFileDate(call);

    // After all n samples: three bytes, a word, then "|"-delimited text whose first character is
    // not part of the identification. A file that ends before it keeps the identification.
    const size_t trailer = words.Position() + 4 + 2 * static_cast<size_t>(n);
    if (trailer + 3 > bytes.size()) return true;
    TextScanner tail(std::string_view(bytes).substr(trailer + 3));
    std::string text;
    if (ReadToDelimiter(tail, text, kTrailerChars, ' ', false, false) &&
        ReadToDelimiter(tail, text, kTrailerChars, '|', false, false) && !text.empty())
        call.identification = DecodeFileText(text.substr(1));
    return true;
}

} // namespace rg
