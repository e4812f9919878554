/*
 * Connects a document to the importers and the output: the open-file filter, the load and
 * parameter-row services, event-log teardown and the host's unattended log. The lambdas hold raw
 * pointers to doc and state, so both must outlive these callbacks.
 */
#include "output/DocumentWiring.h"

#include "analysis/document/RugolithDoc.h"
#include "output/ParameterCsv.h"
#include "output/ini/EventLog.h"

namespace rg {

void ConnectDocumentServices(CRugolithDoc& doc, ImporterState& state, ImporterDialogs* dialogs) {
    CRugolithDoc* d = &doc;
    ImporterState* s = &state;
    doc.OpenFileFilter = ProfileOpenFileFilter();
    doc.services.loadProfileByExtension = [d, s, dialogs](const ProfileLoadRequest& r) {
        return LoadProfileThroughDispatcher(r, d->GetHost(), *s, dialogs);
    };
    doc.services.appendParameterRow = [d](const std::string& path, std::string* error) {
        return AppendParameterRow(*d, path, {}, error);
    };
    doc.services.destroyEventLog = [] { CEventLog::DestroyInstance(); };
    doc.GetHost().SetUnattendedLog([d](const std::string& text) {
        // Tested at each message, so unattended text reaches the event log only while the document
        // asks for logging.
        if (d->LogEventsWhenAutoLoading) CEventLog::Log(text);
    });
}

} // namespace rg
