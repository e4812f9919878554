/*
 * Builds the sag table export dialog from a Values record, lets the user pick the output file
 * through the injected file dialogs, and on OK reads the fields back into that record, which the
 * caller gets through Result(). The constructor lays out the controls and fills them from values_.
 * Browse only changes the file name field, and accept is the single place where values_ is
 * replaced.
 */
#include "dialogs/SagTableExportDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/KeptNumberFields.h"
#include "resources/DialogIds.h"
#include "resources/FormDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace rg {
namespace {

namespace id = ids::sagtable;

} // namespace

SagTableExportDlg::SagTableExportDlg(QWidget* parent, const Values& values, FileDialogs files)
    : QDialog(parent), values_(values), files_(std::move(files)) {
    setWindowTitle(QStringLiteral("Sag Table Export"));
    SetControlId(this, ids::kSagTableExportDialog);
    // Both length fields share one unit label text, chosen once from values_.metric; switching
    // units is not offered here.
    const QString unit = values_.metric ? QStringLiteral("mm") : QStringLiteral("in");

    auto* controls = new QGroupBox(QStringLiteral("Data Set &Controls"), this);
    auto* c = new QGridLayout(controls);
    spacing_ = MakeField(id::kSpacing, FieldKind::Number, controls);
    length_ = MakeField(id::kLength, FieldKind::Number, controls);
    auto* spacingLabel = new QLabel(QStringLiteral("Data Point &Spacing"), controls);
    spacingLabel->setBuddy(spacing_);
    auto* lengthLabel = new QLabel(QStringLiteral("Side &Length (symmetric)"), controls);
    lengthLabel->setBuddy(length_);
    auto* spacingUnit = new QLabel(unit, controls);
    SetControlId(spacingUnit, id::kSpacingUnit);
    auto* lengthUnit = new QLabel(unit, controls);
    SetControlId(lengthUnit, id::kLengthUnit);
    c->addWidget(spacingLabel, 0, 0);
    c->addWidget(spacing_, 0, 1);
    c->addWidget(spacingUnit, 0, 2);
    c->addWidget(lengthLabel, 1, 0);
    c->addWidget(length_, 1, 1);
    c->addWidget(lengthUnit, 1, 2);
    // The button order gives the group's index: 0 is positive x only, 1 is both sides, as
    // Values::side expects.
    const char* sideTexts[] = {"&Postive X Values Only", "&Negative && Postive X Values"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(sideTexts[i]), controls);
        SetControlId(b, id::kSideButtons[i]);
        side_.Add(b);
        c->addWidget(b, 2 + i, 0, 1, 3);
    }

    auto* destination = new QGroupBox(QStringLiteral("&Destination"), this);
    auto* d = new QGridLayout(destination);
    fileName_ = new QLineEdit(destination);
    SetControlId(fileName_, id::kFileName);
    // The name is read-only, so Browse is the only way to change it.
    fileName_->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("&Browse"), destination);
    SetControlId(browse, id::kBrowse);
    d->addWidget(fileName_, 0, 0);
    d->addWidget(browse, 0, 1);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(controls);
    layout->addWidget(destination);
    AddOkCancel(*this, *layout);

    // The fields are filled only after the layout is built, with the values the caller passed in.
    ShowKeptNumber(spacing_, values_.spacing);
    ShowKeptNumber(length_, values_.length);
    side_.SetIndex(values_.side);
    fileName_->setText(ToQt(values_.fileName));
}

void SagTableExportDlg::Browse() {
    std::error_code ec;
    const std::string current = FromQt(fileName_->text());
    // A name that does not exist (yet) is no place to start the chooser from.
    const std::string initial = !current.empty() && std::filesystem::exists(current, ec) ? current : std::string();
    // With no save function supplied, the default file dialogs are stored in files_, so later
    // calls reuse them.
    if (!files_.saveFile) files_ = DefaultFileDialogs();
    const std::string chosen = files_.saveFile(this, QStringLiteral("Save As"), kSagTableFileFilter, initial, QStringLiteral("csv"));
    // An empty result means the chooser was cancelled, so the current name is kept.
    if (!chosen.empty()) fileName_->setText(ToQt(chosen));
}

// Everything is read into a copy first: if a number field fails, values_ is untouched and
// returning without QDialog::accept keeps the dialog open for correction.
void SagTableExportDlg::accept() {
    FieldReader reader(this);
    Values v = values_;
    ReadKeptNumber(reader, spacing_, v.spacing);
    ReadKeptNumber(reader, length_, v.length);
    if (!reader.Ok()) return;
    v.side = side_.Index();
    v.fileName = FromQt(fileName_->text());
    values_ = v;
    QDialog::accept();
}

} // namespace rg
