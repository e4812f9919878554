/*
 * Reads numbers the user types and builds the refusal texts that the host's prompts show. The
 * prompt helpers hand the refusal function to Host::PromptText and then read the accepted text
 * again with the same parser.
 */
#include "platform/core/TypedNumbers.h"

#include "platform/core/NumberText.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <limits>

namespace rg {

bool ParseTypedNumber(std::string_view text, double& value) {
    // The files' rule, but only a finite number is a value the user means.
    double parsed = 0.0;
    if (!ParseWholeNumber(text, parsed) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

std::optional<double> TypedNumber(std::string_view text) {
    double value = 0.0;
    if (!ParseTypedNumber(text, value)) return std::nullopt;
    return value;
}

bool ParseTypedInteger(std::string_view text, int& value) {
    long long parsed = 0;
    if (!ParseInt(text, parsed)) return false;
    // A value such as 3000000000 fits the long long but not an int, so it is refused rather than
    // narrowed.
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string TypedNumberRefusal(std::string_view text, TypedNumberRule rule) {
    double value = 0.0;
    const bool number = ParseTypedNumber(text, value);
    // With AboveZero, "0", "-2" and an unreadable text all get the above-zero message, never the
    // plain one.
    if (rule == TypedNumberRule::AboveZero) return number && value > 0.0 ? std::string() : kEnterNumberAboveZeroText;
    return number ? std::string() : kEnterNumberText;
}

std::string TypedIntegerRefusal(std::string_view text) {
    int value = 0;
    return ParseTypedInteger(text, value) ? std::string() : kEnterIntegerText;
}

std::optional<double> PromptTypedNumber(Host& host, const std::string& prompt, const std::string& initialValue,
                                        TypedNumberRule rule, const std::string& caption) {
    // The refusal is computed from the text alone; an empty string marks the text as acceptable.
    const auto text = host.PromptText(prompt, initialValue, caption,
                                      [rule](const std::string& t) { return TypedNumberRefusal(t, rule); });
    if (!text) return std::nullopt;
    return TypedNumber(*text);
}

std::optional<int> PromptTypedInteger(Host& host, const std::string& prompt, const std::string& initialValue,
                                      const std::string& caption) {
    const auto text =
        host.PromptText(prompt, initialValue, caption, [](const std::string& t) { return TypedIntegerRefusal(t); });
    int value = 0;
    // The text is parsed once more; should it still fail, the caller gets nothing rather than 0.
    if (!text || !ParseTypedInteger(*text, value)) return std::nullopt;
    return value;
}

} // namespace rg
