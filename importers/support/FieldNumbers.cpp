/*
 * Checks the numeric fields of the binary and structured formats and refuses the file when one
 * breaks its rule. Each check either stores the value and returns true, or ends in RefuseField,
 * which returns false after refusing; readers return that result as their own. FieldScaleOrRefuse
 * builds on FieldNumberOrRefuse, and the held-count checks build on RefuseHeldCount, so every
 * message goes through RefuseField.
 */
#include "importers/support/FieldNumbers.h"

#include "importers/support/TextUtilities.h"
#include "importers/support/WholeRecords.h"
#include "platform/core/NumberText.h"
#include "platform/core/Numbers.h"

#include <climits>
#include <cmath>
#include <string>

namespace rg {

namespace {

constexpr std::string_view kNotANumber = "is not a number";
constexpr std::string_view kNotFinite = "is not a finite number";
constexpr std::string_view kNotWhole = "is not written as a whole number";

} // namespace

bool RefuseField(ProfileReadCall& call, FieldAt field, std::string_view text, std::string_view problem) {
    // A field with lines hands the whole message, line number included, to RefuseText; only a
    // field without lines is quoted and shown here.
    if (!field.lines.empty()) return RefuseText(call, field.lines, text, field.name, problem);
    // The text up to its line end, trimmed and cut after 60 bytes, as a record's text is quoted.
    std::string quoted(LineBody(text.substr(0, text.find('\n'))));
    TrimBuffer(quoted);
    // Example: a 75-byte first line is shown as its first 60 bytes followed by "...".
    if (quoted.size() > 60) quoted = quoted.substr(0, 60) + "...";
    call.host().Show(FormatC("%s \"%s\" %s.", std::string(field.name), quoted, std::string(problem)));
    // Count 0 and the refused mark are what end the search of the chain, not just the false
    // result.
    call.count = 0;
    call.context.findings.refused = true;
    return false;
}

bool FieldNumberOrRefuse(ProfileReadCall& call, FieldAt field, std::string_view text, double& value,
                         bool decimalComma) {
    // The refusal is reached only when parsing fails, so a valid number returns true without any
    // message.
    return ParseWholeNumber(text, value, decimalComma) || RefuseField(call, field, text, kNotANumber);
}

bool FieldScaleOrRefuse(ProfileReadCall& call, FieldAt field, std::string_view text, double& value,
                        bool decimalComma) {
    double v = 0.0;
    if (!FieldNumberOrRefuse(call, field, text, v, decimalComma)) return false;
    // Parsing can accept a text that is not finite, so this second test is needed before a scale
    // is stored.
    if (!std::isfinite(v)) return RefuseField(call, field, text, kNotFinite);
    // The value is written only after both tests pass; on refusal the caller's variable keeps its
    // old contents.
    value = v;
    return true;
}

bool FieldWholeOrRefuse(ProfileReadCall& call, FieldAt field, std::string_view text, long long& value) {
    long long v = 0;
    // The range test keeps counts that parse as long long but overflow int out of readers that
    // store them as int.
    if (!ParseInt(text, v) || v < INT_MIN || v > INT_MAX) return RefuseField(call, field, text, kNotWhole);
    value = v;
    return true;
}

bool FiniteOrRefuse(ProfileReadCall& call, FieldAt field, double value) {
    // A binary value has no text of its own, so its %g rendering is what the message quotes.
    return std::isfinite(value) || RefuseField(call, field, FormatC("%g", value), kNotFinite);
}

bool RefuseHeldCount(ProfileReadCall& call, FieldAt field, std::string_view statedText, long long held) {
    return RefuseField(call, field, statedText, FormatC("is not the %lld samples the file holds", held));
}

bool RefuseHeldCount(ProfileReadCall& call, FieldAt field, long long stated, long long held) {
    return RefuseHeldCount(call, field, FormatC("%lld", stated), held);
}

bool CountHeldOrRefuse(ProfileReadCall& call, FieldAt field, long long stated, size_t bytes, size_t sampleBytes,
                       size_t trailerBytes, std::string_view statedText) {
    // A few bytes more than whole samples are no sample: only a count short of the samples, or
    // above them, is a fault of the count.
    const long long held = bytes < trailerBytes ? 0 : static_cast<long long>((bytes - trailerBytes) / sampleBytes);
    if (stated == held) return true;
    // Without a written text the stated number is formatted with %lld for the message.
    return statedText.empty() ? RefuseHeldCount(call, field, stated, held) : RefuseHeldCount(call, field, statedText, held);
}

} // namespace rg
