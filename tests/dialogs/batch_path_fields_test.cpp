// The batch dialog's path fields are wide enough to read a usual path whole.
#include "dialogs/BatchProcessingDlg.h"
#include "resources/UnattendedDialogIds.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QLineEdit>
#include <QTest>

namespace rg {
namespace {

class BatchPathFields : public test::QtTest {};

TEST_F(BatchPathFields, AUsualPathShowsWholeInEachField) {
    CBatchProcessingDlg dialog(FileDialogs{});
    dialog.show();
    QCoreApplication::processEvents();
    const QString usual = QStringLiteral("/home/operator/measurements/2026-12/line-b/station-4/Results.csv");
    for (int id : {ids::kBatchSourceFolder, ids::kBatchResultsFile, ids::kBatchExportFolder}) {
        SCOPED_TRACE(id);
        auto* field = dialog.findChild<QLineEdit*>(QString::number(id));
        ASSERT_NE(field, nullptr);
        // The text room of a line edit is its width less its frame and margins (a few pixels).
        EXPECT_GE(field->width() - 12, field->fontMetrics().horizontalAdvance(usual)) << field->width();
    }
    dialog.hide();
}

} // namespace
} // namespace rg
