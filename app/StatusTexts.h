#pragma once
// The texts of the main frame's status panes that describe the analysis.
#include <string>

namespace rg {

class CRugolithDoc;

// "Form: …" by the form-removal type, in mm or inches.
std::string FormPaneText(const CRugolithDoc& doc);
// The filter description with the bandwidth ratio always included; the document's own
// descriptions are rebuilt as they were afterwards.
std::string FilterPaneText(CRugolithDoc& doc);

} // namespace rg
