#include "app/PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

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
        dialog.exec();
    };
    return d;
}

} // namespace rg
