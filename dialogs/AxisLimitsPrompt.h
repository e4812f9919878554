#pragma once
// How the asphere and free-form dialogs ask for the limits of a preview axis: the opener's
// title, both limit texts and their units go in, the edited texts come back on OK. The axis
// limits dialog ("Scaling") serves unless a caller (a test) plugs in another.
#include "dialogs/rules/AxisLimitsRules.h"

#include <functional>

class QWidget;

namespace rg {

class CReceivingProfileWnd;

using AxisLimitsPrompt = std::function<bool(QWidget* parent, AxisLimitsTexts& texts)>;

// The axis limits dialog on the texts.
bool RunAxisLimitsPrompt(QWidget* parent, AxisLimitsTexts& texts);
// The prompt the dialogs use when none is given.
AxisLimitsPrompt DefaultAxisLimitsPrompt();

// Runs the prompt for one preview axis and applies the limit rules, asking "Convert minimum to
// negative?" when the minimum is above 0. True when new limits (mm for x, µm for y) came back.
bool AskPreviewAxisLimits(QWidget* parent, const AxisLimitsPrompt& prompt, PreviewAxis axis, bool metric,
                          double& maximum, double& minimum);
// The same for the preview's own limits: its graph's x range or its y limits.
bool AskPreviewAxisLimits(QWidget* parent, const AxisLimitsPrompt& prompt, PreviewAxis axis, CReceivingProfileWnd& preview);

} // namespace rg
