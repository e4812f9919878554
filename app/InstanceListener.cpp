#include "app/InstanceListener.h"

#include "platform/core/InstanceChecker.h"

#include <QSocketNotifier>
#include <cstdio>

namespace rg {

InstanceListener::InstanceListener(CInstanceChecker& checker, std::function<void(const std::string&)> handler,
                                   QObject* parent)
    : QObject(parent), checker_(checker), handler_(std::move(handler)) {
    if (checker_.ListeningSocket() >= 0) {
        notifier_ = new QSocketNotifier(checker_.ListeningSocket(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { ReceivePending(); });
    }
}

int InstanceListener::ReceivePending() {
    int received = 0;
    // Bounded, so that a flood of connections cannot keep the event loop here for ever.
    for (int i = 0; i < 64 && checker_.ListeningSocket() >= 0; ++i) {
        std::string line, error;
        const CInstanceChecker::ReceiveResult result = checker_.ReceiveCommandLine(line, 2000, &error);
        // Nothing waiting (or a probe that sent nothing): the notifier fires again for more.
        if (result == CInstanceChecker::ReceiveResult::NothingPending) break;
        if (result == CInstanceChecker::ReceiveResult::Refused) {
            ++refused_;
            std::fprintf(stderr, "Rugolith: job command line refused: %s\n", error.c_str());
            continue;
        }
        ++received;
        if (handler_) handler_(line);
    }
    return received;
}

} // namespace rg
