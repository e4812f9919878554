// The bearing-ratio and Htp sheets: row enabling, the tolerance editor of a row, and OK and
// Cancel through the commands' dialog interface.
#include "dialogs/BearingRatioSheet.h"
#include "dialogs/HtpSheet.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/ToleranceDlg.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>

#include <array>
#include <set>

namespace rg {
namespace {

// Drives the bearing-ratio and Htp sheets as a user would. Each test arms test::WhenModalOpens
// with a callback that inspects and edits the open sheet, then calls the QtCommandDialogs method
// that shows the sheet modally, and afterwards checks the returned bool and the data struct. The
// watcher has to be armed before the call, because the call blocks until the callback clicks
// button 1 (OK, returns true) or button 2 (Cancel, returns false). Page, Box and Label look
// controls up by the ids in the page-id tables, and SetTolerance drives the nested tolerance
// dialog of one row.
QWidget* Page(QWidget* sheet, int pageId) { return FindControl<QWidget>(sheet, pageId); }
QCheckBox* Box(QWidget* page, int id) { return FindControl<QCheckBox>(page, id); }
QString Label(QWidget* page, int id) { return FindControl<QLabel>(page, id)->text(); }

// Sets a tolerance through the row's Tolerance button.
void SetTolerance(QWidget* page, int buttonId, int typeRadio, const char* lower, const char* upper,
                  std::string* name = nullptr) {
    // The first lambda opens the row's tolerance dialog. The second runs while that nested modal
    // is showing, and it closes the dialog, so the row's text is updated from the limits chosen
    // there.
    test::WithNestedModal([&] { test::Click(page, buttonId); },
                          [&](QWidget* dialog) {
                              // The name field is read before anything changes. It carries the
                              // row's level as it stood when the button was clicked, e.g. "Dpt:
                              // 2.00    Off: 5.00" after 2 was typed as the depth.
                              if (name) *name = test::Text(dialog, tolerance_ids::kName);
                              // Both limits typed while editable, then the type chosen.
                              test::Click(dialog, tolerance_ids::kUpperAndLowerRadio);
                              test::TypeInto(test::Field(dialog, tolerance_ids::kLower), QString::fromUtf8(lower));
                              test::TypeInto(test::Field(dialog, tolerance_ids::kUpper), QString::fromUtf8(upper));
                              // Only this last radio decides which of the typed limits count:
                              // bilateral keeps both, upper-only keeps just the upper.
                              test::Click(dialog, typeRadio);
                              // Button 1 accepts the tolerance dialog and hands its limits to the
                              // row.
                              test::Click(dialog, 1);
                          });
}

// The dialogs object is built from nullptr and an empty second argument, and the tests reach the
// sheets only through its BearingRatio and Htp methods.
class RowSheetsTest : public test::QtTest {
protected:
    QtCommandDialogs dialogs{nullptr, {}};
};

// A repeated id makes seen.insert return false, so the check fails and names the page's dialog id
// and the repeated id. Each row's ids are checked against other rows and also against the
// page-wide radios and buttons, so FindControl cannot land on the wrong control.
TEST_F(RowSheetsTest, EveryPageHasDistinctControlIds) {
    for (const BearingRatioPageIds* ids : {&PrimaryBearingRatioPageIds(), &RoughnessBearingRatioPageIds()}) {
        std::set<int> seen{ids->firstRadio, ids->secondRadio, ids->displayAll, ids->clearAll};
        for (const BearingRatioRowIds& r : ids->rows)
            for (int id : {r.active, r.mean, r.label, r.position, r.offset, r.tolerance, r.text})
                EXPECT_TRUE(seen.insert(id).second) << ids->dialog << " " << id;
    }
    for (const HtpPageIds* ids : {&PrimaryHtpPageIds(), &RoughnessHtpPageIds()}) {
        // The Htp pages have no display-as radios, so only Display All and Clear All seed the set.
        std::set<int> seen{ids->displayAll, ids->clearAll};
        for (const HtpRowIds& r : ids->rows)
            for (int id : {r.display, r.upper, r.lower, r.tolerance, r.text})
                EXPECT_TRUE(seen.insert(id).second) << ids->dialog << " " << id;
    }
}

TEST_F(RowSheetsTest, BearingRatioRowsEnableByActiveAndMeanReferenced) {
    // Row 0 is active and mean-referenced at depth 0.5, and row 1 is active only. Roughness row 2
    // holds a bilateral 10 to 20 tolerance that the sheet must show as text.
    BearingRatioDialogData d;
    d.primary[0].Selected = true;
    d.primary[0].MeanReferenced = true;
    d.primary[0].DepthUM = 0.5;
    d.primary[1].Selected = true;
    d.roughness[2].Toleranced = true;
    d.roughness[2].BilateralTol = true;
    d.roughness[2].MetricLowerTolLimit = 10;
    d.roughness[2].MetricUpperTolLimit = 20;
    // A copy is taken before the sheet opens so flags can be compared after Cancel.
    const BearingRatioDialogData before = d;
    // The callback runs once the sheet is modal and ends it with Cancel, so no edit made here may
    // reach d.
    QPointer<QTimer> watcher = test::WhenModalOpens([](QWidget* sheet) {
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Bearing Ratio"));
        const BearingRatioPageIds& p = PrimaryBearingRatioPageIds();
        QWidget* page = Page(sheet, p.dialog);
        const BearingRatioRowIds& r0 = p.rows[0];
        // A mean-referenced row is labelled Height and shows its stored depth 0.5 as typed text.
        // Its offset stays disabled.
        EXPECT_EQ(Label(page, r0.label), QStringLiteral("Height"));
        EXPECT_EQ(test::Text(page, r0.position), "0.5");
        EXPECT_FALSE(test::Enabled(page, r0.offset));
        EXPECT_TRUE(test::Enabled(page, r0.position) && test::Enabled(page, r0.tolerance));
        // Unticking Active disables position and tolerance right away, before any OK.
        Box(page, r0.active)->click();  // off
        EXPECT_FALSE(test::Enabled(page, r0.position) || test::Enabled(page, r0.tolerance));
        const BearingRatioRowIds& r1 = p.rows[1];
        // A row that is not mean-referenced reads Depth with its offset enabled. Ticking Mean
        // switches the row to Height and disables the offset.
        EXPECT_EQ(Label(page, r1.label), QStringLiteral("Depth"));
        EXPECT_TRUE(test::Enabled(page, r1.offset));
        Box(page, r1.mean)->click();
        EXPECT_EQ(Label(page, r1.label), QStringLiteral("Height"));
        EXPECT_FALSE(test::Enabled(page, r1.offset));
        // Display All ticks every row with its enabling; Clear All unticks them.
        test::Click(page, p.displayAll);
        for (const BearingRatioRowIds& r : p.rows) EXPECT_TRUE(Box(page, r.active)->isChecked() && test::Enabled(page, r.position));
        test::Click(page, p.clearAll);
        for (const BearingRatioRowIds& r : p.rows) EXPECT_FALSE(Box(page, r.active)->isChecked() || test::Enabled(page, r.tolerance));
        const BearingRatioPageIds& q = RoughnessBearingRatioPageIds();
        // Roughness row 2's limits 10 and 20 appear with one decimal inside parentheses.
        EXPECT_EQ(test::Text(Page(sheet, q.dialog), q.rows[2].text), "(10.0 20.0)");
        test::Click(sheet, 2);
    });
    EXPECT_FALSE(dialogs.BearingRatio(d));
    delete watcher.data();
    EXPECT_TRUE(d.primary[0].Selected);  // Cancel hands nothing back
    // Compared with the copy made before the sheet opened.
    EXPECT_TRUE(d.primary[0].MeanReferenced == before.primary[0].MeanReferenced);
}

TEST_F(RowSheetsTest, BearingRatioOkReturnsRowsToleranceAndDisplayAs) {
    BearingRatioDialogData d;
    // Row 3 is active with depth 1.25 and offset 5, so the tolerance name below carries both
    // numbers.
    d.primary[3].Selected = true;
    d.primary[3].DepthUM = 1.25;
    d.primary[3].OffsetPercent = 5;
    QPointer<QTimer> watcher = test::WhenModalOpens([](QWidget* sheet) {
        const BearingRatioPageIds& p = PrimaryBearingRatioPageIds();
        QWidget* page = Page(sheet, p.dialog);
        // Typing 2 replaces 1.25, and the tolerance dialog opened next already shows the new
        // depth.
        test::TypeInto(test::Field(page, p.rows[3].position), QStringLiteral("2"));
        std::string name;
        SetTolerance(page, p.rows[3].tolerance, tolerance_ids::kUpperAndLowerRadio, "100", "100", &name);
        EXPECT_EQ(name, "Dpt: 2.00    Off: 5.00");  // the level as typed
        // With both limits typed as 100, the row ends with 99.0 as lower and 100.0 as upper. These
        // are the values d receives on OK.
        EXPECT_EQ(test::Text(page, p.rows[3].text), "(99.0 100.0)");
        // The first radio gives primaryDisplayAs 0 after OK. The roughness page keeps its own
        // setting, which comes back as 1.
        test::Click(page, p.firstRadio);  // "Tpa"
        const BearingRatioPageIds& q = RoughnessBearingRatioPageIds();
        QWidget* rough = Page(sheet, q.dialog);
        // Roughness row 9 is ticked first so that its offset and tolerance are enabled for
        // editing.
        Box(rough, q.rows[9].active)->click();
        test::TypeInto(test::Field(rough, q.rows[9].offset), QStringLiteral("12.5"));
        // Upper-only with 20 and 80: the typed lower 20 is dropped, and the row shows 0.0 to 80.0.
        SetTolerance(rough, q.rows[9].tolerance, tolerance_ids::kUpperOnlyRadio, "20", "80");
        EXPECT_EQ(test::Text(rough, q.rows[9].text), "(0.0 80.0)");
        test::Click(sheet, 1);
    });
    EXPECT_TRUE(dialogs.BearingRatio(d));
    delete watcher.data();
    // The typed 2 has replaced the 1.25 stored before the sheet opened.
    EXPECT_DOUBLE_EQ(d.primary[3].DepthUM, 2.0);
    EXPECT_TRUE(d.primary[3].Toleranced && d.primary[3].BilateralTol);
    EXPECT_DOUBLE_EQ(d.primary[3].MetricLowerTolLimit, 99.0);
    EXPECT_DOUBLE_EQ(d.primary[3].MetricUpperTolLimit, 100.0);
    EXPECT_EQ(d.primaryDisplayAs, 0);
    EXPECT_EQ(d.roughnessDisplayAs, 1);
    EXPECT_TRUE(d.roughness[9].Selected);
    EXPECT_DOUBLE_EQ(d.roughness[9].OffsetPercent, 12.5);
    EXPECT_DOUBLE_EQ(d.roughness[9].MetricLowerTolLimit, 0.0);
    EXPECT_DOUBLE_EQ(d.roughness[9].MetricUpperTolLimit, 80.0);
}

TEST_F(RowSheetsTest, AFieldThatIsNoNumberBringsItsPageToTheFront) {
    BearingRatioDialogData d;
    bool stayedOpen = false;
    int shownPage = -1;
    std::string message;
    QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* sheet) {
        const BearingRatioPageIds& q = RoughnessBearingRatioPageIds();
        QWidget* rough = Page(sheet, q.dialog);
        // Text that is no number goes into a field on the roughness page, which is the sheet's
        // second tab.
        test::TypeInto(test::Field(rough, q.rows[4].position), QStringLiteral("deep"));
        auto* tabs = sheet->findChild<QTabWidget*>();
        // The first tab is brought to the front so the check below can show that the sheet
        // switched tabs by itself.
        tabs->setCurrentIndex(0);
        // AnswerMessage dismisses the message box raised by OK and returns its text.
        message = test::AnswerMessage([&] { test::Click(sheet, 1); });
        // Read while the callback still runs: an OK with an unreadable field must leave the sheet
        // open.
        stayedOpen = sheet->isVisible();
        shownPage = tabs->currentIndex();
        // Only Cancel closes the sheet here, so BearingRatio returns false.
        test::Click(sheet, 2);
    });
    EXPECT_FALSE(dialogs.BearingRatio(d));
    delete watcher.data();
    EXPECT_EQ(message, kEnterNumberText);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownPage, 1);
}

