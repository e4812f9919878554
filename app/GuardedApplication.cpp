#include "app/GuardedApplication.h"

#include "app/PlatformMessages.h"
#include "platform/core/Host.h"
#include "platform/core/Processors.h"

#include <QMessageBox>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <clocale>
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

namespace {

// Qt says so when it cannot start a thread; the pool then never runs what it was given.
std::atomic<int> threadStartFailures{0};
QtMessageHandler handlerBefore = nullptr;

void CountingThreadStartFailures(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) ++threadStartFailures;
    if (handlerBefore) handlerBefore(type, context, message);
}

constexpr int kDrawingThreads = 4;

} // namespace

void StartQtDrawingThreads(int count) {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(count);
    // Each thread holds on until all have started, so that every piece gets a thread of its own.
    const auto running = std::make_shared<QSemaphore>(), go = std::make_shared<QSemaphore>();
    handlerBefore = qInstallMessageHandler(CountingThreadStartFailures);
    int started = 0;
    const auto letGo = [&] {
        qInstallMessageHandler(handlerBefore);
        running->acquire(started);
        go->release(started);
    };
    try {
        for (int i = 0; i < count; ++i) {
            const int failuresBefore = threadStartFailures.load();
            pool->start([running, go] {
                running->release();
                go->acquire();
            });
            if (threadStartFailures.load() == failuresBefore) ++started;
        }
    } catch (...) {
        letGo();
        throw;
    }
    letGo();
    if (started == 0) throw std::bad_alloc();
}

std::unique_ptr<QCoreApplication> MakeProgramApplication(int& argc, char** argv, bool withDisplay) {
    std::unique_ptr<QCoreApplication> app;
    if (withDisplay) {
        app = std::make_unique<GuardedApplication>(argc, argv);
        InstallPlatformMessageFilter();
        StartQtDrawingThreads(std::clamp(UsableProcessors(), 1, kDrawingThreads));
    } else {
        // A job instance without a display needs the event loop alone: no window system, no fonts.
        app = std::make_unique<GuardedCoreApplication>(argc, argv);
    }
    std::setlocale(LC_NUMERIC, "C");  // numbers in files are always C-locale
    QCoreApplication::setApplicationName(QStringLiteral("Rugolith"));
    return app;
}

} // namespace rg
