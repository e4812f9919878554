/*
 * Runs a single-selection list of data sets and returns the chosen row. DoModalWithList appends
 * the given items to m_items, rebuilds the list from them and selects row 0. OK and a double click
 * both go through accept, which passes the selected row (or -1) and the item count to
 * DataSetChoice and stores the result in m_nChosen. SelectDataSet returns -1 on Cancel.
 */
#include "dialogs/DataSetSelectDlg.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ProfileDialogRules.h"
#include "dialogs/QtImporterDialogs.h"
#include "resources/ProfileDialogIds.h"

#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace rg {

CDataSetSelectDlg::CDataSetSelectDlg(QWidget* parent) : QDialog(parent) {
    SetControlId(this, ids::kDataSetSelectDialog);
    setWindowTitle(QStringLiteral("Vantry Profile Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Data Set Selection"), this);
    auto* groupLayout = new QVBoxLayout(group);
    list_ = new QListWidget(group);
    SetControlId(list_, ids::kDataSetList);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    groupLayout->addWidget(list_);
    layout->addWidget(group);
    AddOkCancel(*this, *layout);
    // A double click takes the same path as OK.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void CDataSetSelectDlg::accept() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // With no selection, -1 goes to DataSetChoice together with the row count.
    m_nChosen = DataSetChoice(selected.isEmpty() ? -1 : list_->row(selected.front()), list_->count());
    QDialog::accept();
}

bool CDataSetSelectDlg::DoModalWithList(const std::vector<std::string>& items) {
    // Items from an earlier call stay in front of the new ones; the list shows all of m_items.
    m_items.insert(m_items.end(), items.begin(), items.end());
    list_->clear();
    for (const std::string& item : m_items) list_->addItem(ToQt(item));  // plain text from the file
    if (list_->count() > 0) list_->setCurrentRow(0);
    return RunModal(*this);
}

int QtImporterDialogs::SelectDataSet(const std::vector<std::string>& items) {
    CDataSetSelectDlg dialog(parent_);
    // Cancel also yields -1.
    if (!dialog.DoModalWithList(items)) return -1;
    // OK on an empty selection is no choice: the reader refuses the file instead of reading
    // the data set at -1.
    return dialog.m_nChosen;
}

} // namespace rg
