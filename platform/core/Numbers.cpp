/*
 * Reads and writes numbers by the C rule whatever the process locale. ParseDouble and ParseInt
 * take a whole trimmed text and reject anything left over; AtoF and AtoI read a leading number as
 * atof and atoi do and ignore what follows. FormatArgs interprets a printf format over a vector of
 * tagged arguments, taking them in order (a star width or precision uses one up). It converts each
 * argument to the type its conversion expects and hands one conversion at a time to snprintf under
 * the C locale through CSnprintf. For e and g conversions the exponent is widened to three digits
 * before the field is padded.
 */
#include "platform/core/Numbers.h"

#include "platform/core/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace rg {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view t) {
    while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    return t;
}

// The C locale of this process, made once.
locale_t CLocale() {
    // Made on the first call; the language initialises a function's static once, even when threads
    // call at the same time.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Runs snprintf with the C locale of this thread in force.
template <class... T>
std::string CSnprintf(const char* spec, T... v) {
    // uselocale changes only this thread's locale, so other threads keep theirs; the previous one
    // is put back before returning.
    const locale_t previous = uselocale(CLocale());
    char small[128];
    int n = std::snprintf(small, sizeof small, spec, v...);
    std::string out;
    // n is the length without the NUL: up to 127 characters fit the stack buffer, and a longer
    // result is printed a second time into a string of n + 1 bytes. A negative n gives an empty
    // string.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::snprintf(out.data(), out.size(), spec, v...);
        // Drops the NUL that snprintf wrote into the last byte.
        out.resize(static_cast<size_t>(n));
    }
    uselocale(previous);
    return out;
}

} // namespace

bool ParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts no '+', so it is stripped here, and a '-' after it would otherwise be
        // read as a negative number.
        if (!text.empty() && text.front() == '-') return false;  // "+-1" is no number
    }
    if (text.empty()) return false;
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Out of range fails too, as does trailing text: "1e999" and "2mm" give false and leave out
    // alone.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseInt(std::string_view text, long long& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    long long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

double AtoF(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
        // Two signs, as in "+-1" or "--1", give 0 as atof does.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return 0.0;
    }
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves v alone out of range; atof gives HUGE_VAL or 0, as the number itself
        // (its digits and its exponent, not the text after it) says.
        v = OutOfRangeValue(text.data(), r.ptr);
    } else if (r.ec != std::errc()) {
        // No number at all, as in "abc" or "", gives 0.
        return 0.0;
    }
    return negative ? -v : v;
}

