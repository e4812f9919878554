#pragma once
// Qt's messages on standard error, less the ones a user can do nothing about.
#include <QString>
#include <QtGlobal>

namespace rg {

// True for the notes a user can do nothing about: the offscreen platform's note that it does not
// pass size hints on (every job, every run without a display; that platform only), the page
// setup dialog's note that the printer is not a native one (the dialog works all the same), and,
// when the program reports the failure itself (launchFailureReported), the note that no program
// was found to open a file.
bool IsUnactionablePlatformMessage(QtMsgType type, const QString& platformName, const QString& message,
                                   bool launchFailureReported = false);

// Installs the filter over the handler in place (after the application object exists); every
// other message goes on to that handler as before.
void InstallPlatformMessageFilter();

// Held around an open through the desktop whose failure the caller tells the user itself: while
// one is held, the filter drops the note that no program was found to open the file.
class LaunchFailureReported {
public:
    LaunchFailureReported();
    ~LaunchFailureReported();
    LaunchFailureReported(const LaunchFailureReported&) = delete;
    LaunchFailureReported& operator=(const LaunchFailureReported&) = delete;
};

} // namespace rg
