/*
 * Builds and runs the "Batch Processing" dialog through the ExchangeDialog pair LoadControls and
 * ReadControls. LoadControls copies the members into the controls. ReadControls reads them back
 * and checks the typed paths and the point limit with a FieldReader. ReadMembers runs before each
 * browse button and radio click, so edits already typed survive and a browser starts from the
 * typed path. QtCommandDialogs::BatchProcessing copies a BatchProcessingDialogData into the dialog
 * and back out only on OK.
 */
#include "dialogs/BatchProcessingDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/FolderDialog.h"
#include "dialogs/QtCommandDialogs.h"
#include "output/BatchProcessing.h"
#include "output/ParameterCsv.h"
#include "resources/DialogIds.h"
#include "resources/UnattendedDialogIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace rg {

namespace {

// The same title serves both the source folder and the export folder browsers.
constexpr const char* kProfileFolderTitle = "Select the folder containing the profiles.";

// A path with its caption above and its button beside it; typed text is taken as it stands.
QLineEdit* AddPathRow(QGridLayout& grid, const QString& caption, int fieldId, int buttonId, const QString& buttonText,
                      QWidget* parent, QPushButton*& button) {
    // Each call adds two rows below those already in the grid: the caption across both columns,
    // then the field and its button.
    const int row = grid.rowCount();
    auto* label = new QLabel(caption, parent);
    auto* field = MakeField(fieldId, FieldKind::Text, parent);
    SetPathFieldWidth(field);
    label->setBuddy(field);
    button = MakeControl<QPushButton>(buttonId, buttonText, parent);
    // Keeps the browse buttons from becoming the dialog's default, so Enter in a field goes to OK
    // instead of opening a browser.
    button->setAutoDefault(false);
    grid.addWidget(label, row, 0, 1, 2);
    grid.addWidget(field, row + 1, 0);
    grid.addWidget(button, row + 1, 1);
    return field;
}

} // namespace

CBatchProcessingDlg::CBatchProcessingDlg(FileDialogs files, QWidget* parent)
    : ExchangeDialog(parent), files_(std::move(files)), reduce_(this) {
    SetControlId(this, ids::kBatchProcessingDialog);
    setWindowTitle(QStringLiteral("Batch Processing"));
    auto* layout = new QVBoxLayout(this);

    auto* config = new QGroupBox(QStringLiteral("Batch Processing Configuration"), this);
    auto* configGrid = new QGridLayout(config);
    QPushButton* selectSource = nullptr;
    QPushButton* selectResults = nullptr;
    QPushButton* selectExport = nullptr;
    source_ = AddPathRow(*configGrid, QStringLiteral("&Load all files from:"), ids::kBatchSourceFolder,
                         ids::kBatchSelectSource, QStringLiteral("Select &Folder"), config, selectSource);
    results_ = AddPathRow(*configGrid, QStringLiteral("&Export Results to:"), ids::kBatchResultsFile,
                          ids::kBatchSelectResults, QStringLiteral("&Select File"), config, selectResults);
    saveImages_ = MakeControl<QCheckBox>(ids::kBatchSaveImages, QStringLiteral("Save profile images to destination folder."), config);
    configGrid->addWidget(saveImages_, configGrid->rowCount(), 0, 1, 2);
    layout->addWidget(config);

    auto* profiles = new QGroupBox(QStringLiteral("Profile Export"), this);
    auto* profileGrid = new QGridLayout(profiles);
    exportFolder_ = AddPathRow(*profileGrid, QStringLiteral("Export Profiles to:"), ids::kBatchExportFolder,
                               ids::kBatchSelectExportFolder, QStringLiteral("&Select Folder"), profiles, selectExport);
    // Every profile checkbox is parented to the "Profile Export" group.
    auto box = [profiles](int id, const char* text) { return MakeControl<QCheckBox>(id, QString::fromUtf8(text), profiles); };
    direct_ = box(ids::kBatchExportDirect, "Direct (Raw) Profile");
    formSuppressed_ = box(ids::kBatchExportFormSuppressed, "Form Suppressed Profile");
    primary_ = box(ids::kBatchExportPrimary, "Primary Profile");
    waviness_ = box(ids::kBatchExportWaviness, "Waviness Profile");
    roughness_ = box(ids::kBatchExportRoughness, "Roughness Profile");
    closing_ = box(ids::kBatchExportClosing, "Closing Profile (Wvoid, Wvdd)");
    opening_ = box(ids::kBatchExportOpening, "Opening Profile (Wcvx)");
    int row = profileGrid->rowCount();
    // One row per profile kind, spanning both columns, in this fixed order.
    for (QCheckBox* kind : {direct_, formSuppressed_, primary_, waviness_, roughness_, closing_, opening_})
        profileGrid->addWidget(kind, row++, 0, 1, 2);
    auto* all = MakeControl<QRadioButton>(ids::kBatchAllPoints, QStringLiteral("Export &all points"), profiles);
    auto* reduced = MakeControl<QRadioButton>(ids::kBatchReducedPoints, QStringLiteral("Export a &reduced number of points"), profiles);
    // The order of Add gives the indices: 0 for all points and 1 for reduced, matching m_nReduce.
    reduce_.Add(all);
    reduce_.Add(reduced);
    profileGrid->addWidget(all, row++, 0, 1, 2);
    profileGrid->addWidget(reduced, row++, 0, 1, 2);
    auto* limitLabel = new QLabel(QStringLiteral("Not to &exceed:"), profiles);
    maxPoints_ = MakeField(ids::kBatchMaxPoints, FieldKind::Integer, profiles);
    limitLabel->setBuddy(maxPoints_);
    profileGrid->addWidget(limitLabel, row, 0);
    profileGrid->addWidget(maxPoints_, row, 1);
    layout->addWidget(profiles);
    AddOkCancel(*this, *layout);

    // Choosing "reduced" enables the limit and selects its text so it can be typed over at once;
    // choosing "all" disables it.
    reduce_.OnClicked([this](int index) {
        ReadMembers();
        EnableMaxPoints(index);
        if (index == 1) {
            maxPoints_->setFocus();
            maxPoints_->selectAll();
        }
    });
    connect(selectSource, &QPushButton::clicked, this, [this] { OnSelectSourceFolder(); });
    connect(selectResults, &QPushButton::clicked, this, [this] { OnSelectResultsFile(); });
    connect(selectExport, &QPushButton::clicked, this, [this] { OnSelectExportFolder(); });
}

