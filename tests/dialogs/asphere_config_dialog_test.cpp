// The asphere configuration: accepting without an edit gives back every stored value (metric and
// inch display, a conic constant the chosen form cannot show), typed conic and radius values
// update their companions, the grid shows inch coefficients and takes edits, "+ / -" twice
// restores, the preview plots the sag in µm, the X limits follow the limit rules, and the sag
// table export writes the golden layout.
#include "dialogs/AsphereConfigDlg.h"
#include "dialogs/ReceivingProfileWnd.h"
#include "dialogs/SagTableExportDlg.h"
#include "output/SagTable.h"
#include "platform/core/FileIO.h"
#include "resources/FormDialogIds.h"
#include "tests/dialogs/FormDialogsTestSupport.h"
#include "tests/dialogs/rules/AsphereRecords.h"

#include <QTemporaryDir>

#include <cmath>

namespace rg {
namespace {

namespace asphereId = ids::asphere;
using test::ClickButton;
using test::IsChecked;
using test::IsEnabled;
using test::TextOf;

// Each test runs with the Qt fixture. A box armed with AnswerNextBox that never opens fails the
// test when it ends.
class AsphereConfigDialogTest : public test::QtTest {};

// Only the unit system varies. The stored record is the same in both, so ExpectSameRecord can
// compare it with what the dialog gives back.
AsphereDialogValues Sample(bool metric) {
    AsphereDialogValues v;
    v.metric = metric;
    v.asphere = test::SampleRecord();
    return v;
}

using test::ExpectSameRecord;

TEST_F(AsphereConfigDialogTest, AcceptingWithoutAnEditGivesBackEveryStoredValue) {
    // The record is held in mm. Each unit system must convert for display and back without any
    // drift.
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        AsphereDialogValues v = Sample(metric);
        AsphereConfigDlg dialog(nullptr, v, {});
        EXPECT_TRUE(IsChecked(&dialog, asphereId::kTypeButtons[0]));  // convex: c < 0
        EXPECT_TRUE(IsChecked(&dialog, asphereId::kRadiusButtons[1]));
        EXPECT_TRUE(IsEnabled(&dialog, asphereId::kRadius));
        EXPECT_FALSE(IsEnabled(&dialog, asphereId::kCurvature));
        EXPECT_TRUE(IsEnabled(&dialog, asphereId::kConicCoefficient));
        EXPECT_TRUE(IsEnabled(&dialog, asphereId::kXPosition));
        EXPECT_EQ(TextOf(&dialog, asphereId::kCurvatureUnit), metric ? QStringLiteral("1/mm") : QStringLiteral("1/in"));
        dialog.accept();
        ExpectSameRecord(dialog.Values().asphere, v.asphere);
        // Sample sets no preview limits, and accepting gives back 25 mm as the maximum X.
        EXPECT_EQ(dialog.Values().previewMaxXMM, 25.0);
    }
    // E above 1 shown on the eccentricity choice: e reads 0, yet E stays.
    AsphereDialogValues v = Sample(true);
    // With the conic choice 2 (eccentricity), the expected texts in the companions test fit E = 1
    // - e². An E above 1 has no real e, so the field shows 0 while the record keeps 1.7.
    v.asphere.E_ConicConstant = 1.7;
    v.asphere.ConicMethod = 2;
    AsphereConfigDlg dialog(nullptr, v, {});
    EXPECT_EQ(TextOf(&dialog, asphereId::kEccentricity), QStringLiteral("0"));
    dialog.accept();
    EXPECT_EQ(dialog.Values().asphere.E_ConicConstant, 1.7);
}

// The dialog fits a small laptop's screen of 900 x 700 with its title bar and the desktop's
// panel, in both unit systems: its grid, OK and Cancel are never beyond the screen's edge.
TEST_F(AsphereConfigDialogTest, FitsASmallScreen) {
    const QSize room(900 - 20, 700 - 60);
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        AsphereDialogValues v = Sample(metric);
        AsphereConfigDlg dialog(nullptr, v, {});
        // Whichever is larger in each direction, the layout's hint or a set minimum, decides how
        // far the dialog can shrink.
        const QSize needed = dialog.minimumSizeHint().expandedTo(dialog.minimumSize());
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
    }
}

