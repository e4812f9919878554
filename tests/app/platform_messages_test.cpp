// The offscreen platform's note about size hints stays off standard error; every other message
// goes on as before.
#include "app/PlatformMessages.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace rg {
namespace {

QStringList* seen = nullptr;
void Capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (seen) seen->append(message);
}

TEST(PlatformMessages, OnlyTheOffscreenSizeHintNoteIsDropped) {
    const QString note = QStringLiteral("This plugin does not support propagateSizeHints()");
    EXPECT_TRUE(IsUnactionablePlatformMessage(QtWarningMsg, QStringLiteral("offscreen"), note));
    EXPECT_FALSE(IsUnactionablePlatformMessage(QtWarningMsg, QStringLiteral("xcb"), note));
    EXPECT_FALSE(IsUnactionablePlatformMessage(QtCriticalMsg, QStringLiteral("offscreen"), note));
    EXPECT_FALSE(IsUnactionablePlatformMessage(QtWarningMsg, QStringLiteral("offscreen"),
                                               QStringLiteral("QPainter::begin: Paint device returned engine == 0")));
}

class PlatformMessageFilter : public test::QtTest {};

TEST_F(PlatformMessageFilter, PassesEveryOtherMessageToTheHandlerBefore) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QStringList messages;
    seen = &messages;
    const QtMessageHandler before = qInstallMessageHandler(Capture);
    InstallPlatformMessageFilter();
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("a warning the user can act on");
    // A window shown on the offscreen platform says nothing about its size hints.
    {
        QWidget window;
        window.setMinimumSize(200, 100);
        window.show();
        window.setMaximumSize(800, 600);
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(before);
    seen = nullptr;
    EXPECT_EQ(messages, QStringList{QStringLiteral("a warning the user can act on")});
}

} // namespace
} // namespace rg
