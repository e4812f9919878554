#pragma once
// The one rule for what a failure of work run aside (on a helper thread, or beside other work)
// becomes. Short of memory, the work is computed again in turn, on the thread that takes its
// result, once the work beside it no longer holds memory; where that thread's own memory fails
// too, the failure is that thread's own (a job then ends with its memory status). Any other
// exception is carried to the thread that takes the result and thrown there. No thread lets an
// exception escape, and no work is left half-begun for a waiter to wait on for ever.
//
// A routine that gives up for want of memory without throwing (it catches std::bad_alloc and
// returns false, as every routine of the engine does) says so with NoteShortOfMemory: its false
// is then known to be no finding about the data, and the work around it is not taken for done.
#include <exception>
#include <new>
#include <string>
#include <utility>

namespace rg {

// Records that the calling thread's work gave up for want of memory.
void NoteShortOfMemory() noexcept;

// The notes of the calling thread from the scope's start on.
class MemoryShortageScope {
public:
    MemoryShortageScope() noexcept;
    MemoryShortageScope(const MemoryShortageScope&) = delete;
    MemoryShortageScope& operator=(const MemoryShortageScope&) = delete;

    // Whether memory ran short since the scope began.
    bool Noted() const noexcept;
    // The same, taking the notes: a scope around this one no longer sees them (the work that ran
    // short is done again, or its failure is told otherwise).
    bool Take() noexcept;

private:
    unsigned long start_;
};

// How a piece of work ended.
struct AsideEnd {
    enum class Kind { Done, ShortOfMemory, Failed };
    Kind kind = Kind::Done;
    std::exception_ptr failure = {};  // Failed: what it threw

    bool Done() const { return kind == Kind::Done; }
    bool ShortOfMemory() const { return kind == Kind::ShortOfMemory; }
    // For the thread that takes the work: throws what it threw, std::bad_alloc when it ran short
    // (not for work that was done).
    [[noreturn]] void Rethrow() const;
    // What it threw, in words, for a message ("an unknown failure" for what is no exception).
    std::string What() const;
};

// Runs work and tells how it ended; never throws. A std::bad_alloc, or a shortage it noted and
// gave up on quietly, is ShortOfMemory (the notes are taken); any other exception is Failed.
template <class Work>
AsideEnd RunCaught(Work&& work) noexcept {
    MemoryShortageScope scope;
    try {
        std::forward<Work>(work)();
    } catch (const std::bad_alloc&) {
        scope.Take();
        return {AsideEnd::Kind::ShortOfMemory};
    } catch (...) {
        scope.Take();
        return {AsideEnd::Kind::Failed, std::current_exception()};
    }
    return scope.Take() ? AsideEnd{AsideEnd::Kind::ShortOfMemory} : AsideEnd{};
}

} // namespace rg
