/*
 * Tests the parameter-selection dialog, which moves parameter entries between an available list
 * and an ordered selected list, and opens a tolerance dialog for the highlighted selected entry.
 * The available list is kept sorted ignoring case. Each test fills the dialog from a fixture of
 * six available entries, three of them also selected. It then drives the dialog by list ids,
 * buttons, keys and mouse clicks, either directly with RunWith or through QtCommandDialogs with a
 * callback that fires when the modal opens. Helper functions read a list's texts or selected texts
 * and set an exact selection; the ParameterSelection results show that button 1 accepts and button
 * 2 cancels.
 */
#include "dialogs/ParamSelectDlg.h"

#include "dialogs/QtCommandDialogs.h"
#include "dialogs/ToleranceDlg.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QTest>

namespace rg {
namespace {

using namespace param_select_ids;

// Builds an entry whose inch value is its metric value times inchFactor; the defaults pair µm with
// µin, and the fixture overrides them only for RSm (mm, in, 0.0393…).
ParameterEntry Entry(const char* name, const char* unit = "µm", const char* inchUnit = "µin",
                     double inchFactor = 39.37007874015748) {
    ParameterEntry e;
    e.Name = name;
    e.MetricUnit = unit;
    e.InchUnit = inchUnit;
    e.InchFactor = inchFactor;
    return e;
}

// Returns each item's text in list order, or an empty vector when no list has that id, so a
// missing control fails the comparison instead of crashing.
std::vector<std::string> Texts(const QObject* root, int id) {
    std::vector<std::string> texts;
    const auto* list = FindControl<QListWidget>(root, id);
    for (int i = 0; list && i < list->count(); ++i) texts.push_back(FromQt(list->item(i)->text()));
    return texts;
}

// Same walk as Texts but keeps only selected items, still in list order, so a multi-selection
// compares as e.g. {"Rq", "wa"} however it was made.
std::vector<std::string> Chosen(const QObject* root, int id) {
    std::vector<std::string> texts;
    const auto* list = FindControl<QListWidget>(root, id);
    for (int i = 0; list && i < list->count(); ++i)
        if (list->item(i)->isSelected()) texts.push_back(FromQt(list->item(i)->text()));
    return texts;
}

// Clears first so the given rows end up the only selected ones; unlike the readers it does not
// check for a missing list or an out-of-range row.
void ChooseOnly(const QObject* root, int id, std::initializer_list<int> rows) {
    auto* list = FindControl<QListWidget>(root, id);
    list->clearSelection();
    for (int row : rows) list->item(row)->setSelected(true);
}

using Strings = std::vector<std::string>;

// Shared data: only Ra carries a tolerance, a bilateral one from 0.1 to 0.8, and RSm alone uses mm
// and in. Rq, Pt and Rz start selected in an unsorted order, so the checks can tell the selected
// side's given order from the available side's sorting.
class ParamSelectDialogTest : public test::QtTest {
protected:
    ParamSelectDialogTest() {
        ParameterEntry ra = Entry("Ra");
        ra.Toleranced = ra.BilateralTol = true;
        ra.MetricLowerTolLimit = 0.1;
        ra.MetricUpperTolLimit = 0.8;
        data.available = {Entry("Pt"), Entry("Rq"), ra, Entry("Rz"), Entry("wa"), Entry("RSm", "mm", "in", 0.03937007874015748)};
        data.selected = {Entry("Rq"), Entry("Pt"), Entry("Rz")};
    }
    ParameterSelectionDialogData data;
    QtCommandDialogs dialogs{nullptr, {}};
};

TEST_F(ParamSelectDialogTest, ListsShowTheTolerancesTheAvailableSideSortedIgnoringCase) {
    CParamSelectDlg dialog;
    dialog.m_all = data.available;
    dialog.m_selected = data.selected;
    test::RunWith<CParamSelectDlg>(dialog, [](CParamSelectDlg& d) {
        // Only entries not already selected appear: Ra before RSm because case is ignored (ra <
        // rsm), wa last; Ra's bilateral tolerance is appended as both limits with two decimals.
        EXPECT_EQ(Texts(&d, kAvailable), (Strings{"Ra (0.10µm, 0.80µm)", "RSm", "wa"}));
        // The selected side keeps the order it was given, unsorted.
        EXPECT_EQ(Texts(&d, kSelected), (Strings{"Rq", "Pt", "Rz"}));
        // The first item of each list is selected; Up is off for the first item.
        EXPECT_EQ(Chosen(&d, kAvailable), Strings{"Ra (0.10µm, 0.80µm)"});
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"Rq"});
        EXPECT_FALSE(test::Enabled(&d, kUp));
        EXPECT_TRUE(test::Enabled(&d, kDown) && test::Enabled(&d, kAdd) && test::Enabled(&d, kTolerance));
        // Button 2 cancels, which closes the dialog.
        test::Click(&d, 2);
    });
}

