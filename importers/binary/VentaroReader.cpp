#include "importers/binary/VentaroReader.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/RememberedPick.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextUtilities.h"
#include "importers/binary/VentaroLayout.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rg {

namespace {

using ventaro::Layout;

struct DirectoryEntry {
    std::string text;  // up to the first zero byte, at most 79 characters (raw bytes)
    size_t slot = 0;
};

struct VentaroHeader {
    std::string identification, date;
    double spacing = 0.0;
    double scale = 0.0;
    int samples = 0;
};

// Text of a fixed field: up to its first zero byte.
std::string FieldText(std::string_view bytes, size_t offset, size_t length) {
    if (offset >= bytes.size()) return {};
    std::string_view field = bytes.substr(offset, length);
    return std::string(field.substr(0, field.find('\0')));
}

// Counts entries up to the end mark (or the whole block), then drops deleted ones; each kept
// entry remembers its slot. False when the block is not there whole.
bool ReadVentaroDirectory(std::string_view file, const Layout& layout, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    if (file.size() < ventaro::DirectoryBytes(layout)) return false;
    size_t counted = 0;
    while (counted < layout.directoryEntries &&
           static_cast<unsigned char>(file[counted * ventaro::kEntryBytes]) != ventaro::kEndOfDirectory)
        ++counted;
    for (size_t slot = 0; slot < counted; ++slot) {
        const size_t at = slot * ventaro::kEntryBytes;
        if (static_cast<unsigned char>(file[at]) == ventaro::kDeletedEntry) continue;
        entries.push_back({FieldText(file, at, ventaro::kEntryTextLimit), slot});
    }
    return true;
}

// "%2d: \t%.62s \t%.10s " of the 1-based number, the description and the second field.
std::vector<std::string> ListTexts(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& t = entries[i].text;
        const std::string description = t.substr(0, ventaro::kDescriptionLength);
        const std::string second = t.size() > ventaro::kSecondFieldOffset
                                       ? t.substr(ventaro::kSecondFieldOffset, ventaro::kSecondFieldLength)
                                       : std::string();
        texts.push_back(FormatC("%2d: \t%s \t%s ", static_cast<int>(i + 1), DecodeFileText(description),
                                DecodeFileText(second)));
    }
    return texts;
}

size_t SlotStart(const Layout& layout, size_t slot) { return (slot + 1) * layout.slotSize; }

// False also after refusing the file for an F or a scale that is no finite number (or a scale
// of 0), named by its place in the file.
bool ReadVentaroHeader(ProfileReadCall& call, std::string_view file, const Layout& layout, size_t slot,
                       VentaroHeader& h) {
    const size_t start = SlotStart(layout, slot);
    if (start > file.size() || file.size() - start < layout.headerBytes) return false;
    const std::string_view record = file.substr(start, layout.headerBytes);
    h.identification = DecodeFileText(FieldText(record, ventaro::kIdentificationOffset, ventaro::kIdentificationLength));
    TrimBuffer(h.identification);
    // The instrument's date text, whole: keeping only the first 12 characters of it right-aligned
    // in 20 would leave the day of a plain date ("02") or cut the time in half.
    std::string date = DecodeFileText(FieldText(record, ventaro::kDateOffset, layout.headerBytes - ventaro::kDateOffset));
    TrimBuffer(date);
    h.date = date;

    float f = 0.0f, scale = 0.0f;
    std::int16_t unitFlag = 0, length = 0, samples = 0;
    if (!ReadLittleEndian(record, ventaro::kTraverseFactorOffset, f) ||
        !ReadLittleEndian(record, ventaro::kScaleOffset, scale) ||
        !ReadLittleEndian(record, layout.unitFlagOffset, unitFlag) ||
        !ReadLittleEndian(record, layout.lengthOffset, length) || !ReadLittleEndian(record, layout.countOffset, samples))
        return false;
    // Fewer than two samples span no length; more than the slot holds would run into the next one.
    if (samples < 2 || static_cast<size_t>(samples) > ventaro::SlotSampleRoom(layout)) return false;
    const std::string fField = FormatC("F at byte %zu", start + ventaro::kTraverseFactorOffset);
    const std::string scaleField = FormatC("the scale at byte %zu", start + ventaro::kScaleOffset);
    if (!FiniteOrRefuse(call, FieldAt{fField}, f) || !FiniteOrRefuse(call, FieldAt{scaleField}, scale)) return false;
    if (scale == 0.0f) return RefuseField(call, FieldAt{scaleField}, "0", "cannot divide the samples");
    h.samples = samples;
    h.scale = scale;
    h.spacing = static_cast<double>(length) * static_cast<double>(f) * 1000.0 / (samples - 1);
    if (unitFlag == 1) {
        h.scale *= ventaro::kInchScaleFactor;
        h.spacing *= ventaro::kInchLengthFactor;
    }
    return std::isfinite(h.scale) && h.scale != 0.0 && std::isfinite(h.spacing);
}