TEST_F(RowSheetsTest, HtpRowsEnableByDisplayAndTolerancesKeepTheirUnits) {
    HtpDialogData d;
    // Row 0 is selected with 5% and 90%. These percentages reappear as the tolerance dialog's name
    // "Htp: 5.0% 90.0%".
    d.primary[0].Selected = true;
    d.primary[0].UpperPercent = 5;
    d.primary[0].LowerPercent = 90;
    QPointer<QTimer> watcher = test::WhenModalOpens([](QWidget* sheet) {
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Htp Configuration"));
        const HtpPageIds& p = PrimaryHtpPageIds();
        QWidget* page = Page(sheet, p.dialog);
        EXPECT_TRUE(test::Enabled(page, p.rows[0].upper) && test::Enabled(page, p.rows[0].tolerance));
        // Row 1 is not selected, so its fields start disabled until Display is ticked.
        EXPECT_FALSE(test::Enabled(page, p.rows[1].lower) || test::Enabled(page, p.rows[1].tolerance));
        Box(page, p.rows[1].display)->click();
        EXPECT_TRUE(test::Enabled(page, p.rows[1].lower) && test::Enabled(page, p.rows[1].tolerance));
        std::string name;
        // Bilateral with 2 typed as both limits ends as 2.00 and 2.10 µm. These are the
        // LowerTolLimitUM and UpperTolLimitUM checked after OK.
        SetTolerance(page, p.rows[0].tolerance, tolerance_ids::kUpperAndLowerRadio, "2", "2", &name);
        EXPECT_EQ(name, "Htp: 5.0% 90.0%");
        EXPECT_EQ(test::Text(page, p.rows[0].text), "2.00, 2.10 µm");
        // Upper-only with 1 and 3 shows only the upper limit, 3.00 µm, and stores 0 as the lower
        // limit.
        SetTolerance(page, p.rows[1].tolerance, tolerance_ids::kUpperOnlyRadio, "1", "3");
        EXPECT_EQ(test::Text(page, p.rows[1].text), "3.00 µm");
        test::Click(sheet, 1);
    });
    EXPECT_TRUE(dialogs.Htp(d));
    delete watcher.data();
    EXPECT_DOUBLE_EQ(d.primary[0].LowerTolLimitUM, 2.0);
    EXPECT_DOUBLE_EQ(d.primary[0].UpperTolLimitUM, 2.1);
    EXPECT_TRUE(d.primary[1].Selected);
    EXPECT_DOUBLE_EQ(d.primary[1].LowerTolLimitUM, 0.0);

    // With metric off the sheet shows µin. The typed 50 and 100 µin are stored as 1.27 and 2.54
    // µm, because 1 µin is 0.0254 µm.
    d.metric = false;
    // The first timer was already deleted, so the pointer can take a new one.
    watcher = test::WhenModalOpens([](QWidget* sheet) {
        const HtpPageIds& q = RoughnessHtpPageIds();
        QWidget* page = Page(sheet, q.dialog);
        Box(page, q.rows[0].display)->click();
        SetTolerance(page, q.rows[0].tolerance, tolerance_ids::kUpperAndLowerRadio, "50", "100");
        // Inch display shows the limits with one decimal and the µin unit.
        EXPECT_EQ(test::Text(page, q.rows[0].text), "50.0, 100.0 µin");
        test::Click(sheet, 1);
    });
    EXPECT_TRUE(dialogs.Htp(d));
    delete watcher.data();
    EXPECT_NEAR(d.roughness[0].UpperTolLimitUM, 2.54, 1e-12);
    EXPECT_NEAR(d.roughness[0].LowerTolLimitUM, 1.27, 1e-12);
}

