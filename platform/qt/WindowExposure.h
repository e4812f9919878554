#pragma once
// A window shown while the GUI thread is about to stay busy paints only once the window system has
// mapped it, which it reports through the event queue. Until then it shows as a black (or
// see-through) rectangle, whatever is drawn into it.
class QWidget;

namespace rg {

// Takes the window system's events (no input, no timers, no sockets) until the shown window is
// exposed or maxWaitMs have passed, then paints it and its children at once. Input that came
// meanwhile stays queued for the event loop. False when the window was not exposed in time.
bool PaintWhenExposed(QWidget& window, int maxWaitMs);

} // namespace rg
