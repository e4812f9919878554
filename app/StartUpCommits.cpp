#include "app/StartUpCommits.h"

#include "analysis/document/RugolithDoc.h"
#include "importers/support/TextReaderSupport.h"
#include "platform/core/FileIO.h"

#include <algorithm>
#include <new>

namespace rg {

namespace {

// Slices small enough that every helper has several, so that they all end at about the same time.
constexpr std::size_t kSliceBytes = std::size_t{8} << 20;

} // namespace

StartUpCommits::StartUpCommits(CRugolithDoc& doc, ImporterState* importerState, const std::filesystem::path& file)
    : helpers_(HelpersBesideCaller()) {
    if (!helpers_.TakesPieces()) return;  // one processor: each page is paid for where it is written
    const auto add = [this](std::function<void()> piece, std::vector<int>& pieces) {
        const int id = helpers_.Add(std::move(piece));
        if (id >= 0) pieces.push_back(id);
    };
    add([importerState, file] {
        PrefetchFile(file);
        if (importerState) PrepareFileMemory(*importerState, file);
    }, readPieces_);
    // In the order the load and the analysis first write them: the raw profile is the reader's.
    std::vector<MemorySpan> spans = doc.ProfileBufferSpans();
    // Under an address-space limit the work memory waits for the analysis: mapped ahead, it could
    // leave the window's own making without the memory it needs (the font library, for one, does
    // not survive a failed allocation).
    if (AddressSpaceLimit() == 0) {
        try {
            const std::vector<MemorySpan> work = doc.MapWorkMemory();
            spans.insert(spans.end(), work.begin(), work.end());
        } catch (const std::bad_alloc&) {
            // Short of memory: the analysis allocates what it needs as before.
        }
    }
    for (const MemorySpan& span : spans) {
        auto* const first = static_cast<unsigned char*>(span.first);
        std::vector<int>& pieces = first == static_cast<void*>(doc.RawProfile) ? readPieces_ : pieces_;
        for (std::size_t at = 0; at < span.bytes; at += kSliceBytes)
            add([first, at, bytes = std::min(kSliceBytes, span.bytes - at)] { CommitPagesNow(first + at, bytes); },
                pieces);
    }
    add([&doc] {
        try {
            doc.CommitTransformPlanMemory();
        } catch (const std::bad_alloc&) {
        }
    }, pieces_);
}

void StartUpCommits::AwaitRead() {
    // A commit no helper has begun is left to the first writes.
    for (const int piece : readPieces_) helpers_.Await(piece);
    readPieces_.clear();
}

void StartUpCommits::Await() {
    AwaitRead();
    for (const int piece : pieces_) helpers_.Await(piece);
    pieces_.clear();
}

} // namespace rg
