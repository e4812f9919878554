#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding). White space between the characters is
// skipped, so line-broken text decodes as the unbroken text; anything else that is not of the
// alphabet, padding that is not at the very end, or a last group of fewer than four characters
// refuses the text. Output never goes past the buffer given.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rg {

// Why a text is not valid Base64, where a caller names it: the character that is none of the
// alphabet (or padding before the end) and its place, or the characters of a last group of fewer
// than four.
struct Base64Fault {
    bool cut = false;         // the text ends inside a group; text holds the group's characters
    size_t offset = 0;        // of the character that is not of the alphabet (0-based)
    std::string_view text;    // that character, or the group's characters
};

class Base64Decoder {
public:
    // (length ÷ 4) × 3, less 1 for a final "=" and 1 more for a final "==": an upper bound of the
    // decoded bytes of a valid text.
    static size_t DecodedSize(std::string_view text);
    // A zero-filled buffer of DecodedSize bytes.
    static std::vector<unsigned char> AllocateOutput(std::string_view text);
    // The number of bytes written; nothing when the text is not valid Base64 or the bytes do not
    // fit the buffer.
    static std::optional<size_t> Decode(std::string_view text, std::span<unsigned char> buffer);
    // The whole text checked and its decoded bytes counted in one pass; only the first
    // buffer.size() of them are written. Nothing when the text is not valid Base64.
    static std::optional<size_t> DecodeFirst(std::string_view text, std::span<unsigned char> buffer,
                                             Base64Fault* fault = nullptr);
    // One group of four alphabet characters ("xx==" and "xxx=" padded): 1, 2 or 3 bytes to out;
    // 0 when the group is not valid.
    static int DecodeGroup(const char group[4], unsigned char out[3]);
};

} // namespace rg
