#pragma once
// The profile graph's and the spectrum's axis commands with the program's own X-axis and Y-axis
// dialogs.
#include "interfaces/AxisDialogs.h"

namespace rg {

bool RunXAxisDialog(QWidget* parent, XAxisDialogValues& values);
bool RunYAxisDialog(QWidget* parent, YAxisDialogValues& values);
// Both, as the profile view takes them.
AxisDialogs QtAxisDialogs();

} // namespace rg
