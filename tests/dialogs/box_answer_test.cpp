// An answer armed for a message box that never opens fails its own test when the test ends, and
// is disarmed then: it neither answers a box of a later test nor writes into the locals of the
// test that armed it, which are gone by then.
#include "tests/dialogs/FormDialogsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

namespace rg {
namespace {

class BoxAnswerTest : public test::QtTest {};

TEST_F(BoxAnswerTest, AnAnswerForABoxThatNeverOpensFailsItsTestAndAnswersNoLaterBox) {
    QString stale = QStringLiteral("untouched");
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        test::AnswerNextBox(&stale, QMessageBox::Yes);
        test::EndModalWatches();  // as every test's TearDown does
    }
    EXPECT_EQ(failures.size(), 1);
    for (int i = 0; i < failures.size(); ++i) {
        EXPECT_TRUE(failures.GetTestPartResult(i).nonfatally_failed());
        EXPECT_THAT(failures.GetTestPartResult(i).message(), ::testing::HasSubstr("a message box that never opened"));
    }

    // A box of what would be the next test, answered by that test's own answer.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Rugolith"), QStringLiteral("later"),
                    QMessageBox::Yes | QMessageBox::No);
    QString later;
    test::AnswerNextBox(&later, QMessageBox::No);
    EXPECT_EQ(box.exec(), QMessageBox::No);
    EXPECT_EQ(later.toStdString(), "later");
    EXPECT_EQ(stale.toStdString(), "untouched");
}

} // namespace
} // namespace rg
