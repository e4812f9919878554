// The profile view's picture: layout, heading, title, shading and curves.
#include "app/RugolithView.h"

#include "analysis/document/RugolithDoc.h"
#include "app/commands/DocumentCommands.h"
#include "app/HeadingLayout.h"
#include "graphics/LogoPicture.h"
#include "output/SettingsFile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace rg {

// Printing takes the report-page path and returns before the reset handling, so ProfileViewReset
// and the cursor flags stay as they were for the next screen paint.
void CRugolithView::OnDraw(QPainter& painter, const GraphRect& rect, bool printing) {
    if (printing) {
        PrintPage(painter, rect);
        return;
    }
    // A document reset releases a held X range before the block is laid out again.
    if (doc_.ProfileViewReset) graph_.xRangeHeld = false;
    DrawProfileBlock(painter, rect, false);
    if (graph_.interactionMode == CClickableProfileGraph::kCursorMode) {
        // A document reset sends both cursor pairs back to their defaults.
        if (doc_.ProfileViewReset) graph_.resetXCursors = graph_.resetYCursors = true;
        if (graph_.resetXCursors) {
            // The offset goes with the reference, so read-outs never show differences from a
            // reference that is no longer marked.
            graph_.xReferenceSet = false;
            graph_.xReadoutOffset = 0.0;
            // The evaluated range is placed after the reset, so it replaces the default positions
            // whenever it applies.
            graph_.ResetXCursors();
            PlaceXCursorsOnEvaluatedRange();
        }
        if (graph_.resetYCursors) {
            graph_.yReferenceSet = false;
            graph_.yReadoutOffset = 0.0;
            graph_.ResetYCursors();
        }
        // Cursor values stay fixed; their pixels are recomputed from the layout just done by
        // DrawProfileBlock.
        if (refreshXCursorPixels_) graph_.UpdateXCursorPixels();
        if (refreshYCursorPixels_) graph_.UpdateYCursorPixels();
    }
    // The reset is cleared only once a screen paint has used it.
    doc_.ProfileViewReset = false;
}

void CRugolithView::PlaceXCursorsOnEvaluatedRange() {
    // With part of the profile evaluated (a region, a reopened file's region), the cursors show
    // the same range as the hatching beside it, not thirds of the axis.
    if (!doc_.DataLoaded || !doc_.ProfilesFiltered || !doc_.RegionActive || doc_.EvalLast <= doc_.EvalFirst) return;
    const double first = ProfileXOfIndex(doc_, doc_.EvalFirst);
    const double last = ProfileXOfIndex(doc_, doc_.EvalLast);
    const double lo = std::min(graph_.xMinimum, graph_.xMaximum), hi = std::max(graph_.xMinimum, graph_.xMaximum);
    // A position that is not finite or lies outside the axis (taken in either order through lo and
    // hi) leaves the cursors where the reset put them.
    if (!std::isfinite(first) || !std::isfinite(last) || first < lo || last > hi) return;
    graph_.xCursorValue[0] = first;
    graph_.xCursorValue[1] = last;
    graph_.UpdateXCursorPixels();
}

void CRugolithView::DrawProfileBlock(QPainter& painter, const GraphRect& rect, bool printing) {
    graph_.backgroundColour = kBackgroundColour;
    // Layout comes first: the header, the graph and the curves all use the rectangles it sets.
    LayoutProfileView(painter, rect, printing);
    DrawProfileHeader(painter);
    graph_.Draw(painter);
    if (doc_.ProfilesFiltered) DrawProfiles(painter);
}

void CRugolithView::RelayoutAtNextPaint() {
    // Used after a print or a bitmap has laid the graph out for another size; the next paint
    // redoes the layout and the cursor pixels for the window.
    refreshXCursorPixels_ = refreshYCursorPixels_ = true;
    cacheValid_ = false;
    update();
}

