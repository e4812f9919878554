/*
 * Wraps a host progress window that is opened on construction and closed on destruction; Update
 * turns counts into a rising percentage.
 */
#include "importers/support/LoadingProgress.h"

#include "platform/core/Numbers.h"

namespace rg {

LoadingProgress::LoadingProgress(Host& host, const std::filesystem::path& path) : window_(host.CreateProgress()) {
    if (window_) window_->Open(kProgramTitle, FormatC("Loading %s...", path.filename().string()));
}

LoadingProgress::~LoadingProgress() {
    // OnCancel is what closes the window; it runs on every exit from the reader.
    if (window_) window_->OnCancel();
}

void LoadingProgress::Update(long long done, long long total) {
    if (!window_ || total <= 0) return;
    // Example: 3 of 8 gives 37; an equal or lower percentage sends nothing.
    const int percent = static_cast<int>(done * 100 / total);
    if (percent > percent_) {
        percent_ = percent;
        window_->SetPos(percent);
    }
}

} // namespace rg
