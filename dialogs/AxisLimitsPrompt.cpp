/*
 * Connects a preview's axis limits to the axis limits dialog through a prompt function that can be
 * replaced. The limit rules turn the numbers into texts, the prompt edits the texts, and the rules
 * turn them back into numbers. The second overload only picks which of the preview's fields to
 * edit.
 */
#include "dialogs/AxisLimitsPrompt.h"

#include "dialogs/AxisLimitsDlg.h"
#include "dialogs/DialogKit.h"
#include "dialogs/ReceivingProfileWnd.h"
#include "platform/core/Host.h"

namespace rg {

bool RunAxisLimitsPrompt(QWidget* parent, AxisLimitsTexts& texts) {
    CAxisLimitsDlg dialog(parent);
    dialog.m_strTitle = texts.title;
    dialog.m_strMaximum = texts.maximum;
    dialog.m_strMinimum = texts.minimum;
    dialog.m_strMaximumUnit = texts.maximumUnit;
    dialog.m_strMinimumUnit = texts.minimumUnit;
    if (!dialog.DoModal()) return false;
    texts.maximum = dialog.m_strMaximum;
    texts.minimum = dialog.m_strMinimum;
    return true;
}

AxisLimitsPrompt DefaultAxisLimitsPrompt() { return &RunAxisLimitsPrompt; }

bool AskPreviewAxisLimits(QWidget* parent, const AxisLimitsPrompt& prompt, PreviewAxis axis, bool metric,
                          double& maximum, double& minimum) {
    AxisLimitsTexts texts = AxisLimitsTextsFor(axis, maximum, minimum, metric);
    // An empty std::function falls back to the dialog, so a caller may pass a default-constructed
    // prompt.
    const AxisLimitsPrompt& ask = prompt ? prompt : DefaultAxisLimitsPrompt();
    if (!ask(parent, texts)) return false;
    // The yes/no question is handed over as a callable, so it comes up only if AxisLimitsFromTexts
    // calls it.
    const auto negate = [parent] { return AskYesNo(parent, kConvertMinimumToNegativeText); };
    return AxisLimitsFromTexts(axis, texts, metric, negate, maximum, minimum);
}

bool AskPreviewAxisLimits(QWidget* parent, const AxisLimitsPrompt& prompt, PreviewAxis axis, CReceivingProfileWnd& preview) {
    const bool x = axis == PreviewAxis::X;
    // The references bind into the preview itself, so new limits land there directly: x in its
    // graph, y on the window.
    double& maximum = x ? preview.Graph().xMaximum : preview.yMaximum;
    double& minimum = x ? preview.Graph().xMinimum : preview.yMinimum;
    return AskPreviewAxisLimits(parent, prompt, axis, preview.metric, maximum, minimum);
}

} // namespace rg
