/*
 * Builds the residual export dialog: radio groups for profile, padding and file type, number
 * fields for length, spacing and offset, a destination name with Browse, and a MOD comment line.
 * The public m_ members hold the values. DoModal puts them into the controls, ReadControls takes
 * them back, and accept refuses a negative length or a spacing that is not above zero. Picking a
 * type rewrites the name's extension and enables the comment only for type 2; Browse goes the
 * other way and sets the type from the chosen name. QtCommandDialogs::AsphereResidualExport copies
 * the data record in before DoModal, and back out only when DoModal returns true.
 */
#include "dialogs/AsphereResidualExportDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/QtCommandDialogs.h"
#include "output/AsphereResidualExport.h"
#include "output/ExportText.h"
#include "resources/ExportDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rg {

namespace {

// Puts the radios in one box, one per line in the listed order, tags each with its id and adds it
// to group in that order. The type list's order (CSV, Sarquenel, MOD, CMM) is the numbering the
// header gives m_nFileType. An empty title gives an untitled box.
QGroupBox* AddRadios(QBoxLayout& layout, QWidget* parent, RadioGroup& group, const QString& title,
                     std::initializer_list<std::pair<int, const char*>> radios) {
    auto* box = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(box);
    for (const auto& [id, text] : radios) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), box);
        SetControlId(radio, id);
        group.Add(radio);
        column->addWidget(radio);
    }
    layout.addWidget(box);
    return box;
}

} // namespace