bool ReadVentaroSamples(std::string_view file, const Layout& layout, size_t slot, int samples, double scale,
                        double* heights) {
    const size_t start = SlotStart(layout, slot) + ventaro::kSamplesOffset;
    if (start > file.size() || (file.size() - start) / 2 < static_cast<size_t>(samples)) return false;
    for (int i = 0; i < samples; ++i) {
        std::int16_t s = 0;
        ReadLittleEndian(file, start + 2 * static_cast<size_t>(i), s);
        heights[i] = s / scale;
    }
    return true;
}

// Steps shared by the asking and the indexed readers: the chosen entry's slot into the call.
bool ReadEntry(ProfileReadCall& call, std::string_view file, const Layout& layout, const DirectoryEntry& entry) {
    VentaroHeader h;
    if (!ReadVentaroHeader(call, file, layout, entry.slot, h)) return false;
    const int n = std::min({h.samples, ventaro::kMaxSamples, call.maxPoints});
    if (!ReadVentaroSamples(file, layout, entry.slot, n, h.scale, call.heights)) return false;
    if (h.samples > n) NotePointLimit(call, h.samples, n);
    call.spacing = h.spacing;
    call.count = n;
    call.identification = h.identification;
    call.date = h.date;
    return true;
}

bool OpenDirectory(const ProfileReadCall& call, const Layout& layout, std::string& file,
                   std::vector<DirectoryEntry>& entries) {
    return call.heights && call.maxPoints >= 1 && ReadProfileFileBytes(call.path, file) &&
           ReadVentaroDirectory(file, layout, entries);
}

bool ReadAt(ProfileReadCall& call, const Layout& layout, ImporterState::PickMemory& memory, int index) {
    std::string file;
    std::vector<DirectoryEntry> entries;
    if (!OpenDirectory(call, layout, file, entries)) return false;
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
    if (!ReadEntry(call, file, layout, entries[static_cast<size_t>(index)])) return false;
    memory = {call.path.string(), index};
    return true;
}

bool ReadPicked(ProfileReadCall& call, const Layout& layout, ImporterState::PickMemory& memory) {
    std::string file;
    std::vector<DirectoryEntry> entries;
    if (!OpenDirectory(call, layout, file, entries)) return false;
    const std::vector<std::string> texts = ListTexts(entries);
    const int index = PickRememberedEntry(call.context, texts, call.path.string(), memory.path, memory.index);
    if (index < 0 || !ReadEntry(call, file, layout, entries[static_cast<size_t>(index)])) return false;
    memory = {call.path.string(), index};
    return true;
}

int CountProfiles(const std::filesystem::path& path, const Layout& layout) {
    std::string file;
    std::vector<DirectoryEntry> entries;
    if (!ReadProfileFileBytes(path, file) || !ReadVentaroDirectory(file, layout, entries)) return 0;
    return static_cast<int>(entries.size());
}

} // namespace

int CountStpProfiles(const std::filesystem::path& path) { return CountProfiles(path, ventaro::kStp); }
int CountTenProfiles(const std::filesystem::path& path) { return CountProfiles(path, ventaro::kTen); }

bool ReadVentaroProfile(ProfileReadCall& call) {
    ImporterState::PickMemory& memory = call.state().lastStpPick;
    if (call.recordIndex >= 0) return ReadAt(call, ventaro::kStp, memory, call.recordIndex);
    return ReadPicked(call, ventaro::kStp, memory);
}

bool ReadVentaroTenProfile(ProfileReadCall& call) { return ReadPicked(call, ventaro::kTen, call.state().lastTenPick); }

bool ReadVentaroTenProfileAt(ProfileReadCall& call) {
    return ReadAt(call, ventaro::kTen, call.state().lastTenPick, call.recordIndex);
}

} // namespace rg