TEST_F(AsphereConfigDialogTest, TypedValuesUpdateTheirCompanions) {
    AsphereDialogValues v = Sample(true);
    // Choice 0 on both groups makes the conic constant and curvature the fields that are typed.
    // Type fires textEdited, so companions follow each keystroke.
    v.asphere.ConicMethod = 0;
    v.asphere.RadiusMethod = 0;
    AsphereConfigDlg dialog(nullptr, v, {});
    test::Type(&dialog, asphereId::kConicConstant, QStringLiteral("1.5"));
    // The coefficient is E - 1 (1.5 - 1 = 0.5). Eccentricity shows 0 because E is above 1, and the
    // fields show nine decimals.
    EXPECT_EQ(TextOf(&dialog, asphereId::kConicCoefficient), QStringLiteral("0.500000000"));
    EXPECT_EQ(TextOf(&dialog, asphereId::kEccentricity), QStringLiteral("0.000000000"));
    ClickButton(&dialog, asphereId::kConicButtons[2]);
    test::Type(&dialog, asphereId::kEccentricity, QStringLiteral("0.5"));
    // e = 0.5 gives E = 1 - 0.25 = 0.75 and a coefficient of 0.75 - 1 = -0.25.
    EXPECT_EQ(TextOf(&dialog, asphereId::kConicConstant), QStringLiteral("0.750000000"));
    EXPECT_EQ(TextOf(&dialog, asphereId::kConicCoefficient), QStringLiteral("-0.250000000"));
    test::Type(&dialog, asphereId::kCurvature, QStringLiteral("0.04"));
    // Radius is 1 / curvature: 1 / 0.04 = 25 mm.
    EXPECT_EQ(TextOf(&dialog, asphereId::kRadius), QStringLiteral("25.000000000"));
    // An emptied field becomes 0 when the choice changes.
    test::Type(&dialog, asphereId::kCurvature, QString());
    ClickButton(&dialog, asphereId::kRadiusButtons[1]);
    EXPECT_EQ(TextOf(&dialog, asphereId::kCurvature), QStringLiteral("0.000000000"));
    EXPECT_EQ(TextOf(&dialog, asphereId::kRadius), QStringLiteral("0.000000000"));
    // Radius 50 gives curvature 0.02. The concave type keeps it positive, while convex stores a
    // negative c.
    test::Type(&dialog, asphereId::kRadius, QStringLiteral("50"));
    ClickButton(&dialog, asphereId::kTypeButtons[1]);  // concave
    dialog.accept();
    const AsphereRecord& r = dialog.Values().asphere;
    EXPECT_DOUBLE_EQ(r.E_ConicConstant, 0.75);
    // The last conic button clicked decides ConicMethod, and the last radius button decides
    // RadiusMethod.
    EXPECT_EQ(r.ConicMethod, 2);
    EXPECT_DOUBLE_EQ(r.C_CurvatureMM, 0.02);
    EXPECT_EQ(r.RadiusMethod, 1);
}

