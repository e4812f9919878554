#pragma once
// The one wiring of the document's outside services that the GUI and the job runner share:
// loads through the importers' dispatcher, automatic export into the parameter CSV, the event
// log's release, and the host's unattended messages into the event log while logging is on.
#include <memory>
#include <string>

namespace rg {

class CRugolithDoc;
class Host;
struct ImporterState;
class ImporterDialogs;
struct ProfileLoadRequest;

// A fresh set of the importers' remembered choices.
std::shared_ptr<ImporterState> MakeImporterState();

// One load through the dispatcher with the given host; the readers' questions go to the dialogs,
// or through the host when there are none.
bool LoadProfileThroughDispatcher(const ProfileLoadRequest& request, Host& host, ImporterState& state,
                                  ImporterDialogs* dialogs = nullptr);

// The dispatcher's open-file filter text.
std::string ProfileOpenFileFilter();

// Fills doc.services.loadProfileByExtension, appendParameterRow and destroyEventLog, and
// doc.OpenFileFilter; routes the messages of the document's current host to the event log
// while unattended (call it again after SetHost). The state must outlive the document's loads.
// loadSettingsFile and the picture and view hooks stay the shell's. The readers' dialogs, when
// given, must outlive the document's loads.
void ConnectDocumentServices(CRugolithDoc& doc, ImporterState& state, ImporterDialogs* dialogs = nullptr);

} // namespace rg
