/*
 * Builds and reads the framed messages exchanged between a job start and the job instance: a
 * four-byte tag, a little-endian 32-bit length and a payload. EncodeJobHandOver writes "RGJ2" or
 * "RGJ3" frames and EncodeInstanceMessage writes "RGJ1" frames. DecodeJobHandOver reads all three
 * and can be fed a growing buffer: it reports Incomplete until a whole frame is there and refuses
 * a bad prefix as soon as it arrives. EncodeJobOutcome builds the final answer, whose tag is a
 * single byte rather than four.
 */
#include "platform/core/InstanceMessages.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace rg {

namespace {

constexpr char kTag[4] = {'R', 'G', 'J', '1'};       // the command line alone
constexpr char kTagWithFolder[4] = {'R', 'G', 'J', '2'};  // working folder and command line
constexpr char kTagWithToken[4] = {'R', 'G', 'J', '3'};   // token, working folder and command line

} // namespace

// Least significant byte first: 0x01020304 appends the bytes 04 03 02 01.
void PutLittle32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetLittle32(std::string_view bytes) {
    std::uint32_t v = 0;
    // Needs at least four bytes. The cast to unsigned char keeps a byte of 0x80 or more from
    // sign-extending into the higher bits.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return v;
}

std::string EncodeInstanceMessage(std::string_view text) {
    std::string out(kTag, sizeof kTag);
    PutLittle32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
    return out;
}

// Each draw gives eight hex digits, low four bits first, so the 32 digits take four draws.
std::string NewHandOverToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string token;
    while (token.size() < kHandOverTokenChars) {
        const unsigned bits = source();
        for (int i = 0; i < 8 && token.size() < kHandOverTokenChars; ++i) token.push_back(kDigits[(bits >> (4 * i)) & 0xF]);
    }
    return token;
}

bool IsHandOverToken(std::string_view token) {
    // The token must be exactly kHandOverTokenChars long and use only lowercase digits, so
    // uppercase hex is refused.
    if (token.size() != kHandOverTokenChars) return false;
    for (const char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string EncodeJobHandOver(const JobHandOver& job) {
    const bool withToken = !job.token.empty();
    // A tokenless job goes out as "RGJ2"; this encoder never writes "RGJ1".
    std::string out(withToken ? kTagWithToken : kTagWithFolder, sizeof kTag);
    // The length covers everything after the header. With a 32-character token, folder "/a" and
    // command line "ls", it is 32 + 4 + 2 + 2 = 40, for a 48-byte frame.
    PutLittle32(out, static_cast<std::uint32_t>(job.token.size() + 4 + job.workingFolder.size() + job.commandLine.size()));
    out.append(job.token);
    PutLittle32(out, static_cast<std::uint32_t>(job.workingFolder.size()));
    out.append(job.workingFolder);
    out.append(job.commandLine);
    return out;
}

MessageStatus DecodeJobHandOver(std::string_view bytes, JobHandOver& job, std::size_t& consumed) {
    consumed = 0;
    // "RGJ" and then the version: refused as soon as a byte does not fit.
    const std::size_t tagBytes = std::min(bytes.size(), sizeof kTag);
    // Compares only the bytes present, up to three. "R" or "RG" alone can still become a valid
    // tag, while "RX" is refused at once.
    if (std::memcmp(bytes.data(), kTag, std::min<std::size_t>(tagBytes, 3)) != 0) return MessageStatus::Malformed;
    if (tagBytes == 4 && bytes[3] != kTag[3] && bytes[3] != kTagWithFolder[3] && bytes[3] != kTagWithToken[3])
        return MessageStatus::Malformed;
    if (bytes.size() < kInstanceMessageHeaderBytes) return MessageStatus::Incomplete;
    const bool withToken = bytes[3] == kTagWithToken[3];
    const bool withFolder = withToken || bytes[3] == kTagWithFolder[3];
    const std::uint32_t length = GetLittle32(bytes.substr(4));
    // Checked before the payload arrives, so a caller never buffers more than the limit while
    // waiting for Incomplete to clear.
    if (length > kMaxInstanceMessageBytes) return MessageStatus::TooLarge;
    if (bytes.size() < kInstanceMessageHeaderBytes + length) return MessageStatus::Incomplete;
    std::string_view payload = bytes.substr(kInstanceMessageHeaderBytes, length);
    // In "RGJ1" any NUL is refused here. The other versions are checked below, because the
    // folder's binary length may contain zero bytes.
    if (payload.find('\0') != std::string_view::npos && !withFolder) return MessageStatus::Malformed;
    std::string_view token, folder;
    if (withToken) {
        if (payload.size() < kHandOverTokenChars || !IsHandOverToken(payload.substr(0, kHandOverTokenChars)))
            return MessageStatus::Malformed;
        token = payload.substr(0, kHandOverTokenChars);
        payload.remove_prefix(kHandOverTokenChars);
    }
    if (withFolder) {
        // The folder length must be present and fit in what is left of the payload; otherwise the
        // frame is Malformed, not Incomplete.
        if (payload.size() < 4) return MessageStatus::Malformed;
        const std::uint32_t folderLength = GetLittle32(payload);
        payload.remove_prefix(4);
        if (folderLength > payload.size()) return MessageStatus::Malformed;
        folder = payload.substr(0, folderLength);
        payload.remove_prefix(folderLength);
        if (folder.find('\0') != std::string_view::npos || payload.find('\0') != std::string_view::npos)
            return MessageStatus::Malformed;
    }
    // job is written only on Complete, and consumed stays 0 on every other outcome.
    job.token.assign(token);
    job.workingFolder.assign(folder);
    job.commandLine.assign(payload);
    // Lets the caller drop exactly this frame from a buffer that may already hold more.
    consumed = kInstanceMessageHeaderBytes + length;
    return MessageStatus::Complete;
}

// Accepts every version; the token and folder are discarded.
MessageStatus DecodeInstanceMessage(std::string_view bytes, std::string& text, std::size_t& consumed) {
    JobHandOver job;
    const MessageStatus status = DecodeJobHandOver(bytes, job, consumed);
    if (status == MessageStatus::Complete) text = std::move(job.commandLine);
    return status;
}

std::string EncodeJobOutcome(bool succeeded, std::string_view status, std::string_view cause) {
    // A status is one line; the cause follows it after a line feed (a caller that reads the
    // status alone shows both).
    std::string text(status.substr(0, kMaxJobStatusBytes));
    // The cause is added only if the line feed and at least one of its bytes fit. Status 4000 and
    // cause 200 give 4000 + 1 + 95 = 4096 bytes; a status of 4095 bytes drops the cause.
    if (!cause.empty() && text.size() + 1 < kMaxJobStatusBytes)
        text.append("\n").append(cause.substr(0, kMaxJobStatusBytes - text.size() - 1));
    // One tag byte, then four length bytes: a five-byte header, unlike the hand-over's eight.
    std::string message(1, succeeded ? instance_answer::kSucceeded : instance_answer::kFailed);
    PutLittle32(message, static_cast<std::uint32_t>(text.size()));
    message.append(text);
    return message;
}

} // namespace rg
