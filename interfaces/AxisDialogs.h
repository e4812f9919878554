#pragma once
// What the profile view's axis commands exchange with the X-axis and Y-axis dialogs. Values are
// in the dialog's display unit: metric µm / mm, or µin / in when metric is off on return.
#include <functional>

class QWidget;

namespace rg {

struct YAxisDialogValues {
    bool autoScale = true;
    bool autoGrid = true;
    bool metric = true;
    double yMaximum = 10.0;
    double yMinimum = -10.0;
    double gridStep = 2.0;
};

struct XAxisDialogValues {
    bool automatic = true;
    bool metric = true;
    double xMaximum = 10.0;
    double xMinimum = 0.0;
};

// The dialogs are shown through these (true: OK). Unset: the command acts as if Cancel was chosen.
struct AxisDialogs {
    std::function<bool(QWidget* parent, YAxisDialogValues& values)> yAxis;
    std::function<bool(QWidget* parent, XAxisDialogValues& values)> xAxis;
};

} // namespace rg
