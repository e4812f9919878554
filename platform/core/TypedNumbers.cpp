#include "platform/core/TypedNumbers.h"

#include "platform/core/Numbers.h"

#include <cmath>
#include <limits>

namespace rg {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text with its one decimal comma made a point, when the comma stands between digits and the
// text has no other decimal mark; otherwise the text as it is.
std::string WithDecimalPoint(std::string_view text) {
    std::string out(text);
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos)
        return out;
    if (comma == 0 || comma + 1 >= text.size() || !IsDigit(text[comma - 1]) || !IsDigit(text[comma + 1])) return out;
    out[comma] = '.';
    return out;
}

} // namespace

bool ParseTypedNumber(std::string_view text, double& value) {
    double parsed = 0.0;
    if (!ParseDouble(WithDecimalPoint(text), parsed) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool ParseTypedInteger(std::string_view text, int& value) {
    long long parsed = 0;
    if (!ParseInt(text, parsed)) return false;
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string TypedNumberRefusal(std::string_view text, TypedNumberRule rule) {
    double value = 0.0;
    const bool number = ParseTypedNumber(text, value);
    if (rule == TypedNumberRule::AboveZero) return number && value > 0.0 ? std::string() : kEnterNumberAboveZeroText;
    return number ? std::string() : kEnterNumberText;
}

std::string TypedIntegerRefusal(std::string_view text) {
    int value = 0;
    return ParseTypedInteger(text, value) ? std::string() : kEnterIntegerText;
}

std::optional<double> PromptTypedNumber(Host& host, const std::string& prompt, const std::string& initialValue,
                                        TypedNumberRule rule, const std::string& caption) {
    const auto text = host.PromptText(prompt, initialValue, caption,
                                      [rule](const std::string& t) { return TypedNumberRefusal(t, rule); });
    double value = 0.0;
    if (!text || !ParseTypedNumber(*text, value)) return std::nullopt;
    return value;
}

std::optional<int> PromptTypedInteger(Host& host, const std::string& prompt, const std::string& initialValue,
                                      const std::string& caption) {
    const auto text =
        host.PromptText(prompt, initialValue, caption, [](const std::string& t) { return TypedIntegerRefusal(t); });
    int value = 0;
    if (!text || !ParseTypedInteger(*text, value)) return std::nullopt;
    return value;
}

} // namespace rg
