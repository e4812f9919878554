#pragma once
// The Ventaro 6/10 multi-profile file: a directory block of 80-byte text entries, then one slot
// per profile with a header record and signed 16-bit samples; all little-endian, floats in
// single precision. ".STP" and ".TEN"/".SIX" differ only in these sizes and offsets.
#include <cstddef>

namespace rg::ventaro {

struct Layout {
    size_t directoryEntries;  // 80-byte entries in the directory block at offset 0
    size_t slotSize;          // header of slot k at (k + 1) × slotSize
    size_t headerBytes;       // bytes of the header record read
    size_t unitFlagOffset;    // int16: 1 means inch units
    size_t lengthOffset;      // int16 L: L × F is the traverse length (mm, or in)
    size_t countOffset;       // int16 n: number of samples
};

inline constexpr size_t kEntryBytes = 80;
inline constexpr size_t kEntryTextLimit = 79;    // an entry is text up to its first zero byte
inline constexpr size_t kDescriptionLength = 62; // characters 0 … 61
inline constexpr size_t kSecondFieldOffset = 62; // characters 62 … 71
inline constexpr size_t kSecondFieldLength = 10;
inline constexpr unsigned char kEndOfDirectory = 0x1A;
inline constexpr unsigned char kDeletedEntry = 0x03;

inline constexpr size_t kSamplesOffset = 2072;   // from the slot's start
inline constexpr size_t kIdentificationOffset = 0;
inline constexpr size_t kIdentificationLength = 60;
inline constexpr size_t kDateOffset = 60;
inline constexpr size_t kTraverseFactorOffset = 432;  // float F
inline constexpr size_t kScaleOffset = 436;           // float: sample counts per µm (per µin in inch units)
inline constexpr int kMaxSamples = 120000;
inline constexpr double kInchScaleFactor = 39.37;     // as the instrument has it, not 39.3700787…
inline constexpr double kInchLengthFactor = 25.4;

inline constexpr Layout kStp{70, 6050, 690, 660, 662, 664};
inline constexpr Layout kTen{66, 5292, 664, 640, 642, 644};

inline constexpr size_t DirectoryBytes(const Layout& l) { return l.directoryEntries * kEntryBytes; }
// Samples that fit in a slot after its header.
inline constexpr size_t SlotSampleRoom(const Layout& l) { return (l.slotSize - kSamplesOffset) / 2; }

} // namespace rg::ventaro
