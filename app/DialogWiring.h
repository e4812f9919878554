#pragma once
// Where the application meets the dialogs: the readers' choices, the commands' settings dialogs
// and the views' axis dialogs are made here and nowhere else, so that the frame, the views and
// the commands know the dialogs only through their interfaces.
#include "interfaces/AxisDialogs.h"

#include <memory>

namespace rg {

class CMainFrame;
class QtCommandDialogs;
class QtImporterDialogs;
class QtHost;

// The record, data-set, length and layout choices of the readers; parented once the frame exists.
std::unique_ptr<QtImporterDialogs> MakeImporterDialogs(QtHost& host);
// The settings and export dialogs of the document's commands, over the frame's file choosers.
std::unique_ptr<QtCommandDialogs> MakeCommandDialogs(CMainFrame& frame);
// The X-axis and Y-axis dialogs wherever the caller gave none of its own.
AxisDialogs WithAxisDialogs(AxisDialogs given);

} // namespace rg
