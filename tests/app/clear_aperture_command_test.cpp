// Compute over Clear Aperture in the program's window: an aperture too small for the profile
// fails the analysis, and the command stays there to mend it.
#include "app/MainFrame.h"
#include "app/RugolithApp.h"
#include "dialogs/ClearApertureDlg.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "resources/ExportDialogIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QAction>
#include <gtest/gtest.h>

#include <cmath>

namespace rg {
namespace {

using ClearApertureCommandTest = test::StartedAppTest;

TEST_F(ClearApertureCommandTest, AnApertureThatLeavesTooFewPointsCanBeMendedThroughTheCommand) {
    CRugolithDoc& doc = app->Document();
    // A lens surface of 20 mm radius, 4 mm long at 2 µm spacing.
    const int n = 2000;
    test::UseSyntheticProfile(doc, n, 2.0, [n](int i) {
        const double xMM = (i - n / 2) * 0.002;
        return (20.0 - std::sqrt(20.0 * 20.0 - xMM * xMM)) * 1000.0;
    });
    doc.FormRemovalType = 6;
    doc.AsphereUseClearAperture = true;
    doc.AsphereClearApertureDiameterMM = 0.004;  // two points
    {
        test::BoxAnswerer boxes(QMessageBox::Ok);
        app->OpenDataFile((folder / "lens.twk").string(), true);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Insufficient data for calculation."});
    }
    ASSERT_TRUE(doc.DataLoaded);
    ASSERT_FALSE(doc.ProfilesFiltered) << "the aperture leaves nothing to analyse";
    frame->RefreshCommandStates();
    QAction* command = frame->Action(ids::kComputeOverClearAperture);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled()) << "the diameter must stay within reach";

    std::string shownDiameter;
    auto watcher = test::WhenModalOfTypeOpens<CClearApertureDlg>([&shownDiameter](CClearApertureDlg* d) {
        shownDiameter = test::Text(d, ids::kApertureDiameter);
        test::TypeInto(test::Field(d, ids::kApertureDiameter), QStringLiteral("3"));
        test::Click(d, ids::kOk);
    });
    command->trigger();
    delete watcher.data();
    EXPECT_EQ(shownDiameter, "0.004");
    EXPECT_DOUBLE_EQ(doc.AsphereClearApertureDiameterMM, 3.0);
    EXPECT_TRUE(doc.ProfilesFiltered);
    EXPECT_EQ(doc.AppliedFormType, 6);
    frame->RefreshCommandStates();
    EXPECT_TRUE(command->isEnabled());

    // Another form: the command goes with the asphere once nothing is analysed over an aperture.
    doc.FormRemovalType = 1;
    doc.RunAnalysis();
    frame->RefreshCommandStates();
    EXPECT_FALSE(command->isEnabled());
}

} // namespace
} // namespace rg
