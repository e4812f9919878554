#pragma once
// Qt's messages on standard error, less the ones a user can do nothing about.
#include <QString>
#include <QtGlobal>

namespace rg {

// The offscreen platform (every job, every run without a display) notes on each window that it
// does not pass size hints on: true for that note only, on that platform only.
bool IsUnactionablePlatformMessage(QtMsgType type, const QString& platformName, const QString& message);

// Installs the filter over the handler in place (after the application object exists); every
// other message goes on to that handler as before.
void InstallPlatformMessageFilter();

} // namespace rg
