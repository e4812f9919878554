#pragma once
// Two lists of items, the available ones (sorted by text) and the selected ones (in the user's
// order), with buttons to move items across and up and down. The moves themselves are the
// rules of ListMoves; this class keeps the ids and texts and shows them.
#include <QListWidget>
#include <QObject>
#include <QPushButton>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rg {

class CParamListPicker : public QObject {
public:
    explicit CParamListPicker(QObject* parent = nullptr) : QObject(parent) {}

    // Before Attach: the items of each side, in order.
    void AddAvailable(const std::string& text, int id);
    void AddSelected(const std::string& text, int id);

    struct Controls {
        QListWidget* available;
        QListWidget* selected;
        QPushButton *add, *addAll, *remove, *removeAll, *up, *down, *tolerance;
    };
    // Binds the controls, fills the lists, selects the first item of each and sets the buttons.
    void Attach(const Controls& controls);
    // What the Tolerance button runs (the owner's editor).
    void OnTolerance(std::function<void()> handler) { tolerance_ = std::move(handler); }

    // The selected side in its order.
    const std::vector<int>& SelectedIds() const { return selectedIds_; }
    const std::string& ItemText(int id) const;
    void SetItemText(int id, const std::string& text);
    // The item of the selected list a tolerance edit is for: the current item when it is
    // selected, else the first selected one; -1 without a selection.
    int ToleranceItem() const;

    void Add();
    void AddAll();
    void Remove();
    void RemoveAll();
    void Up();
    void Down();

private:
    std::vector<int> AvailableInListOrder() const;
    std::vector<bool> Chosen(const QListWidget* list) const;
    void Refill();
    // Add, Remove, Add All and Remove All: the chosen items (or every item) of one side to the
    // end of the other, selected there.
    void Move(bool toSelected, bool every);
    // Up or Down with the rule given; the moved items stay selected.
    void Shift(void (*move)(std::vector<int>&, std::vector<bool>&));
    // Selects the items with these ids, scrolling each into view as the lowest visible row; the
    // first of them becomes the current item.
    void SelectIds(QListWidget* list, const std::vector<int>& ids);
    // The item with this id becomes the current one; the selection stays.
    void MakeCurrent(QListWidget* list, int id);
    void SelectIndex(QListWidget* list, int index);
    void UpdateButtons();

    std::unordered_map<int, std::string> texts_;
    std::vector<int> selectedIds_;
    std::vector<int> availableIds_;
    Controls c_{};
    std::function<void()> tolerance_;
};

} // namespace rg
