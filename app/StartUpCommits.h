#pragma once
// The memory a start that opens a profile commits beside the making of the window, where
// processors are free for it: the file is read into the system's cache and into memory of its
// own, and the pages of the profile buffers and of the analysis's work arrays are touched, in
// slices shared out over every free processor, so that the first load and analysis do not pay for
// those pages and wait as little as may be for the slices. With one processor nothing is started:
// each page is paid for where it is first written, as any later load pays for it. The object
// waits for what it started when it ends.
#include "analysis/numeric/AsideWork.h"

#include <filesystem>
#include <vector>

namespace rg {

class CRugolithDoc;
struct ImporterState;

class StartUpCommits {
public:
    StartUpCommits() : helpers_(0) {}
    // The document (and the importer state, when given) must outlive the object.
    StartUpCommits(CRugolithDoc& doc, ImporterState* importerState, const std::filesystem::path& file);
    StartUpCommits(const StartUpCommits&) = delete;
    StartUpCommits& operator=(const StartUpCommits&) = delete;

    // Before a reader reads the file into the importer state and the raw profile: what is
    // committed for them is done, or left to them.
    void AwaitRead();
    // Before anything writes the other profile buffers or uses the document's work memory: nothing
    // started then touches them.
    void Await();

private:
    AsideWork helpers_;
    std::vector<int> readPieces_, pieces_;
};

} // namespace rg
