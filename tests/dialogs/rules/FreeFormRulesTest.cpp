// The nominal point table: its texts, the rows it holds (up to the first gap), kept values that
// survive the 4-decimal texts untouched, edited cells read in the display unit; and the filter
// choice of a stored type.
#include "dialogs/rules/FreeFormRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace rg {
namespace {

TEST(FreeFormTable, CellTextsInMetricAndInchDisplay) {
    EXPECT_EQ(NominalXText(0.1, true), "0.1000");
    EXPECT_EQ(NominalZText(std::sin(0.1), true), "0.0998");
    EXPECT_EQ(NominalXText(25.4, false), "1.000000");
    EXPECT_EQ(NominalZText(0.0254, false), "1.000");
    EXPECT_DOUBLE_EQ(NominalXFromText("1", false).value_or(0), 25.4);
    EXPECT_DOUBLE_EQ(NominalZFromText("1000", false).value_or(0), 25.4);
    EXPECT_DOUBLE_EQ(NominalXFromText("0,25", true).value_or(0), 0.25);  // a decimal comma
    for (const char* bad : {"abc", "nan", "1.5mm", "1,2,3", ""}) {
        EXPECT_FALSE(NominalXFromText(bad, true)) << bad;  // no number is read as 0
        EXPECT_FALSE(NominalZFromText(bad, false)) << bad;
    }
}

// A table of texts; cells not listed are empty.
struct Table {
    std::map<std::pair<int, int>, NominalCell> cells;
    NominalCell operator()(int row, int column) const {
        auto it = cells.find({row, column});
        return it == cells.end() ? NominalCell{} : it->second;
    }
    void Fill(int rows) {
        for (int r = 0; r < rows; ++r) {
            cells[{r, 0}] = {NominalXText(0.1 * r, true), 0.1 * r};
            cells[{r, 1}] = {NominalZText(std::sin(0.1 * r), true), std::sin(0.1 * r)};
        }
    }
};

TEST(FreeFormTable, CountsTheConsecutiveCompleteRowsFromTheFirst) {
    struct Case {
        const char* what;
        int filled;
        int emptyRow, emptyColumn;  // -1: none
        int count;
    } cases[] = {
        {"construction values", 100, -1, -1, 100},
        {"z of row 51 emptied", 100, 50, 1, 50},
        {"first x emptied", 100, 0, 0, 0},
        {"every row", kNominalTableRows, -1, -1, kNominalTableRows},
        {"nothing", 0, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        t.Fill(c.filled);
        if (c.emptyRow >= 0) t.cells[{c.emptyRow, c.emptyColumn}] = {};
        std::vector<double> x, z;
        EXPECT_EQ(ReadTable(t, kNominalTableRows, true, x, z), c.count);
        ASSERT_EQ(x.size(), static_cast<std::size_t>(c.count));
        if (c.count > 0) {
            EXPECT_EQ(x.back(), 0.1 * (c.count - 1));  // kept: exactly, not to four decimals
            EXPECT_EQ(z.back(), std::sin(0.1 * (c.count - 1)));
        }
    }
}

TEST(FreeFormTable, EditedCellsAreReadInTheDisplayUnit) {
    Table t;
    t.Fill(3);
    t.cells[{1, 0}] = {"2", std::nullopt};
    t.cells[{2, 1}] = {"100", std::nullopt};
    std::vector<double> x, z;
    ASSERT_EQ(ReadTable(t, 10, false, x, z), 3);
    EXPECT_DOUBLE_EQ(x[1], 50.8);   // in to mm
    EXPECT_DOUBLE_EQ(z[2], 2.54);   // µin to µm
    EXPECT_EQ(z[1], std::sin(0.1));  // kept
}

// A cell that is no number ends the table there, as a gap does, and is the one OK names.
TEST(FreeFormTable, ACellThatIsNoNumberEndsTheTableAndIsNamed) {
    Table t;
    t.Fill(10);
    EXPECT_EQ(FirstUnreadableNominalCell(t, 10), std::nullopt);
    t.cells[{6, 1}] = {"0,5", std::nullopt};
    t.cells[{4, 1}] = {"n/a", std::nullopt};
    t.cells[{8, 0}] = {"x", std::nullopt};
    std::vector<double> x, z;
    EXPECT_EQ(ReadTable(t, 10, true, x, z), 4);
    EXPECT_EQ(FirstUnreadableNominalCell(t, 10), std::make_pair(4, 1));
    t.cells[{4, 1}] = {"", std::nullopt};  // a gap before the bad cell: the table ends at the gap
    EXPECT_EQ(FirstUnreadableNominalCell(t, 10), std::nullopt);
    t.cells[{4, 1}] = {"1,5", std::nullopt};
    EXPECT_EQ(ReadTable(t, 10, true, x, z), 8);
    EXPECT_DOUBLE_EQ(z[4], 1.5);
    EXPECT_DOUBLE_EQ(z[6], 0.5);
    EXPECT_EQ(FirstUnreadableNominalCell(t, 10), std::make_pair(8, 0));
}

TEST(FreeFormFilter, StoredTypesTheDialogCannotShowAreKeptUnlessTheUserChooses) {
    struct Case {
        int stored, choice;
        bool chosen;
        int back;
    } cases[] = {
        {1, 1, false, 1}, {3, 2, false, 3}, {99, 0, false, 99}, {0, 0, false, 0}, {2, 0, false, 2},
        {0, 0, true, 99}, {2, 1, true, 1}, {99, 2, true, 3},    {1, 0, true, 99},
    };
    for (const Case& c : cases) {
        if (!c.chosen) {
            EXPECT_EQ(FreeFormFilterChoice(c.stored), c.choice) << c.stored;
        }
        EXPECT_EQ(FreeFormFilterTypeFrom(c.choice, c.stored, c.chosen), c.back) << c.stored << " " << c.choice;
    }
}

} // namespace
} // namespace rg
