// The picker's moves and button rules on item ids.
#include "dialogs/rules/ListMoves.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

using Ids = std::vector<int>;
using Flags = std::vector<bool>;

// MoveChosen appends the chosen items, in source order, after what the target already holds, and
// keeps the rest in the source. For "middle", items 2 and 4 go after 9, leaving {1, 3}, and the
// selection is index 1, where item 2 stood. For "the last", item 3 stood at index 2, but only two
// items stay, so the selection is 1, the new last row. A source that is emptied or left untouched
// gets -1.
TEST(ListMoves, MovedItemsGoToTheEndAndTheSourceSelectsAtTheFirstMovedIndex) {
    struct Case {
        const char* what;
        Ids source;
        Flags chosen;
        Ids stays, target;
        int sourceSelection;
    } cases[] = {
        {"middle", {1, 2, 3, 4}, {false, true, false, true}, {1, 3}, {9, 2, 4}, 1},
        {"the last", {1, 2, 3}, {false, false, true}, {1, 2}, {9, 3}, 1},
        {"everything chosen", {1, 2}, {true, true}, {}, {9, 1, 2}, -1},
        {"nothing chosen", {1, 2}, {false, false}, {1, 2}, {9}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListMove m = MoveChosen(c.source, c.chosen, {9});
        EXPECT_EQ(m.source, c.stays);
        EXPECT_EQ(m.target, c.target);
        // Every case starts the target as the single item 9, so the moved items are the target
        // without its first entry.
        EXPECT_EQ(m.moved, Ids(c.target.begin() + 1, c.target.end()));
        EXPECT_EQ(m.sourceSelection, c.sourceSelection);
    }
    // MoveEvery empties the source and appends all of it; with both lists empty, nothing is
    // reported as moved.
    const ListMove all = MoveEvery({4, 5, 6}, {1});
    EXPECT_TRUE(all.source.empty());
    EXPECT_EQ(all.target, (Ids{1, 4, 5, 6}));
    EXPECT_EQ(all.moved, Ids{1});  // the first item of the target is selected
    EXPECT_TRUE(MoveEvery({}, {}).moved.empty());
}

// An item moves only when its neighbour on that side is unchosen, so a chosen block already at the
// end stays put. In "packed and loose", 1 has nothing above it and stays, while 4 steps over 3,
// giving {1, 2, 4, 3}. In "block up", 2 and 3 both pass 1, giving {2, 3, 1, 4}.
TEST(ListMoves, UpAndDownMoveEachChosenItemPastOneUnchosenNeighbour) {
    struct Case {
        const char* what;
        bool up;
        Ids ids;
        Flags chosen;
        Ids after;
        Flags chosenAfter;
    } cases[] = {
        {"second up", true, {1, 2, 3}, {false, true, false}, {2, 1, 3}, {true, false, false}},
        {"first two stay", true, {1, 2, 3}, {true, true, false}, {1, 2, 3}, {true, true, false}},
        {"block up", true, {1, 2, 3, 4}, {false, true, true, false}, {2, 3, 1, 4}, {true, true, false, false}},
        {"packed and loose", true, {1, 2, 3, 4}, {true, false, false, true}, {1, 2, 4, 3}, {true, false, true, false}},
        {"last down stays", false, {1, 2, 3}, {false, false, true}, {1, 2, 3}, {false, false, true}},
        {"block down", false, {1, 2, 3, 4}, {false, true, true, false}, {1, 4, 2, 3}, {false, false, true, true}},
        {"two apart down", false, {1, 2, 3, 4}, {true, false, true, false}, {2, 1, 4, 3}, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ids ids = c.ids;
        Flags chosen = c.chosen;
        // The flags are moved together with their items, so the selection follows them.
        if (c.up) MoveChosenUp(ids, chosen);
        else MoveChosenDown(ids, chosen);
        EXPECT_EQ(ids, c.after);
        EXPECT_EQ(chosen, c.chosenAfter);
    }
}

// Each expected row is aggregate-initialised, so its seven values bind to the PickerButtons
// members in declaration order; the empty braces of "nothing anywhere" value-initialise them all.
TEST(ListMoves, ButtonsFollowTheSelections) {
    struct Case {
        const char* what;
        int available, availableChosen;
        Flags selected;
        PickerButtons expected;
    } cases[] = {
        {"nothing anywhere", 0, 0, {}, {}},
        {"first two chosen", 3, 1, {true, true, false}, {true, true, true, true, false, true, true}},
        {"second alone", 3, 0, {false, true, false}, {false, true, true, true, true, true, true}},
        {"last block", 0, 0, {false, true, true}, {false, false, true, true, true, false, true}},
        {"two blocks", 0, 0, {true, false, true}, {false, false, true, true, true, true, true}},
        {"none chosen", 2, 0, {false, false}, {false, true, false, true, false, false, false}},
        {"all chosen", 0, 0, {true, true}, {false, false, true, true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PickerButtons b = PickerButtonStates(c.available, c.availableChosen, c.selected);
        // Members are compared one at a time so that a failure names the button that differs.
        EXPECT_EQ(b.add, c.expected.add);
        EXPECT_EQ(b.addAll, c.expected.addAll);
        EXPECT_EQ(b.remove, c.expected.remove);
        EXPECT_EQ(b.removeAll, c.expected.removeAll);
        EXPECT_EQ(b.up, c.expected.up);
        EXPECT_EQ(b.down, c.expected.down);
        EXPECT_EQ(b.tolerance, c.expected.tolerance);
    }
}

TEST(ListMoves, SortedListsIgnoreCase) {
    // Ordinal order would put "RzJIS" before "Rzi".
    EXPECT_TRUE(ListTextLess("Rzi", "RzJIS"));
    EXPECT_FALSE(ListTextLess("RzJIS", "Rzi"));
    // A prefix sorts before any longer text that starts with it.
    EXPECT_TRUE(ListTextLess("Ra", "Ra (0.10µm)"));
    // Case is ignored here: 'c' before 't' decides, although 'P' precedes 'p' by byte value.
    EXPECT_TRUE(ListTextLess("pc", "Pt"));
    EXPECT_FALSE(ListTextLess("Ra", "Ra"));
    EXPECT_TRUE(ListTextLess("RA", "Ra"));  // equal ignoring case: by the bytes, so the order is total
}

} // namespace
} // namespace rg
