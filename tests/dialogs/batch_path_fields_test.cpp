// The batch and auto-loading dialogs' path fields are wide enough to read a usual path whole.
#include "dialogs/AutoLoadingDlg.h"
#include "dialogs/BatchProcessingDlg.h"
#include "resources/UnattendedDialogIds.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QLineEdit>
#include <QTest>

#include <initializer_list>

namespace rg {
namespace {

class BatchPathFields : public test::QtTest {
protected:
    static void ExpectAUsualPathShowsWhole(QDialog& dialog, std::initializer_list<int> fieldIds) {
        dialog.show();
        QCoreApplication::processEvents();
        const QString usual = QStringLiteral("/home/operator/measurements/2026-12/line-b/station-4/Results.csv");
        for (int id : fieldIds) {
            SCOPED_TRACE(id);
            auto* field = dialog.findChild<QLineEdit*>(QString::number(id));
            ASSERT_NE(field, nullptr);
            // The text room of a line edit is its width less its frame and margins (a few pixels).
            EXPECT_GE(field->width() - 12, field->fontMetrics().horizontalAdvance(usual)) << field->width();
        }
        dialog.hide();
    }
};

TEST_F(BatchPathFields, AUsualPathShowsWholeInEachField) {
    CBatchProcessingDlg dialog(FileDialogs{});
    ExpectAUsualPathShowsWhole(dialog, {ids::kBatchSourceFolder, ids::kBatchResultsFile, ids::kBatchExportFolder});
}

TEST_F(BatchPathFields, AutoLoadingShowsAUsualPathWholeInEachPathField) {
    CAutoLoadingDlg dialog(FileDialogs{});
    ExpectAUsualPathShowsWhole(dialog, {ids::kAutoLoadSpecificFile, ids::kAutoLoadFolder, ids::kAutoLoadMoveToFolder});
}

} // namespace
} // namespace rg
