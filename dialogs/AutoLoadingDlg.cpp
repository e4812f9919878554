/*
 * Runs the auto loading setup: an activate switch and a choice between one specific file and a
 * folder with a mask, plus what happens after loading (topmost, move or delete, and a move-to
 * folder). The values live in public m_ members. LoadControls puts them into the controls,
 * ReadMembers takes them back, and ReadControls(FieldReader&) only calls ReadMembers. The mode
 * choice enables one group's controls and disables the other's. Select and the two Browse buttons
 * write the chosen path into both the member and its field. QtCommandDialogs::AutoLoading copies
 * the record in, and back out after acceptance.
 */
#include "dialogs/AutoLoadingDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/FolderDialog.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/UnattendedDialogIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rg {

namespace {

// With autoDefault off, a focused button does not become the dialog's default button, so Enter in
// a path field does not press Select or Browse.
QPushButton* MakeButton(int id, const QString& text, QWidget* parent) {
    auto* button = MakeControl<QPushButton>(id, text, parent);
    button->setAutoDefault(false);
    return button;
}

// Plain text stops a label from ever being read as rich text.
QLabel* MakeLabel(int id, const QString& text, QWidget* parent) {
    auto* label = MakeControl<QLabel>(id, text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CAutoLoadingDlg::CAutoLoadingDlg(FileDialogs files, QWidget* parent)
    : ExchangeDialog(parent), files_(std::move(files)), mode_(this), afterLoading_(this) {
    SetControlId(this, ids::kAutoLoadingDialog);
    setWindowTitle(QStringLiteral("Auto Loading Setup"));
    auto* layout = new QVBoxLayout(this);

    auto* onOff = new QGroupBox(QStringLiteral("Auto Loading"), this);
    auto* onOffLayout = new QHBoxLayout(onOff);
    activate_ = MakeControl<QCheckBox>(ids::kAutoLoadActivate, QStringLiteral("&Activate"), onOff);
    auto* specific = MakeControl<QRadioButton>(ids::kAutoLoadModeSpecific, QStringLiteral("&Specific File"), onOff);
    auto* group = MakeControl<QRadioButton>(ids::kAutoLoadModeGroup, QStringLiteral("&Group of Files"), onOff);
    mode_.Add(specific);
    mode_.Add(group);
    onOffLayout->addWidget(activate_);
    onOffLayout->addWidget(specific);
    onOffLayout->addWidget(group);
    layout->addWidget(onOff);

    specificGroup_ = MakeControl<QGroupBox>(ids::kAutoLoadSpecificGroup, QStringLiteral("Auto &Loading of a Specific File"), this);
    auto* specificLayout = new QHBoxLayout(specificGroup_);
    specificFile_ = MakeField(ids::kAutoLoadSpecificFile, FieldKind::Text, specificGroup_);
    SetPathFieldWidth(specificFile_);
    select_ = MakeButton(ids::kAutoLoadSelectFile, QStringLiteral("Select"), specificGroup_);
    specificLayout->addWidget(specificFile_);
    specificLayout->addWidget(select_);
    layout->addWidget(specificGroup_);

    filesGroup_ = MakeControl<QGroupBox>(ids::kAutoLoadFilesGroup, QStringLiteral("Auto Loading from a Group of Files"), this);
    auto* filesLayout = new QGridLayout(filesGroup_);
    folderLabel_ = MakeLabel(ids::kAutoLoadFolderLabel, QStringLiteral("F&older:"), filesGroup_);
    folder_ = MakeField(ids::kAutoLoadFolder, FieldKind::Text, filesGroup_);
    SetPathFieldWidth(folder_);
    browseFolder_ = MakeButton(ids::kAutoLoadBrowseFolder, QStringLiteral("&Browse"), filesGroup_);
    maskLabel_ = MakeLabel(ids::kAutoLoadMaskLabel, QStringLiteral("Mas&k (for example:  *.twk)"), filesGroup_);
    mask_ = MakeField(ids::kAutoLoadMask, FieldKind::Text, filesGroup_);
    // The buddies let the labels' mnemonics (&o, &k) move focus straight to their fields.
    folderLabel_->setBuddy(folder_);
    maskLabel_->setBuddy(mask_);
    filesLayout->addWidget(folderLabel_, 0, 0, 1, 2);
    filesLayout->addWidget(folder_, 1, 0);
    filesLayout->addWidget(browseFolder_, 1, 1);
    filesLayout->addWidget(maskLabel_, 2, 0, 1, 2);
    filesLayout->addWidget(mask_, 3, 0);
    layout->addWidget(filesGroup_);

    auto* after = new QGroupBox(QStringLiteral("Afte&r Auto Loading"), this);
    auto* afterLayout = new QGridLayout(after);
    topmost_ = MakeControl<QCheckBox>(ids::kAutoLoadTopmost, QStringLiteral("Make this window &topmost"), after);
    auto* move = MakeControl<QRadioButton>(ids::kAutoLoadMove, QStringLiteral("&Move the file"), after);
    auto* remove = MakeControl<QRadioButton>(ids::kAutoLoadDelete, QStringLiteral("&Delete the file"), after);
    afterLoading_.Add(move);
    afterLoading_.Add(remove);
    moveToLabel_ = MakeLabel(ids::kAutoLoadMoveToLabel, QStringLiteral("Move the file to the &folder:"), after);
    moveTo_ = MakeField(ids::kAutoLoadMoveToFolder, FieldKind::Text, after);
    SetPathFieldWidth(moveTo_);
    moveToLabel_->setBuddy(moveTo_);
    browseMoveTo_ = MakeButton(ids::kAutoLoadBrowseMoveTo, QStringLiteral("&Browse"), after);
    afterLayout->addWidget(topmost_, 0, 0, 1, 2);
    afterLayout->addWidget(move, 1, 0);
    afterLayout->addWidget(remove, 1, 1);
    afterLayout->addWidget(moveToLabel_, 2, 0, 1, 2);
    afterLayout->addWidget(moveTo_, 3, 0);
    afterLayout->addWidget(browseMoveTo_, 3, 1);
    layout->addWidget(after);
    AddOkCancel(*this, *layout);

    // Every control is read into the members before the enabling changes, so the members stay in
    // step with what was typed.
    mode_.OnClicked([this](int mode) {
        ReadMembers();
        EnableByMode(mode);
    });
    connect(select_, &QPushButton::clicked, this, [this] { OnSelectFile(); });
    connect(browseFolder_, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
    connect(browseMoveTo_, &QPushButton::clicked, this, [this] { OnBrowseMoveTo(); });
}

// For example, mode 0 enables the specific file row and disables the folder, mask and
// after-loading move controls, while mode 1 does the reverse. topmost_ is in no list, so it is
// never disabled.
void CAutoLoadingDlg::EnableByMode(int mode) {
    // Any mode but the specific file counts as a group; the topmost switch applies to both.
    const bool group = mode != 0;
    for (QWidget* w : {static_cast<QWidget*>(filesGroup_), static_cast<QWidget*>(folderLabel_),
                       static_cast<QWidget*>(folder_), static_cast<QWidget*>(browseFolder_),
                       static_cast<QWidget*>(maskLabel_), static_cast<QWidget*>(mask_)})
        w->setEnabled(group);
    for (QWidget* w : {static_cast<QWidget*>(specificGroup_), static_cast<QWidget*>(specificFile_),
                       static_cast<QWidget*>(select_)})
        w->setEnabled(!group);
    // Move or delete, and the move-to folder, only mean something for a group of files, so they
    // follow the group switch too.
    for (QWidget* w : {static_cast<QWidget*>(afterLoading_.Button(0)), static_cast<QWidget*>(afterLoading_.Button(1)),
                       static_cast<QWidget*>(moveToLabel_), static_cast<QWidget*>(moveTo_),
                       static_cast<QWidget*>(browseMoveTo_)})
        w->setEnabled(group);
}

// Enabling runs last, with the stored mode, so that the enabled controls match the radio just set.
void CAutoLoadingDlg::LoadControls() {
    folder_->setText(ToQt(m_strFolder));
    mask_->setText(ToQt(m_strMask));
    moveTo_->setText(ToQt(m_strMoveToFolder));
    specificFile_->setText(ToQt(m_strSpecificFile));
    afterLoading_.SetIndex(m_nAfterLoading);
    mode_.SetIndex(m_nMode);
    activate_->setChecked(m_bActivate);
    topmost_->setChecked(m_bTopmost);
    EnableByMode(m_nMode);
}

// No field is checked here: every text is taken as typed, and m_strOpenFilter is never read back
// from a control.
void CAutoLoadingDlg::ReadMembers() {
    m_strFolder = FromQt(folder_->text());
    m_strMask = FromQt(mask_->text());
    m_strMoveToFolder = FromQt(moveTo_->text());
    m_strSpecificFile = FromQt(specificFile_->text());
    m_nAfterLoading = afterLoading_.Index();
    m_nMode = mode_.Index();
    m_bActivate = activate_->isChecked();
    m_bTopmost = topmost_->isChecked();
}

void CAutoLoadingDlg::OnSelectFile() {
    // The prompt starts from the field's current text, not the member. Without an openFile
    // service, or on an empty result, nothing changes.
    if (!files_.openFile) return;
    const std::string path = files_.openFile(this, QStringLiteral("Select"), m_strOpenFilter, FromQt(specificFile_->text()));
    if (path.empty()) return;
    m_strSpecificFile = path;
    specificFile_->setText(ToQt(path));
}

void CAutoLoadingDlg::OnBrowseFolder() {
    // Reading first lets the prompt start from the typed folder. Only when the prompt reports true
    // is the field refreshed from the m_strFolder it filled.
    ReadMembers();
    if (PromptForFolder(files_, this, QStringLiteral("Select folder to auto load from"), m_strFolder))
        folder_->setText(ToQt(m_strFolder));
}

void CAutoLoadingDlg::OnBrowseMoveTo() {
    // Works the same way as the folder Browse, but for the move-to folder.
    ReadMembers();
    if (PromptForFolder(files_, this, QStringLiteral("Select folder to move files to"), m_strMoveToFolder))
        moveTo_->setText(ToQt(m_strMoveToFolder));
}

// The reader is unused because no field here can fail to be taken.
void CAutoLoadingDlg::ReadControls(FieldReader&) { ReadMembers(); }

bool CAutoLoadingDlg::DoModal() {
    // Only the modal run happens here; the controls are not loaded in this method.
    return RunModal(*this);
}

bool QtCommandDialogs::AutoLoading(AutoLoadingDialogData& d) {
    CAutoLoadingDlg dialog(Files(), Parent());
    dialog.m_strFolder = d.folder;
    dialog.m_strMask = d.mask;
    dialog.m_strMoveToFolder = d.moveToFolder;
    dialog.m_strSpecificFile = d.specificFile;
    dialog.m_nAfterLoading = d.afterLoading;
    dialog.m_nMode = d.mode;
    dialog.m_bActivate = d.activate;
    dialog.m_bTopmost = d.topmost;
    // The open filter is used only by Select and is not copied back.
    dialog.m_strOpenFilter = d.openFilter;
    if (!dialog.DoModal()) return false;
    d.folder = dialog.m_strFolder;
    d.mask = dialog.m_strMask;
    d.moveToFolder = dialog.m_strMoveToFolder;
    d.specificFile = dialog.m_strSpecificFile;
    d.afterLoading = dialog.m_nAfterLoading;
    d.mode = dialog.m_nMode;
    d.activate = dialog.m_bActivate;
    d.topmost = dialog.m_bTopmost;
    return true;
}

} // namespace rg
