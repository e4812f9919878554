#pragma once
// Numbers the user types into a prompt or a dialog's field, read by one rule wherever they are
// typed: the whole text (blanks around it allowed) is one finite number, written with a decimal
// point or, as in the files, a decimal comma between digits ("1,5" is 1.5). Anything left over
// refuses it: "2mm", "3,5,1", "1.234,5", "inf". A refused text is never read as 0 or as its start.
#include "platform/core/Host.h"

#include <optional>
#include <string>
#include <string_view>

namespace rg {

// What the user is told when a typed text cannot be taken.
inline constexpr const char* kEnterNumberText = "Please enter a number.";
inline constexpr const char* kEnterNumberAboveZeroText = "Please enter a number above 0.";
inline constexpr const char* kEnterIntegerText = "Please enter an integer.";

bool ParseTypedNumber(std::string_view text, double& value);
// The same, as a value: nothing when the text is refused.
std::optional<double> TypedNumber(std::string_view text);
// The whole text one decimal integer within the int range ("12", " -3 "; not "1,0" or "2nd").
bool ParseTypedInteger(std::string_view text, int& value);

enum class TypedNumberRule { Any, AboveZero };

// Why the text cannot be taken as a number of the rule; "" when it can.
std::string TypedNumberRefusal(std::string_view text, TypedNumberRule rule = TypedNumberRule::Any);
std::string TypedIntegerRefusal(std::string_view text);

// The host's one-line prompt of a number: a refused text is explained and the prompt asked again
// with what was typed, until a number is taken; nothing on Cancel (and always when unattended).
std::optional<double> PromptTypedNumber(Host& host, const std::string& prompt, const std::string& initialValue,
                                        TypedNumberRule rule = TypedNumberRule::Any,
                                        const std::string& caption = kProgramTitle);
std::optional<int> PromptTypedInteger(Host& host, const std::string& prompt, const std::string& initialValue,
                                      const std::string& caption = kProgramTitle);

} // namespace rg
