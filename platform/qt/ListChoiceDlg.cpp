/*
 * Builds a modal dialog that lists the given strings under a plain-text prompt, with OK and
 * Cancel, and reports which row the user picked. The constructor lays out the widgets and connects
 * OK and a double click on an item to accept, and Cancel to reject. Choose then runs the dialog
 * and reads the single selection back.
 */
#include "platform/qt/ListChoiceDlg.h"

#include "resources/DialogIds.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

namespace rg {

ListChoiceDlg::ListChoiceDlg(const std::string& caption, const std::string& prompt,
                             const std::vector<std::string>& items, int initialIndex, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QString::fromStdString(prompt), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const std::string& item : items) list_->addItem(QString::fromStdString(item));
    // An index outside 0..count-1 leaves no row current, so pressing OK straight away gives -1
    // from Choose. Examples are -1, or any index when there are no items.
    if (initialIndex >= 0 && initialIndex < list_->count()) list_->setCurrentRow(initialIndex);
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kOk));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(ids::kCancel));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int ListChoiceDlg::Choose() {
    if (exec() != QDialog::Accepted) return -1;
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // Single selection means at most one item is selected; its row in the list is the answer.
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

} // namespace rg
