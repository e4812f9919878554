#include "platform/core/NumberText.h"

#include <cmath>
#include <cstring>
#include <string>

namespace rg {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
const char* SkipDigits(const char* p, const char* last) {
    while (p < last && IsDigit(*p)) ++p;
    return p;
}
} // namespace

double OutOfRangeValue(const char* first, const char* end) {
    // The power of ten of the first digit that is not 0: below 0 the number is too small for a
    // double, else too large. The digits may say it ("0." and 330 zeros before a 1) as well as
    // the exponent.
    long long power = 0;
    bool found = false;
    const char* c = first;
    for (; c < end && IsDigit(*c); ++c) {
        if (found) ++power;
        else if (*c != '0') found = true;
    }
    if (c < end && (*c == '.' || *c == ',')) {
        for (++c; c < end && IsDigit(*c); ++c) {
            if (found) continue;
            --power;
            if (*c != '0') found = true;
        }
    }
    if (c < end && (*c == 'e' || *c == 'E')) {
        ++c;
        const bool negative = c < end && *c == '-';
        if (c < end && (*c == '-' || *c == '+')) ++c;
        long long exponent = 0;
        for (; c < end && IsDigit(*c); ++c)
            if (exponent < 100000) exponent = exponent * 10 + (*c - '0');
        power += negative ? -exponent : exponent;
    }
    return found && power >= 0 ? HUGE_VAL : 0.0;
}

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
    // Numbers are short, and are read with the point in a copy on the stack; a longer one (a run
    // of zeros before a denormal) in a copy of its own.
    char stack[128];
    std::string heap;
    const size_t n = static_cast<size_t>(end - first);
    char* buffer = stack;
    if (n >= sizeof(stack)) {
        heap.assign(first, n);
        buffer = heap.data();
    } else {
        std::memcpy(buffer, first, n);
    }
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
