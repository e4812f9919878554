/*
 * Shows read-only facts about a profile: a centred heading over a grid of labelled fields, with
 * unit labels after length and spacing. The constructor creates the fields under control ids, and
 * DoModal finds them again by those ids. DoModal copies the m_str members into the fields just
 * before running, so the members must be set first. QtCommandDialogs::Properties fills the members
 * from PropertiesDialogData and shows the dialog; nothing is read back.
 */
#include "dialogs/PropertiesDlg.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DialogParts.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/ProfileDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace rg {

namespace {
// Looks a field up by its control id; a null result is skipped by DoModal.
QLineEdit* Field(QDialog& dialog, int id) { return FindControl<QLineEdit>(&dialog, id); }
} // namespace

CPropertiesDlg::CPropertiesDlg(QWidget* parent) : QDialog(parent) {
    SetControlId(this, ids::kPropertiesDialog);
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Profile Information"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* heading = new QLineEdit(group);
    SetControlId(heading, ids::kPropertiesHeading);
    heading->setReadOnly(true);
    heading->setAlignment(Qt::AlignCenter);
    groupLayout->addWidget(heading);
    auto* grid = new QGridLayout;
    AddReadOnlyRow(*grid, QStringLiteral("Date Created"), ids::kPropertiesDate, group);
    AddReadOnlyRow(*grid, QStringLiteral("Identification"), ids::kPropertiesIdentification, group);
    AddReadOnlyRow(*grid, QStringLiteral("Filename"), ids::kPropertiesFileName, group);
    // AddReadOnlyRow returns the new field, so its alignment can be set in the same statement.
    AddReadOnlyRow(*grid, QStringLiteral("Length "), ids::kPropertiesLength, group)->setAlignment(Qt::AlignRight);
    // rowCount() - 1 is the row just added, so "mm" sits in column 2 beside the length field.
    grid->addWidget(new QLabel(QStringLiteral("mm"), group), grid->rowCount() - 1, 2);
    AddReadOnlyRow(*grid, QStringLiteral("No. of Points"), ids::kPropertiesPoints, group)->setAlignment(Qt::AlignRight);
    AddReadOnlyRow(*grid, QStringLiteral("Spacing"), ids::kPropertiesSpacing, group)->setAlignment(Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("\u00B5m"), group), grid->rowCount() - 1, 2);
    AddReadOnlyRow(*grid, QStringLiteral("Tip Radius"), ids::kPropertiesTipRadius, group)->setAlignment(Qt::AlignCenter);
    groupLayout->addLayout(grid);
    layout->addWidget(group);
    AddOkCancel(*this, *layout, false);
    // The width is fixed at 480 px and the height is whatever the layout asks for.
    resize(480, sizeHint().height());
}

void CPropertiesDlg::DoModal() {
    // The table holds pointers to the members, so the texts are taken as they are when DoModal
    // runs.
    const std::pair<int, const std::string*> texts[] = {
        {ids::kPropertiesHeading, &m_strHeading},   {ids::kPropertiesDate, &m_strDate},
        {ids::kPropertiesIdentification, &m_strIdentification}, {ids::kPropertiesFileName, &m_strFileName},
        {ids::kPropertiesLength, &m_strLength},     {ids::kPropertiesPoints, &m_strPoints},
        {ids::kPropertiesSpacing, &m_strSpacing},   {ids::kPropertiesTipRadius, &m_strTipRadius},
    };
    for (const auto& [id, text] : texts)
        if (QLineEdit* field = Field(*this, id)) field->setText(ToQt(*text));
    // The result is ignored because there is nothing to read back.
    RunModal(*this);
}

void QtCommandDialogs::Properties(const PropertiesDialogData& d) {
    CPropertiesDlg dialog(Parent());
    dialog.m_strHeading = d.heading;
    dialog.m_strDate = d.date;
    dialog.m_strIdentification = d.identification;
    dialog.m_strFileName = d.fileName;
    dialog.m_strLength = d.length;
    dialog.m_strPoints = d.points;
    dialog.m_strSpacing = d.spacing;
    dialog.m_strTipRadius = d.tipRadius;
    dialog.DoModal();
}

} // namespace rg
