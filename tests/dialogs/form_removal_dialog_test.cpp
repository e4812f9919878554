// The form removal dialog: each geometry enables its fields and sets the residual direction,
// the polynomial order is refused above 99, OK gives back the fields, and the two Configure
// buttons open the asphere and free-form dialogs on the carried settings.
#include "dialogs/FormRemovalDlg.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/FormDialogIds.h"
#include "tests/dialogs/FormDialogsTestSupport.h"

#include <QTableWidget>

namespace rg {
namespace {

namespace formId = ids::form;
using test::ClickButton;
using test::IsChecked;
using test::IsEnabled;
using test::TextOf;

// Fixture for the form removal tests; the dialogs are built and run on test::QtTest.
class FormRemovalDialogTest : public test::QtTest {};

// Only the geometry varies between openings. Residual type 0 is perpendicular, and reduction
// method 1 enables the points field rather than the spacing field. The three free-form points and
// filter type 99 are the settings carried into the free-form dialog.
FormRemovalDialogData Opening(int geometry) {
    FormRemovalDialogData d;
    d.formRemovalType = geometry;
    d.polynomialOrder = 3;
    d.residualType = 0;  // perpendicular
    d.dataReductionMethod = 1;
    d.numberOfPoints = 2000;
    d.formFilterCutoff = 2.5;
    d.fixedRadius = 10.0;
    d.reductionSpacing = 1.5;
    d.cutoffUnit = d.radiusUnit = "mm";
    d.spacingUnit = "µm";
    d.freeFormPoints = 3;
    d.freeFormNominalXMM = {0.0, 1.0, 2.0};
    d.freeFormNominalZUM = {0.0, 0.5, 0.25};
    d.freeFormFilterType = 99;
    return d;
}

// Geometry 4 is the polynomial: opening on it checks vertical residuals (button 1) and disables
// perpendicular, even though the stored residual type was 0.
TEST_F(FormRemovalDialogTest, PolynomialForcesVerticalResidualsWhateverWasStored) {
    FormRemovalDlg dialog(nullptr, Opening(4), {});
    EXPECT_TRUE(IsEnabled(&dialog, formId::kOrder));
    EXPECT_TRUE(IsChecked(&dialog, formId::kResidualButtons[1]));
    EXPECT_FALSE(IsChecked(&dialog, formId::kResidualButtons[0]));
    EXPECT_FALSE(IsEnabled(&dialog, formId::kResidualButtons[0]));
    EXPECT_FALSE(IsEnabled(&dialog, formId::kCutoff));
    EXPECT_FALSE(IsEnabled(&dialog, formId::kConfigureAsphere));
    EXPECT_TRUE(IsEnabled(&dialog, formId::kPoints));
    EXPECT_FALSE(IsEnabled(&dialog, formId::kSpacing));
    EXPECT_EQ(TextOf(&dialog, formId::kSpacingUnit), QStringLiteral("µm"));

    // Geometry 3 is the fixed-radius fit: radius and convex are enabled, and so is perpendicular
    // again.
    ClickButton(&dialog, formId::kGeometryButtons[3]);  // fixed radius: both directions again
    EXPECT_TRUE(IsEnabled(&dialog, formId::kResidualButtons[0]));
    EXPECT_TRUE(IsEnabled(&dialog, formId::kRadius));
    EXPECT_TRUE(IsEnabled(&dialog, formId::kConvex));
    ClickButton(&dialog, formId::kResidualButtons[0]);
    // Geometry 7 is free form. Switching to it disables perpendicular but keeps the check that was
    // clicked just before.
    ClickButton(&dialog, formId::kGeometryButtons[7]);  // free form: perpendicular disabled, checks kept
    EXPECT_FALSE(IsEnabled(&dialog, formId::kResidualButtons[0]));
    EXPECT_TRUE(IsChecked(&dialog, formId::kResidualButtons[0]));
    EXPECT_TRUE(IsEnabled(&dialog, formId::kConfigureFreeForm));
    // Reduction button 2 swaps the enabled field from the point count to the spacing.
    ClickButton(&dialog, formId::kReductionButtons[2]);
    EXPECT_FALSE(IsEnabled(&dialog, formId::kPoints));
    EXPECT_TRUE(IsEnabled(&dialog, formId::kSpacing));

    // Opening directly on free form leaves perpendicular enabled, unlike switching to it from
    // another geometry.
    FormRemovalDlg freeForm(nullptr, Opening(7), {});  // opened on free form: both stay enabled
    EXPECT_TRUE(IsEnabled(&freeForm, formId::kResidualButtons[0]));
}

TEST_F(FormRemovalDialogTest, OrderAbove100IsRefusedAndOkGivesBackTheFields) {
    QtCommandDialogs dialogs(nullptr, FileDialogs{});
    FormRemovalDialogData d = Opening(4);
    QString message;
    test::WhenModalOpens([&](QWidget* modal) {
        // 101 is just above the accepted range of 0 to 100 that the message states.
        test::Type(modal, formId::kOrder, QStringLiteral("101"));
        test::AnswerNextBox(&message);
        ClickButton(modal, ids::kOk);
        EXPECT_TRUE(modal->isVisible());
        // 100 is the top of the range, so this time OK closes the dialog.
        test::Type(modal, formId::kOrder, QStringLiteral("100"));  // passes; the command stores 99
        ClickButton(modal, formId::kGeometryButtons[3]);
        test::Type(modal, formId::kRadius, QStringLiteral("12.5"));
        ClickButton(modal, formId::kConvex);
        ClickButton(modal, ids::kOk);
    });
    ASSERT_TRUE(dialogs.FormRemoval(d));
    EXPECT_EQ(message, QStringLiteral("Please enter an integer between 0 and 100."));
    // The dialog hands back the order as typed.
    EXPECT_EQ(d.polynomialOrder, 100);
    EXPECT_EQ(d.formRemovalType, 3);
    EXPECT_EQ(d.fixedRadius, 12.5);
    EXPECT_TRUE(d.convex);
    // The vertical residual set by the polynomial is still checked after the switch to fixed
    // radius.
    EXPECT_EQ(d.residualType, 1);
    EXPECT_EQ(d.formFilterCutoff, 2.5);  // untouched fields exactly as given
    EXPECT_EQ(d.reductionSpacing, 1.5);
}

TEST_F(FormRemovalDialogTest, ConfigureOpensTheAsphereAndFreeFormDialogsOnTheCarriedSettings) {
    // Geometry 6 is the one whose Configure button opens the asphere dialog.
    FormRemovalDlg dialog(nullptr, Opening(6), {});
    QString opened;
    test::WhenModalOpens([&](QWidget* modal) {
        // Modal dialogs are named by their resource id, so the object name tells which one opened.
        opened = modal->objectName();
        // Asphere type button 1 is concave, which shows up as a positive curvature in the carried
        // data.
        ClickButton(modal, ids::asphere::kTypeButtons[1]);  // concave
        ClickButton(modal, ids::kOk);
    });
    ClickButton(&dialog, formId::kConfigureAsphere);
    EXPECT_EQ(opened, QString::number(ids::kAsphereConfigDialog));
    EXPECT_GT(dialog.Data().asphere.C_CurvatureMM, 0.0);

    // Configure free form is only enabled on geometry 7, so the geometry is switched first.
    ClickButton(&dialog, formId::kGeometryButtons[7]);
    test::WhenModalOpens([&](QWidget* modal) {
        opened = modal->objectName();
        auto* table = test::Control<QTableWidget>(modal, ids::freeform::kGrid);
        // Rows 0 to 2 hold the three carried points; this edits the z of the second point and adds
        // a fourth point in row 3.
        table->item(1, 1)->setText(QStringLiteral("2"));
        table->setItem(3, 0, new QTableWidgetItem(QStringLiteral("3")));
        table->setItem(3, 1, new QTableWidgetItem(QStringLiteral("0.75")));
        ClickButton(modal, ids::kOk);
    });
    ClickButton(&dialog, formId::kConfigureFreeForm);
    EXPECT_EQ(opened, QString::number(ids::kFreeFormDialog));
    EXPECT_EQ(dialog.Data().freeFormPoints, 4);
    EXPECT_EQ(dialog.Data().freeFormNominalZUM, (std::vector<double>{0.0, 2.0, 0.25, 0.75}));
    EXPECT_EQ(dialog.Data().freeFormNominalXMM, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
}

} // namespace
} // namespace rg
