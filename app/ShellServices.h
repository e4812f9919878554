#pragma once
// What the shell lends the document besides the output library's wiring (loads through the
// dispatcher, automatic export, the event log): the importers' remembered choices, the logo
// picture of the heading and the reading of a settings file opened through File Open.
#include "graphics/LogoPicture.h"

#include <functional>
#include <memory>
#include <string>

namespace rg {

class CRugolithDoc;
struct ImporterState;
class ImporterDialogs;

struct ShellServices {
    ShellServices();
    ~ShellServices();
    std::shared_ptr<ImporterState> importerState;
    CLogoPicture logo;
};

// Fills doc.services (call after doc.SetHost): the output library's wiring with the shell's
// importer state and the readers' dialogs (may be null), logos into shell.logo, settings files
// to readSettings (may be empty).
void ConnectShellServices(CRugolithDoc& doc, ShellServices& shell, ImporterDialogs* readerDialogs,
                          std::function<bool(const std::string&)> readSettings);

} // namespace rg
