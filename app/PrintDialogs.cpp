#include "app/PrintDialogs.h"

#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace rg {

PrintDialogs DefaultPrintDialogs() {
    PrintDialogs d;
    d.print = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        // The report is one page: there is no range to choose.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setMinMax(1, 1);
        return dialog.exec() == QDialog::Accepted;
    };
    d.pageSetup = [](QWidget* parent, QPrinter& printer) {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    d.preview = [](QWidget* parent, QPrinter& printer, std::function<void(QPrinter&)> render) {
        QPrintPreviewDialog dialog(&printer, parent);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [render](QPrinter* p) { if (p) render(*p); });
        // Qt's own size shows the page at about a third of its size; the window takes most of
        // the screen instead, and the page fills it.
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        const QRectF page = printer.pageLayout().fullRectPoints();
        if (screen && page.height() > 0.0)
            dialog.setGeometry(PreviewWindowGeometry(screen->availableGeometry(), page.width() / page.height()));
        if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) view->fitInView();
        dialog.exec();
    };
    return d;
}

QRect PreviewWindowGeometry(const QRect& available, double pageAspect) {
    // Room the dialog needs beside the page: its tool bar above, the view's margins and scroll
    // bars around, the window frame.
    constexpr int kChromeWidth = 80, kChromeHeight = 120;
    const int height = available.height() * 9 / 10;
    const double aspect = std::clamp(pageAspect, 0.2, 5.0);
    const int pageHeight = std::max(1, height - kChromeHeight);
    // Wide enough for the tool bar too, where the screen has the room.
    const int widest = std::max(1, available.width() * 9 / 10);
    const int width = std::clamp(static_cast<int>(pageHeight * aspect) + kChromeWidth, std::min(760, widest), widest);
    QRect r(0, 0, width, height);
    r.moveCenter(available.center());
    return r;
}

} // namespace rg
