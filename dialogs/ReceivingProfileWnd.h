#pragma once
// The profile preview of the asphere and free-form dialogs: a graph drawn once per rebuild into
// a background layer and one curve drawn into a second layer; painting only combines the two
// (the curve darkens the graph where they meet), so repainting is cheap and never flickers.
#include "graphics/ClickableProfileGraph.h"
#include "dialogs/rules/PreviewLayout.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace rg {

class CReceivingProfileWnd : public QWidget {
public:
    explicit CReceivingProfileWnd(QWidget* parent = nullptr);

    // Redraws the graph layer from the settings below and clears the curve layer (drawing the
    // stored profile on it when there is one).
    void RebuildLayers();
    // One polyline on the curve layer, clipped to the plot's inside, x and y in the graph's units
    // (mm, µm). Points whose pixel cannot be worked out (not finite, empty range) are left out.
    void PlotCurve(const double* x, const double* y, int n);

    // Fixed limits (x mm, y µm) with automatic grids, as the asphere and free-form dialogs show
    // their curves.
    void ShowLimits(bool metricDisplay, double maxXMM, double minXMM, double maxYUM, double minYUM);
    // The size the preview takes where its dialog has the room; it may be squeezed to its minimum.
    void SetPreferredSize(const QSize& size);
    QSize sizeHint() const override;

    // Set directly by the dialogs.
    bool metric = true;
    bool automaticXRange = true;  // x from 0 to spacing × capacity × 0.001 mm
    double yMaximum = 10.0;       // µm
    double yMinimum = -10.0;
    int storedPointCount = 0;
    double spacingUM = 1.0;
    std::vector<double> storedHeights;  // µm, one per point

    CClickableProfileGraph& Graph() { return graph_; }
    const CClickableProfileGraph& Graph() const { return graph_; }
    static constexpr int kCapacity = 1000;

    // For tests and for a picture of the preview.
    const QImage& BackgroundLayer() const { return background_; }
    const QImage& CurveLayer() const { return curve_; }
    const PreviewGraphLayout& Layout() const { return layout_; }
    QImage Composed() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutGraphArea();
    void DrawStoredProfile();

    CClickableProfileGraph graph_;
    QSize preferredSize_;
    PreviewGraphLayout layout_;
    QImage background_;
    QImage curve_;
    double xScale_ = 1.0, yScale_ = 1.0;
    // The last curve, drawn again when a new size rebuilds the layers.
    std::vector<double> curveX_, curveY_;
};

} // namespace rg
