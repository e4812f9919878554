#pragma once
// The printing dialogs of the profile view's print commands, replaceable so that tests can
// answer them without a printer or a window.
#include <QRect>

#include <functional>

class QPrinter;
class QWidget;

namespace rg {

struct PrintDialogs {
    // The print dialog on the printer's settings; true: print.
    std::function<bool(QWidget* parent, QPrinter& printer)> print;
    // The page setup dialog; true: the printer keeps the new page settings.
    std::function<bool(QWidget* parent, QPrinter& printer)> pageSetup;
    // The print preview of the printer's page, drawn by render; returns when it closes.
    std::function<void(QWidget* parent, QPrinter& printer, std::function<void(QPrinter&)> render)> preview;
};

// QPrintDialog, QPageSetupDialog and QPrintPreviewDialog.
PrintDialogs DefaultPrintDialogs();

// The print preview's window on a screen with the available area given, for a page of the
// aspect (width / height) given: nine tenths of the screen's height, and as wide as the page
// then needs beside the preview's tool bar and margins, within nine tenths of its width; the
// page shows whole (fit in view) at a size that can be read.
QRect PreviewWindowGeometry(const QRect& available, double pageAspect);

} // namespace rg
