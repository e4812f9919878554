#pragma once
// The texts that Quillport throws (always as const char*).
namespace quillport {

inline constexpr const char* kUnknownElement = "unknown database element!";
inline constexpr const char* kUnknownClassName = "unknown class name";
inline constexpr const char* kUnknownProfileType = "unknown profile type";
inline constexpr const char* kUnknownLockType = "unknown locktype";
inline constexpr const char* kUnknownPointMask = "unknown point mask";
inline constexpr const char* kWrongIndex = "C3DVector:[]: Wrong Index!";
// A point or vector whose records object could not be had is handed to an operation that needs it.
inline constexpr const char* kOutOfMemory = "out of memory";

} // namespace quillport
