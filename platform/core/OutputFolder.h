#pragma once
// The folder a job writes its outputs into, as its caller named it. Until it is entered it stands
// for its path, and files are written by their whole paths; once entered it is held open, and
// every file is written in the folder that was entered, whatever is put under its name
// meanwhile. The folder is judged as it is opened (FolderWalk.h), however its path is spelled: one
// that another user's link leads to ("out", "out/." or "out/sub/.." with "out" their link) is
// refused, as that user could lead the outputs, and the removal of an earlier job's files of the
// same names, into any folder they chose. (A folder below a link's target, reached through a name
// in it, is not refused: whoever owns the folders there can change what lies below them anyway.)
#include "platform/core/OwnedDescriptor.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rg {

class OutputFolder {
public:
    // The folder by its path, not entered (implicit, so that a path serves where a folder is asked).
    OutputFolder(std::filesystem::path path) : path_(std::move(path)) {}
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Enters the folder when something is at its name; true without entering it when nothing is.
    // False, with "<folder>: <reason>", when it is refused (Refused) or cannot be entered.
    bool EnterIfPresent(std::string* why = nullptr) { return Enter(false, why); }
    // Enters the folder, made first (one level) when it is missing. True at once when entered.
    bool Enter(std::string* why = nullptr) { return Enter(true, why); }
    bool IsEntered() const { return fd_.IsOpen(); }
    // The folder is where another user's link leads.
    bool Refused() const { return refused_; }

    const std::filesystem::path& Path() const { return path_; }
    // Where the calls that take a folder's descriptor look names up: the entered folder, or the
    // current folder (AT_FDCWD), the names then being whole paths.
    int Descriptor() const;
    // A file of the folder as those calls take it; and as messages name it.
    std::string NameOf(std::string_view file) const;
    std::filesystem::path PathOf(std::string_view file) const { return path_ / file; }

private:
    bool Enter(bool create, std::string* why);
    bool Refuse(const std::string& reason, std::string* why);

    std::filesystem::path path_;
    OwnedDescriptor fd_;
    bool refused_ = false;
};

} // namespace rg
