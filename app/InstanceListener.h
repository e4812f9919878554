#pragma once
// The job instance's ear: watches the registration socket of the instance checker and passes
// every command line received to a handler. Refused messages (another user, malformed,
// truncated, oversized) are reported on stderr and dropped.
#include <QObject>
#include <functional>
#include <string>

class QSocketNotifier;

namespace rg {

class CInstanceChecker;

class InstanceListener : public QObject {
    Q_OBJECT
public:
    InstanceListener(CInstanceChecker& checker, std::function<void(const std::string&)> handler,
                     QObject* parent = nullptr);
    // Takes every connection already waiting; the number of command lines passed on.
    int ReceivePending();
    int RefusedCount() const { return refused_; }

private:
    CInstanceChecker& checker_;
    std::function<void(const std::string&)> handler_;
    QSocketNotifier* notifier_ = nullptr;
    int refused_ = 0;
};

} // namespace rg
