// The free-form geometry: the table of nominal points with its units, the count up to the first
// gap, exact values for cells left alone (inch display too), edited cells read in the display
// unit, the filter type it cannot show kept, and the cutoff range.
#include "dialogs/FreeFormDlg.h"
#include "dialogs/ReceivingProfileWnd.h"
#include "dialogs/rules/FreeFormRules.h"
#include "resources/FormDialogIds.h"
#include "resources/ProfileDialogIds.h"
#include "tests/dialogs/FormDialogsTestSupport.h"

#include <QGroupBox>
#include <QHeaderView>

#include <cmath>

namespace rg {
namespace {

namespace freeFormId = ids::freeform;
using test::ClickButton;
using test::IsChecked;
using test::IsEnabled;

// Fixture for the free-form dialog tests, built on test::QtTest.
class FreeFormDialogTest : public test::QtTest {};

// The construction values: 100 points of z = sin x (µm) over x = 0 … 9.9 mm.
FreeFormDialogValues Construction(bool metric) {
    FreeFormDialogValues v;
    v.metric = metric;
    // The x and z values are computed exactly as the tests later recompute them, so exact equality
    // checks whether untouched cells keep their doubles.
    for (int i = 0; i < 100; ++i) {
        v.xMM.push_back(0.1 * i);
        v.zUM.push_back(std::sin(0.1 * i));
    }
    return v;
}

TEST_F(FreeFormDialogTest, TableShowsThePointsAndCountsUpToTheFirstGap) {
    FreeFormDlg dialog(nullptr, Construction(true), {});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Free Form Geometry"));
    QTableWidget* t = dialog.Table();
    // The table always has kNominalTableRows rows, however many points the values hold.
    EXPECT_EQ(t->rowCount(), kNominalTableRows);
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), QStringLiteral("X (mm)"));
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), QStringLiteral("Z (µm)"));
    EXPECT_EQ(t->item(99, 0)->text(), QStringLiteral("9.9000"));
    // sin 0.1 is 0.09983…, shown with four decimals as "0.0998".
    EXPECT_EQ(t->item(1, 1)->text(), QStringLiteral("0.0998"));
    EXPECT_EQ(dialog.ReadTable(), 100);
    // Blanking a single cell in row index 50 ends the count there: the 49 complete rows after the
    // gap are ignored.
    t->item(50, 1)->setText(QString());  // z of row 51
    ClickButton(&dialog, freeFormId::kUpdateGraph);
    EXPECT_EQ(dialog.ReadTable(), 50);
    dialog.accept();
    ASSERT_EQ(dialog.Values().xMM.size(), 50u);
    // The value comes from the stored double, not from the rounded text in the cell.
    EXPECT_EQ(dialog.Values().xMM[49], 0.1 * 49);  // exact, not the four decimals shown
    EXPECT_EQ(dialog.Values().zUM[49], std::sin(0.1 * 49));
}

TEST_F(FreeFormDialogTest, InchDisplayKeepsUntouchedPointsAndReadsEditedOnesInInches) {
    FreeFormDlg dialog(nullptr, Construction(false), {});
    QTableWidget* t = dialog.Table();
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), QStringLiteral("X (in)"));
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), QStringLiteral("Z (µin)"));
    // Row 10 holds x = 1.0 mm, so its text must match the inch formatting of NominalXText.
    EXPECT_EQ(t->item(10, 0)->text().toStdString(), NominalXText(1.0, false));
    // Edited cells are read in the display unit: 0.02 in is 0.508 mm, and 100 µin is 2.54 µm.
    t->item(3, 0)->setText(QStringLiteral("0.02"));
    t->item(4, 1)->setText(QStringLiteral("100"));
    dialog.accept();
    const FreeFormDialogValues& v = dialog.Values();
    ASSERT_EQ(v.xMM.size(), 100u);
    EXPECT_DOUBLE_EQ(v.xMM[3], 0.508);
    EXPECT_DOUBLE_EQ(v.zUM[4], 2.54);
    // Rows that were not edited keep their exact millimetre and micrometre values.
    for (int i : {0, 5, 99}) {
        EXPECT_EQ(v.xMM[static_cast<std::size_t>(i)], 0.1 * i);
        EXPECT_EQ(v.zUM[static_cast<std::size_t>(i)], std::sin(0.1 * i));
    }
}

