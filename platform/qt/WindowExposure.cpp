/*
 * After a window is shown, handles only window-system events until the window system reports the
 * window exposed or the time runs out. It then paints the window and its visible children at once.
 */
#include "platform/qt/WindowExposure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace rg {

bool PaintWhenExposed(QWidget& window, int maxWaitMs) {
    constexpr QEventLoop::ProcessEventsFlags kWindowSystemOnly =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    // Handling events may delete the window; the guard turns that into a null test instead of a
    // dangling reference.
    const QPointer<QWidget> guard(&window);
    const auto exposed = [&] {
        const QWindow* handle = guard ? guard->windowHandle() : nullptr;
        return handle && handle->isExposed();
    };
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(kWindowSystemOnly);
        if (!guard || !guard->isVisible() || exposed() || waited.elapsed() >= maxWaitMs) break;
        // The 1 ms sleep keeps the wait from spinning. With maxWaitMs of 200, the loop ends after
        // about 200 ms at most.
        QThread::msleep(1);
    }
    if (!guard) return false;
    // A repaint of the window alone leaves its children as they were.
    for (QWidget* child : guard->findChildren<QWidget*>())
        if (child->isVisible()) child->update();
    guard->repaint();
    return exposed();
}

} // namespace rg