// Typed values and coefficients read a decimal comma; a text that is no number moves no companion,
// keeps its value and keeps the dialog open on OK.
TEST_F(AsphereConfigDialogTest, TypedNumbersTakeADecimalCommaAndRefuseTheRest) {
    AsphereDialogValues v = Sample(true);
    v.asphere.ConicMethod = 0;
    AsphereConfigDlg dialog(nullptr, v, {});
    // The decimal comma reads as 1.5, so the coefficient is 0.5.
    test::Type(&dialog, asphereId::kConicConstant, QStringLiteral("1,5"));
    EXPECT_EQ(TextOf(&dialog, asphereId::kConicCoefficient), QStringLiteral("0.500000000"));
    test::Type(&dialog, asphereId::kConicConstant, QStringLiteral("x2"));
    EXPECT_EQ(TextOf(&dialog, asphereId::kConicCoefficient), QStringLiteral("0.500000000"));
    QString message;
    // The box must be armed before accept, because accept raises it modally and waits for an
    // answer.
    test::AnswerNextBox(&message);
    dialog.accept();
    EXPECT_EQ(message, QStringLiteral("Please enter a number."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The conic text is put right so that the next OK fails on the grid cell alone.
    test::Type(&dialog, asphereId::kConicConstant, QStringLiteral("1,5"));

    auto* grid = test::Control<QTableWidget>(&dialog, asphereId::kCoefficientGrid);
    // Row 1, column 1 holds A4, and Settings indexes coefficients by order - 1. The text "abc"
    // must leave the stored 4th-order value unchanged.
    const double a4 = dialog.Settings().coefficients[3];
    grid->item(1, 1)->setText(QStringLiteral("abc"));  // A4
    EXPECT_EQ(dialog.Settings().coefficients[3], a4);
    message.clear();
    test::AnswerNextBox(&message);
    dialog.accept();
    EXPECT_EQ(message, QStringLiteral("Please enter a number."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A comma with an exponent is read too: 2,5e-6 becomes 2.5e-6.
    grid->item(1, 1)->setText(QStringLiteral("2,5e-6"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.Values().asphere.E_ConicConstant, 1.5);
    EXPECT_DOUBLE_EQ(dialog.Values().asphere.Coefficients[3], 2.5e-6);
}

TEST_F(AsphereConfigDialogTest, CurvatureOutsideItsRangeKeepsTheDialogOpen) {
    AsphereDialogValues v = Sample(true);
    // Choice 0 makes the curvature field the one that is read. It holds a magnitude, with the sign
    // coming from the type buttons, so -2 is outside 0..999999.
    v.asphere.RadiusMethod = 0;
    AsphereConfigDlg dialog(nullptr, v, {});
    test::Type(&dialog, asphereId::kCurvature, QStringLiteral("-2"));
    QString message;
    test::AnswerNextBox(&message);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(message, QStringLiteral("Please enter a number between 0 and 999999."));
    // A refused OK writes nothing back, so the record still equals the original.
    ExpectSameRecord(dialog.Values().asphere, v.asphere);
}

TEST_F(AsphereConfigDialogTest, GridShowsInchCoefficientsTakesEditsAndFlipsSigns) {
    AsphereConfigDlg dialog(nullptr, Sample(false), {});
    auto* grid = test::Control<QTableWidget>(&dialog, asphereId::kCoefficientGrid);
    // Only even orders are listed; row r holds A(2r + 2).
    ASSERT_EQ(grid->rowCount(), 25);  // even terms
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("A4"));
    // A coefficient of order n converts as A_in = A_mm × 25.4^(n-1). For A4 that is a factor of
    // 25.4³.
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), CoefficientText(-1.32128878e-06 * std::pow(25.4, 3)));
    EXPECT_FALSE(grid->item(1, 0)->flags() & Qt::ItemIsEditable);

    // Settings keeps mm values; flipping signs negates each one, so -1.32128878e-06 becomes
    // positive.
    ClickButton(&dialog, asphereId::kFlipSigns);
    EXPECT_EQ(dialog.Settings().coefficients[3], 1.32128878e-06);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("0.000000000e+000"));  // zero keeps its sign
    ClickButton(&dialog, asphereId::kFlipSigns);
    EXPECT_EQ(dialog.Settings().coefficients[3], -1.32128878e-06);

    grid->item(0, 1)->setText(QStringLiteral("2"));  // A2 = 2 /in = 2/25.4 /mm
    // With odd terms shown, row 2 becomes A3. The A2 typed before the switch survives it.
    ClickButton(&dialog, asphereId::kEvenTerms);  // all 50 rows; the edit stays
    ASSERT_EQ(grid->rowCount(), 50);
    grid->item(2, 1)->setText(QStringLiteral("1e-3"));  // A3
    dialog.accept();
    const AsphereRecord& r = dialog.Values().asphere;
    EXPECT_FALSE(r.EvenTermsOnly);
    // The inch rule inverts to A_mm = A_in / 25.4^(n-1). A2: 2 / 25.4. A3: 1e-3 / 25.4².
    EXPECT_DOUBLE_EQ(r.Coefficients[1], 2.0 * 0.03937007874015748);
    EXPECT_DOUBLE_EQ(r.Coefficients[2], 1e-3 * std::pow(0.03937007874015748, 2));
    EXPECT_EQ(r.Coefficients[3], -1.32128878e-06);
    EXPECT_EQ(r.NumCoefficients, 10);

    AsphereDialogValues onlyA4 = Sample(true);
    onlyA4.asphere.Coefficients.fill(0.0);
    onlyA4.asphere.Coefficients[3] = 1e-4;
    AsphereConfigDlg even(nullptr, onlyA4, {});
    even.accept();
    // With A4 the only non-zero term, the count is 4, not 1. It follows the order of the highest
    // non-zero term, not how many are set.
    EXPECT_EQ(even.Values().asphere.NumCoefficients, 4);
}

TEST_F(AsphereConfigDialogTest, PreviewPlotsTheSagInMicrometresWithinTheChosenLimits) {
    AsphereDialogValues v = Sample(true);
    v.asphere.C_CurvatureMM = 0.001;  // concave sphere R = 1000 mm: 0.5 µm sag at 1 mm
    v.asphere.E_ConicConstant = 1.0;
    v.asphere.Coefficients.fill(0.0);
    v.previewMaxXMM = 1.0;
    v.previewMinXMM = -1.0;
    v.previewMaxYUM = 1.0;
    v.previewMinYUM = 0.0;
    // The first hook stands in for the X limits prompt. It checks the shown maximum, then enters a
    // minimum larger than the maximum.
    AsphereConfigDlg dialog(nullptr, v,
                            {[](QWidget*, AxisLimitsTexts& t) {
                                 EXPECT_EQ(t.title, "X Axis Limits");
                                 EXPECT_EQ(t.maximum, "1.000");
                                 t.maximum = "0.5";
                                 t.minimum = "2";
                                 return true;
                             },
                             {},
                             {}});
    // Fixed sizes give a known plot layout, and RefreshPreview draws at once instead of waiting
    // for a paint.
    dialog.resize(1000, 700);
    dialog.Preview()->resize(400, 300);
    dialog.RefreshPreview();
    const QImage curve = dialog.Preview()->CurveLayer();
    const PreviewGraphLayout& g = dialog.Preview()->Layout();
    // The ends (0.5 µm) sit at mid-height (in mm they would lie on the bottom edge); nothing is
    // drawn on the frame.
    const int mid = (g.plot.top + g.plot.bottom) / 2;
    bool endDrawn = false;
    // The column one pixel inside the frame is searched within 8 pixels of mid-height. This allows
    // for line width and rounding.
    for (int y = mid - 8; y <= mid + 8; ++y) endDrawn |= curve.pixelColor(g.plot.left + 1, y) != Qt::white;
    EXPECT_TRUE(endDrawn);
    // The curve layer must keep the frame's own column white over its full height.
    for (int y = 0; y < curve.height(); ++y) EXPECT_EQ(curve.pixelColor(g.plot.left, y), QColor(Qt::white)) << y;

    test::AnswerNextBox(nullptr, QMessageBox::Yes);  // "Convert minimum to negative?"
    ClickButton(&dialog, asphereId::kXLimits);
    // The result fits swapping the pair so that 2 is the maximum, then the Yes answer turning the
    // minimum into -0.5.
    EXPECT_EQ(dialog.Preview()->Graph().xMaximum, 2.0);
    EXPECT_EQ(dialog.Preview()->Graph().xMinimum, -0.5);
    dialog.accept();
    EXPECT_EQ(dialog.Values().previewMaxXMM, 2.0);
    EXPECT_EQ(dialog.Values().previewMinXMM, -0.5);
    // Changing the X limits leaves the Y maximum as given.
    EXPECT_EQ(dialog.Values().previewMaxYUM, 1.0);
}

TEST_F(AsphereConfigDialogTest, SagTableExportWritesTheGoldenLayoutAndOffersToShowIt) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Sag.csv")).toStdString();
    AsphereDialogValues v;
    v.metric = false;
    // Curvature 0.01 /mm (R = 100 mm) with E = 0, a coefficient of -1 by k = E - 1, is the
    // parabola the golden file is named for.
    v.asphere.C_CurvatureMM = 0.01;
    v.asphere.E_ConicConstant = 0.0;
    v.asphere.Coefficients.fill(0.0);
    std::string opened;
    QString question;
    FileDialogs files;
    // The save hook checks the filter and suffix the export asks with, and returns the temporary
    // path instead of showing a file dialog.
    files.saveFile = [&](QWidget*, const QString&, const std::string& filter, const std::string&, const QString& suffix) {
        EXPECT_EQ(filter, kSagTableFileFilter);
        EXPECT_EQ(suffix, QStringLiteral("csv"));
        return path;
    };
    // The last hook records the path the dialog asks to show. It runs only on a Yes to the
    // question about viewing the file.
    AsphereConfigDlg dialog(nullptr, v, {{}, files, [&](const std::string& p) { opened = p; }});
    // Clicking the export button opens its dialog modally. This watcher then fills it as a user
    // would and presses OK.
    test::WhenModalOpens([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QString::number(ids::kSagTableExportDialog));
        EXPECT_EQ(TextOf(modal, ids::sagtable::kLengthUnit), QStringLiteral("in"));
        // The length and spacing are typed in inches, since the unit label reads "in".
        test::Type(modal, ids::sagtable::kLength, QStringLiteral("1"));
        test::Type(modal, ids::sagtable::kSpacing, QStringLiteral("0.1"));
        ClickButton(modal, ids::sagtable::kSideButtons[0]);
        ClickButton(modal, ids::sagtable::kBrowse);
        EXPECT_EQ(TextOf(modal, ids::sagtable::kFileName).toStdString(), path);
        test::AnswerNextBox(&question, QMessageBox::Yes);  // asked once the table is written
        ClickButton(modal, ids::kOk);
    });
    ClickButton(&dialog, asphereId::kExportSagTable);
    EXPECT_EQ(question, QString::fromUtf8(kViewExportedFileText));
    std::string written;
    // Bytes are compared exactly, so number formats and line endings must match the golden file
    // too.
    ASSERT_TRUE(ReadFileBytes(path, written));
    std::string golden;
    ASSERT_TRUE(ReadFileBytes(std::string(RUGOLITH_TEST_DATA) + "/output/sagtable/inch-parabola.csv", golden));
    EXPECT_EQ(written, golden);
    EXPECT_EQ(opened, path);
    dialog.accept();
    EXPECT_EQ(dialog.Values().sagTableType, 0);
    EXPECT_EQ(dialog.Values().sagTableFileName, path);
    // Both values are kept in mm: 1 in = 25.4 mm and 0.1 in = 2.54 mm.
    EXPECT_NEAR(dialog.Values().sagTableLengthMM, 25.4, 1e-12);
    EXPECT_NEAR(dialog.Values().sagTableSpacingMM, 2.54, 1e-12);
}

} // namespace
} // namespace rg
