#include "platform/core/Numbers.h"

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
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Runs snprintf with the C locale of this thread in force.
template <class... T>
std::string CSnprintf(const char* spec, T... v) {
    const locale_t previous = uselocale(CLocale());
    char small[128];
    int n = std::snprintf(small, sizeof small, spec, v...);
    std::string out;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::snprintf(out.data(), out.size(), spec, v...);
        out.resize(static_cast<size_t>(n));
    }
    uselocale(previous);
    return out;
}

} // namespace

bool ParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseInt(std::string_view text, long long& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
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
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return 0.0;
    }
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves v alone on overflow; atof gives HUGE_VAL or 0.
        const bool tinyExponent = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
        v = tinyExponent ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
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
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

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

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    size_t next = 0;
    auto take = [&](const FormatArg*& a) -> bool {
        if (next >= args.size()) { a = nullptr; return false; }
        a = &args[next++];
        return true;
    };
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c != '%') { out.push_back(c); ++i; continue; }
        if (i + 1 < format.size() && format[i + 1] == '%') { out.push_back('%'); i += 2; continue; }
        // %[flags][width][.precision][length]conversion
        size_t j = i + 1;
        std::string spec = "%";
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos) spec.push_back(format[j++]);
        auto number = [&](bool& star) {
            star = false;
            if (j < format.size() && format[j] == '*') { star = true; ++j; return; }
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) spec.push_back(format[j++]);
        };
        bool widthStar = false, precisionStar = false;
        number(widthStar);
        if (widthStar) {
            const FormatArg* a;
            if (take(a)) spec += std::to_string(a->i);
        }
        if (j < format.size() && format[j] == '.') {
            spec.push_back('.');
            ++j;
            number(precisionStar);
            if (precisionStar) {
                const FormatArg* a;
                if (take(a)) spec += std::to_string(a->i < 0 ? 0 : a->i);
            }
        }
        while (j < format.size() && std::string_view("hlLqjzt").find(format[j]) != std::string_view::npos) ++j;
        if (j >= format.size()) { out.append(format.substr(i)); break; }
        const char conv = format[j++];
        i = j;
        const FormatArg* a = nullptr;
        if (!take(a)) continue;  // a conversion without an argument prints nothing
        switch (conv) {
        case 'd': case 'i': {
            long long v = a->kind == FormatArg::Kind::Double ? static_cast<long long>(a->d) : a->i;
            out += CSnprintf((spec + "lld").c_str(), v);
            break;
        }
        case 'u': case 'x': case 'X': case 'o': {
            unsigned long long v = a->kind == FormatArg::Kind::Unsigned ? a->u : static_cast<unsigned long long>(a->i);
            if (a->kind == FormatArg::Kind::Double) v = static_cast<unsigned long long>(a->d);
            out += CSnprintf((spec + "ll" + conv).c_str(), v);
            break;
        }
        case 'c':
            out += CSnprintf((spec + "c").c_str(), static_cast<int>(a->i));
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': {
            double v = a->d;
            if (a->kind == FormatArg::Kind::Signed) v = static_cast<double>(a->i);
            if (a->kind == FormatArg::Kind::Unsigned) v = static_cast<double>(a->u);
            std::string s = CSnprintf((spec + conv).c_str(), v);
            if (conv == 'e' || conv == 'E' || conv == 'g' || conv == 'G') s = WidenExponents(std::move(s));
            out += s;
            break;
        }
        case 's': {
            std::string text(a->kind == FormatArg::Kind::Text ? a->s : std::string_view());
            out += CSnprintf((spec + "s").c_str(), text.c_str());
            break;
        }
        case 'p':
            out += CSnprintf("%p", a->p);
            break;
        default:  // an unknown conversion prints nothing and uses up its argument
            break;
        }
    }
    return out;
}

} // namespace detail

} // namespace rg
