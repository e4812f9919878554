/*
 * Serves one INI file from memory: Load reads and parses it into an IniDocument at the first
 * access after SetPath or DiscardChanges, and the getters and writers then work on that document.
 * Four flags carry the state: loaded_ (a read was tried), readable_ (writes may go ahead), exists_
 * (the file is on disk) and dirty_ (the document differs from the file). Flush writes the whole
 * serialized document through WriteFileAtomically, and only when the document is dirty and was
 * readable. SetPath and the destructor call Flush first and hand any failure to the error handler.
 */
#include "output/ini/IniFile.h"

#include "output/ini/IniValues.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"

#include <system_error>

namespace rg {

CIniFile::~CIniFile() {
    std::string error;
    // With no handler set, a failed write at destruction goes unreported.
    if (!Flush(&error) && onError_) onError_(error);
}

void CIniFile::SetPath(const std::filesystem::path& path) {
    std::string error;
    if (!Flush(&error) && onError_) onError_(error);
    path_ = path;
    // The changes are discarded even when Flush failed, so after the error is reported they are
    // gone.
    DiscardChanges();
}

void CIniFile::DiscardChanges() {
    doc_ = IniDocument();
    loaded_ = readable_ = exists_ = dirty_ = false;
    loadError_.clear();
}

bool CIniFile::Load() {
    if (path_.empty()) return false;
    // A read is tried once; a failed one is not retried until SetPath or DiscardChanges.
    if (loaded_) return readable_;
    loaded_ = true;
    std::error_code ec;
    const auto status = std::filesystem::status(path_, ec);
    // Only a missing file is let through; any other status error blocks both reading and writing.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        loadError_ = path_.string() + ": " + ec.message();
        readable_ = false;
        return false;
    }
    if (!std::filesystem::exists(status)) {
        // A missing file reads as empty and is created by the first write.
        readable_ = true;
        // exists_ stays false and the document stays empty; the first Flush creates the file.
        return true;
    }
    // Told without opening it: a pipe would wait for a writer, a device's open and close can act.
    if (const std::string reason = NotAFileReason(path_); !reason.empty()) {
        loadError_ = path_.string() + ": " + reason;
        readable_ = false;
        return false;
    }
    // When the size cannot be learned, the read below still passes the same bound.
    if (const std::uintmax_t size = std::filesystem::file_size(path_, ec); !ec && size > kMaxIniFileBytes) {
        loadError_ = path_.string() + ": it holds " + std::to_string(size) +
                     " bytes, more than a settings file can have (at most " + std::to_string(kMaxIniFileBytes) +
                     " bytes).";
        readable_ = false;
        return false;
    }
    std::string bytes;
    if (!ReadFileBytesUpTo(path_, bytes, kMaxIniFileBytes, &loadError_)) {
        readable_ = false;
        return false;
    }
    // Settings files written on Windows hold Windows-1252 text; ours are UTF-8.
    DecodeFileTextInPlace(bytes);
    doc_.Parse(bytes);
    // exists_ is set only after a successful read and parse.
    readable_ = exists_ = true;
    return true;
}

bool CIniFile::Exists() { return Load() && exists_; }

std::string CIniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultText) {
    // An empty section or key gives the default without touching the file.
    if (section.empty() || key.empty() || !Load()) return std::string(defaultText);
    auto v = doc_.Get(section, key);
    return v ? std::move(*v) : std::string(defaultText);
}

std::string CIniFile::TypedText(std::string_view section, std::string_view key, bool& present) {
    present = false;
    if (section.empty() || key.empty() || !Load()) return {};
    auto v = doc_.Get(section, key);
    // An empty value counts as absent here, so the typed getters return their default for "key=".
    if (!v || v->empty()) return {};
    present = true;
    // Only the first kIniTypedValueLength characters reach the parser.
    if (v->size() > kIniTypedValueLength) v->resize(kIniTypedValueLength);
    return std::move(*v);
}

int CIniFile::GetInt(std::string_view section, std::string_view key, int defaultValue, int base) {
    bool present;
    const std::string text = TypedText(section, key, present);
    return present ? IniParseInt(text, base) : defaultValue;
}

bool CIniFile::GetBool(std::string_view section, std::string_view key, bool defaultValue) {
    bool present;
    const std::string text = TypedText(section, key, present);
    return present ? IniParseBool(text) : defaultValue;
}

double CIniFile::GetDouble(std::string_view section, std::string_view key, double defaultValue) {
    bool present;
    const std::string text = TypedText(section, key, present);
    return present ? IniParseDouble(text) : defaultValue;
}

bool CIniFile::WriteString(std::string_view section, std::string_view key, std::string_view text) {
    if (section.empty() || key.empty() || !Load()) return false;
    bool changed = false;
    if (!doc_.Set(section, key, text, &changed)) return false;
    // dirty_ is never cleared here; a write that leaves the text the same keeps the earlier state.
    dirty_ = dirty_ || changed;
    return true;
}

bool CIniFile::WriteInt(std::string_view section, std::string_view key, int value, int base) {
    return WriteString(section, key, IniFormatInt(value, base));
}

bool CIniFile::WriteDouble(std::string_view section, std::string_view key, double value, int decimals) {
    return WriteString(section, key, IniFormatDouble(value, decimals));
}

bool CIniFile::WriteDoubleExp(std::string_view section, std::string_view key, double value, int decimals) {
    return WriteString(section, key, IniFormatDoubleExp(value, decimals));
}

bool CIniFile::WriteBool(std::string_view section, std::string_view key, bool flag) {
    // A bool is stored as "1" or "0".
    return WriteInt(section, key, flag ? 1 : 0, 10);
}

void CIniFile::GetSectionNames(std::vector<std::string>& names) {
    names.clear();
    if (Load()) names = doc_.SectionNames();
}

void CIniFile::GetKeyNames(std::string_view section, std::vector<std::string>& names) {
    names.clear();
    if (!section.empty() && Load()) names = doc_.KeyNames(section);
}

bool CIniFile::Flush(std::string* error) {
    if (!dirty_) return true;
    // Refuses to write over a file that exists but could not be read, and reports the load error
    // instead.
    if (!readable_) {
        if (error) *error = loadError_;
        return false;
    }
    std::string why;
    if (!WriteFileAtomically(path_, doc_.Serialize(), &why)) {
        if (error) *error = why;
        return false;
    }
    dirty_ = false;
    // After a successful write the file is on disk even if it was missing when loaded.
    exists_ = true;
    return true;
}

} // namespace rg