TEST_F(ParamSelectDialogTest, MovesUpDownAndAcrossFollowTheirSelectionRules) {
    CParamSelectDlg dialog;
    dialog.m_all = data.available;
    dialog.m_selected = data.selected;
    test::RunWith<CParamSelectDlg>(dialog, [](CParamSelectDlg& d) {
        // With rows 0 and 1 chosen the block already touches the top, so Up is off and even a
        // direct Up call must change nothing.
        ChooseOnly(&d, kSelected, {0, 1});
        EXPECT_FALSE(test::Enabled(&d, kUp));
        d.Picker().Up();  // packed at the top: nothing moves
        EXPECT_EQ(Texts(&d, kSelected), (Strings{"Rq", "Pt", "Rz"}));
        ChooseOnly(&d, kSelected, {1});
        EXPECT_TRUE(test::Enabled(&d, kUp));
        // Pt moves above Rq and stays chosen, so the two Downs below carry it to the bottom, where
        // Down turns off.
        test::Click(&d, kUp);
        EXPECT_EQ(Texts(&d, kSelected), (Strings{"Pt", "Rq", "Rz"}));
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"Pt"});
        test::Click(&d, kDown);
        test::Click(&d, kDown);
        EXPECT_EQ(Texts(&d, kSelected), (Strings{"Rq", "Rz", "Pt"}));
        EXPECT_FALSE(test::Enabled(&d, kDown));

        // Removing the last item selects the new last one; the removed item is selected on the
        // available side, in its sorted place.
        test::Click(&d, kRemove);
        EXPECT_EQ(Texts(&d, kSelected), (Strings{"Rq", "Rz"}));
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"Rz"});
        EXPECT_EQ(Texts(&d, kAvailable), (Strings{"Pt", "Ra (0.10µm, 0.80µm)", "RSm", "wa"}));
        EXPECT_EQ(Chosen(&d, kAvailable), Strings{"Pt"});

        // A double click adds; Add All and Remove All empty one side.
        auto* available = FindControl<QListWidget>(&d, kAvailable);
        // The available side now reads Pt, Ra, RSm, wa, so row 3 is wa.
        ChooseOnly(&d, kAvailable, {3});
        emit available->itemDoubleClicked(available->item(3));
        EXPECT_EQ(Texts(&d, kSelected), (Strings{"Rq", "Rz", "wa"}));
        EXPECT_EQ(Chosen(&d, kAvailable), Strings{"RSm"});  // the index of the moved item is past the end
        test::Click(&d, kRemoveAll);
        EXPECT_TRUE(Texts(&d, kSelected).empty());
        // With the selected side empty, Remove, Remove All and Tolerance all turn off.
        EXPECT_FALSE(test::Enabled(&d, kRemoveAll) || test::Enabled(&d, kRemove) || test::Enabled(&d, kTolerance));
        test::Click(&d, kAddAll);
        EXPECT_TRUE(Texts(&d, kAvailable).empty());
        EXPECT_FALSE(test::Enabled(&d, kAddAll));
        // Add All moved all six fixture entries across.
        EXPECT_EQ(Texts(&d, kSelected).size(), 6u);
        test::Click(&d, 2);
    });
}

