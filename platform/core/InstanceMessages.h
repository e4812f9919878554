#pragma once
// The messages between a job start and the job instance. A hand-over is one framed message (tag,
// length, the hand-over's token, the caller's working folder and the command line; at most
// kMaxInstanceMessageBytes). The instance answers on the same connection with single bytes (a
// sign of life, "taken", "refused") and at the end with the job's outcome: a tag, a length and
// the job's status text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rg {

inline constexpr std::size_t kMaxInstanceMessageBytes = 64 * 1024;
inline constexpr std::size_t kInstanceMessageHeaderBytes = 8;
// The longest status text sent with a job's outcome.
inline constexpr std::size_t kMaxJobStatusBytes = 4096;

// A job handed over: the command line and the folder its caller worked in, against which the
// job's relative paths and its status file are placed (empty: the receiver's own). The token
// names this one hand-over in the job spool (empty from older callers, which settle nothing there).
struct JobHandOver {
    std::string workingFolder;
    std::string commandLine;
    std::string token = {};
};
inline constexpr std::size_t kHandOverTokenChars = 32;
// A fresh token: kHandOverTokenChars lowercase hexadecimal digits from the system's random source.
std::string NewHandOverToken();
bool IsHandOverToken(std::string_view token);

// Framing: a tag, a little-endian 32-bit length of what follows, then for "RGJ3" the token, a
// 32-bit length of the folder, the folder and the command line; "RGJ2" is the same without the
// token, "RGJ1" (the oldest callers) the command line alone.
std::string EncodeJobHandOver(const JobHandOver& job);
// "RGJ1" with the text.
std::string EncodeInstanceMessage(std::string_view text);
enum class MessageStatus { Complete, Incomplete, Malformed, TooLarge };
// Complete: job holds the message and consumed its size in bytes. Incomplete: more bytes are
// needed. Malformed: wrong tag, a folder longer than the message, a token that is not one, or a
// NUL byte. TooLarge: the length exceeds the limit.
MessageStatus DecodeJobHandOver(std::string_view bytes, JobHandOver& job, std::size_t& consumed);
// The same, keeping the command line only.
MessageStatus DecodeInstanceMessage(std::string_view bytes, std::string& text, std::size_t& consumed);

// The instance's answers: single bytes, and the outcome's tag.
namespace instance_answer {
inline constexpr char kAccepted = 'A';
inline constexpr char kRefused = 'R';
inline constexpr char kAlive = 'K';
inline constexpr char kSucceeded = 'S';
inline constexpr char kFailed = 'F';
} // namespace instance_answer

// The outcome of a job: its tag, a little-endian 32-bit length, the status text and, after a line
// feed, the cause when there is one, the whole text cut to kMaxJobStatusBytes.
std::string EncodeJobOutcome(bool succeeded, std::string_view status, std::string_view cause);

// The little-endian 32-bit numbers of the framing; GetLittle32 reads the first four bytes.
void PutLittle32(std::string& out, std::uint32_t v);
std::uint32_t GetLittle32(std::string_view bytes);

} // namespace rg
