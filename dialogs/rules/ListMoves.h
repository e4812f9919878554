#pragma once
// The moves of the two-list picker (an available list and a selected list of item ids), on the
// ids in the order each list shows them. The picker refills its lists from the result and
// selects what the result names.
#include <string_view>
#include <vector>

namespace rg {

// Moving the chosen items of a source list to the end of a target list.
struct ListMove {
    std::vector<int> source;  // what stays, in its order
    std::vector<int> target;  // the old target, then the moved ids in source order
    std::vector<int> moved;   // the ids to select in the target
    int sourceSelection = -1; // index to select in the source: the first moved index, or the
                              // last item when that is now past the end; -1 when empty
};

// chosen: one flag per source item (true = selected in the list).
ListMove MoveChosen(const std::vector<int>& source, const std::vector<bool>& chosen, const std::vector<int>& target);
// Every source item moves; the target's first item is then selected.
ListMove MoveEvery(const std::vector<int>& source, const std::vector<int>& target);

// Up (or down) by one place: each chosen item with an unchosen neighbour before it (after it)
// takes that neighbour's place; items at the edge, or packed against it, stay. The flags move
// with their items.
void MoveChosenUp(std::vector<int>& ids, std::vector<bool>& chosen);
void MoveChosenDown(std::vector<int>& ids, std::vector<bool>& chosen);

struct PickerButtons {
    bool add = false, addAll = false, remove = false, removeAll = false, up = false, down = false, tolerance = false;
};

// Enabling from the two lists' sizes and selections: Up is off while the selection is one block
// from the first item, Down while it is one block to the last; both off without a selection.
PickerButtons PickerButtonStates(int availableCount, int availableChosen, const std::vector<bool>& selectedChosen);

// The order of a sorted list box: ignoring ASCII case, then by the bytes.
bool ListTextLess(std::string_view a, std::string_view b);

} // namespace rg
