#include "platform/core/FolderWalk.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rg {

namespace {

// One thing left to do on the walk: a component to look up, or the end of a link's text, where
// the folder reached is the link's target.
struct Step {
    std::string name;
    bool linkEnd = false;
    bool foreignLink = false;  // at a link's end: the link was another user's
};

using Identity = std::pair<dev_t, ino_t>;

bool IdentityOf(int fd, Identity& id) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// The components of a path text in front of what is left to do.
void PushFront(std::deque<Step>& steps, const std::string& text) {
    std::deque<Step> components;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t slash = text.find('/', at);
        if (slash == std::string::npos) slash = text.size();
        if (slash > at) components.push_back(Step{text.substr(at, slash - at)});
        at = slash + 1;
    }
    steps.insert(steps.begin(), components.begin(), components.end());
}

// Nothing but "." and links' ends is left: the component looked up is the last one.
bool OnlyEndsLeft(const std::deque<Step>& steps, bool& foreignPending) {
    foreignPending = false;
    for (const Step& step : steps) {
        if (step.linkEnd) foreignPending = foreignPending || step.foreignLink;
        else if (step.name != ".") return false;
    }
    return true;
}

OwnedDescriptor OpenStart(bool absolute) {
    return OwnedDescriptor(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// A walk that ended on the way; within another user's link it was that user's choice as well.
FolderWalk Failure(int error, const std::deque<Step>& steps = {}) {
    FolderWalk walk;
    walk.end = FolderWalk::End::Failed;
    walk.error = error;
    for (const Step& step : steps) walk.chosenByAnotherUser = walk.chosenByAnotherUser || step.foreignLink;
    return walk;
}

} // namespace

FolderWalk WalkToFolder(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.empty()) return Failure(ENOENT);
    OwnedDescriptor current = OpenStart(text.front() == '/');
    if (!current.IsOpen()) return Failure(errno);
    std::deque<Step> steps;
    PushFront(steps, text);
    std::set<Identity> chosen;  // folders another user's link led to
    int links = 0;
    while (!steps.empty()) {
        const Step step = std::move(steps.front());
        steps.pop_front();
        Identity here {};
        if (step.linkEnd) {
            if (step.foreignLink && IdentityOf(current.Get(), here)) chosen.insert(here);
            continue;
        }
        if (step.name == ".") continue;
        if (step.name == "..") {
            OwnedDescriptor up(::openat(current.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!up.IsOpen()) return Failure(errno, steps);
            Identity above {};
            if (IdentityOf(current.Get(), here) && chosen.count(here) && IdentityOf(up.Get(), above))
                chosen.insert(above);
            current = std::move(up);
            continue;
        }
        OwnedDescriptor next(::openat(current.Get(), step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next.IsOpen()) {
            const int cause = errno;
            bool foreignPending = false;
            if (cause != ENOENT || !OnlyEndsLeft(steps, foreignPending)) return Failure(cause, steps);
            FolderWalk walk;
            walk.end = FolderWalk::End::Missing;
            walk.parent = std::move(current);
            walk.missingName = step.name;
            walk.chosenByAnotherUser = foreignPending;
            return walk;
        }
        struct stat st {};
        if (::fstat(next.Get(), &st) != 0) return Failure(errno, steps);
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40) return Failure(ELOOP, steps);
            char target[PATH_MAX];
            const ssize_t length = ::readlinkat(next.Get(), "", target, sizeof target);
            if (length < 0) return Failure(errno, steps);
            if (length == 0 || length >= static_cast<ssize_t>(sizeof target)) return Failure(ENAMETOOLONG, steps);
            const std::string linkText(target, static_cast<std::size_t>(length));
            steps.push_front(Step{{}, true, st.st_uid != ::geteuid() && st.st_uid != 0});
            PushFront(steps, linkText);
            // Resolved from the folder that holds the link, or from the root.
            if (linkText.front() == '/') {
                current = OpenStart(true);
                if (!current.IsOpen()) return Failure(errno, steps);
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return Failure(ENOTDIR, steps);
        current = std::move(next);
    }
    FolderWalk walk;
    walk.end = FolderWalk::End::Entered;
    Identity reached {};
    walk.chosenByAnotherUser = IdentityOf(current.Get(), reached) && chosen.count(reached) != 0;
    walk.folder = std::move(current);
    return walk;
}

} // namespace rg
