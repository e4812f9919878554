/*
 * Moves parameters between an available and a selected list, with the model held as two id vectors
 * and an id-to-text map. After every change Refill rebuilds both QListWidgets, storing each item's
 * id in Qt::UserRole. Attach must come after the items are added, because it wires the buttons and
 * lists and then fills the lists. Add, Remove and the All variants all go through Move, which uses
 * the ListMoves rules, while Up and Down go through Shift. Every change ends in UpdateButtons,
 * which takes the button states from PickerButtonStates.
 */
#include "dialogs/ParamListPicker.h"

#include "dialogs/DialogKit.h"
#include "dialogs/rules/ListMoves.h"

#include <QSignalBlocker>
#include <algorithm>

namespace rg {

void CParamListPicker::AddAvailable(const std::string& text, int id) {
    texts_[id] = text;
    availableIds_.push_back(id);
}

void CParamListPicker::AddSelected(const std::string& text, int id) {
    texts_[id] = text;
    selectedIds_.push_back(id);
}

const std::string& CParamListPicker::ItemText(int id) const {
    // An unknown id yields a reference to a static empty string, so the caller never holds a
    // dangling reference.
    static const std::string none;
    const auto it = texts_.find(id);
    return it == texts_.end() ? none : it->second;
}

void CParamListPicker::SetItemText(int id, const std::string& text) {
    texts_[id] = text;
    // Before Attach the list pointers can be null; the loop condition skips them and only the map
    // changes.
    for (QListWidget* list : {c_.available, c_.selected}) {
        for (int i = 0; list && i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == id) list->item(i)->setText(ToQt(text));
    }
}

void CParamListPicker::Attach(const Controls& controls) {
    c_ = controls;
    for (QListWidget* list : {c_.available, c_.selected}) {
        // Both lists allow several items to be chosen at once, which Move, Shift and the button
        // states all take into account.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    }
    connect(c_.available, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
    connect(c_.selected, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });
    connect(c_.add, &QPushButton::clicked, this, [this] { Add(); });
    connect(c_.addAll, &QPushButton::clicked, this, [this] { AddAll(); });
    connect(c_.remove, &QPushButton::clicked, this, [this] { Remove(); });
    connect(c_.removeAll, &QPushButton::clicked, this, [this] { RemoveAll(); });
    connect(c_.up, &QPushButton::clicked, this, [this] { Up(); });
    connect(c_.down, &QPushButton::clicked, this, [this] { Down(); });
    connect(c_.tolerance, &QPushButton::clicked, this, [this] {
        // The item the edit is for becomes the current one: focus, highlight and edit agree.
        if (const int id = ToleranceItem(); id >= 0) MakeCurrent(c_.selected, id);
        if (tolerance_) tolerance_();
        UpdateButtons();
    });
    Refill();
    // At the start the first item of each list is highlighted, if the list has one.
    SelectIndex(c_.available, 0);
    SelectIndex(c_.selected, 0);
    UpdateButtons();
}

std::vector<int> CParamListPicker::AvailableInListOrder() const {
    std::vector<int> ids = availableIds_;
    // stable_sort keeps ids with equal texts in the order they were added. availableIds_ itself is
    // not reordered here.
    std::stable_sort(ids.begin(), ids.end(), [this](int a, int b) { return ListTextLess(ItemText(a), ItemText(b)); });
    return ids;
}

std::vector<bool> CParamListPicker::Chosen(const QListWidget* list) const {
    // One flag per row in list order. For the selected list this matches selectedIds_, because
    // Refill fills that list in model order.
    std::vector<bool> chosen(static_cast<std::size_t>(list->count()), false);
    for (int i = 0; i < list->count(); ++i) chosen[static_cast<std::size_t>(i)] = list->item(i)->isSelected();
    return chosen;
}

void CParamListPicker::Refill() {
    const auto fill = [this](QListWidget* list, const std::vector<int>& ids) {
        // Blocks signals so that clearing and refilling do not call UpdateButtons through
        // itemSelectionChanged halfway through the rebuild.
        const QSignalBlocker quiet(list);
        list->clear();
        for (int id : ids) {
            auto* item = new QListWidgetItem(ToQt(ItemText(id)), list);
            item->setData(Qt::UserRole, id);
        }
    };
    fill(c_.available, AvailableInListOrder());
    fill(c_.selected, selectedIds_);
}

void CParamListPicker::SelectIndex(QListWidget* list, int index) {
    // An index outside the list, for example on an empty list, selects nothing.
    if (index < 0 || index >= list->count()) return;
    SelectIds(list, {list->item(index)->data(Qt::UserRole).toInt()});
}

void CParamListPicker::SelectIds(QListWidget* list, const std::vector<int>& ids) {
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (std::find(ids.begin(), ids.end(), item->data(Qt::UserRole).toInt()) == ids.end()) continue;
        // Scrolls only when the item is not fully in view.
        if (!list->viewport()->rect().contains(list->visualItemRect(item)))
            list->scrollToItem(item, QAbstractItemView::PositionAtBottom);
        item->setSelected(true);
        if (!first) first = item;
    }
    // The keyboard starts from a highlighted item (Home, the arrows), never from one left over
    // from before the lists were refilled.
    if (first) list->setCurrentItem(first, QItemSelectionModel::NoUpdate);
}

void CParamListPicker::MakeCurrent(QListWidget* list, int id) {
    // Sets the current item without changing which items are highlighted.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == id) list->setCurrentItem(list->item(i), QItemSelectionModel::NoUpdate);
}

void CParamListPicker::Add() { Move(true, false); }
void CParamListPicker::Remove() { Move(false, false); }
void CParamListPicker::AddAll() { Move(true, true); }
void CParamListPicker::RemoveAll() { Move(false, true); }

void CParamListPicker::Move(bool toSelected, bool every) {
    std::vector<int>& sourceIds = toSelected ? availableIds_ : selectedIds_;
    std::vector<int>& targetIds = toSelected ? selectedIds_ : availableIds_;
    QListWidget* sourceList = toSelected ? c_.available : c_.selected;
    QListWidget* targetList = toSelected ? c_.selected : c_.available;
    // The available side moves in the order it shows, sorted by text.
    const std::vector<int> shown = toSelected ? AvailableInListOrder() : selectedIds_;
    const ListMove m = every ? MoveEvery(shown, targetIds) : MoveChosen(shown, Chosen(sourceList), targetIds);
    sourceIds = m.source;
    targetIds = m.target;
    Refill();
    SelectIds(targetList, m.moved);  // after a move of every item: the target's first
    // The rule decides which remaining source item is highlighted after the move.
    SelectIndex(sourceList, m.sourceSelection);
    UpdateButtons();
}

void CParamListPicker::Up() { Shift(MoveChosenUp); }
void CParamListPicker::Down() { Shift(MoveChosenDown); }

void CParamListPicker::Shift(void (*move)(std::vector<int>&, std::vector<bool>&)) {
    // The rule reorders the ids and their flags together, so afterwards the flags mark the chosen
    // items at their new places, and keep collects them to highlight again.
    std::vector<bool> chosen = Chosen(c_.selected);
    move(selectedIds_, chosen);
    std::vector<int> keep;
    for (std::size_t i = 0; i < selectedIds_.size(); ++i)
        if (chosen[i]) keep.push_back(selectedIds_[i]);
    Refill();
    SelectIds(c_.selected, keep);
    UpdateButtons();
}

int CParamListPicker::ToleranceItem() const {
    // Prefers the current item when it is also highlighted, otherwise the first highlighted one.
    // It returns -1 when nothing is highlighted or the picker is not attached.
    const QListWidgetItem* current = c_.selected ? c_.selected->currentItem() : nullptr;
    if (current && current->isSelected()) return current->data(Qt::UserRole).toInt();
    for (int i = 0; c_.selected && i < c_.selected->count(); ++i)
        if (c_.selected->item(i)->isSelected()) return c_.selected->item(i)->data(Qt::UserRole).toInt();
    return -1;
}

void CParamListPicker::UpdateButtons() {
    // Before Attach there are no buttons to update.
    if (!c_.available) return;
    const std::vector<bool> chosen = Chosen(c_.selected);
    const int availableChosen = static_cast<int>(c_.available->selectedItems().size());
    const PickerButtons b = PickerButtonStates(c_.available->count(), availableChosen, chosen);
    c_.add->setEnabled(b.add);
    c_.addAll->setEnabled(b.addAll);
    c_.remove->setEnabled(b.remove);
    c_.removeAll->setEnabled(b.removeAll);
    c_.up->setEnabled(b.up);
    c_.down->setEnabled(b.down);
    c_.tolerance->setEnabled(b.tolerance);
}

} // namespace rg
