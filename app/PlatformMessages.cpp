/*
 * Sits in front of Qt's process-wide message handler, drops a few warnings the user cannot act on,
 * and passes every other message on to the handler it replaced or to standard error. While a
 * LaunchFailureReported object is alive, Qt's warning about a missing launcher is also dropped,
 * because the caller shows its own message for that case.
 */
#include "app/PlatformMessages.h"

#include <QGuiApplication>
#include <cstdio>

namespace rg {

namespace {

// Qt's message handler is one per process; so are these.
QtMessageHandler previousHandler = nullptr;
int reportedLaunches = 0;  // LaunchFailureReported objects alive (the user-interface thread only)

void FilteredHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsUnactionablePlatformMessage(type, QGuiApplication::platformName(), message, reportedLaunches > 0)) return;
    if (previousHandler) {
        previousHandler(type, context, message);
        return;
    }
    // Qt's own handler writes the formatted message to standard error.
    const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

} // namespace

bool IsUnactionablePlatformMessage(QtMsgType type, const QString& platformName, const QString& message,
                                   bool launchFailureReported) {
    // Only warnings are ever dropped. The launcher warning counts only while a report is pending,
    // and is matched by its start because the quoted target varies.
    if (type != QtWarningMsg) return false;
    const QString text = message.trimmed();
    if (platformName == QLatin1String("offscreen") && text == QLatin1String("This plugin does not support propagateSizeHints()"))
        return true;
    if (text == QLatin1String("QPageSetupDialog: Cannot be used on non-native printers")) return true;
    return launchFailureReported && text.startsWith(QLatin1String("Unable to detect a launcher for '"));
}

void InstallPlatformMessageFilter() {
    const QtMessageHandler previous = qInstallMessageHandler(FilteredHandler);
    // If the filter is installed a second time, Qt hands back the filter itself; keeping it as the
    // previous handler would make every message call itself without end.
    if (previous != FilteredHandler) previousHandler = previous;
}

// A count rather than a flag, so nested or overlapping objects keep suppression on until the last
// one is gone.
LaunchFailureReported::LaunchFailureReported() { ++reportedLaunches; }
LaunchFailureReported::~LaunchFailureReported() { --reportedLaunches; }

} // namespace rg