int AtoI(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long v = 0;
    // Digits are read up to the first other character. Reading stops once v passes INT_MAX + 1, so
    // it cannot overflow long long, and exactly INT_MAX + 1 still negates to INT_MIN.
    // "99999999999" stops at 9999999999 and is clamped to INT_MAX.
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string ShortestDouble(double value) {
    char buf[64];
    // to_chars without a format gives the shortest text that reads back to the same double; 64
    // bytes hold any double.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Every exponent of one or two digits that follows a digit or a point gets three digits: "1e+05"
// becomes "1e+005", and three or more digits stay as they are. Starting at 1 keeps t[i - 1] valid,
// and i + 2 < size needs a character after the sign.
std::string WidenExponents(std::string t) {
    for (size_t i = 1; i + 2 < t.size(); ++i) {
        if ((t[i] != 'e' && t[i] != 'E') || (t[i + 1] != '+' && t[i + 1] != '-')) continue;
        if (!std::isdigit(static_cast<unsigned char>(t[i - 1])) && t[i - 1] != '.') continue;
        const size_t first = i + 2;
        size_t digits = 0;
        while (first + digits < t.size() && std::isdigit(static_cast<unsigned char>(t[first + digits]))) ++digits;
        if (digits > 0 && digits < 3) t.insert(first, 3 - digits, '0');
    }
    return t;
}

namespace detail {

namespace {

// A double read by an integer conversion: truncated, NaN as 0, clamped to the range instead of
// the undefined behaviour of an out-of-range cast.
long long DoubleToSigned(double d) {
    if (!std::isfinite(d)) return 0;
    // The bound is 2^63 as a double: anything at or beyond it does not fit long long and is
    // clamped.
    if (d >= 9.2233720368547758e18) return LLONG_MAX;
    if (d <= -9.2233720368547758e18) return LLONG_MIN;
    return static_cast<long long>(d);
}

unsigned long long DoubleToUnsigned(double d) {
    // A negative value goes through the signed conversion and wraps, so -1.0 gives ULLONG_MAX.
    if (d < 0.0) return static_cast<unsigned long long>(DoubleToSigned(d));
    if (!std::isfinite(d)) return 0;
    // The bound is 2^64 as a double.
    if (d >= 1.8446744073709552e19) return ULLONG_MAX;
    return static_cast<unsigned long long>(d);
}

// Pads a converted number to the field width after the exponent has been widened, so that the
// extra exponent digit takes the place of a pad character as it does in the files' own printf.
std::string PadToWidth(std::string s, const std::string& flags, int width) {
    // A width of -1 (none given), or a text already that wide, leaves the text as it is.
    if (width < 0 || static_cast<int>(s.size()) >= width) return s;
    const size_t pad = static_cast<size_t>(width) - s.size();
    if (flags.find('-') != std::string::npos) return s + std::string(pad, ' ');
    // Zeros pad only a text that ends in a digit or a point, so "inf" and "nan" are padded with
    // spaces. Zeros go after a sign: "-1.5e+005" at width 11 with '0' gives "-001.5e+005".
    const bool digitsFollow = !s.empty() && (std::isdigit(static_cast<unsigned char>(s.back())) || s.back() == '.');
    if (flags.find('0') != std::string::npos && digitsFollow) {
        const size_t at = (!s.empty() && (s[0] == '+' || s[0] == '-' || s[0] == ' ')) ? 1 : 0;
        s.insert(at, pad, '0');
        return s;
    }
    return std::string(pad, ' ') + s;
}

} // namespace

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    size_t next = 0;
    // Null once the arguments run out, which each caller treats as a missing value.
    auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c != '%') { out.push_back(c); ++i; continue; }
        if (i + 1 < format.size() && format[i + 1] == '%') { out.push_back('%'); i += 2; continue; }
        // %[flags][width][.precision][length]conversion
        size_t j = i + 1;
        std::string flags;
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos) flags.push_back(format[j++]);
        // Width and precision: -1 when absent; a star takes the next argument.
        auto number = [&](bool allowNegative, bool& negative) -> long long {
            negative = false;
            if (j < format.size() && format[j] == '*') {
                ++j;
                const FormatArg* a = take();
                if (!a) return -1;
                long long v = a->kind == FormatArg::Kind::Double ? DoubleToSigned(a->d) : a->i;
                if (v < 0) {
                    negative = true;
                    if (!allowNegative) return -1;
                    v = -v;
                }
                // Widths and precisions are clamped to 100000 so that no value asks snprintf for
                // an enormous field.
                return v > 100000 ? 100000 : v;
            }
            if (j >= format.size() || !std::isdigit(static_cast<unsigned char>(format[j]))) return -1;
            long long v = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
                if (v < 100000) v = v * 10 + (format[j] - '0');
                ++j;
            }
            return v > 100000 ? 100000 : v;
        };
        bool negativeWidth = false, negativePrecision = false;
        const long long width = number(true, negativeWidth);
        // A negative star width is left-justification by its absolute value, as in printf.
        if (negativeWidth) flags.push_back('-');  // a negative star width means left-justified
        long long precision = -1;
        if (j < format.size() && format[j] == '.') {
            ++j;
            precision = number(false, negativePrecision);
            // "%.f": a dot without digits is precision 0; a negative star precision counts as none.
            if (precision < 0 && !negativePrecision) precision = 0;
        }
        while (j < format.size() && std::string_view("hlLqjzt").find(format[j]) != std::string_view::npos) ++j;
        // A specification cut off by the end of the format is copied through as text.
        if (j >= format.size()) { out.append(format.substr(i)); break; }
        const char conv = format[j++];
        i = j;
        if (conv == '%') { out.push_back('%'); continue; }
        std::string spec = "%" + flags;
        const std::string widthText = width >= 0 ? std::to_string(width) : std::string();
        const std::string precisionText = precision >= 0 ? "." + std::to_string(precision) : std::string();
        const FormatArg* a = take();
        // The specification is used up even so, and the output goes on after it.
        if (!a) continue;  // a conversion without an argument prints nothing
        switch (conv) {
        case 'd': case 'i': {
            const long long v = a->kind == FormatArg::Kind::Double ? DoubleToSigned(a->d) : a->i;
            // Every integer is printed as long long, whatever length modifier the format gave,
            // since the modifiers were skipped.
            out += CSnprintf((spec + widthText + precisionText + "lld").c_str(), v);
            break;
        }
        case 'u': case 'x': case 'X': case 'o': {
            // A signed argument is reinterpreted by wrapping: -1 under %x prints ffffffffffffffff.
            unsigned long long v = a->kind == FormatArg::Kind::Unsigned ? a->u : static_cast<unsigned long long>(a->i);
            if (a->kind == FormatArg::Kind::Double) v = DoubleToUnsigned(a->d);
            out += CSnprintf((spec + widthText + precisionText + "ll" + conv).c_str(), v);
            break;
        }
        case 'c':
            // A precision means nothing to %c and is left out.
            out += CSnprintf((spec + widthText + "c").c_str(), static_cast<int>(a->i));
            break;
        case 'f': case 'F': case 'a': case 'A': case 'e': case 'E': case 'g': case 'G': {
            double v = a->d;
            if (a->kind == FormatArg::Kind::Signed) v = static_cast<double>(a->i);
            if (a->kind == FormatArg::Kind::Unsigned) v = static_cast<double>(a->u);
            // Text and pointer arguments print as 0 under a floating conversion.
            if (a->kind == FormatArg::Kind::Text || a->kind == FormatArg::Kind::Pointer) v = 0.0;
            const bool exponent = conv == 'e' || conv == 'E' || conv == 'g' || conv == 'G';
            if (!exponent) {
                out += CSnprintf((spec + widthText + precisionText + conv).c_str(), v);
            } else {
                // The width is left out here so that the widened exponent counts toward it. For
                // example, %10.2e of 12345 prints "1.23e+04", which is widened to "1.23e+004" and
                // then padded to " 1.23e+004".
                std::string s = WidenExponents(CSnprintf((spec + precisionText + conv).c_str(), v));
                out += PadToWidth(std::move(s), flags, static_cast<int>(width));
            }
            break;
        }
        case 's': {
            // A non-text argument prints as an empty string; the copy gives snprintf a
            // NUL-terminated string.
            std::string text(a->kind == FormatArg::Kind::Text ? a->s : std::string_view());
            out += CSnprintf((spec + widthText + precisionText + "s").c_str(), text.c_str());
            break;
        }
        case 'p':
            // The flags, width and precision of %p are not used.
            out += CSnprintf("%p", a->p);
            break;
        default:  // an unknown conversion (and %n) prints nothing and uses up its argument
            break;
        }
    }
    return out;
}

} // namespace detail

} // namespace rg
