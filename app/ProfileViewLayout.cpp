/*
 * Works out the parts of the profile view that need no widget: the 1:1 Y range applied during the
 * graph-area layout, the heading's file line, the plot title for each profile type, the runs of
 * steep slope, the ten-step zoom history and the clipping of a buffer stretch. LayoutGraphArea
 * passes a 1:1 callback to LayoutGraphAreaFromDocument only for the profile view's own graph. That
 * callback writes the new Y range to the document as well as to the graph. FindSteepRuns clears
 * and refills a vector the caller owns, so one vector can serve every paint.
 */
#include "app/ProfileViewLayout.h"

#include "analysis/document/RugolithDoc.h"
#include "app/views/GraphAreaLayout.h"
#include "output/SettingsFile.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace rg {

bool OneToOneYRange(double xMin, double xMax, const GraphRect& plot, double& yMin, double& yMax) {
    if (plot.Width() <= 0 || plot.Height() <= 0) return false;
    const double c = (yMin + yMax) * 0.5;
    // d is half the Y span in micrometres: millimetres per pixel on X, times the plot height,
    // times 1000 for micrometres, halved. Example: 0..10 mm across 500 px by 250 px gives
    // 10/500*250*500 = 2500, so Y is c ± 2500 µm, or 20 µm per pixel, the same as 0.02 mm per
    // pixel on X.
    const double d = (xMax - xMin) / plot.Width() * plot.Height() * 500.0;
    // On false yMin and yMax are left as they came, and the caller keeps its old range.
    if (!std::isfinite(c) || !std::isfinite(d)) return false;
    yMax = c + d;
    yMin = c - d;
    return true;
}

void LayoutGraphArea(const GraphRect& r, CClickableProfileGraph& graph, CRugolithDoc& doc, bool printing,
                     bool ownProfileGraph) {
    std::function<void(const GraphRect&)> oneToOne;
    if (doc.Profile11AspectRatio && ownProfileGraph) {
        // Captures the graph and the document by reference; the function object is local, so it
        // can only run while this call lasts.
        oneToOne = [&](const GraphRect& plot) {
            double yMin = graph.yMinimum, yMax = graph.yMaximum;
            if (!OneToOneYRange(graph.xMinimum, graph.xMaximum, plot, yMin, yMax)) return;
            // Only a range that really changed moves the Y cursors back to their thirds; a
            // repaint of the same picture keeps what the user set.
            const bool changed = std::fabs(yMax - graph.yMaximum) > 1e-9 * std::max(1.0, std::fabs(yMax)) ||
                                 std::fabs(yMin - graph.yMinimum) > 1e-9 * std::max(1.0, std::fabs(yMin));
            graph.yMaximum = yMax;
            graph.yMinimum = yMin;
            if (changed && graph.showYCursors) graph.resetYCursors = true;
            // Stored in the document too, so the 1:1 range becomes the document's Y limits.
            doc.ProfileYMaxUM = yMax;
            doc.ProfileYMinUM = yMin;
        };
    }
    LayoutGraphAreaFromDocument(r, graph, doc, printing, oneToOne);
}

std::string HeadingFileLine(const CRugolithDoc& doc, const FrameSettings* frame) {
    std::string settingsText;
    if (frame) {
        const std::filesystem::path path(frame->SettingsPath);
        // With no frame settingsText stays empty, and the line ends in "()".
        settingsText = frame->ShowINIPathInHeading ? frame->SettingsPath : path.filename().string();
    }
    return doc.FileName.empty() ? "(" + settingsText + ")" : doc.FileName + "  (" + settingsText + ")";
}

std::string ProfileTitle(const CRugolithDoc& doc) {
    const bool opening = doc.ShowOpeningProfile && doc.OpeningEnvelopeValid;
    const bool closing = doc.ShowClosingProfile && doc.ClosingEnvelopeValid;
    // Each envelope counts only when it is both shown and valid, the same test DrawProfiles uses
    // before drawing it.
    auto envelopes = [&](const std::string& start, const std::string& single) {
        if (opening && closing) return start + ", Opening and Closing Profiles";
        if (opening) return start + " and Opening Profiles";
        if (closing) return start + " and Closing Profiles";
        return single;
    };
    std::string title;
    switch (doc.ProfileType) {
    case 0: title = "Primary Profile"; break;
    case 1: title = envelopes("Primary, Waviness", "Primary and Waviness Profiles"); break;
    case 2: title = envelopes("Waviness", "Waviness Profile"); break;
    case 3: title = "Primary and Roughness Profiles"; break;
    case 4: title = "Roughness Profile"; break;
    case 5: title = "Direct and Form Profiles"; break;
    case 6: title = envelopes("Roughness, Waviness", "Roughness and Waviness Profiles"); break;
    default: return {};
    }
    const int type = doc.ProfileType;
    // Only the types whose drawing highlights slopes get the suffix; 12.5 degrees gives " (slope
    // highlight: 12.5°)".
    if ((type == 3 || type == 4 || type == 6) && doc.ShowExtremeSlopes)
        title += FormatC(" (slope highlight: %.1lf\u00B0)", doc.ExtremeSlopePlotDegrees);
    return title;
}

void FindSteepRuns(const double* heights, int count, double dxMM, double thresholdDegrees, std::vector<SlopeRun>& runs) {
    runs.clear();
    if (!heights || count < 2 || !std::isfinite(dxMM) || !std::isfinite(thresholdDegrees)) return;
    // Degrees to radians, with pi taken as 4·atan(1).
    const double theta = thresholdDegrees * (4.0 * std::atan(1.0)) / 180.0;
    // The spacing in micrometres, the run that atan2 sets against each height difference.
    const double step = dxMM * 1000.0;
    int runStart = -1;
    for (int i = 1; i < count; ++i) {
        // fabs makes falling steps count the same as rising ones.
        const double angle = std::fabs(std::atan2(heights[i] - heights[i - 1], step));
        if (angle >= theta) {
            if (runStart < 0) runStart = i;
        } else if (runStart >= 0) {
            // Steps runStart .. i-1 cover points runStart-1 .. i-1. Example: heights 0, 0, 50,
            // 100, 100 with a 10 µm step and a 45° threshold: steps 2 and 3 are steep, step 4 is
            // flat, so the run pushed is {1, 3}.
            runs.push_back({runStart - 1, i - 1});
            runStart = -1;
        }
    }
    // A run still open at the end closes on the last point.
    if (runStart >= 0) runs.push_back({runStart - 1, count - 1});
}

void ZoomHistory::Push(const Entry& entry) {
    // When full, the entries shift down one place and the oldest (index 0) is lost, so the newest
    // always goes last.
    if (count_ == kCapacity) {
        std::copy(entries_ + 1, entries_ + kCapacity, entries_);
        --count_;
    }
    entries_[count_++] = entry;
}

bool ZoomHistory::Pop(Entry& entry) {
    if (count_ == 0) return false;
    // Last in, first out: Pop returns the most recent Push.
    entry = entries_[--count_];
    return true;
}

bool ClampStretch(int& first, int& count, int capacity) {
    // A negative start shortens the stretch by the part before zero: first -3 with count 10
    // becomes first 0 with count 7.
    if (first < 0) { count += first; first = 0; }
    if (capacity < 0) capacity = 0;
    // count is zeroed so the caller never uses a stale length.
    if (first >= capacity) { count = 0; return false; }
    // Example: capacity 100, first 95 and count 10 give count 5; a count already zero or negative
    // makes the result false.
    count = std::min(count, capacity - first);
    return count > 0;
}

} // namespace rg