// The current item (where the keyboard is), the highlight and what Tolerance opens are one item,
// whether the user moves with the keys or clicks.
TEST_F(ParamSelectDialogTest, TheCurrentItemIsTheHighlightedOneAndToleranceOpensIt) {
    CParamSelectDlg dialog;
    dialog.m_all = data.available;
    dialog.m_selected = data.selected;
    test::RunWith<CParamSelectDlg>(dialog, [](CParamSelectDlg& d) {
        auto* list = FindControl<QListWidget>(&d, kSelected);
        // Clicks Tolerance, reads the name the nested tolerance dialog shows and cancels it with
        // button 2, so each call reports which entry Tolerance acts on without changing anything.
        const auto toleranceOpens = [&d] {
            std::string name;
            test::WithNestedModal([&] { test::Click(&d, kTolerance); },
                                  [&name](QWidget* tolerance) {
                                      name = test::Text(tolerance, tolerance_ids::kName);
                                      test::Click(tolerance, 2);
                                  });
            return name;
        };
        // Gives an empty string when there is no current item, so a lost current item fails the
        // comparisons plainly.
        const auto current = [list] { return list->currentItem() ? FromQt(list->currentItem()->text()) : std::string(); };
        // Clicks the centre of the row's visual rectangle with the given modifiers, so the list's
        // own mouse selection handling runs as it would for a user.
        const auto click = [list](int row, Qt::KeyboardModifiers keys = {}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(list->item(row)).center());
        };

        // An added item is highlighted at the end of the list, and the keyboard is there too.
        ChooseOnly(&d, kAvailable, {2});
        test::Click(&d, kAdd);
        EXPECT_EQ(Texts(&d, kSelected), (Strings{"Rq", "Pt", "Rz", "wa"}));
        // The list takes the keyboard (as by Tab or a mnemonic); the event is sent itself, so that
        // no window system has to activate the dialog first.
        list->setFocus();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(list, &focusIn);
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"wa"});
        EXPECT_EQ(current(), "wa");

        // Home moves the current item and the single selection together to the first row.
        QTest::keyClick(list, Qt::Key_Home);
        EXPECT_EQ(current(), "Rq");
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"Rq"});
        EXPECT_EQ(toleranceOpens(), "Rq");

        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"Pt"});
        EXPECT_EQ(toleranceOpens(), "Pt");

        // A plain click replaces the selection with row 2, Rz.
        click(2);
        EXPECT_EQ(current(), "Rz");
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"Rz"});
        EXPECT_EQ(toleranceOpens(), "Rz");

        // Up moves the highlighted item; the keyboard goes with it.
        test::Click(&d, kUp);
        EXPECT_EQ(Texts(&d, kSelected), (Strings{"Rq", "Rz", "Pt", "wa"}));
        EXPECT_EQ(current(), "Rz");
        // End selects wa alone again, the starting point for the control clicks below.
        QTest::keyClick(list, Qt::Key_End);
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"wa"});

        // A control click that takes the current item out of the selection leaves Tolerance to
        // the one still highlighted, which becomes the current item.
        click(0, Qt::ControlModifier);
        EXPECT_EQ(Chosen(&d, kSelected), (Strings{"Rq", "wa"}));
        EXPECT_EQ(toleranceOpens(), "Rq");
        click(0, Qt::ControlModifier);
        EXPECT_EQ(Chosen(&d, kSelected), Strings{"wa"});
        EXPECT_EQ(toleranceOpens(), "wa");
        EXPECT_EQ(current(), "wa");
        test::Click(&d, 2);
    });
}