// Only index 1 enables the limit; 0 and the unset -1 both leave it disabled.
void CBatchProcessingDlg::EnableMaxPoints(int reduce) { maxPoints_->setEnabled(reduce == 1); }

void CBatchProcessingDlg::LoadControls() {
    source_->setText(ToQt(m_strSourceFolder));
    results_->setText(ToQt(m_strResultsFile));
    exportFolder_->setText(ToQt(m_strExportFolder));
    saveImages_->setChecked(m_bSaveImages);
    closing_->setChecked(m_bExportClosing);
    direct_->setChecked(m_bExportDirect);
    formSuppressed_->setChecked(m_bExportFormSuppressed);
    opening_->setChecked(m_bExportOpening);
    primary_->setChecked(m_bExportPrimary);
    roughness_->setChecked(m_bExportRoughness);
    waviness_->setChecked(m_bExportWaviness);
    reduce_.SetIndex(m_nReduce);
    // The limit is shown even when disabled, so the previous value is there if the user switches
    // to reduced.
    maxPoints_->setText(FormatFieldInteger(m_nMaxPoints));
    EnableMaxPoints(m_nReduce);
}

// Everything but the point limit, which only OK checks.
void CBatchProcessingDlg::ReadMembers() {
    m_strSourceFolder = FromQt(source_->text());
    m_strResultsFile = FromQt(results_->text());
    m_strExportFolder = FromQt(exportFolder_->text());
    m_bSaveImages = saveImages_->isChecked();
    m_bExportClosing = closing_->isChecked();
    m_bExportDirect = direct_->isChecked();
    m_bExportFormSuppressed = formSuppressed_->isChecked();
    m_bExportOpening = opening_->isChecked();
    m_bExportPrimary = primary_->isChecked();
    m_bExportRoughness = roughness_->isChecked();
    m_bExportWaviness = waviness_->isChecked();
    m_nReduce = reduce_.Index();
}

void CBatchProcessingDlg::OnSelectSourceFolder() {
    // Reading first makes a path typed into the field the browser's starting folder.
    ReadMembers();
    CFolderDialog dialog(files_, QString::fromUtf8(kProfileFolderTitle), m_strSourceFolder, this);
    // On Cancel the field keeps whatever was typed.
    if (dialog.DoModal() != kFolderDialogOk) return;
    m_strSourceFolder = dialog.GetFolderPath();
    source_->setText(ToQt(m_strSourceFolder));
}

void CBatchProcessingDlg::OnSelectExportFolder() {
    ReadMembers();
    CFolderDialog dialog(files_, QString::fromUtf8(kProfileFolderTitle), m_strExportFolder, this);
    if (dialog.DoModal() != kFolderDialogOk) return;
    m_strExportFolder = dialog.GetFolderPath();
    exportFolder_->setText(ToQt(m_strExportFolder));
}

