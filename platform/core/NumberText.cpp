#include "platform/core/NumberText.h"

#include <cmath>
#include <cstring>

namespace rg {

double OutOfRangeValue(const char* first, const char* end) {
    for (const char* c = first; c + 1 < end; ++c)
        if ((*c == 'e' || *c == 'E') && c[1] == '-') return 0.0;
    return HUGE_VAL;
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
const char* SkipDigits(const char* p, const char* last) {
    while (p < last && IsDigit(*p)) ++p;
    return p;
}
} // namespace

const char* ParseDecimalCommaNumber(const char* first, const char* last, double& value) {
    const char* p = SkipDigits(first, last);
    if (p == first || p >= last || *p != ',' || p + 1 >= last || !IsDigit(p[1])) return nullptr;
    const char* fractionEnd = SkipDigits(p + 1, last);
    const char* end = fractionEnd;
    if (end < last && (*end == 'e' || *end == 'E')) {
        const char* q = end + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* exponentEnd = SkipDigits(q, last);
        if (exponentEnd > q) end = exponentEnd;
    }
    if (end < last && (*end == '.' || *end == ',')) return nullptr;
    // Numbers are short; a longer run of digits is no number a profile file writes.
    char buffer[128];
    const size_t n = static_cast<size_t>(end - first);
    if (n >= sizeof(buffer)) return nullptr;
    std::memcpy(buffer, first, n);
    buffer[p - first] = '.';
    double v = 0.0;
    const auto r = std::from_chars(buffer, buffer + n, v);
    if (r.ec == std::errc::result_out_of_range) {
        v = OutOfRangeValue(buffer, buffer + n);
    } else if (r.ec != std::errc() || r.ptr != buffer + n) {
        return nullptr;
    }
    value = v;
    return end;
}

} // namespace rg
