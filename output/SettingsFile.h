#pragma once
// The program's settings file: thirteen sections written key by key into an INI file (keys that
// the file already holds are updated in place, others stay as they are), read back into the
// document and the main frame, and files of the first format versions upgraded before reading.
// The main frame keeps its own part in FrameSettings, so that saving and loading run without a
// window.
#include "analysis/document/ParameterTables.h"
#include "output/AutoLoadDefaults.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rg {

class CRugolithDoc;

// The format version written under "IniVersion"; files below kUpgradeBelowVersion are upgraded.
inline constexpr double kSettingsFormatVersion = 2.0;
inline constexpr double kUpgradeBelowVersion = 1.999;

// What the main frame stores in the settings file, with its defaults at construction.
struct FrameSettings {
    double IniVersion = kSettingsFormatVersion;
    bool UpperIsSplit = true;
    bool LowerIsSplit = true;
    bool ShowINIPathInHeading = false;
    bool IsAutoLoading = false;
    bool AutoLoadFromGroup = false;
    bool DeleteAfterAutoLoadFromGroup = false;
    bool TopmostAfterAutoLoad = true;
    std::string StorageFolderAfterAutoLoad = DefaultAutoLoadStorageFolder();
    std::string AutoLoadFolder = DefaultAutoLoadFolder();
    std::string AutoLoadMask = "*.prf";
    std::string AutoLoadFile = DefaultAutoLoadFile();
    // The settings file last loaded or saved (shown in the heading); kept by the frame, not
    // written into the file.
    std::string SettingsPath;
};

// The default settings file: "Rugolith.ini" in the program's folder.
std::filesystem::path GetSettingsFilePath();

// Index of the first of the count entries whose name equals the given name cut at its first
// blank, ignoring case; -1 when none.
int FindEntryByName(std::string_view name, const ParameterEntry* entries, int count);

// Writes every key of the document and the frame into the file at path, in one atomic replace.
// False, with the reason, when the file could not be written (the file is then unchanged).
bool SaveSettings(const CRugolithDoc& doc, const FrameSettings& frame, const std::filesystem::path& path,
                  std::string* error = nullptr);

// Reads the file into the document and the frame; every absent key leaves its field as it is.
// False, nothing changed, when the path is empty, no file exists there or it cannot be read.
// Runs no analysis and updates no view. Auto-loading is off afterwards, whatever the file says.
bool LoadSettings(CRugolithDoc& doc, FrameSettings& frame, const std::filesystem::path& path);

// Brings a file of a version below 2 up to date in place (atomically): its version line becomes
// "IniVersion=2.00" (added to "RUGOLITH" when the file has none) and un-numbered "SelectionRef"
// keys are numbered 00, 01, … in file order. False when the file cannot be read or written.
bool UpgradeSettingsFile(const std::filesystem::path& path);

// The first activation of the main frame: read the default settings file, or, when there is no
// file there, write one with the current (built-in) values.
enum class StartupSettings {
    Loaded,          // the file was read
    DefaultWritten,  // there was none; a fresh file now holds the defaults
    WriteFailed,     // there was none and it could not be written (error tells why)
    Unreadable,      // a file exists but cannot be read; it is left alone
};
StartupSettings LoadOrWriteDefaultSettings(CRugolithDoc& doc, FrameSettings& frame, const std::filesystem::path& path,
                                           std::string* error = nullptr);

} // namespace rg