void CBatchProcessingDlg::OnSelectResultsFile() {
    ReadMembers();
    // Rows are appended to the file: choosing one that exists is asked about when the run starts.
    const auto& choose = files_.appendFile ? files_.appendFile : files_.saveFile;
    // With neither chooser available the button does nothing.
    if (!choose) return;
    // "csv" is passed as the default extension for a name typed without one.
    const std::string path = choose(this, QStringLiteral("Save As"), kParameterFileFilter, m_strResultsFile, QStringLiteral("csv"));
    // An empty path means the user cancelled, so the typed text stays.
    if (path.empty()) return;
    m_strResultsFile = path;
    results_->setText(ToQt(path));
}

namespace {
// A folder the run can use as it stands: a full path to a folder that is there.
bool IsUsableFolder(const std::string& folder) {
    // The error_code overload makes an unreadable or missing path give false instead of throwing.
    std::error_code ec;
    const std::filesystem::path path(folder);
    // A relative path is refused even if it exists relative to the working folder; an empty text
    // is not absolute and so is refused too.
    return path.is_absolute() && std::filesystem::is_directory(path, ec);
}
} // namespace

void CBatchProcessingDlg::ReadControls(FieldReader& read) {
    ReadMembers();
    // Typed paths are checked here, so that a wrong one can be mended without starting again.
    read.Require(IsUsableFolder(m_strSourceFolder), kBatchMissingSourceText + m_strSourceFolder, source_);
    // An empty results name is refused before its folder is looked at.
    read.Require(!m_strResultsFile.empty(), kBatchNoResultsFileText, results_);
    const std::filesystem::path results(m_strResultsFile);
    // A bare name lies in the folder processed; any other needs its folder.
    if (results.has_parent_path())
        read.Require(IsUsableFolder(results.parent_path().string()),
                     kBatchMissingResultsFolderText + results.parent_path().string(), results_);
    // The export folder is checked only when at least one profile kind is ticked; with none
    // ticked, any text passes.
    const bool exporting = m_bExportClosing || m_bExportDirect || m_bExportFormSuppressed || m_bExportOpening ||
                           m_bExportPrimary || m_bExportRoughness || m_bExportWaviness;
    if (exporting)
        read.Require(IsUsableFolder(m_strExportFolder), kBatchMissingExportFolderText + m_strExportFolder, exportFolder_);
    // Starting from the stored value means that when all points are exported, the limit is not
    // read and keeps its last value.
    int maxPoints = m_nMaxPoints;
    // The limit divides the points of an export: only a positive one can be taken.
    if (m_nReduce == 1) read.IntegerInRange(maxPoints_, maxPoints, 1, kBatchDefaultMaxPoints);
    // The member changes only when every check passed, so a refused OK leaves the stored limit
    // alone.
    if (read.Ok()) m_nMaxPoints = maxPoints;
}

bool CBatchProcessingDlg::DoModal() {
    return RunModal(*this);
}

bool QtCommandDialogs::BatchProcessing(BatchProcessingDialogData& d) {
    // The dialog takes its file choosers and parent from this command object.
    CBatchProcessingDlg dialog(Files(), Parent());
    dialog.m_strSourceFolder = d.sourceFolder;
    dialog.m_strResultsFile = d.resultsFile;
    dialog.m_strExportFolder = d.exportFolder;
    dialog.m_bSaveImages = d.saveImages;
    dialog.m_bExportClosing = d.exportClosing;
    dialog.m_bExportDirect = d.exportDirect;
    dialog.m_bExportFormSuppressed = d.exportFormSuppressed;
    dialog.m_bExportOpening = d.exportOpening;
    dialog.m_bExportPrimary = d.exportPrimary;
    dialog.m_bExportRoughness = d.exportRoughness;
    dialog.m_bExportWaviness = d.exportWaviness;
    dialog.m_nReduce = d.reduce;
    dialog.m_nMaxPoints = d.maxPoints;
    // On Cancel nothing is copied back, so d keeps its values from before the dialog.
    if (!dialog.DoModal()) return false;
    d.sourceFolder = dialog.m_strSourceFolder;
    d.resultsFile = dialog.m_strResultsFile;
    d.exportFolder = dialog.m_strExportFolder;
    d.saveImages = dialog.m_bSaveImages;
    d.exportClosing = dialog.m_bExportClosing;
    d.exportDirect = dialog.m_bExportDirect;
    d.exportFormSuppressed = dialog.m_bExportFormSuppressed;
    d.exportOpening = dialog.m_bExportOpening;
    d.exportPrimary = dialog.m_bExportPrimary;
    d.exportRoughness = dialog.m_bExportRoughness;
    d.exportWaviness = dialog.m_bExportWaviness;
    d.reduce = dialog.m_nReduce;
    d.maxPoints = dialog.m_nMaxPoints;
    return true;
}

} // namespace rg
