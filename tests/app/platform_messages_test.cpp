// The offscreen platform's note about size hints stays off standard error; every other message
// goes on as before.
#include "app/PlatformMessages.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QWidget>
#include <gtest/gtest.h>

namespace rg {
namespace {

// Collects messages only while it points at a list. Tests set it before installing Capture, and
// clear it after restoring the earlier handler so the list is never written after it goes out of
// scope.
QStringList* seen = nullptr;
void Capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (seen) seen->append(message);
}

// Only a warning on the offscreen platform is dropped. The same text on xcb or as a critical
// message is kept, and so is another warning on offscreen.
TEST(PlatformMessages, OnlyTheOffscreenSizeHintNoteIsDropped) {
    const QString note = QStringLiteral("This plugin does not support propagateSizeHints()");
    EXPECT_TRUE(IsUnactionablePlatformMessage(QtWarningMsg, QStringLiteral("offscreen"), note));
    EXPECT_FALSE(IsUnactionablePlatformMessage(QtWarningMsg, QStringLiteral("xcb"), note));
    EXPECT_FALSE(IsUnactionablePlatformMessage(QtCriticalMsg, QStringLiteral("offscreen"), note));
    EXPECT_FALSE(IsUnactionablePlatformMessage(QtWarningMsg, QStringLiteral("offscreen"),
                                               QStringLiteral("QPainter::begin: Paint device returned engine == 0")));
}

// Page setup works with the PDF printer it warns about; a launcher's absence is dropped only where
// the program tells the user itself.
TEST(PlatformMessages, PageSetupsNoteAndAReportedLaunchersNoteAreDropped) {
    struct Case {
        const char* platform;
        QtMsgType type;
        const char* message;
        bool reported;
        bool dropped;
    };
    // The page-setup note is dropped on any platform, but only as a warning. The launcher note is
    // dropped only when reported is true, and only in its launcher form, not the web-browser form
    // or another dialog's note.
    const Case cases[] = {
        {"xcb", QtWarningMsg, "QPageSetupDialog: Cannot be used on non-native printers", false, true},
        {"offscreen", QtWarningMsg, "QPageSetupDialog: Cannot be used on non-native printers", false, true},
        {"xcb", QtCriticalMsg, "QPageSetupDialog: Cannot be used on non-native printers", false, false},
        {"xcb", QtWarningMsg, "Unable to detect a launcher for 'file:///opt/rugolith/Rugolith.html'", true, true},
        {"xcb", QtWarningMsg, "Unable to detect a launcher for 'file:///tmp/table.csv'", false, false},
        {"xcb", QtWarningMsg, "Unable to detect a web browser to launch 'https://example.com'", true, false},
        {"xcb", QtWarningMsg, "QPrintDialog: Cannot be used on non-native printers", true, false},
    };
    for (const Case& c : cases) {
        // The trace names each row, so a failing case can be told apart.
        SCOPED_TRACE(testing::Message() << c.platform << ": " << c.message << (c.reported ? " (reported)" : ""));
        EXPECT_EQ(IsUnactionablePlatformMessage(c.type, QString::fromLatin1(c.platform), QString::fromLatin1(c.message),
                                                c.reported),
                  c.dropped);
    }
}

class PlatformMessageFilter : public test::QtTest {};

TEST_F(PlatformMessageFilter, PassesEveryOtherMessageToTheHandlerBefore) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QStringList messages;
    seen = &messages;
    // Capture is installed first and the filter after it. The filter therefore sits in front of
    // Capture and passes on what it keeps.
    const QtMessageHandler before = qInstallMessageHandler(Capture);
    InstallPlatformMessageFilter();
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("a warning the user can act on");
    // A window shown on the offscreen platform says nothing about its size hints.
    {
        QWidget window;
        window.setMinimumSize(200, 100);
        // Showing the window and then changing its size limits on the offscreen platform makes Qt
        // itself emit the size-hint note, which must not reach Capture.
        window.show();
        window.setMaximumSize(800, 600);
        QCoreApplication::processEvents();
    }
    // Restoring the earlier handler also takes the filter out again.
    qInstallMessageHandler(before);
    seen = nullptr;
    EXPECT_EQ(messages, QStringList{QStringLiteral("a warning the user can act on")});
}

TEST_F(PlatformMessageFilter, DropsPageSetupsNoteAndTheLauncherNoteOfAReportedOpenOnly) {
    QStringList messages;
    seen = &messages;
    const QtMessageHandler before = qInstallMessageHandler(Capture);
    InstallPlatformMessageFilter();
    {
        // The Print Setup dialog on the printer the program prints through.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Building the dialog over a PDF printer is enough to raise the non-native printer note.
        QPageSetupDialog dialog(&printer);
    }
    const char* launcher = "Unable to detect a launcher for 'file:///tmp/Rugolith.html'";
    {
        // While this object lives the launch failure counts as reported, so the first warning is
        // dropped. The second one, sent after the scope ends, reaches Capture, leaving exactly one
        // launcher message.
        const LaunchFailureReported reported;
        qWarning("%s", launcher);
    }
    qWarning("%s", launcher);
    qInstallMessageHandler(before);
    seen = nullptr;
    EXPECT_EQ(messages, QStringList{QString::fromLatin1(launcher)});
}

} // namespace
} // namespace rg
