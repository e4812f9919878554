#pragma once
// The progress window of a reader that takes a while: caption the program title, "Loading
// <file>...", the bar moved only when the percentage grows, closed when reading ends. It cannot
// be cancelled and never pumps the event loop.
#include "platform/core/Host.h"

#include <filesystem>
#include <memory>

namespace rg {

class LoadingProgress {
public:
    LoadingProgress(Host& host, const std::filesystem::path& path);
    ~LoadingProgress();
    LoadingProgress(const LoadingProgress&) = delete;
    LoadingProgress& operator=(const LoadingProgress&) = delete;

    // done of total items read.
    void Update(long long done, long long total);

private:
    std::unique_ptr<ProgressWindow> window_;
    int percent_ = 0;
};

} // namespace rg