CAsphereResidualExportDlg::CAsphereResidualExportDlg(QWidget* parent, FileDialogs files)
    : QDialog(parent), files_(std::move(files)), profile_(this), padding_(this), type_(this) {
    SetControlId(this, ids::kAsphereResidualDialog);
    setWindowTitle(QStringLiteral("Asphere Residual Export"));
    auto* layout = new QVBoxLayout(this);
    AddRadios(*layout, this, profile_, QStringLiteral("Profile"),
              {{ids::kResidualWaviness, "&Waviness"}, {ids::kResidualPrimary, "&Primary"}});

    auto* controls = new QGroupBox(QStringLiteral("Aspheric Residual Controls"), this);
    auto* controlsColumn = new QVBoxLayout(controls);
    auto* grid = new QGridLayout;
    // Adds a labelled number row and its unit label to the shared grid, and returns the edit so
    // that the member pointers can keep it.
    const auto field = [&](const char* label, int id, int unitId, const QString& unit) {
        QLineEdit* edit = AddEditRow(*grid, QString::fromUtf8(label), id, FieldKind::Number, controls);
        AddUnitLabel(*grid, unitId, controls)->setText(unit);
        return edit;
    };
    length_ = field("Side &Length (symmetric)", ids::kResidualLength, ids::kResidualLengthUnit, QStringLiteral("mm"));
    spacing_ = field("Data Point &Spacing", ids::kResidualSpacing, ids::kResidualSpacingUnit, QStringLiteral("mm"));
    offset_ = field("&Offest Residuals by:", ids::kResidualOffset, ids::kResidualOffsetUnit, QStringLiteral("\u00B5m"));
    controlsColumn->addLayout(grid);
    AddRadios(*controlsColumn, controls, padding_, QString(),
              {{ids::kResidualPadNone, "Use only &valid data length (no padding)"},
               {ids::kResidualPadZeros, "Pad data with &zeros (if too short)"},
               {ids::kResidualPadEnds, "Pad data with &endpoint values (if too short)"}});
    layout->addWidget(controls);

    auto* destination = new QGroupBox(QStringLiteral("&Destination"), this);
    auto* destinationColumn = new QVBoxLayout(destination);
    auto* nameRow = new QHBoxLayout;
    fileName_ = MakeField(ids::kResidualFileName, FieldKind::Text, destination);
    auto* browse = new QPushButton(QStringLiteral("&Browse"), destination);
    SetControlId(browse, ids::kResidualBrowse);
    browse->setAutoDefault(false);
    nameRow->addWidget(fileName_);
    nameRow->addWidget(browse);
    destinationColumn->addLayout(nameRow);
    AddRadios(*destinationColumn, destination, type_, QString(),
              {{ids::kResidualTypeCsv, "&Comma Separated Values (*.csv)"},
               {ids::kResidualTypeSef, "&Sarquenel Error File (*.sef)"},
               {ids::kResidualTypeMod, "Form Ventaro Series &MOD file (*.mod)"},
               {ids::kResidualTypeCmm, "CMM data file (*.cmm)"}});
    layout->addWidget(destination);

    commentGroup_ = new QGroupBox(QStringLiteral("Comment Line (for MOD file export)"), this);
    SetControlId(commentGroup_, ids::kResidualCommentGroup);
    auto* commentColumn = new QVBoxLayout(commentGroup_);
    comment_ = MakeField(ids::kResidualComment, FieldKind::Text, commentGroup_);
    commentColumn->addWidget(comment_);
    layout->addWidget(commentGroup_);
    AddOkCancel(*this, *layout);

    // A click stores the type at once and rewrites the name's extension, so the destination
    // follows the type before OK.
    type_.OnClicked([this](int type) {
        m_nFileType = type;
        ApplyFileType(type);
    });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

// Reads m_nFileType rather than the radios, so every caller sets that member first. Only type 2
// (MOD) enables the comment.
void CAsphereResidualExportDlg::EnableComment() {
    const bool mod = m_nFileType == 2;
    commentGroup_->setEnabled(mod);
    comment_->setEnabled(mod);
}

// ApplyFileType also stores the rewritten name in m_strFileName, so a later Browse starts from it.
void CAsphereResidualExportDlg::ApplyFileType(int type) {
    // The whole name is kept, however long; an empty name stays empty rather than becoming a
    // hidden ".csv" in the working folder.
    std::string name = FromQt(fileName_->text());
    if (!name.empty()) name = WithExtension(name, AsphereResidualExtension(type));
    fileName_->setText(ToQt(name));
    m_strFileName = name;
    EnableComment();
}

// The numbers are read into locals seeded from the members. A failed read therefore leaves every
// member as it was, and the other controls are stored only once all three numbers are taken.
bool CAsphereResidualExportDlg::ReadControls() {
    double length = m_dLength, spacing = m_dSpacing, offset = m_dOffset;
    FieldReader read(this);
    read.Number(length_, length);
    read.Number(spacing_, spacing);
    read.Number(offset_, offset);
    if (!read.Ok()) return false;
    m_dLength = length;
    m_dSpacing = spacing;
    m_dOffset = offset;
    m_strFileName = FromQt(fileName_->text());
    m_strComment = FromQt(comment_->text());
    m_nProfile = profile_.Index();
    m_nPadding = padding_.Index();
    m_nFileType = type_.Index();
    return true;
}

void CAsphereResidualExportDlg::OnBrowse() {
    // Reading first gives the save prompt the typed name. An unreadable field, or no saveFile
    // service, ends here with nothing changed.
    if (!ReadControls() || !files_.saveFile) return;
    const std::string chosen = files_.saveFile(this, QStringLiteral("Save As"), kAsphereResidualFilter, m_strFileName,
                                               QStringLiteral("csv"));
    // An empty result is a cancelled prompt and leaves the name and type untouched.
    if (chosen.empty()) return;
    m_strFileName = chosen;
    // The type follows the extension chosen, whatever its letter case, so that a ".SEF" file
    // holds the Sarquenel layout.
    m_nFileType = AsphereResidualTypeOf(chosen);
    fileName_->setText(ToQt(chosen));
    type_.SetIndex(m_nFileType);
    EnableComment();
}

// Loads every member into its control, then applies the stored type. This makes the name's
// extension and the comment's enabling match that type before the dialog shows.
bool CAsphereResidualExportDlg::DoModal() {
    profile_.SetIndex(m_nProfile);
    padding_.SetIndex(m_nPadding);
    type_.SetIndex(m_nFileType);
    SetFieldNumber(length_, m_dLength);
    SetFieldNumber(spacing_, m_dSpacing);
    SetFieldNumber(offset_, m_dOffset);
    fileName_->setText(ToQt(m_strFileName));
    comment_->setText(ToQt(m_strComment));
    ApplyFileType(m_nFileType);
    return RunModal(*this);
}

void CAsphereResidualExportDlg::accept() {
    // A refused check leaves the dialog open, but the members already hold the values just read.
    // For example, a spacing of 0 is stored and then refused.
    if (!ReadControls()) return;
    // The table's walk needs a step above zero and a side of zero or more.
    FieldReader check(this);
    check.Require(m_dLength >= 0.0, kResidualGridRefused, length_);
    check.Require(m_dSpacing > 0.0, kResidualGridRefused, spacing_);
    if (!check.Ok()) return;
    QDialog::accept();
}

// On cancel d is left exactly as passed in; every field goes back only after acceptance.
bool QtCommandDialogs::AsphereResidualExport(AsphereResidualExportDialogData& d) {
    CAsphereResidualExportDlg dialog(Parent(), Files());
    dialog.m_nProfile = d.profile;
    dialog.m_dLength = d.lengthMM;
    dialog.m_dSpacing = d.spacingMM;
    dialog.m_dOffset = d.offsetUM;
    dialog.m_nPadding = d.padding;
    dialog.m_strFileName = d.fileName;
    dialog.m_nFileType = d.fileType;
    dialog.m_strComment = d.comment;
    if (!dialog.DoModal()) return false;
    d.profile = dialog.m_nProfile;
    d.lengthMM = dialog.m_dLength;
    d.spacingMM = dialog.m_dSpacing;
    d.offsetUM = dialog.m_dOffset;
    d.padding = dialog.m_nPadding;
    d.fileName = dialog.m_strFileName;
    d.fileType = dialog.m_nFileType;
    d.comment = dialog.m_strComment;
    return true;
}

} // namespace rg
