#pragma once
// Typed access by section and key to one INI file. The file is read once, at the first access
// after SetPath, and served from memory; writes collect in memory and reach the disk in one
// atomic replace (temporary file and rename) at Flush, at SetPath of another file or at
// destruction. A destructor that cannot write reports through the error handler.
//
// Values that hold a line break (or a NUL) are refused rather than written, so no value can
// add or change another key; so are section names with "]" and key names with "=" or a leading
// "[" or ";". A refused write returns false and changes nothing.
#include "output/ini/IniDocument.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

// The largest INI file read: hundreds of times a full settings file or a job file of 200,000
// keys. A larger one cannot be read (and is never written over), so that a hostile file costs
// bounded memory.
inline constexpr std::size_t kMaxIniFileBytes = std::size_t{64} << 20;

class CIniFile {
public:
    using ErrorHandler = std::function<void(const std::string& message)>;

    CIniFile() = default;
    explicit CIniFile(const std::filesystem::path& path) { SetPath(path); }
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;
    virtual ~CIniFile();

    // Writes what is pending for the current file, then takes the new one (empty: none).
    void SetPath(const std::filesystem::path& path);
    const std::filesystem::path& GetPath() const { return path_; }
    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

    // The value; the default when the key is absent. A key present with an empty value gives "".
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultText = {});
    // Empty or absent value: the default; otherwise converted as IniParseInt in the base.
    int GetInt(std::string_view section, std::string_view key, int defaultValue, int base = 10);
    bool GetBool(std::string_view section, std::string_view key, bool defaultValue);
    double GetDouble(std::string_view section, std::string_view key, double defaultValue);

    bool WriteString(std::string_view section, std::string_view key, std::string_view text);
    bool WriteInt(std::string_view section, std::string_view key, int value, int base = 10);
    bool WriteDouble(std::string_view section, std::string_view key, double value, int decimals);
    bool WriteDoubleExp(std::string_view section, std::string_view key, double value, int decimals);
    bool WriteBool(std::string_view section, std::string_view key, bool flag);

    void GetSectionNames(std::vector<std::string>& names);
    void GetKeyNames(std::string_view section, std::vector<std::string>& names);

    // Whether the file exists and could be read (false also when there is no path).
    bool Exists();
    // Writes the pending changes in one atomic replace. True when nothing was pending or the
    // write succeeded; false with the reason otherwise (the changes stay pending).
    bool Flush(std::string* error = nullptr);
    bool HasPendingChanges() const { return dirty_; }
    // Forgets the pending changes; the next access reads the file again.
    void DiscardChanges();
    // Why the file could not be read (empty when it could, or when it does not exist).
    const std::string& LoadError() const { return loadError_; }

private:
    // Reads the file on first use; false when there is no path or the file exists but cannot
    // be read (then nothing may be written over it).
    bool Load();
    std::string TypedText(std::string_view section, std::string_view key, bool& present);

    std::filesystem::path path_;
    IniDocument doc_;
    bool loaded_ = false;
    bool readable_ = false;
    bool exists_ = false;
    bool dirty_ = false;
    std::string loadError_;
    ErrorHandler onError_;
};

} // namespace rg
