#pragma once
// The graph-area layout that the profile view and the result views share: the plot and label
// bands inside a rectangle and the height axis, X range and interaction mode from the document.
#include "graphics/ClickableProfileGraph.h"
#include "graphics/GraphPrimitives.h"

#include <functional>

namespace rg {

class CRugolithDoc;

// The lowest and highest height (µm, as drawn) of every curve the profile graph shows for the
// document's profile type: the raw profile and the form curve at their own heights in the Direct
// display; the mean-referenced primary with the waviness, roughness and envelopes otherwise.
// False when nothing of them is there.
bool DisplayedHeightRange(const CRugolithDoc& doc, double& lowest, double& highest);

// The lowest and highest finite height of z[0 .. count), scanned in the given number of parts at
// once (the layout chooses by the length and the processors). Every number of parts gives what
// one pass gives: of equal heights (-0 and +0) the first met is kept. False when none is finite.
bool FiniteHeightRangeInParts(const double* z, int count, int parts, double& lowest, double& highest);

// Settings that cannot be drawn (a grid step of 0, NaN limits) are replaced by drawable ones for
// the graph only; a flat profile (peak = valley) gets a range of +-1 µm around its level.
// beforeYAxis runs after the Y limits are loaded and before the automatic scaling takes them
// (the profile view's 1:1 scaling hooks in there).
void LayoutGraphAreaFromDocument(const GraphRect& r, CClickableProfileGraph& graph, const CRugolithDoc& doc,
                                 bool printing, const std::function<void(const GraphRect& plot)>& beforeYAxis = {});

} // namespace rg
