#pragma once
// The result lines of a job pass: a header and a filter line per list, then for every requested
// parameter, bearing-ratio and Htp row a verdict line and a value line.
#include "analysis/document/ParameterTables.h"

#include <string>
#include <string_view>
#include <vector>

namespace rg {

class CRugolithDoc;

using ResultLines = std::vector<std::string>;

// "Result = PASS/FAIL" only for a toleranced, computed entry, else "Result = ?"; then
// "<job name> = <value> <unit>". An entry that was not computed shows "****" as its value: a
// number left from an earlier pass or profile is never reported.
void AppendParameterResult(ResultLines& list, const ParameterEntry& entry);
// "Result = ?" and "<job name> = ****".
void AppendUnknownResult(ResultLines& list, std::string_view jobName);
// One pair per sampling length, named Rz1, Rz2, ...
void AppendRzResults(const CRugolithDoc& doc, ResultLines& list, const ParameterEntry& entry);
// valuesValid false: the computed rows are listed with "****" (their profile could not be made).
void AppendBearingRatioResults(ResultLines& list, const BearingRatioTable& table, char letter, bool valuesValid = true);
void AppendHtpResults(ResultLines& list, const HtpTable& table, char letter, bool valuesValid = true);

// The verdict of a toleranced, computed entry.
bool WithinTolerance(const ParameterEntry& entry);
// "RK/ ", "ROBUST/ ", "SPLINE/ " or "GAUSSIAN/ ".
std::string FilterWord(int filterType);

// The header, filter and result lines of the pass, appended to the document's job lists. When
// the mean-line filter could not run, every roughness and waviness value is reported unknown:
// they would describe the zero roughness that stands in for the missing one.
void AppendResultLines(CRugolithDoc& doc, int pass);

} // namespace rg
