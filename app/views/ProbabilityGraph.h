#pragma once
// The normal-probability plot of the bearing-ratio view: heights against standard normal
// quantiles, a percentage scale under the plot, a scale in standard deviations above it and the
// fitted lines of the Rq analysis. Like the curve graph it is no window: the owner lays out its
// rectangles and height axis before every Draw.
#include "graphics/GraphPrimitives.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace rg {

class CProbabilityGraph {
public:
    bool metric = true;
    int thickPenWidth = 1, framePenWidth = 1, gridPenWidth = 1;
    double yMaximum = 10.0, yMinimum = -10.0;
    double yScale = 1.0;
    double yGridStep = 50.0, firstYGridLine = -100.0;
    double quantileHalfRange = 3.5;
    GraphRect plotRect{100, 0, 400, 100};
    GraphRect topLabelBand;
    GraphRect xLabelBand;
    GraphRect yLabelBand;
    QFont axisFont;
    int axisFontHeight = 1;
    int yPrecision = 3;
    QColor gridColour{128, 128, 128};
    QColor textColour{0, 0, 0};

    // Frame, grid, height labels and both probability scales.
    void Draw(QPainter& painter);
    // The curve of n (quantile, height) points, clipped to the plot.
    void PlotPoints(QPainter& painter, const double* quantiles, const double* heights, int count);
    // The lines height = b - a z for (a1, b1) and (a2, b2) over the whole axis, clipped to the plot.
    void DrawFitLines(QPainter& painter, double slope1, double intercept1, double slope2, double intercept2);

    void CreateAxisFont(QPainter& painter);
    void DrawYGrid(QPainter& painter);
    void DrawProbabilityAxis(QPainter& painter);

    // Pixels per standard deviation, and the column of a quantile and the row of a height.
    double PixelsPerSigma() const;
    int QuantileToPixel(double z) const;
    int HeightToPixel(double h) const;

    // No grid draws more lines than this.
    static constexpr int kMaxGridLines = 1000;
};

} // namespace rg
