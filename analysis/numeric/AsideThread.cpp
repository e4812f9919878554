#include "analysis/numeric/AsideThread.h"

#include <exception>
#include <utility>

namespace rg {

bool AsideThread::Start(std::function<void()> body) {
    if (thread_.joinable()) return false;
    end_ = AsideEnd{};
    try {
        thread_ = std::thread([this, body = std::move(body)] { end_ = RunCaught(body); });
    } catch (const std::exception&) {
        return false;  // std::system_error, or no memory for the thread's stack or state
    }
    return true;
}

AsideEnd AsideThread::Join() {
    if (thread_.joinable()) thread_.join();
    return std::exchange(end_, AsideEnd{});
}

} // namespace rg
