/*
 * Checks that the version text drops the first of four numbers, and that the About box sets its
 * title, version label and a link that starts unvisited.
 */
#include "app/AboutDlg.h"
#include "graphics/LinkStatic.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace rg {
namespace {

class AboutTest : public test::QtTest {};

TEST_F(AboutTest, VersionTextLeavesOutTheFirstNumber) {
    const int version[4] = {0, 4, 1, 38};
    EXPECT_EQ(AboutVersionText(version), "Rugolith - Version 4.1.38");
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Rugolith"));
    // The label is found by its object name, which is the id's number.
    auto* text = dialog.findChild<QLabel*>(QString::number(ids::kAboutVersion));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("Rugolith - Version ")));
    ASSERT_NE(dialog.Link(), nullptr);
    EXPECT_EQ(dialog.Link()->objectName(), QString::number(ids::kAboutLink));
    EXPECT_EQ(dialog.Link()->m_address, QString::fromUtf8(kMakerWebAddress));
    EXPECT_FALSE(dialog.Link()->m_visited);
}

} // namespace
} // namespace rg
