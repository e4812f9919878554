#pragma once
// The program's application objects. An exception that reaches the event loop from one of its
// handlers (a view that could not have the memory to draw, a command short of memory) ends that
// handler only: standard error and, in the window, the user are told, and the program goes on.
// The job's own work never reaches here: the job ends with its status (JobDriver).
#include <QApplication>
#include <QCoreApplication>

#include <exception>
#include <memory>
#include <string>

namespace rg {

// The window's words for memory that ran short outside an analysis and a load, which say their own.
inline constexpr const char* kOperationMemoryMessage = "There was not enough memory to complete the operation.";

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool telling_ = false;  // a message is on its way: a burst of failures shows one
};

class GuardedCoreApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// What a handler's failure is in words: the window's memory message, or the exception's own.
std::string HandlerFailureText(const std::exception_ptr& failure);

// The program's application object: a window's (withDisplay), or a job instance's without any
// display, with Qt's messages filtered, numbers in the C locale and, for a window, the threads Qt
// draws with. Throws std::bad_alloc where the program cannot have the memory to start.
std::unique_ptr<QCoreApplication> MakeProgramApplication(int& argc, char** argv, bool withDisplay);

// Qt draws large fills on its global thread pool, and a fill whose thread cannot be started is
// lost: its painter waits for it for ever. The pool's threads are therefore started once, while
// the program starts, and kept for its life, so that no drawing ever starts one; they are few
// (at most count), since each takes its stack of address space. Throws std::bad_alloc when not
// one of them could be started.
void StartQtDrawingThreads(int count);

} // namespace rg
