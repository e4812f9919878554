#pragma once
// A folder opened by its path one component at a time, as the kernel would resolve it, so that
// the folder reached is judged as it was opened and by the links that led to it, never by how the
// path is spelled: "out", "out/", "out/." and "out/sub/.." lead to one folder, and are judged
// alike. Every step is taken from the folder opened before it (a link's text is read from the
// link itself and resolved here), so that nothing put at a name meanwhile is followed unseen.
#include "platform/core/OwnedDescriptor.h"

#include <filesystem>
#include <string>

namespace rg {

struct FolderWalk {
    enum class End {
        Entered,  // folder holds the folder reached
        Missing,  // the last component is not there; parent holds the folder it would be made in
        Failed,   // error tells why (errno)
    };
    End end = End::Failed;
    OwnedDescriptor folder;  // O_PATH descriptor of the folder reached
    OwnedDescriptor parent;  // for Missing
    std::string missingName; // for Missing
    int error = 0;
    // The folder reached (or, for Missing, the one that would be made) is where a link of another
    // user led: its target, or a folder reached from that target by ".." only. Such a user chose
    // the folder; a link of this program's user or of root, and a folder below a link's target
    // (reached through a name in it), are no such choice.
    bool chosenByAnotherUser = false;
};

// Walks path from the current folder (relative) or the root (absolute). A link counts as another
// user's when neither this program's user nor root owns it. At most 40 links are followed (ELOOP).
FolderWalk WalkToFolder(const std::filesystem::path& path);

} // namespace rg
