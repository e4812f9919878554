/*
 * Builds the Qt dialog sets that the frame and the commands reach only through their interfaces,
 * and fills in any axis dialog the caller left empty.
 */
#include "app/DialogWiring.h"

#include "app/MainFrame.h"
#include "dialogs/QtAxisDialogs.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/QtImporterDialogs.h"
#include "platform/qt/QtHost.h"

namespace rg {

std::unique_ptr<QtImporterDialogs> MakeImporterDialogs(QtHost& host) {
    return std::make_unique<QtImporterDialogs>(host, nullptr);
}

std::unique_ptr<QtCommandDialogs> MakeCommandDialogs(CMainFrame& frame) {
    return std::make_unique<QtCommandDialogs>(&frame, frame.Dialogs());
}

AxisDialogs WithAxisDialogs(AxisDialogs given) {
    // Each axis is filled separately, so a caller may supply one dialog and take the Qt default
    // for the other.
    const AxisDialogs qt = QtAxisDialogs();
    if (!given.xAxis) given.xAxis = qt.xAxis;
    if (!given.yAxis) given.yAxis = qt.yAxis;
    return given;
}

} // namespace rg
