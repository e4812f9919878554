#pragma once
// The writers of the profile files that Save produces, in the four formats the program reads
// back: its own Tarnwick data format (".twk"), SDF (".sdf"), the Wexmoor PRF text variant
// (".prf") and the PTB PR text format (".pr"). Each writer forces its extension onto the path
// (and hands the forced path back), writes through a temporary file and a rename, and shows
// "Could not write file." when the file cannot be written; an existing file then stays as it was.
#include <ctime>
#include <optional>
#include <string>

namespace rg {

class Host;

enum class ProfileFileFormat { Tarnwick, Sdf, Prf, Pr };

inline constexpr const char* kProfileFileFilter =
    "Tarn Files (*.twk)|*.twk|Standard Data Format Files (*.sdf)|*.sdf|Wexmoor PRF Files (*.prf)|*.prf|"
    "PTB PR Files (*.pr)|*.pr|All Files (*.*)|*.*||";
inline constexpr const char* kProfileFileDefaultExtension = ".twk";

// The format chosen by the path's extension, without regard to case: SDF, PRF, PR, anything
// else (or none) the own format.
ProfileFileFormat ProfileFileFormatOf(const std::string& path);
// The path as its writer will write it: folder and base name with the format's extension.
std::string ProfileFilePath(const std::string& path, ProfileFileFormat format);

// What a writer writes. The file name is the one the user chose (name and extension); the PRF
// name word and the PR heading are made of it.
struct ProfileFileData {
    std::string fileName;
    const double* heights = nullptr;  // µm
    double spacingUM = 0.0;
    int count = 0;
    std::string identification;
};

// The file texts (UTF-8; the writers encode them), for a given time of writing. Nothing when the
// data cannot be written in the format (no heights; for PR a spacing that is not above zero).
std::optional<std::string> TarnwickFileText(const ProfileFileData& data, const std::tm& now);
std::optional<std::string> SdfFileText(const ProfileFileData& data, const std::tm& now);
std::optional<std::string> PrfFileText(const ProfileFileData& data);
std::optional<std::string> PrFileText(const ProfileFileData& data);

// The PRF name word: the first six characters of the file name, blanks, full stops and control
// characters turned into "_", padded with "_" to six so that the number after it stays where
// the reader looks for it.
std::string PrfNameWord(const std::string& fileName);
// The longest identification the own format's reader takes back whole.
inline constexpr std::size_t kTarnwickIdentificationLength = 253;
// What Save tells the user when the own format file at path keeps only the first of the
// identification's characters; empty when it holds them all.
std::string TarnwickShortenedIdentificationText(const std::string& path, const std::string& identification);

// The writers: path in (any extension) and out (the forced one); false after the message.
bool WriteTarnwickFile(Host& host, std::string& path, const ProfileFileData& data);
bool WriteSdfFile(Host& host, std::string& path, const ProfileFileData& data);
bool WritePrfFile(Host& host, std::string& path, const ProfileFileData& data);
bool WritePrFile(Host& host, std::string& path, const ProfileFileData& data);
bool WriteProfileFile(Host& host, ProfileFileFormat format, std::string& path, const ProfileFileData& data);

} // namespace rg
