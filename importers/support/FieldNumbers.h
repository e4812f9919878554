#pragma once
// The fields of the binary and structured formats: the numbers they write as text (a header's
// key values, a companion file's numbers, an element's text) follow the one number rule of the
// files, a binary scale is a finite number, and a count of samples is held to the bytes that
// follow it. A field that breaks its rule refuses the file with a message that names the field
// and its text: "<field> "<text>" <problem>.", or, for a field in a text whose lines the user
// can look up, "line <n>: <field> "<text>" <problem>.". The search of the chain ends there.
#include "importers/ReaderCall.h"

#include <string_view>

namespace rg {

// Where a field stands: its name, and the text that holds it when its line is to be named (the
// field's text a view into it, or found there by its first occurrence); empty: no line.
struct FieldAt {
    std::string_view name;
    std::string_view lines = {};
};

// Refuses the file for the field and its text. Always false (count 0).
bool RefuseField(ProfileReadCall& call, FieldAt field, std::string_view text, std::string_view problem);

// The whole text one number (blanks around it allowed), with decimalComma a comma between digits
// as the decimal mark; false after refusing the file.
bool FieldNumberOrRefuse(ProfileReadCall& call, FieldAt field, std::string_view text, double& value,
                         bool decimalComma = true);
// The same for a field the heights or the spacing are multiplied by: a finite number.
bool FieldScaleOrRefuse(ProfileReadCall& call, FieldAt field, std::string_view text, double& value,
                        bool decimalComma = true);
// A count or a code written as a whole number of decimal digits ("12", not "12.0", "1,200" or
// "12pts"), within the range of int.
bool FieldWholeOrRefuse(ProfileReadCall& call, FieldAt field, std::string_view text, long long& value);

// A binary scale: finite, else the file is refused naming the field and its value.
bool FiniteOrRefuse(ProfileReadCall& call, FieldAt field, double value);
// A count of samples that is not the number of samples the bytes after it hold refuses the file
// with both counts: "<field> "<stated>" is not the <held> samples the file holds.".
bool RefuseHeldCount(ProfileReadCall& call, FieldAt field, std::string_view statedText, long long held);
bool RefuseHeldCount(ProfileReadCall& call, FieldAt field, long long stated, long long held);
// The samples of sampleBytes each that bytes hold, with trailerBytes after them that are no sample
// (the rest of a record); false after refusing the file when stated is not that number. The count
// is quoted as statedText where the file writes it as text (a view into the field's lines).
bool CountHeldOrRefuse(ProfileReadCall& call, FieldAt field, long long stated, size_t bytes, size_t sampleBytes,
                       size_t trailerBytes = 0, std::string_view statedText = {});

} // namespace rg
