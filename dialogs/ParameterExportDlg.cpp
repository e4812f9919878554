/*
 * Asks what to do with an existing batch parameter file. The dialog shows the path read-only, and
 * its Append and Delete buttons both accept the dialog while recording the choice in m_bAppend.
 * ExistingResultsFile wraps ParameterExport and turns the outcome into an ExistingResults value.
 */
#include "dialogs/ParameterExportDlg.h"

#include "dialogs/DialogKit.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/DialogIds.h"
#include "resources/ExportDialogIds.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rg {

CParameterExportDlg::CParameterExportDlg(QWidget* parent) : QDialog(parent) {
    SetControlId(this, ids::kParameterExportDialog);
    setWindowTitle(QStringLiteral("Parameter Export"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Batch Processing Export"), this);
    auto* column = new QVBoxLayout(box);
    fileName_ = new QLineEdit(box);
    fileName_->setReadOnly(true);
    SetControlId(fileName_, ids::kParameterExportFile);
    column->addWidget(fileName_);
    auto* text = new QLabel(QString::fromUtf8(kResultsFileExistsText), box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    layout->addWidget(box);

    auto* buttons = new QDialogButtonBox(this);
    auto* append = buttons->addButton(QStringLiteral("Append"), QDialogButtonBox::AcceptRole);
    // The destructive role only places the Delete button in the box; its own handler below decides
    // the outcome.
    auto* remove = buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::DestructiveRole);
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    SetControlId(append, ids::kAppend);
    SetControlId(remove, ids::kDelete);
    SetControlId(cancel, ids::kCancel);
    append->setDefault(true);
    // Each button's clicked handler ends the dialog itself and sets m_bAppend before accept, so
    // DoModal's caller can read the choice.
    connect(append, &QPushButton::clicked, this, [this] {
        m_bAppend = true;
        accept();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        m_bAppend = false;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool CParameterExportDlg::DoModal() {
    // The path is shown at each run, so m_strFileName must be set before DoModal.
    fileName_->setText(ToQt(m_strFileName));
    return RunModal(*this);
}

bool QtCommandDialogs::ParameterExport(ParameterExportDialogData& d) {
    CParameterExportDlg dialog(Parent());
    dialog.m_strFileName = d.fileName;
    dialog.m_bAppend = d.append;
    if (!dialog.DoModal()) return false;
    // Only the choice is copied back; the dialog never changes the file name.
    d.append = dialog.m_bAppend;
    return true;
}

ExistingResults QtCommandDialogs::ExistingResultsFile(const std::string& path) {
    // append starts true, matching Append as the default button.
    ParameterExportDialogData d{path, true};
    if (!ParameterExport(d)) return ExistingResults::Cancel;
    return d.append ? ExistingResults::Append : ExistingResults::Delete;
}

} // namespace rg
