#pragma once
// The probability dialog without its windows: the fit plot's geometry (plot box, columns of
// quantiles, the percentage under a column, where the four cursors may go and which one a drag
// takes), the result texts, and the recalculation by the chosen method on the dialog's own
// copies of the curves.
#include "analysis/params/ProbabilityFit.h"

#include <array>
#include <string>
#include <vector>

namespace rg {

class ProgressWindow;

// The plot inside the client rectangle (L, T, R, B), integer arithmetic: left = L + W / 6,
// right = R - H / 10, top = T + H / 10, bottom = B - H / 10.
struct FitPlotBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
FitPlotBox ProbabilityFitPlotBox(int clientLeft, int clientTop, int clientRight, int clientBottom);

// Pixels per standard deviation: the width over 7 (a real number, so that the percentage under
// a column varies with every pixel).
double PixelsPerSigma(const FitPlotBox& box);
// The column of a quantile, halves away from zero; far quantiles stay far but finite.
int QuantileColumn(const FitPlotBox& box, double quantile);
// The quantile under a column (0 for a plot without width), and its material ratio (%).
double SigmaAtColumn(const FitPlotBox& box, int column);
double PercentAtColumn(const FitPlotBox& box, int column);
// A cursor column kept inside the plot (left + 1 .. right - 1).
int ClampCursorColumn(const FitPlotBox& box, int column);
// The row of a height for the plot's vertical range.
int HeightRow(const FitPlotBox& box, double maximum, double minimum, double height);

// The cursors follow the limits only while -4 < q(UPL) < q(LPL) < q(UVL) < q(LVL) < 4.
bool CursorQuantilesPlaceable(const std::array<double, 4>& quantiles);
// The cursor a drag at this column takes: the one strictly nearer than the three others; -1
// when the column lies on a cursor or two are equally near.
int NearestCursor(int column, const std::array<int, 4>& cursorColumns);

// The vertical range of the plot: a flat or reversed range is widened around its middle, a
// range that is not finite becomes the plot's default 10 .. -20 µm.
void UsablePlotRange(double& maximum, double& minimum);

// "Automatic", "Manual", "Valley" for methods 0, 1, 2.
const char* ProbabilityMethodText(int method);
// Rpq and Rvq: "%.3f" in µm or µin; Rmq: "%.1f".
std::string FormatRxqHeight(double um, bool metric);
std::string FormatRmq(double percent);

// Points the state at the curves (profile heights, descending heights, ascending quantiles);
// the count is what all three hold.
void BindProbabilityCurves(ProbabilityFitState& state, const std::vector<double>& heights,
                           const std::vector<double>& sortedHeights, const std::vector<double>& quantiles);

// The Re-Calculate button: 0 the automatic fit, 1 the four limits sorted ascending and the
// manual fit, 2 the valley fit (MethodUsed then 2). Returns the manual-fit flag (1 after the
// manual fit). Other methods change nothing and return 0.
int RecalculateProbability(ProbabilityFitState& state, int method, ProgressWindow* progress = nullptr,
                           ProbabilityFitWork* work = nullptr);

} // namespace rg
