#include "analysis/numeric/AsideFailure.h"

namespace rg {

namespace {

// Per thread: a note belongs to the work of the thread that made it, and its scopes are that
// thread's. A count, so that a scope sees the notes made since it began and no others.
thread_local unsigned long shortageNotes = 0;

} // namespace

void NoteShortOfMemory() noexcept { ++shortageNotes; }

MemoryShortageScope::MemoryShortageScope() noexcept : start_(shortageNotes) {}

bool MemoryShortageScope::Noted() const noexcept { return shortageNotes != start_; }

bool MemoryShortageScope::Take() noexcept {
    const bool noted = Noted();
    shortageNotes = start_;
    return noted;
}

std::string AsideEnd::What() const {
    if (kind == Kind::ShortOfMemory) return "there is not enough memory";
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "an unknown failure";
}

void AsideEnd::Rethrow() const {
    if (kind == Kind::Failed && failure) std::rethrow_exception(failure);
    throw std::bad_alloc();
}

} // namespace rg
