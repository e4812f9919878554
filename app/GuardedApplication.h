#pragma once
// The program's application objects. An exception that reaches the event loop from one of its
// handlers (a view that could not have the memory to draw, a command short of memory) ends that
// handler only: standard error and, in the window, the user are told, and the program goes on.
// The job's own work never reaches here: the job ends with its status (JobDriver).
#include <QApplication>
#include <QCoreApplication>

#include <exception>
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

} // namespace rg
