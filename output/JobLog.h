#pragma once
// The event-log lines of a job: written only while the document's LogEventsWhenAutoLoading is on.
#include <string_view>

namespace rg {

class CRugolithDoc;

void LogJobEvent(const CRugolithDoc& doc, std::string_view text);

} // namespace rg
