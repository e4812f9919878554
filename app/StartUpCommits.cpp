#include "app/StartUpCommits.h"

#include "analysis/document/RugolithDoc.h"
#include "importers/TextReaderSupport.h"
#include "platform/core/FileIO.h"

#include <new>

namespace rg {

StartUpCommits::StartUpCommits(CRugolithDoc& doc, ImporterState* importerState, const std::filesystem::path& file)
    : helpers_(HelpersBesideCaller()) {
    buffers_ = helpers_.Add([&doc, importerState, file] {
        PrefetchFile(file);
        if (importerState) PrepareFileMemory(*importerState, file);
        doc.CommitProfileBuffers();
    });
    // The work arrays beside them, on a processor of their own where there is one.
    workMemory_ = helpers_.Add([&doc] {
        try {
            doc.CommitWorkMemory();
        } catch (const std::bad_alloc&) {
            // Short of memory: the analysis allocates what it needs as before.
        }
    });
}

void StartUpCommits::Await() {
    // A commit no helper has begun is left to the first writes.
    for (int* piece : {&buffers_, &workMemory_}) {
        if (*piece >= 0) helpers_.Await(*piece);
        *piece = -1;
    }
}

} // namespace rg
