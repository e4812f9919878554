/*
 * Computes the two-list picker's moves on id vectors in display order. It moves chosen or all
 * items between lists, shifts chosen items by one place, sets the button enabling and gives a
 * case-blind text order.
 */
#include "dialogs/rules/ListMoves.h"

#include "platform/core/TextCase.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace rg {

ListMove MoveChosen(const std::vector<int>& source, const std::vector<bool>& chosen, const std::vector<int>& target) {
    ListMove m;
    m.target = target;
    int firstMoved = -1;
    for (std::size_t i = 0; i < source.size(); ++i) {
        // Flags past the end of chosen count as unchosen.
        if (i < chosen.size() && chosen[i]) {
            if (firstMoved < 0) firstMoved = static_cast<int>(i);
            m.target.push_back(source[i]);
            m.moved.push_back(source[i]);
        } else {
            m.source.push_back(source[i]);
        }
    }
    if (!m.source.empty()) {
        const int last = static_cast<int>(m.source.size()) - 1;
        // As an example, take source 10, 20, 30, 40 with indexes 1 and 3 chosen: 10, 30 remain and
        // index 1 is selected. Choosing only index 3 leaves three items and selects the last one,
        // index 2.
        m.sourceSelection = firstMoved < 0 ? -1 : std::min(firstMoved, last);
    }
    return m;
}

ListMove MoveEvery(const std::vector<int>& source, const std::vector<int>& target) {
    ListMove m;
    m.target = target;
    m.target.insert(m.target.end(), source.begin(), source.end());
    if (!m.target.empty()) m.moved.push_back(m.target.front());
    return m;
}

void MoveChosenUp(std::vector<int>& ids, std::vector<bool>& chosen) {
    chosen.resize(ids.size(), false);
    // One forward pass moves a whole block. With flags F, T, T on a, b, c the list becomes b, a, c
    // and then b, c, a, because each swap leaves the unchosen item behind the next chosen one.
    for (std::size_t i = 1; i < ids.size(); ++i) {
        if (chosen[i] && !chosen[i - 1]) {
            std::swap(ids[i], ids[i - 1]);
            chosen[i - 1] = true;
            chosen[i] = false;
        }
    }
}

void MoveChosenDown(std::vector<int>& ids, std::vector<bool>& chosen) {
    chosen.resize(ids.size(), false);
    // Runs from the end, so a block moves down as a whole.
    for (std::size_t i = ids.size(); i-- > 1;) {
        if (chosen[i - 1] && !chosen[i]) {
            std::swap(ids[i], ids[i - 1]);
            chosen[i] = true;
            chosen[i - 1] = false;
        }
    }
}

PickerButtons PickerButtonStates(int availableCount, int availableChosen, const std::vector<bool>& selectedChosen) {
    PickerButtons b;
    const int n = static_cast<int>(selectedChosen.size());
    int first = -1, last = -1, count = 0;
    for (int i = 0; i < n; ++i) {
        if (!selectedChosen[i]) continue;
        if (first < 0) first = i;
        last = i;
        ++count;
    }
    // Flags T, T, F form one block from index 0, so Up is off and Down is on; T, F, T is not one
    // block and enables both.
    const bool oneBlock = count > 0 && last - first + 1 == count;
    b.add = availableChosen > 0;
    b.addAll = availableCount > 0;
    b.remove = b.tolerance = count > 0;
    b.removeAll = n > 0;
    b.up = count > 0 && !(oneBlock && first == 0);
    b.down = count > 0 && !(oneBlock && last == n - 1);
    return b;
}

bool ListTextLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = UpperAscii(a[i]), y = UpperAscii(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Texts that differ only in case fall back to byte order, so "A" sorts before "a" and the
    // order stays total.
    return a < b;
}

} // namespace rg
