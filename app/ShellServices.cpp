/*
 * Fills the document's service hooks from the shell's own state: the output wiring gets the
 * importer state, logos load into shell.logo, and settings files go to the caller's function.
 */
#include "app/ShellServices.h"

#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"

namespace rg {

ShellServices::ShellServices() : importerState(MakeImporterState()) {}
ShellServices::~ShellServices() = default;

void ConnectShellServices(CRugolithDoc& doc, ShellServices& shell, ImporterDialogs* readerDialogs,
                          std::function<bool(const std::string&)> readSettings) {
    ConnectDocumentServices(doc, *shell.importerState, readerDialogs);
    // The hook holds only this pointer, so shell must outlive every call of the logo hook.
    ShellServices* s = &shell;
    doc.services.loadLogoPicture = [s](const std::string& path) {
        // A failed load frees the picture, so no earlier logo stays shown.
        if (!s->logo.LoadFromFile(path)) s->logo.FreePicture();
    };
    doc.services.loadSettingsFile = std::move(readSettings);
}

} // namespace rg
