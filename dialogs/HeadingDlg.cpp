/*
 * Builds the "Heading" dialog: three editable text rows and a read-only logo row with a "Select"
 * button beside it. QtCommandDialogs::Heading copies the caller's data into the m_str members,
 * then DoModal pushes them into the fields, sizes the fields and runs the dialog. accept copies
 * every field back into the members, and only when the dialog returns true does Heading write the
 * members back to the caller's data. "Select" goes through ChooseLogoFileWith with the FileDialogs
 * given to the constructor, so the open dialog can be replaced.
 */
#include "dialogs/HeadingDlg.h"

#include "interfaces/CommandDialogs.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DialogParts.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/ProfileDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rg {

std::optional<std::string> ChooseLogoFileWith(const FileDialogs& files, QWidget* parent, const std::string& current) {
    // Without an open-file function the choice ends as if the user had pressed Cancel.
    if (!files.openFile) return std::nullopt;
    const std::string path = files.openFile(parent, QStringLiteral("Logo File"), kLogoFileFilter, current);
    // An empty path from the open dialog counts as Cancel, so the logo field keeps its text.
    if (path.empty()) return std::nullopt;
    return path;
}

CHeadingDlg::CHeadingDlg(FileDialogs files, QWidget* parent) : QDialog(parent), files_(std::move(files)) {
    SetControlId(this, ids::kHeadingDialog);
    setWindowTitle(QStringLiteral("Heading"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Heading Information"), this);
    auto* grid = new QGridLayout(group);
    company_ = AddEditRow(*grid, QStringLiteral("&Company Name"), ids::kHeadingCompany, FieldKind::Text, group);
    identification_ = AddEditRow(*grid, QStringLiteral("&Identification"), ids::kHeadingIdentification, FieldKind::Text, group);
    date_ = AddEditRow(*grid, QStringLiteral("&Date"), ids::kHeadingDate, FieldKind::Text, group);
    logo_ = AddReadOnlyRow(*grid, QStringLiteral("Logo File"), ids::kHeadingLogoFile, group);
    auto* select = new QPushButton(QStringLiteral("Select"), group);
    SetControlId(select, ids::kHeadingSelect);
    // Keeps "Select" from becoming the button that Enter presses while the dialog has focus.
    select->setAutoDefault(false);
    // rowCount() - 1 is the row AddReadOnlyRow has just added, so the button sits in column 2
    // beside the logo field.
    grid->addWidget(select, grid->rowCount() - 1, 2);
    layout->addWidget(group);
    AddOkCancel(*this, *layout);
    connect(select, &QPushButton::clicked, this, [this] { OnSelect(); });
}

void CHeadingDlg::OnSelect() {
    const auto path = ChooseLogoFileWith(files_, this, FromQt(logo_->text()));
    if (!path) return;
    m_strLogoFile = *path;
    logo_->setText(ToQt(m_strLogoFile));
    // A newly chosen path can be longer than the old one, so the fields are refitted and the
    // dialog resized.
    FitFields();
    adjustSize();
}

void CHeadingDlg::accept() {
    m_strCompanyName = FromQt(company_->text());
    m_strIdentification = FromQt(identification_->text());
    // The logo is read back from its field, which only OnSelect and DoModal set, because the user
    // cannot type in it.
    m_strLogoFile = FromQt(logo_->text());
    m_strDate = FromQt(date_->text());
    QDialog::accept();
}

void CHeadingDlg::FitFields() {
    // The texts of a heading are sentences and paths, not the short words of a settings field.
    for (QLineEdit* edit : {company_, identification_, date_}) FitFieldToText(edit, kTextChars, kMaximumChars);
    FitFieldToText(logo_, kPathChars, kMaximumChars);
}

// The members must be set before this call, because it copies them into the fields just before
// showing the dialog.
bool CHeadingDlg::DoModal() {
    company_->setText(ToQt(m_strCompanyName));
    identification_->setText(ToQt(m_strIdentification));
    logo_->setText(ToQt(m_strLogoFile));
    date_->setText(ToQt(m_strDate));
    FitFields();
    adjustSize();
    return RunModal(*this);
}

std::optional<std::string> QtCommandDialogs::ChooseLogoFile(const std::string& current) {
    return ChooseLogoFileWith(files_, parent_, current);
}

bool QtCommandDialogs::Heading(HeadingDialogData& d) {
    CHeadingDlg dialog(Files(), Parent());
    dialog.m_strCompanyName = d.companyName;
    dialog.m_strIdentification = d.identification;
    dialog.m_strLogoFile = d.logoFile;
    dialog.m_strDate = d.dateText;
    // On Cancel the caller's data is left exactly as it came in.
    if (!dialog.DoModal()) return false;
    d.companyName = dialog.m_strCompanyName;
    d.identification = dialog.m_strIdentification;
    d.logoFile = dialog.m_strLogoFile;
    d.dateText = dialog.m_strDate;
    return true;
}

} // namespace rg
