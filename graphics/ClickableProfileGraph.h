#pragma once
// The x/y graph that the profile, spectrum and bearing-ratio views and the profile preview share:
// frame, grids, axis labels with units, two X and two Y measuring cursors with read-outs, and a
// rubber-band selection box. It is no window: the owner lays out the rectangles, sets ranges and
// switches, calls Draw with a painter on its device (screen image, printer, bitmap) and forwards
// its mouse events. Sizes follow the device resolution, so one routine serves every device.
//
// Inverting marks (cursors, rubber band) are not drawn into the owner's static picture: the
// owner caches the picture of Draw plus the curves, and in its paint handler draws DrawMarks over
// a copy of that image. The mouse handlers only change state and say whether a repaint is due.
#include "graphics/GraphPrimitives.h"

#include "analysis/numeric/LargeArray.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <vector>

class QPainter;

namespace rg {

class CClickableProfileGraph {
public:
    enum InteractionMode { kCursorMode = 0, kSelectionBoxMode = 1 };

    CClickableProfileGraph();

    // Geometry (device units).
    GraphRect plotRect{100, 0, 400, 100};
    GraphRect xLabelBand{100, 101, 400, 151};
    GraphRect yLabelBand{50, 0, 99, 100};

    // Ranges, scales and grids.
    double xMinimum = 0.0, xMaximum = 10.0;
    double yMinimum = -10.0, yMaximum = 10.0;
    double xScale = 1.0, yScale = 1.0;
    double xGridStep = 0.5, firstXGridLine = 0.0;
    double yGridStep = 50.0, firstYGridLine = -100.0;
    int xPrecision = 3, yPrecision = 3;
    int lowerDecade = -6, upperDecade = -5;
    double lowerDecadeValue = 1e-6, upperDecadeValue = 1e-5;
    double pixelsPerDecade = 1.0;

    // Switches.
    bool metric = true;
    bool logarithmicX = false;
    bool microX = false;
    bool customUnits = false;
    bool autoXPrecision = true;
    bool showYGrid = true, showXGrid = true;
    bool autoXGrid = true;
    bool autoYGrid = true;
    bool showXZeroLine = true;
    bool showYZeroLine = true;
    bool showXValuesAtGridlines = false;
    bool showXCursors = true, showYCursors = true;
    bool resetXCursors = true, resetYCursors = true;
    bool xReferenceSet = false, yReferenceSet = false;
    bool xRangeHeld = false;
    bool activePairIsX = true;
    bool buttonDown = false;

    // Cursors and interaction.
    int interactionMode = kSelectionBoxMode;
    double xCursorValue[2] = {0.0, 0.0};
    double yCursorValue[2] = {0.0, 0.0};
    int xCursorColumn[2] = {0, 0};
    int yCursorRow[2] = {0, 0};
    double xReadoutOffset = 0.0, yReadoutOffset = 0.0;
    GraphRect xReadoutBox[2];
    GraphRect yReadoutBox[2];
    int xReadoutCentre[2] = {0, 0};
    QPoint dragStart, dragCurrent;

    // Drawing resources and derived values.
    QColor textColour{0, 0, 0};
    QColor gridColour{0x80, 0x80, 0x80};
    QColor frameColour{0, 0, 0};
    // What a cleared read-out box is filled with: the owner's background.
    QColor backgroundColour{255, 255, 255};
    QString unitsText = QStringLiteral("mm");
    QFont axisFont;
    int axisFontHeight = 1;
    int thickPenWidth = 1;
    int framePenWidth = 1;
    int gridPenWidth = 1;
    int xLabelBaseline = 0;
    int xMaxLabelWidth = 0;

    // Frame, grids, labels and units; lays out the read-out boxes. Ranges that cannot be drawn
    // (NaN, infinite, absurdly large, equal or reversed limits) are first made drawable.
    void Draw(QPainter& painter);

    void SetYAxis(bool round, double minimum, double maximum);
    void RoundYRange(double minimum, double maximum);
    void AutoYGrid();
    void AutoXGrid();
    void CreateAxisFont(QPainter& painter);
    void DrawYGrid(QPainter& painter);
    void DrawLinearXGrid(QPainter& painter);
    void DrawLogXGrid(QPainter& painter);

    double PixelToX(int pixel) const;
    double PixelToY(int pixel) const;
    int XToPixel(double x) const;
    int YToPixel(double y) const;