void CRugolithView::LayoutProfileView(QPainter& painter, const GraphRect& r, bool printing) {
    (void)painter;
    // Fills graph_.plotRect; true marks this graph as the view's own, so the 1:1 scaling applies.
    LayoutGraphArea(r, graph_, doc_, printing, true);
    const GraphRect& plot = graph_.plotRect;
    // The heading starts right of the plot's left edge by a tenth of the band above the plot.
    const int g0 = (plot.top - 1 - r.top) / 10;
    GraphRect h{plot.left + g0, r.top, plot.right, plot.top - 1};
    GraphRect l{r.left, r.top, plot.left, plot.top - 1};
    // g is a tenth of the band's height and sets the margins. Example: a band 200 high gives g =
    // 20, so the logo is inset 20 on each side and the heading ends 40 above the plot.
    const int g = l.Height() / 10;
    l = {l.left + g, l.top + g, plot.left - g, l.bottom - g};
    h.top += g / 4;
    h.left += g;
    h.right = plot.right - g;
    h.bottom = plot.top - 1 - 2 * g;
    headingRect_ = h;
    headingTop_ = h.top;
    logoRect_ = l;
    // A third of the heading's height, but at most a twentieth of its width and at least 1.
    // Example: 150 by 2000 gives min(50, 100) = 50, with a reduced height of 37.
    headingFontHeight_ = std::max(1, std::min(h.Height() / 3, h.Width() / 20));
    reducedHeight_ = headingFontHeight_ * 75 / 100;
    headingFont_ = MakeArialFont(headingFontHeight_, QFont::DemiBold);
    smallHeadingFont_ = MakeArialFont(headingFontHeight_, QFont::Normal, true);
}

void CRugolithView::DrawProfileHeader(QPainter& painter) {
    painter.save();
    if (logo_ && logo_->HasPicture() && logoRect_.Width() > 0 && logoRect_.Height() > 0)
        logo_->DrawFitted(painter, logoRect_);
    const HeadingTexts texts{QString::fromStdString(doc_.Identification), QString::fromStdString(doc_.DateText),
                             QString::fromStdString(HeadingFileLine(doc_, frame_)),
                             QString::fromStdString(doc_.CompanyName)};
    // The file line may get its own font height, which is kept for the second line.
    headingLayout_ = LayoutHeadingTexts(texts, headingRect_, headingFontHeight_, headingTop_, painter.device());
    secondLineFontHeight_ = headingLayout_.fileLineFontHeight;
    painter.setPen(QColor(0, 0, 0));
    for (const PlacedHeadingText& text : headingLayout_.texts) {
        painter.setFont(text.font);
        DrawAlignedText(painter, text.x, text.baseline, text.text, text.align, VAlign::Baseline);
    }
    painter.restore();
}

