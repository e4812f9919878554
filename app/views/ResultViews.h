#pragma once
// The three result panes in one include, and the factory through which the main frame creates
// them for its panes.
#include "app/views/RugolithBRCView.h"
#include "app/views/RugolithParamView.h"
#include "app/views/RugolithSpectView.h"

namespace rg {

enum class ResultViewKind { Parameters, Spectrum, BearingRatio };

// A new pane of the kind, showing the document; the parent takes ownership.
// States of the commands their context menus offer come from query (empty: all enabled).
QWidget* CreateResultView(ResultViewKind kind, CRugolithDoc& doc, QWidget* parent, ViewCommandHandler commands = {},
                          CommandStateQuery query = {});

// Redraws a pane made by CreateResultView (nothing for other widgets).
void UpdateResultView(QWidget* view);

} // namespace rg