// The read-only tolerance texts show whole also where the screen narrows the sheet (with its
// pictures the sheet is wider than the screens of small laptops and of these tests): limits as
// wide as they come, on every row of both pages of both sheets.
TEST_F(RowSheetsTest, ToleranceTextsShowWholeWhereTheScreenNarrowsTheSheet) {
    // Measures the text's pixel width in the field's own font against the content rectangle that
    // the field's style reports for a line-edit frame of the field's size.
    const auto fits = [](QWidget* page, int id) {
        auto* field = FindControl<QLineEdit>(page, id);
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = field->rect();
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        const QRect area = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        const int needed = field->fontMetrics().horizontalAdvance(field->text()) + 4;  // the edit's own margins
        // An empty text would fit trivially, so it fails the test on its own.
        EXPECT_FALSE(field->text().isEmpty());
        EXPECT_LE(needed, area.width()) << FromQt(field->text());
    };
    BearingRatioDialogData bearing;
    for (BearingRatioTable* table : {&bearing.primary, &bearing.roughness})
        for (BearingRatioEntry& row : *table) {
            // The chained assignment sets all three flags, so every row shows a bilateral
            // tolerance text.
            row.Selected = row.Toleranced = row.BilateralTol = true;
            row.MetricLowerTolLimit = 100.0;
            row.MetricUpperTolLimit = 100.0;
        }
    // Every row of both pages of the sheet that opens, then Cancel.
    const auto everyPage = [&](QWidget* sheet, const auto& pages) {
        // Waiting until the sheet is exposed gives its layout the real, screen-limited width
        // before anything is measured.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet, test::kWaitDeadlineMs));
        auto* tabs = sheet->findChild<QTabWidget*>();
        for (const auto* ids : pages) {
            QWidget* page = Page(sheet, ids->dialog);
            // Each page is made current and events are processed so its layout runs at the visible
            // size before fits reads the rectangles.
            tabs->setCurrentWidget(page);
            QCoreApplication::processEvents();
            for (const auto& r : ids->rows) fits(page, r.text);
        }
        // Cancel closes the sheet, so the call below returns false.
        test::Click(sheet, 2);
    };
    QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* sheet) {
        // everyPage is a generic lambda, so the same code walks the bearing-ratio and the Htp
        // page-id tables.
        everyPage(sheet, std::array{&PrimaryBearingRatioPageIds(), &RoughnessBearingRatioPageIds()});
    });
    EXPECT_FALSE(dialogs.BearingRatio(bearing));
    delete watcher.data();

    HtpDialogData htp;
    for (HtpTable* table : {&htp.primary, &htp.roughness})
        for (HtpEntry& row : *table) {
            row.Selected = row.Toleranced = row.BilateralTol = true;
            // Htp rows get bilateral limits of -10 and 10 µm, with a sign on the lower one.
            row.LowerTolLimitUM = -10.0;
            row.UpperTolLimitUM = 10.0;
        }
    watcher = test::WhenModalOpens(
        [&](QWidget* sheet) { everyPage(sheet, std::array{&PrimaryHtpPageIds(), &RoughnessHtpPageIds()}); });
    EXPECT_FALSE(dialogs.Htp(htp));
    delete watcher.data();
}

} // namespace
} // namespace rg
