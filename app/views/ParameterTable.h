#pragma once
// Layout and drawing of the parameter table: two description lines, then column by column the
// asphere results, the selected parameters in the user's order, the selected bearing-ratio rows
// and the selected Htp rows. Screen, copy and the report page all draw through these.
#include "graphics/GraphPrimitives.h"

#include <QColor>
#include <QRect>
#include <string>
#include <vector>

class QPainter;

namespace rg {

class CRugolithDoc;

// Column counts outside this range come only from a damaged settings file; they are pulled in.
inline constexpr int kMinParameterColumns = 1;
inline constexpr int kMaxParameterColumns = 16;
int ClampParameterColumns(int columns);

struct ParameterTableLayout {
    int columns = 1;
    int columnWidth = 0;
    int gap = 0;
    int rowHeight = 0;
    int rowCount = 0;       // rows of the whole table
    int rowsPerColumn = 0;
    int height = 0;         // table height: rowHeight x (rowsPerColumn + 4) + rowHeight / 2
    // Where each cell's first row put its name, value and unit (filled by DrawParameterTable;
    // an empty box for a text not drawn).
    struct CellTexts {
        std::string name;
        QRect nameBox, valueBox, unitBox;
    };
    std::vector<CellTexts> cells;
};

// Column width w = trunc(width / ((c + 1) / 3 + c)), gap w / 3, row height w / 7.
ParameterTableLayout LayoutParameterTable(int width, const CRugolithDoc& doc, int columns);

inline const QColor kHighlightColour{128, 0, 0};
inline const QColor kAlternateRowColour{96, 96, 96};

// Draws the table into r with the given column count (the document's ParameterColumns is not
// touched, so the report page can force its own). Refreshes the document's form and filter texts.
// Returns the layout used.
ParameterTableLayout DrawParameterTable(QPainter& painter, const GraphRect& r, CRugolithDoc& doc, int columns,
                                        bool printing);

} // namespace rg
