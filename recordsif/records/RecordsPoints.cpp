#include "records/RecordsPoints.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace {

// Widest texts of the value string: a mask and a double in shortest form ("-2.2250738585072014e-308").
constexpr long kMaskChars = 11;
constexpr long kValueChars = 24;

// Skips only the space character; a tab stops it and then fails the parse.
const char* SkipBlanks(const char* at, const char* end) {
    while (at < end && *at == ' ') ++at;
    return at;
}

} // namespace

CProfilePoint::~CProfilePoint() = default;

void CProfilePoint::ResetStatus(int mask) {
    // Only an exact match resets. With mask 4, a point holding 4 becomes 1, while one holding 6
    // keeps 6.
    if (mask_ == mask) mask_ = 1;
}

void CProfilePoint::SetValid(bool valid) {
    // Making a point valid keeps an existing status flag; only 0 becomes plain valid 1.
    if (!valid)
        mask_ = 0;
    else if (mask_ == 0)
        mask_ = 1;
}

long CProfilePoint::GetValueStringSize(long points) const {
    // Each point takes the widest mask, a blank plus the widest number for each value, and the
    // ';'. Three values give 11 + 3 × 25 + 1 = 87, so two points need 2 × 87 + 1 = 175 bytes with
    // the NUL.
    const long perPoint = kMaskChars + ValueCount() * (1 + kValueChars) + 1;
    if (points <= 0) return 1;
    // A count whose product would overflow long gives LONG_MAX instead of a wrapped size.
    if (points > (LONG_MAX - 1) / perPoint) return LONG_MAX;
    return points * perPoint + 1;
}

char* CProfilePoint::WriteValueString(char* buffer) const {
    char* at = buffer;
    char* const end = buffer + GetValueStringSize(1) - 1;  // room for the NUL stays
    at = std::to_chars(at, end, mask_).ptr;
    for (int i = 0; i < ValueCount(); ++i) {
        *at++ = ' ';
        at = std::to_chars(at, end, ValueAt(i)).ptr;
    }
    *at++ = ';';
    *at = '\0';
    // The next point written overwrites this NUL with its mask.
    return at;
}

const char* CProfilePoint::ReadValueString(const char* text) {
    if (!text) return nullptr;
    const char* const end = text + std::strlen(text);
    const char* at = SkipBlanks(text, end);
    int mask = 0;
    auto parsedMask = std::from_chars(at, end, mask);
    if (parsedMask.ec != std::errc()) return nullptr;
    at = parsedMask.ptr;
    // Values go to a scratch array and are committed only once the closing ';' is found, which
    // keeps the point unchanged on failure. Seven slots cover the largest ValueCount.
    double values[7] = {};
    const int count = ValueCount();
    for (int i = 0; i < count; ++i) {
        const char* start = SkipBlanks(at, end);
        if (start == at) return nullptr;  // values are separated by blanks
        auto parsed = std::from_chars(start, end, values[i]);
        if (parsed.ec != std::errc()) return nullptr;
        at = parsed.ptr;
    }
    at = SkipBlanks(at, end);
    // For a two-value point, "1 2.5 -3;" sets mask 1, x 2.5 and z −3 and returns the position
    // after ';'. "1.5 2 3;" fails, since the mask stops at '.' with no blank after it.
    if (at == end || *at != ';') return nullptr;
    SetMask(mask);
    for (int i = 0; i < count; ++i) SetValueAt(i, values[i]);
    return at + 1;
}

CProfilePoint2D& CProfilePoint2D::operator=(const CProfilePoint3D& other) {
    // The y of the three-value point is dropped.
    SetMask(other.GetMask());
    x_ = other.GetX();
    z_ = other.GetZ();
    return *this;
}

CProfilePoint2D& CProfilePoint2D::operator=(const CProfilePoint7D& other) {
    SetMask(other.GetMask());
    x_ = other.GetX();
    z_ = other.GetZ();
    return *this;
}

CProfilePoint3D& CProfilePoint3D::operator=(const CProfilePoint7D& other) {
    SetMask(other.GetMask());
    v_[0] = other.GetX();
    v_[1] = other.GetY();
    v_[2] = other.GetZ();
    return *this;
}
