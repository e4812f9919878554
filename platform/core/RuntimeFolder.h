#pragma once
// The per-user runtime folder that holds the start-up lock, the job instance's registration and
// its job spool ($XDG_RUNTIME_DIR/rugolith, else ~/.rugolith/run-<host> in the user's own home,
// where no other user can create it first), mode 0700, checked to be ours and no symbolic link;
// and the check that the process at the other end of a local socket runs as the same user.
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace rg {

// Creates (mode 0700) or checks the folder: a real directory, not a link, owned by this user,
// with no access for group or others (a folder of ours that is wider is narrowed).
bool PrepareRuntimeFolder(const std::filesystem::path& folder, std::string* error = nullptr);
// The per-user runtime folder, prepared as above: $XDG_RUNTIME_DIR/rugolith when that folder is
// the user's and private, else ~/.rugolith/run-<host name> when the home folder is the user's and
// writable by nobody else (the home from $HOME, else from the password database). False when
// neither can be had: no folder in a place another user could have prepared is ever taken.
bool GetUserRuntimeFolder(std::filesystem::path& folder, std::string* error = nullptr);
// The home folder used for the fallback, or empty when it is not a private folder of this user.
std::filesystem::path PrivateHomeFolder();
// The name as a file name of the runtime folder: letters, digits, '.', '-' and '_' stay, any other
// character becomes '_', and a name that is empty or would be hidden gets a leading '_'.
std::string SafeFileStem(const std::string& name);

struct PeerCredential {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};
// The credential of the process at the other end of a connected local socket.
bool GetPeerCredential(int socketFd, PeerCredential& peer);
// Only a peer of the same user may hand over or receive job command lines.
bool IsPeerSameUser(const PeerCredential& peer, uid_t ourUid);

} // namespace rg
