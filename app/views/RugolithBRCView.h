#pragma once
// The bearing-ratio pane beside the profile: the material-ratio curve, the amplitude
// distribution, both, or the roughness probability plot, as BrcAdfType chooses. The height axis
// is laid out as the profile graph's, so heights line up across the two panes. No cursors, no
// zoom.
#include "graphics/ClickableProfileGraph.h"
#include "app/views/GraphViewBase.h"
#include "app/views/ProbabilityGraph.h"

#include <functional>

namespace rg {

class CRugolithDoc;

class CRugolithBRCView : public CGraphViewBase {
    Q_OBJECT
public:
    CRugolithBRCView(CRugolithDoc& doc, QWidget* parent = nullptr);

    // The document's Adjust Rxq Analysis operation; until it lands, no hook and the double
    // click in probability mode does nothing.
    void SetAdjustRxqHook(std::function<void()> hook) { adjustRxq_ = std::move(hook); }

    // Report flag: the temporary instance of the report page sets it (title font and position).
    bool report = false;

    // The whole picture in r: frame and titles, the graph of the current mode, the curves.
    // Serves screen, printer and bitmap.
    void Draw(QPainter& painter, const QRect& r);

    // Steps of Draw, shared with the report page.
    void DrawCurveFrame(QPainter& painter, const QRect& r, bool titles);
    void DrawCurves(QPainter& painter);

    void FillContextMenu(QMenu& menu) override;

    CClickableProfileGraph& CurveGraph() { return curve_; }
    CProbabilityGraph& ProbabilityGraph() { return probability_; }

    // The two title texts for the document's current state.
    static QString FirstTitle(const CRugolithDoc& doc);
    static QString SecondTitle(const CRugolithDoc& doc);

protected:
    void RenderPicture(QPainter& painter, const QRect& r) override { Draw(painter, r); }
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool OwnCommandState(int commandId, CommandState& state) const override;
    bool RunOwnCommand(int commandId) override;

private:
    CClickableProfileGraph curve_;
    CProbabilityGraph probability_;
    std::function<void()> adjustRxq_;
};

} // namespace rg
