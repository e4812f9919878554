// Commands that change only what the views show or the page heading: nothing is analysed again.
#include "app/commands/DocumentCommands.h"

#include "output/ParameterCsv.h"

#include <climits>
#include <filesystem>

namespace rg {

namespace {

// A changed text is the user's: it labels the profile now and every later file without one of its
// own. OK on the text as shown (the loaded file's own, it may be) makes it nobody's.
void TakeTypedIdentification(CRugolithDoc& doc, const std::string& text) {
    if (text == doc.Identification) return;
    doc.Identification = doc.UserIdentification = text;
}

} // namespace

void DocumentCommands::OnProfileType(int profileType) {
    if (doc_.ProfileType == profileType) return;
    doc_.ProfileType = profileType;
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnCurveType(int brcAdfType) {
    if (doc_.BrcAdfType == brcAdfType) return;
    doc_.BrcAdfType = brcAdfType;
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnIncreaseColumns() {
    if (doc_.ParameterColumns < INT_MAX) ++doc_.ParameterColumns;
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnDecreaseColumns() {
    if (doc_.ParameterColumns >= 2) --doc_.ParameterColumns;
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnIdentification() {
    const auto text = Prompt("Enter the new identification:", doc_.Identification);
    if (!text) return;
    TakeTypedIdentification(doc_, *text);
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnCompanyName() {
    const auto text = Prompt("Enter the company name:", doc_.CompanyName);
    if (!text) return;
    doc_.CompanyName = *text;
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnLogoFile() {
    const auto path = Dialogs()->ChooseLogoFile(doc_.LogoFile);
    if (!path) return;
    doc_.LogoFile = *path;
    doc_.LoadLogoPicture();  // replaces the picture; an unreadable file leaves the heading without one
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnHeading() {
    HeadingDialogData d{doc_.CompanyName, doc_.Identification, doc_.LogoFile, doc_.DateText};
    if (!Dialogs()->Heading(d)) return;
    doc_.CompanyName = d.companyName;
    TakeTypedIdentification(doc_, d.identification);
    doc_.LogoFile = d.logoFile;
    doc_.DateText = d.dateText;
    doc_.LoadLogoPicture();
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnAutoExport() {
    if (doc_.AutoExport) {
        doc_.AutoExport = false;
        doc_.GetHost().UpdateAllViews();
        return;
    }
    const auto path = Dialogs()->ChooseParameterFile(doc_.ParameterFile);
    // A file of another kind is asked about now, not in the middle of a later load.
    if (!path || !MayAppendParameterRows(doc_, *path)) return;
    doc_.ParameterFile = *path;
    doc_.CurrentParameterFile = std::filesystem::path(*path).filename().string();
    if (doc_.DataLoaded && doc_.GetHost().AskYesNo("Export current results?", false))
        AppendParameterRow(doc_, doc_.ParameterFile);
    doc_.AutoExport = true;
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnFileNew() {
    doc_.ResetResults();
    doc_.ClearParameterValues();
    doc_.PointCount = 0;
    // An empty document names no file in the heading or the title, and nothing the file gave
    // stays: the user's identification shows, with no date.
    doc_.FileName.clear();
    doc_.FilePath.clear();
    doc_.Identification = doc_.UserIdentification;
    doc_.DateText.clear();
    doc_.LoadNote.clear();
    doc_.GetHost().UpdateAllViews();
}

bool DocumentCommands::OnCopyDisplay() { return view_->CopyWindowToClipboard(); }

} // namespace rg
