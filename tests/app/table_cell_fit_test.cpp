// Every cell of the parameter table keeps its name, value and unit apart, in both unit systems,
// on screen and on the page: the bundled example with every parameter selected.
#include "analysis/document/RugolithDoc.h"
#include "app/views/ParameterTable.h"
#include "output/DocumentWiring.h"
#include "platform/core/ScriptedHost.h"
#include "tests/app/AppTestSupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace rg {
namespace {

// Fixture that loads the bundled example and turns it into the fullest table it can give: each
// catalogue parameter, up to the working list's capacity, is copied, selected and computed before
// any test runs.
class TableCellFit : public test::QtTest {
protected:
    void SetUp() override {
        state = MakeImporterState();
        doc.SetHost(&host);
        ConnectDocumentServices(doc, *state);
        ASSERT_TRUE(doc.LoadFile(std::string(RUGOLITH_EXAMPLES) + "/Example.twk"));
        // Every parameter of the catalogue, computed.
        doc.WorkingParameterCount = 0;
        // Both bounds are needed: the catalogue count stops the copy at the last real entry, and
        // kParameterCapacity keeps WorkingParameters within its fixed size. WorkingParameterCount
        // follows as i + 1, so it ends at whichever bound came first.
        for (int i = 0; i < doc.ParameterCount && i < kParameterCapacity; ++i) {
            doc.WorkingParameters[static_cast<std::size_t>(i)] = doc.Parameters[static_cast<std::size_t>(i)];
            doc.WorkingParameters[static_cast<std::size_t>(i)].Selected = true;
            doc.WorkingParameterCount = i + 1;
        }
        // Computing starts only once the working list is complete, and each parameter is computed
        // by its name.
        for (int i = 0; i < doc.WorkingParameterCount; ++i)
            doc.ComputeNamedParameter(doc.WorkingParameters[static_cast<std::size_t>(i)].Name);
    }
    void TearDown() override {
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    std::shared_ptr<ImporterState> state;
    ScriptedHost host;
    CRugolithDoc doc;
};

TEST_F(TableCellFit, NameValueAndUnitStayApartInEveryCell) {
    struct Page {
        int width, height, dpi, columns;
        bool printing;
    };
    for (const bool metric : {true, false}) {
        // One screen-sized picture (640 by 900 at 96 dpi, three columns) and one printed page
        // (2400 by 3000 at 300 dpi, five columns, printing on), each drawn in both unit systems.
        for (const Page page : {Page{640, 900, 96, 3, false}, Page{2400, 3000, 300, 5, true}}) {
            SCOPED_TRACE(testing::Message() << (metric ? "metric " : "inch ") << page.width);
            doc.Metric = metric;
            QImage image(page.width, page.height, QImage::Format_RGB32);
            // Dots per inch divided by 0.0254 gives dots per metre: 96 dpi becomes 3779 and 300
            // dpi becomes 11811. The table's fonts and the digit measured below then scale with
            // the page.
            image.setDotsPerMeterX(static_cast<int>(page.dpi / 0.0254));
            image.setDotsPerMeterY(static_cast<int>(page.dpi / 0.0254));
            image.fill(Qt::white);
            ParameterTableLayout layout;
            int digit = 0;
            {
                QPainter painter(&image);
                layout = DrawParameterTable(painter, GraphRect{0, 0, page.width, page.height}, doc, page.columns,
                                            page.printing);
                // The digit is measured on the image itself, so it has the same resolution as the
                // drawn text. The font is 75% of the row height and never below 1: a row height of
                // 20 gives 15.
                digit = QFontMetrics(MakeArialFont(std::max(1, layout.rowHeight * 75 / 100)), &image)
                            .horizontalAdvance(QLatin1Char('0'));
            }
            // More than 100 laid-out cells shows that the whole catalogue reached the table, not
            // just a first page of it.
            ASSERT_GT(layout.cells.size(), 100u);
            int values = 0;
            for (const ParameterTableLayout::CellTexts& cell : layout.cells) {
                SCOPED_TRACE(cell.name);
                // A cell with no value box has nothing to keep apart. It is neither checked nor
                // counted.
                if (cell.valueBox.isEmpty()) continue;
                ++values;
                // At least a digit's width between the name and the value.
                EXPECT_GE(cell.valueBox.left() - (cell.nameBox.left() + cell.nameBox.width()), digit);
                if (!cell.unitBox.isEmpty()) {
                    // The value's right edge may touch the unit's left edge but never pass it.
                    EXPECT_LE(cell.valueBox.left() + cell.valueBox.width(), cell.unitBox.left());
                }
            }
            // More than 80 checked cells keeps the skipped cells from emptying the test.
            EXPECT_GT(values, 80);
        }
    }
}

} // namespace
} // namespace rg
