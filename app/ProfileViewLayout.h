#pragma once
// The arithmetic of the profile view that other views and the print page share, kept apart from
// the widget: the graph-area layout, the title by profile type, the runs of extreme slope and
// the zoom history.
#include "graphics/ClickableProfileGraph.h"
#include "graphics/GraphPrimitives.h"

#include <string>
#include <vector>

namespace rg {

class CRugolithDoc;
struct FrameSettings;

// Lays out the plot and label bands of the graph inside r and loads the graph's ranges and
// switches from the document. ownProfileGraph: the graph is the profile view's own, which alone
// applies (and stores) the 1:1 scaling. Settings that cannot be drawn (a grid step of 0, NaN
// limits, an unknown interaction mode) are replaced by drawable ones for the graph only.
void LayoutGraphArea(const GraphRect& r, CClickableProfileGraph& graph, CRugolithDoc& doc, bool printing,
                     bool ownProfileGraph = false);

// The Y range of 1:1 scaling around the centre of the given range: equal millimetres per pixel
// on both axes (micrometres over half the plot height). False when the plot has no size.
bool OneToOneYRange(double xMin, double xMax, const GraphRect& plot, double& yMin, double& yMax);

// The heading's second line: the data file's name and, in brackets, the settings file in use
// (its full path when the frame shows it so; frame may be null).
std::string HeadingFileLine(const CRugolithDoc& doc, const FrameSettings* frame);

// The title above the plot (UTF-8); empty for an unknown profile type.
std::string ProfileTitle(const CRugolithDoc& doc);

// One run of extreme slope: points first .. last (indices into the heights given).
struct SlopeRun {
    int first = 0;
    int last = 0;
    bool operator==(const SlopeRun&) const = default;
};
// Runs of consecutive steps whose angle |atan2(h[i] - h[i-1], dx x 1000)| is at least the
// threshold; a run of steps i .. j covers the points i - 1 .. j. dx in mm.
void FindSteepRuns(const double* heights, int count, double dxMM, double thresholdDegrees, std::vector<SlopeRun>& runs);

// The last ten zoom steps; the oldest is dropped when an eleventh arrives.
class ZoomHistory {
public:
    static constexpr int kCapacity = 10;
    struct Entry {
        double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    };
    void Push(const Entry& entry);
    bool Pop(Entry& entry);
    void Clear() { count_ = 0; }
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

private:
    Entry entries_[kCapacity];
    int count_ = 0;
};

// A stretch of a profile buffer [first, first + count) cut to the buffer's capacity; false when
// nothing of it remains.
bool ClampStretch(int& first, int& count, int capacity);

} // namespace rg
