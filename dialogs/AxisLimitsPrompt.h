#pragma once
// How the asphere and free-form dialogs ask for the limits of a preview axis: the opener's
// title, both limit texts and their units go in, the edited texts come back on OK. The shell can
// plug in its own axis-limits dialog; until then a plain two-field prompt serves.
#include "dialogs/rules/AxisLimitsRules.h"

#include <functional>

class QWidget;

namespace rg {

using AxisLimitsPrompt = std::function<bool(QWidget* parent, AxisLimitsTexts& texts)>;

// The plain prompt: caption "Scaling", a group titled by the texts' title with "Ma&ximum" and
// "Mi&nimum" and their units, OK and Cancel.
bool RunAxisLimitsPrompt(QWidget* parent, AxisLimitsTexts& texts);
// The prompt the dialogs use when none is given.
AxisLimitsPrompt DefaultAxisLimitsPrompt();

// Runs the prompt for one preview axis and applies the limit rules, asking "Convert minimum to
// negative?" when the minimum is above 0. True when new limits (mm for x, µm for y) came back.
bool AskPreviewAxisLimits(QWidget* parent, const AxisLimitsPrompt& prompt, PreviewAxis axis, bool metric,
                          double& maximum, double& minimum);

} // namespace rg