    // The cursors to a third and two thirds of the plot; a plot narrower (lower) than
    // kMinCursorPlotExtent keeps the reset pending instead.
    void ResetXCursors();
    void ResetYCursors();
    static constexpr int kMinCursorPlotExtent = 6;
    void UpdateXCursorPixels();
    void UpdateYCursorPixels();
    void DrawXCursors(QPainter& painter);
    void DrawYCursors(QPainter& painter);
    void DrawXCursor(QPainter& painter, bool first, bool withReadout);
    void DrawYCursor(QPainter& painter, bool first, bool withReadout);
    // The cursors (cursor mode, those shown) or the rubber band (selection-box mode, during a
    // drag): what the owner draws over its cached picture.
    void DrawMarks(QPainter& painter);

    // True when the event started or changed something the owner must repaint.
    bool OnLButtonDown(int x, int y);
    bool OnMouseMove(int x, int y);
    bool OnLButtonUp();
    // Outline inverted over the picture (plain frame colour where the device cannot invert).
    void DrawXorRectangle(QPainter& painter, int x1, int y1, int x2, int y2);

    // Curve painters: clipped to the plot interior, drawn with the painter's current pen.
    void PlotHeights(QPainter& painter, const double* heights, int count, double x0, double dx, bool markers);
    void PlotXY(QPainter& painter, const double* x, const double* y, int count);
    void PlotXYVisible(QPainter& painter, const double* x, const double* y, int count, bool all);
    void PlotLogX(QPainter& painter, const double* x, const double* y, int count);
    // On a raster device with a pen of at most one pixel, the points that fall on one pixel
    // column one after the other are drawn as their first, highest, lowest and last point: the
    // same pixels, without a line per point. Off: every point is handed to the painter.
    bool mergeColumnRuns = true;
    void FillPolygon(QPainter& painter, const double* x, const double* y, int count);

    // Nearest index by bisection in an ascending (descending) array; false and index 0 when the
    // count is below 1 or x is NaN.
    static bool FindNearestIndex(const double* a, int count, double x, int& index);
    static bool FindNearestIndexReversed(const double* a, int count, double x, int& index);

    // Value texts as the axis shows them.
    QString XLabelText(double value) const;
    QString XReadoutText(double value) const;
    QString YReadoutText(double value) const;
    // The Y read-out's number in display units, relative to the reference.
    double YReadoutValue(double value) const;
    // Decimals of the height labels and read-outs in µm (one fewer in µin).
    int HeightDecimals() const;

    // Guards applied by Draw: limits beyond this magnitude are pulled in to it.
    static constexpr double kMaxAbsValue = 1e12;
    // No grid draws more lines than this; a denser user step is thinned to multiples of itself.
    static constexpr int kMaxGridLines = 1000;
    // Makes a range drawable: NaN -> fallback, infinities and huge values clamped, reversed
    // limits swapped, equal (or nearly equal) limits widened around their centre.
    static void MakeDrawableRange(double& lo, double& hi, double fallbackLo, double fallbackHi);

private:
    struct GridLines {
        double first = 0.0;
        double step = 0.0;
        long long k0 = 0, k1 = -1, stride = 1;
    };
    // Lines first + k x step that lie strictly between lo and hi, thinned to kMaxGridLines.
    static GridLines GridLinesBetween(double first, double step, double lo, double hi);
    static bool IsZeroGridValue(double v, double step);

    bool AutoGrid(bool yAxis, int table, double& step, double& first) const;
    void ComputeLogDecades();
    void BeginCurve(QPainter& painter);
    void EndCurve(QPainter& painter);
    void AddCurvePoint(QPainter& painter, int px, int py);
    // Adds the points first..last, point i at pixel(i) (a QPoint; x kLeftOutPixel leaves it out).
    template <class Pixel>
    void AddCurvePoints(QPainter& painter, long long first, long long last, Pixel pixel);
    void AppendCurvePoint(QPainter& painter, int px, int py);
    void FlushColumnRun(QPainter& painter);
    void DrawCurveBatch(QPainter& painter);
    int LogXToPixel(double x) const;

    bool markers_ = false;
    std::vector<QPoint> curve_;   // poly-line batch, allocated once
    // The pixels of a long curve, kept for the next curve: mapped afresh each time, their pages
    // would be committed (and zeroed) again at every redraw, by every thread that computes a part.
    LargeArray<QPoint> curvePixels_;
    bool haveLast_ = false;
    QPoint last_;
    // The run of points on one pixel column not yet handed to the batch (mergeColumnRuns).
    struct ColumnRun {
        bool active = false;
        int x = 0;
        int first = 0, last = 0;
        int low = 0, high = 0;
        long long lowAt = 0, highAt = 0, count = 0;  // where the extremes were first reached
    };
    static constexpr std::size_t kCurveBatch = 1600;  // points drawn as one poly-line
    bool merging_ = false;
    ColumnRun run_;
    QPoint inputLast_;            // the last point handed in, merged or not
    bool haveInputLast_ = false;
    std::size_t batchCount_ = 0;  // what the batch would hold point by point
};

} // namespace rg