TEST_F(ParamSelectDialogTest, OkReturnsTheOrderAndTheEditedToleranceAndCancelReturnsNothing) {
    const ParameterSelectionDialogData before = data;
    // Clicks Up with the first row chosen, then cancels; ParameterSelection must return false and
    // leave data.selected as it was, Rq first.
    QPointer<QTimer> cancel = test::WhenModalOpens([](QWidget* modal) {
        test::Click(modal, kUp);
        test::Click(modal, 2);
    });
    EXPECT_FALSE(dialogs.ParameterSelection(data));
    // Deletes the watcher's timer if it still exists; QPointer yields null once it is gone, and
    // delete on null does nothing.
    delete cancel.data();
    EXPECT_EQ(data.selected.size(), before.selected.size());
    EXPECT_EQ(data.selected[0].Name, "Rq");

    QPointer<QTimer> edit = test::WhenModalOpens([](QWidget* modal) {
        ChooseOnly(modal, kSelected, {1});  // Pt
        test::WithNestedModal([&] { test::Click(modal, kTolerance); },
                              [](QWidget* tolerance) {
                                  EXPECT_EQ(test::Text(tolerance, tolerance_ids::kName), "Pt");
                                  // Upper-only with an upper limit of 5 gives a one-sided
                                  // tolerance, listed with a single limit as "Pt (5.00µm)".
                                  test::Click(tolerance, tolerance_ids::kUpperOnlyRadio);
                                  test::TypeInto(test::Field(tolerance, tolerance_ids::kUpper), QStringLiteral("5"));
                                  test::Click(tolerance, 1);
                              });
        EXPECT_EQ(Texts(modal, kSelected), (Strings{"Rq", "Pt (5.00µm)", "Rz"}));
        // Pt moves to the top before OK, so the result checks the order and the edited tolerance
        // together.
        test::Click(modal, kUp);
        test::Click(modal, 1);
    });
    EXPECT_TRUE(dialogs.ParameterSelection(data));
    delete edit.data();
    ASSERT_EQ(data.selected.size(), 3u);
    EXPECT_EQ(data.selected[0].Name, "Pt");
    EXPECT_TRUE(data.selected[0].Toleranced);
    EXPECT_FALSE(data.selected[0].BilateralTol);
    EXPECT_DOUBLE_EQ(data.selected[0].MetricUpperTolLimit, 5.0);
    EXPECT_EQ(data.selected[1].Name, "Rq");
    // The tolerance lives on the parameter's row of the whole list too.
    EXPECT_TRUE(data.available[0].Toleranced);
    EXPECT_EQ(data.available[0].Name, "Pt");
}

TEST_F(ParamSelectDialogTest, ImperialTolerancesAreShownAndEditedInInches) {
    // With inch units each shown value is the metric value times the entry's InchFactor.
    data.metric = false;
    data.available[5].Toleranced = true;
    data.available[5].MetricUpperTolLimit = 0.1;  // RSm, mm
    data.selected.push_back(data.available[5]);
    QPointer<QTimer> edit = test::WhenModalOpens([](QWidget* modal) {
        // 0.1 mm × 0.03937… = 0.003937 in, listed with four decimals as 0.0039.
        EXPECT_EQ(Texts(modal, kSelected).back(), "RSm (0.0039in)");
        // Row 3 is RSm, appended after Rq, Pt and Rz.
        ChooseOnly(modal, kSelected, {3});
        test::WithNestedModal([&] { test::Click(modal, kTolerance); },
                              [](QWidget* tolerance) {
                                  // The tolerance dialog shows the same inch value with more
                                  // digits than the list.
                                  EXPECT_EQ(test::Text(tolerance, tolerance_ids::kUpper), "0.00393701");
                                  test::TypeInto(test::Field(tolerance, tolerance_ids::kUpper), QStringLiteral("0.01"));
                                  test::Click(tolerance, 1);
                              });
        test::Click(modal, 1);
    });
    EXPECT_TRUE(dialogs.ParameterSelection(data));
    delete edit.data();
    // The typed 0.01 in converts back as 0.01 / 0.03937… = 0.254 mm.
    EXPECT_NEAR(data.selected.back().MetricUpperTolLimit, 0.254, 1e-12);
}

} // namespace
} // namespace rg