void CRugolithView::DrawCurve(QPainter& painter, const QColor& colour, const double* buffer, int first, int count,
                              double x0, double dx, bool markers, bool halo) {
    // The stretch is cut to the points actually filled and to the buffer's size, and nothing is
    // drawn when none remain; the spacing must also be finite and positive.
    if (!buffer || !ClampStretch(first, count, std::min(doc_.PointCount, kMaxProfilePoints))) return;
    if (!std::isfinite(dx) || dx <= 0.0) return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The halo is a thick white line drawn under the coloured one, so the curve stays visible over
    // a curve already drawn.
    if (halo) {
        QPen pen(QColor(255, 255, 255), graph_.thickPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        // The pointer and the X start move together, so sample i keeps its X of x0 + i·dx.
        graph_.PlotHeights(painter, buffer + first, count, x0 + first * dx, dx, false);
    }
    QPen pen(colour, graph_.framePenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    graph_.PlotHeights(painter, buffer + first, count, x0 + first * dx, dx, markers);
    painter.restore();
}

void CRugolithView::DrawSlopeHighlight(QPainter& painter, const double* heights, int count, double x0, double dx) {
    // runs_ is a member so its storage is reused from paint to paint.
    FindSteepRuns(heights, count, dx, doc_.ExtremeSlopePlotDegrees, runs_);
    if (runs_.empty()) return;
    const GraphRect& plot = graph_.plotRect;
    // All runs as one path under one clip: a noisy profile has hundreds of thousands of them.
    QPainterPath path;
    for (const SlopeRun& run : runs_) {
        const double xFirst = x0 + run.first * dx, xLast = x0 + run.last * dx;
        // Runs wholly outside the X range shown add nothing to the path.
        if (xLast < graph_.xMinimum || xFirst > graph_.xMaximum) continue;
        QPoint last;
        for (int i = run.first; i <= run.last; ++i) {
            const QPoint p(graph_.XToPixel(x0 + i * dx), graph_.YToPixel(heights[i]));
            if (i == run.first) path.moveTo(p);
            else if (p != last) path.lineTo(p);
            last = p;
        }
    }
    painter.save();
    // The clip stays one pixel inside the frame, so the frame line is never painted over.
    painter.setClipRect(QRect(plot.left + 1, plot.top + 1, plot.Width() - 1, plot.Height() - 1), Qt::IntersectClip);
    painter.setPen(QPen(kHighlightColour, graph_.framePenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

int CRugolithView::ColumnOfIndex(int index) const {
    const double x = ProfileXOfIndex(doc_, index);
    const double range = graph_.xMaximum - graph_.xMinimum;
    // A zero or NaN range (the negated test also catches NaN) maps to the left edge instead of
    // dividing by it.
    if (!(std::fabs(range) > 0.0)) return graph_.plotRect.left;
    return RoundPixel((x - graph_.xMinimum) * graph_.plotRect.Width() / range + graph_.plotRect.left);
}

void CRugolithView::DrawRegionShading(QPainter& painter) {
    const GraphRect& plot = graph_.plotRect;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    const QBrush brush(QColor(192, 192, 192), Qt::FDiagPattern);
    // The left hatch runs from inside the frame to the column of EvalFirst, kept short of the
    // right edge; spans of 1 px or less are skipped.
    const int leftEnd = std::min(ColumnOfIndex(doc_.EvalFirst), plot.right - 1);
    if (leftEnd - (plot.left + 1) > 1)
        painter.fillRect(QRect(plot.left + 1, plot.top + 1, leftEnd - (plot.left + 1), plot.Height() - 1), brush);
    // Capped like the left part, so the hatch never leaves the plot.
    const int rightStart = std::max(ColumnOfIndex(doc_.EvalLast), plot.left + 1);
    if (plot.right - rightStart > 1)
        painter.fillRect(QRect(rightStart, plot.top + 1, plot.right - rightStart, plot.Height() - 1), brush);
    painter.restore();
}

void CRugolithView::DrawExclusionShading(QPainter& painter) {
    const GraphRect& plot = graph_.plotRect;
    // Both ends are clamped into the frame; the max keeps the upper bound from falling below the
    // lower one when the plot is under 2 px wide.
    const int left = std::clamp(ColumnOfIndex(doc_.ExclusionFirst), plot.left + 1, std::max(plot.left + 1, plot.right - 1));
    const int right = std::clamp(ColumnOfIndex(doc_.ExclusionLast), plot.left + 1, std::max(plot.left + 1, plot.right - 1));
    // An empty or reversed span draws nothing.
    if (left >= right) return;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.fillRect(QRect(left, plot.top + 1, right - left, plot.Height() - 1),
                     QBrush(QColor(208, 208, 208), Qt::BDiagPattern));
    painter.restore();
}

void CRugolithView::DrawNotAvailable(QPainter& painter, const QString& text) {
    const GraphRect& plot = graph_.plotRect;
    DrawAlignedText(painter, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2, text, HAlign::Centre,
                    VAlign::Baseline);
}

void CRugolithView::DrawProfiles(QPainter& painter) {
    const GraphRect& plot = graph_.plotRect;
    painter.save();
    // The title uses the heading's font height, at least 1.
    const int titleHeight = std::max(1, headingFontHeight_);
    painter.setFont(MakeArialFont(titleHeight));
    painter.setPen(QColor(0, 0, 0));
    const QString title = QString::fromStdString(ProfileTitle(doc_));
    // The title sits on a small gap, an eighth of its height, above the plot.
    const int titleBottom = plot.top - titleHeight / 8 - 1;
    DrawAlignedText(painter, (plot.left + plot.right) / 2, titleBottom, title, HAlign::Centre, VAlign::Bottom);
    {
        // titleRect_ records the centred box the title took, measured with the same font on the
        // same device.
        const QFontMetrics fm(painter.font(), painter.device());
        const int width = fm.horizontalAdvance(title);
        titleRect_ = QRect((plot.left + plot.right) / 2 - width / 2, titleBottom - fm.height(), width, fm.height());
    }

    // Shading is drawn before any curve, so the curves lie on top of it.
    if (doc_.DataLoaded) {
        if (doc_.RegionActive) DrawRegionShading(painter);
        if (doc_.ExclusionActive) DrawExclusionShading(painter);
    }

    // Spacing from micrometres to millimetres, the unit of the X axis.
    const double dx = doc_.WorkingSpacingUM * 0.001;
    const double x0 = doc_.XOriginMM;
    // The file spacing serves the raw and form curves, which start at X 0 instead of the origin.
    const double fileDx = doc_.FileSpacingUM * 0.001;
    const bool showOpening = doc_.ShowOpeningProfile && doc_.OpeningEnvelopeValid;
    const bool showClosing = doc_.ShowClosingProfile && doc_.ClosingEnvelopeValid;
    const int pf = doc_.PrimaryFirst, pc = doc_.PrimaryCount;
    const int rf = doc_.RoughnessFirst, rc = doc_.RoughnessCount;
    // With slope highlighting on, roughness is drawn in grey so the highlight stands out.
    const QColor roughness = doc_.ShowExtremeSlopes ? kRoughnessGreyColour : kRoughnessColour;

    auto motifs = [&] {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        const int capacity = kMaxProfilePoints;
        // A motif line needs at least two points; the counts are capped at the buffer's capacity.
        if (doc_.MotifRProfile && doc_.RoughnessMotifValid && doc_.RoughnessMotifCount > 1) {
            painter.setPen(QPen(kRoughnessMotifColour, graph_.framePenWidth));
            graph_.PlotXY(painter, doc_.RoughnessMotifX, doc_.RoughnessMotifZ, std::min(doc_.RoughnessMotifCount, capacity));
        }
        if (doc_.MotifWProfile && doc_.WavinessMotifValid && doc_.WavinessMotifCount > 1) {
            painter.setPen(QPen(kWavinessMotifColour, graph_.framePenWidth));
            graph_.PlotXY(painter, doc_.WavinessMotifX, doc_.WavinessMotifZ, std::min(doc_.WavinessMotifCount, capacity));
        }
        painter.restore();
    };
    auto envelopes = [&] {
        if (showOpening) DrawCurve(painter, kEnvelopeColour, doc_.OpeningProfile, rf, rc, x0, dx, false, false);
        if (showClosing) DrawCurve(painter, kEnvelopeColour, doc_.ClosingProfile, rf, rc, x0, dx, false, false);
    };
    auto slopes = [&] {
        if (!doc_.ShowExtremeSlopes) return;
        int first = rf, count = rc;
        // The pointer passed is already offset to first, so the run indices DrawSlopeHighlight
        // finds are relative to it.
        if (ClampStretch(first, count, std::min(doc_.PointCount, kMaxProfilePoints)))
            DrawSlopeHighlight(painter, doc_.RoughnessProfile + first, count, x0 + first * dx, dx);
    };

    // The cases match the titles ProfileTitle gives for each type.
    switch (doc_.ProfileType) {
    case 0:
        DrawCurve(painter, kPrimaryColour, doc_.PrimaryProfile, pf, pc, x0, dx, true, false);
        motifs();
        break;
    case 1:
        DrawCurve(painter, kPrimaryColour, doc_.PrimaryProfile, pf, pc, x0, dx, true, false);
        motifs();
        if (doc_.WavinessAvailable) {
            // Waviness goes over the primary profile with a halo.
            DrawCurve(painter, kWavinessColour, doc_.WavinessProfile, rf, rc, x0, dx, true, true);
            envelopes();
        }
        break;
    case 2:
        if (doc_.WavinessAvailable) {
            DrawCurve(painter, kWavinessColour, doc_.WavinessProfile, rf, rc, x0, dx, true, false);
            envelopes();
        } else {
            DrawNotAvailable(painter, QStringLiteral("Waviness not available"));
        }
        break;
    case 3:
        DrawCurve(painter, kPrimaryColour, doc_.PrimaryProfile, pf, pc, x0, dx, false, false);
        if (doc_.WavinessAvailable) {
            DrawCurve(painter, roughness, doc_.RoughnessProfile, rf, rc, x0, dx, false, true);
            // The title announces the highlight for this type too.
            slopes();
        }
        break;
    case 4:
        if (doc_.WavinessAvailable) {
            DrawCurve(painter, roughness, doc_.RoughnessProfile, rf, rc, x0, dx, true, false);
            slopes();
        } else {
            DrawNotAvailable(painter, QStringLiteral("Roughness not available"));
        }
        break;
    case 5:
        // The raw profile is drawn whole at the file's spacing, and the form curve over the
        // evaluated stretch only, with a halo.
        DrawCurve(painter, kDirectColour, doc_.RawProfile, 0, doc_.PointCount, 0.0, fileDx, true, false);
        DrawCurve(painter, QColor(0, 0, 0), doc_.FormCurve, doc_.EvalFirst, doc_.EvalCount, 0.0, fileDx, false, true);
        break;
    case 6:
        if (doc_.WavinessAvailable) {
            DrawCurve(painter, roughness, doc_.RoughnessProfile, rf, rc, x0, dx, true, false);
            slopes();
            // Waviness comes after roughness and its highlight, so it is haloed on top of both.
            DrawCurve(painter, kWavinessColour, doc_.WavinessProfile, rf, rc, x0, dx, true, true);
            envelopes();
        } else {
            DrawNotAvailable(painter, QStringLiteral("Roughness/Waviness not available"));
        }
        break;
    // An unknown type draws no curve, only the (empty) title and any shading.
    default:
        break;
    }
    painter.restore();
}

} // namespace rg
