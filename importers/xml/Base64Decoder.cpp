#include "importers/xml/Base64Decoder.h"

namespace rg {

namespace {

struct SextetTable {
    signed char value[256];
    constexpr SextetTable() : value() {
        for (int c = 0; c < 256; ++c) {
            int v = -1;
            if (c >= 'A' && c <= 'Z') v = c - 'A';
            else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
            else if (c >= '0' && c <= '9') v = c - '0' + 52;
            else if (c == '+') v = 62;
            else if (c == '/') v = 63;
            value[c] = static_cast<signed char>(v);
        }
    }
};
constexpr SextetTable kSextets;

// The 6-bit value of an alphabet character, -1 for anything else ("=" included).
int SextetOf(char c) { return kSextets.value[static_cast<unsigned char>(c)]; }

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

size_t Base64Decoder::DecodedSize(std::string_view text) {
    size_t size = text.size() / 4 * 3;
    if (!text.empty() && text.back() == '=' && size > 0) --size;
    if (text.size() >= 2 && text.substr(text.size() - 2) == "==" && size > 0) --size;
    return size;
}

std::vector<unsigned char> Base64Decoder::AllocateOutput(std::string_view text) {
    return std::vector<unsigned char>(DecodedSize(text), 0);
}

int Base64Decoder::DecodeGroup(const char group[4], unsigned char out[3]) {
    const int a = SextetOf(group[0]), b = SextetOf(group[1]);
    if (a < 0 || b < 0) return 0;
    int bytes = 3;
    if (group[3] == '=') bytes = group[2] == '=' ? 1 : 2;
    const int c = bytes >= 2 ? SextetOf(group[2]) : 0;
    const int d = bytes == 3 ? SextetOf(group[3]) : 0;
    if (c < 0 || d < 0) return 0;
    const unsigned triple = static_cast<unsigned>(a) << 18 | static_cast<unsigned>(b) << 12 |
                            static_cast<unsigned>(c) << 6 | static_cast<unsigned>(d);
    out[0] = static_cast<unsigned char>(triple >> 16);
    if (bytes >= 2) out[1] = static_cast<unsigned char>(triple >> 8);
    if (bytes == 3) out[2] = static_cast<unsigned char>(triple);
    return bytes;
}

namespace {

// One pass over the text: every group checked, the bytes counted, the first buffer.size()
// written; with refuseOverflow a text of more bytes than the buffer holds is refused. A text that
// is not valid Base64 says why in fault, when given.
std::optional<size_t> DecodeInto(std::string_view text, std::span<unsigned char> buffer, bool refuseOverflow,
                                 Base64Fault* fault) {
    char group[4];
    size_t groupStart = 0;
    int filled = 0;
    size_t written = 0;
    bool ended = false;  // a padded group was the last one
    const auto bad = [&](size_t at) -> std::optional<size_t> {
        if (fault) *fault = Base64Fault{false, at, text.substr(at, 1)};
        return std::nullopt;
    };
    for (size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        if (IsWhiteSpace(ch)) continue;
        if (ended || (SextetOf(ch) < 0 && ch != '=')) return bad(at);
        if (filled == 0) groupStart = at;
        group[filled++] = ch;
        if (filled < 4) continue;
        filled = 0;
        unsigned char bytes[3];
        const int n = Base64Decoder::DecodeGroup(group, bytes);
        if (n == 0) {
            // Padding where the group's first two characters or its third (before a fourth that is
            // none) belong.
            size_t first = groupStart;
            while (first < at && text[first] != '=') ++first;
            return bad(first);
        }
        if (refuseOverflow && buffer.size() - written < static_cast<size_t>(n)) return std::nullopt;
        for (int i = 0; i < n; ++i, ++written)
            if (written < buffer.size()) buffer[written] = bytes[i];
        ended = n < 3;
    }
    if (filled != 0) {
        if (fault) {
            size_t end = text.size();
            while (end > groupStart && IsWhiteSpace(text[end - 1])) --end;
            *fault = Base64Fault{true, groupStart, text.substr(groupStart, end - groupStart)};
        }
        return std::nullopt;
    }
    return written;
}

} // namespace

std::optional<size_t> Base64Decoder::Decode(std::string_view text, std::span<unsigned char> buffer) {
    return DecodeInto(text, buffer, true, nullptr);
}

std::optional<size_t> Base64Decoder::DecodeFirst(std::string_view text, std::span<unsigned char> buffer,
                                                 Base64Fault* fault) {
    return DecodeInto(text, buffer, false, fault);
}

} // namespace rg
