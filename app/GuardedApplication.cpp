#include "app/GuardedApplication.h"

#include "platform/core/Host.h"

#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <new>
#include <string>

namespace rg {

std::string HandlerFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return kOperationMemoryMessage;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "an unknown failure";
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::string text = HandlerFailureText(std::current_exception());
        std::fprintf(stderr, "Rugolith: %s\n", text.c_str());
        // Told from the event loop, not from inside the handler that failed (a drawing, say).
        if (!telling_) {
            telling_ = true;
            QTimer::singleShot(0, this, [this, message = QString::fromStdString(text)] {
                QMessageBox::warning(activeWindow(), QString::fromUtf8(kProgramTitle), message);
                telling_ = false;
            });
        }
        return false;
    }
}

bool GuardedCoreApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QCoreApplication::notify(receiver, event);
    } catch (...) {
        std::fprintf(stderr, "Rugolith: %s\n", HandlerFailureText(std::current_exception()).c_str());
        return false;
    }
}

} // namespace rg
