/*
 * Passes job event text to the event log only while the document's auto-load logging is on.
 */
#include "output/JobLog.h"

#include "analysis/document/RugolithDoc.h"
#include "output/ini/EventLog.h"

namespace rg {

void LogJobEvent(const CRugolithDoc& doc, std::string_view text) {
    if (doc.LogEventsWhenAutoLoading) CEventLog::Log(text);
}

} // namespace rg