// Cells are typed numbers: a decimal comma reads; a cell that is no number keeps the dialog open
// with its message, and never becomes a point at 0.
TEST_F(FreeFormDialogTest, ACellThatIsNoNumberKeepsTheDialogOpen) {
    FreeFormDlg dialog(nullptr, Construction(true), {});
    QTableWidget* t = dialog.Table();
    t->item(3, 0)->setText(QStringLiteral("0,35"));
    // "0,35" is accepted with its decimal comma, while "1.5um" is refused because of the trailing
    // unit.
    t->item(7, 1)->setText(QStringLiteral("1.5um"));
    QString message;
    test::AnswerNextBox(&message);
    dialog.accept();
    EXPECT_EQ(message, QStringLiteral("Please enter a number."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A refused cell becomes the current cell, so the user lands on the value to correct.
    EXPECT_EQ(t->currentRow(), 7);
    EXPECT_EQ(t->currentColumn(), 1);
    t->item(7, 1)->setText(QStringLiteral("1,5"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.Values().xMM.size(), 100u);
    EXPECT_DOUBLE_EQ(dialog.Values().xMM[3], 0.35);
    EXPECT_DOUBLE_EQ(dialog.Values().zUM[7], 1.5);
}

TEST_F(FreeFormDialogTest, FilterTypesItCannotShowAreKeptUntilTheUserChooses) {
    // stored is the filter type the values open with, click is the button pressed and type is the
    // filter type expected back. cutoff is the expected cutoff: 0.8 where no cutoff is typed, 2.5
    // where one is.
    struct Case {
        int stored;
        int click;  // filter button index, -1 none
        int type;
        double cutoff;
    } cases[] = {
        {0, -1, 0, 0.8},    // Gaussian opens as "No Filter" and stays Gaussian
        {2, -1, 2, 0.8},
        {0, 0, 99, 0.8},    // "No Filter" chosen: none, cutoff as it was
        {99, 1, 1, 2.5},
        {1, 2, 3, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " click " << c.click);
        FreeFormDialogValues v = Construction(true);
        v.filterType = c.stored;
        FreeFormDlg dialog(nullptr, v, {});
        // FreeFormFilterChoice maps a stored type to the button it opens on. A type the buttons
        // cannot show opens on button 0 yet comes back unchanged unless a button is clicked.
        EXPECT_TRUE(IsChecked(&dialog, freeFormId::kFilterButtons[FreeFormFilterChoice(c.stored)]));
        if (c.click >= 0) ClickButton(&dialog, freeFormId::kFilterButtons[c.click]);
        // The cutoff field is enabled only when the chosen or opened-on filter button is above 0,
        // "No Filter".
        EXPECT_EQ(IsEnabled(&dialog, freeFormId::kCutoff), c.click > 0 || (c.click < 0 && FreeFormFilterChoice(c.stored) > 0));
        if (c.click > 0) test::Type(&dialog, freeFormId::kCutoff, QStringLiteral("2.5"));
        dialog.accept();
        EXPECT_EQ(dialog.Values().filterType, c.type);
        EXPECT_EQ(dialog.Values().filterCutoffMM, c.cutoff);
    }
}

// Stored type 3 opens on a filter button above 0, so the cutoff field is open to typing.
TEST_F(FreeFormDialogTest, CutoffAbove1000IsRefusedAndTheSwitchesComeBack) {
    FreeFormDialogValues v = Construction(true);
    v.filterType = 3;
    FreeFormDlg dialog(nullptr, v, {});
    // The first data point field stays disabled until Fixed start is clicked.
    EXPECT_FALSE(IsEnabled(&dialog, freeFormId::kFirstDataPointX));
    test::Type(&dialog, freeFormId::kCutoff, QStringLiteral("1001"));
    QString message;
    test::AnswerNextBox(&message);
    dialog.accept();
    EXPECT_EQ(message, QStringLiteral("Please enter a number between 0 and 1000."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // 1000 is accepted because the top bound is inclusive.
    test::Type(&dialog, freeFormId::kCutoff, QStringLiteral("1000"));
    ClickButton(&dialog, freeFormId::kFixedStart);
    EXPECT_TRUE(IsEnabled(&dialog, freeFormId::kFirstDataPointX));
    test::Type(&dialog, freeFormId::kFirstDataPointX, QStringLiteral("1.5"));
    // No rotation clears allowTilt, and fit button 1 clears leastSquares.
    ClickButton(&dialog, freeFormId::kNoRotation);
    ClickButton(&dialog, freeFormId::kFitButtons[1]);
    dialog.accept();
    const FreeFormDialogValues& out = dialog.Values();
    EXPECT_EQ(out.filterCutoffMM, 1000.0);
    EXPECT_TRUE(out.fixedStart);
    EXPECT_EQ(out.firstDataPointXMM, 1.5);
    EXPECT_FALSE(out.allowTilt);
    EXPECT_FALSE(out.leastSquares);
}

// The limits are typed in µin in the axis limits dialog and kept in µm: 100 µin gives 2.54 µm and
// -200 µin gives -5.08 µm.
TEST_F(FreeFormDialogTest, YScalingAsksTheAxisLimitsDialogAndKeepsTheLimitsInMicrometres) {
    FreeFormDlg dialog(nullptr, Construction(false), {});
    QString title;
    test::WhenModalOpens([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QString::number(ids::kAxisLimitsDialog));
        if (auto* group = test::Control<QGroupBox>(modal, ids::kAxisLimitsGroup)) title = group->title();
        EXPECT_EQ(test::TextOf(modal, ids::kAxisLimitsMaximum), QStringLiteral("393.70"));  // 10 µm in µin
        EXPECT_EQ(test::TextOf(modal, ids::kAxisLimitsMaximumUnit), QStringLiteral("µin"));
        test::Type(modal, ids::kAxisLimitsMaximum, QStringLiteral("100"));
        test::Type(modal, ids::kAxisLimitsMinimum, QStringLiteral("-200"));
        ClickButton(modal, ids::kOk);
    });
    ClickButton(&dialog, freeFormId::kYScaling);
    EXPECT_EQ(title, QStringLiteral("Y Axis Limits"));
    dialog.accept();
    EXPECT_DOUBLE_EQ(dialog.Values().previewMaxYUM, 2.54);
    EXPECT_DOUBLE_EQ(dialog.Values().previewMinYUM, -5.08);
}

} // namespace
} // namespace rg
