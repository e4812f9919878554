#pragma once
// Calls out of the document into subsystems that sit above the engine (importers, settings file,
// exports, event log, shell, logo picture). The application fills these in; an empty member does
// nothing, and a missing loader fails the load.
#include <functional>
#include <string>

namespace rg {

// What the load path says about a file that it could not read when no reader said why:
// "The file "<path>" was not read: <reason>", the reason one of the texts below.
inline constexpr const char* kNoProfileLayoutText = "no profile layout was recognised.";
inline constexpr const char* kNoSuchFileText = "there is no such file.";
inline constexpr const char* kEmptyFileText = "the file is empty.";
inline constexpr const char* kShortOfMemoryReason = "there is not enough memory to read it.";
std::string UnreadFileMessage(const std::string& path, const std::string& reason = kNoProfileLayoutText);
// "no reader takes files with the extension ".xyz"." (or "without an extension").
std::string UnreadExtensionText(const std::string& extension);
// The reason of a refusal text about the file at path: the text without the words that name the
// file ("The file "<path>" was not read: ", "<name>: ", "Could not load <name>: "), as a list
// that names the file already shows it.
std::string RefusalReason(const std::string& path, const std::string& text);

// Exactly the arguments the document hands the profile dispatcher, in its order.
struct ProfileLoadRequest {
    std::string path;              // full path as chosen
    std::string* fileName;         // in/out: the name shown by the document
    double* heights;               // out: capacity maxPoints, µm at equal spacing
    double* spacingUM;             // out: must come back above 0
    int* count;                    // out: number of heights
    std::string* identification;   // in/out
    std::string* dateText;         // out
    int maxPoints;                 // 750,000
    double* tipRadiusMM;           // out: negative when none
    bool* tipApplied;              // out
    bool compensateTip;            // in: CompTipRadiusWhenAvailble
    int recordIndex;               // in: -1 lets a multi-profile reader ask the user
    std::string* note = nullptr;   // out, when given: what the load changed of the file (points
                                   // cut or decimated to the buffer), empty when nothing
};

struct DocumentServices {
    // The profile dispatcher by extension; true when a reader accepted the file.
    std::function<bool(const ProfileLoadRequest&)> loadProfileByExtension;
    // A settings file opened through File Open: the main frame stores the path as its current
    // settings path and reads it. True when it was read.
    std::function<bool(const std::string& path)> loadSettingsFile;
    // Appends one row of the current parameter values to the CSV file at path (automatic export).
    // True when the row was written; otherwise error (when given) says why.
    std::function<bool(const std::string& path, std::string* error)> appendParameterRow;
    // Marks the central discard of a clear-aperture asphere evaluation on the profile view.
    std::function<void()> showCentralDiscard;
    // Loads the logo picture of the heading from path (an unreadable file leaves it empty).
    std::function<void(const std::string& path)> loadLogoPicture;
    // Releases the event log of unattended runs.
    std::function<void()> destroyEventLog;
    // Called by a load once the reader has filled the raw profile, before the analysis writes
    // the other profile buffers and uses its work memory.
    std::function<void()> profileRead;
    // Called by an analysis once its primary profile is final, before the mean line is computed:
    // from here to its end the primary profile is only read (a job writes its file meanwhile).
    std::function<void()> primaryFiltered;
    // Called by an analysis once it has filtered the profiles, before it computes their results:
    // from here to its end the primary, waviness and roughness profiles are only read (a job
    // writes their files meanwhile).
    std::function<void()> profilesFiltered;
    // Called by an analysis before it computes its profiles again (see RunAnalysis): what read
    // them since primaryFiltered or profilesFiltered has done so.
    std::function<void()> profilesRewritten;
};

} // namespace rg
