/*
 * Implements the profile-view link by asking the frame for its current profile view on every call,
 * so a view replaced by a new layout is picked up. With no view, the getter gives nothing and the
 * cursor setter does nothing.
 */
#include "app/FrameProfileViewLink.h"

#include "app/MainFrame.h"
#include "app/RugolithView.h"

namespace rg {

std::optional<ProfileGraphState> FrameProfileViewLink::ProfileGraph() const {
    const CRugolithView* view = frame_.ProfileView();
    if (!view) return std::nullopt;
    const CClickableProfileGraph& g = view->Graph();
    ProfileGraphState state;
    // The graph's cursor mode maps to 0 and every other mode to 1.
    state.interactionMode = g.interactionMode == CClickableProfileGraph::kCursorMode ? 0 : 1;
    state.xCursorMM[0] = g.xCursorValue[0];
    state.xCursorMM[1] = g.xCursorValue[1];
    state.zoomed = g.xRangeHeld;
    state.xMinMM = g.xMinimum;
    state.xMaxMM = g.xMaximum;
    state.yMaxUM = g.yMaximum;
    state.yMinUM = g.yMinimum;
    return state;
}

void FrameProfileViewLink::SetMeasuringCursors(double x1MM, double x2MM) {
    if (CRugolithView* view = frame_.ProfileView()) view->SetMeasuringCursors(x1MM, x2MM);
}

bool FrameProfileViewLink::CopyWindowToClipboard() {
    frame_.CopyWindowToClipboard();
    // The frame's copy returns no result here, so success is always reported.
    return true;
}

} // namespace rg
