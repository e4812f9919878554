#include "app/PlatformMessages.h"

#include <QGuiApplication>
#include <cstdio>

namespace rg {

namespace {

QtMessageHandler previousHandler = nullptr;

void FilteredHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsUnactionablePlatformMessage(type, QGuiApplication::platformName(), message)) return;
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

bool IsUnactionablePlatformMessage(QtMsgType type, const QString& platformName, const QString& message) {
    return type == QtWarningMsg && platformName == QLatin1String("offscreen") &&
           message.trimmed() == QLatin1String("This plugin does not support propagateSizeHints()");
}

void InstallPlatformMessageFilter() {
    const QtMessageHandler previous = qInstallMessageHandler(FilteredHandler);
    if (previous != FilteredHandler) previousHandler = previous;
}

} // namespace rg
