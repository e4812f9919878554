#pragma once
// What the document's commands read from and set on the main frame's profile view: the
// interaction mode, the X cursors and the zoom of its graph, and the window copy.
#include "interfaces/CommandDialogs.h"

namespace rg {

class CMainFrame;

class FrameProfileViewLink : public ProfileViewLink {
public:
    // The frame must outlive the link; its profile view may change with every layout.
    explicit FrameProfileViewLink(CMainFrame& frame) : frame_(frame) {}

    std::optional<ProfileGraphState> ProfileGraph() const override;
    void SetMeasuringCursors(double x1MM, double x2MM) override;
    bool CopyWindowToClipboard() override;

private:
    CMainFrame& frame_;
};

} // namespace rg
