#pragma once
// Where a load reads its files. Normally every file is opened by its name. While a HeldFileSource
// lives, the reads on its thread (OpenFileForReading of FileIO.h, which every read for a load
// goes through) take the held file through its descriptor, never by its name again, so that what
// is analysed is the file that is later stored or deleted; and every other file under the held
// file's folder (a companion header, column or data file, a data set's folder) only as a regular
// file reached from the held folder without following a link. Such a companion that is a link or
// no regular file is refused, and the refusal is kept as the reason why the file cannot be
// loaded. Files elsewhere are opened by their names as always.
#include "platform/core/HeldFile.h"

#include <filesystem>
#include <optional>
#include <string>

struct stat;

namespace rg {

class HeldFileSource {
public:
    explicit HeldFileSource(const HeldFile& file);
    ~HeldFileSource();
    HeldFileSource(const HeldFileSource&) = delete;
    HeldFileSource& operator=(const HeldFileSource&) = delete;

    const HeldFile& File() const { return file_; }
    // The first companion that was refused, with its cause; empty while none was.
    const std::string& Refusal() const { return refusal_; }

    // OpenFileForReading for the held file and the paths under its folder; nullopt for any other
    // path, which is opened by its name.
    std::optional<int> Open(const std::filesystem::path& path, struct stat& st, std::string* error);

private:
    int OpenHeld(struct stat& st, std::string* error) const;
    int OpenCompanion(const std::filesystem::path& path, const std::filesystem::path& relative, struct stat& st,
                      std::string* error);

    const HeldFile& file_;
    HeldFileSource* previous_;
    std::string refusal_;
};

// The source of the loads on this thread; null when files are read by their names.
HeldFileSource* ActiveHeldFileSource();

// A name under which a library that opens files itself reads the same file: the held file's
// descriptor under /proc/self/fd while path is the active source's held file, else the path.
std::string PathForLibraryOpen(const std::filesystem::path& path);

} // namespace rg
