#pragma once
// Every failure leaves the records library as a thrown plain text (const char*), because its
// callers catch texts only. Allocation failures and standard-library errors inside an operation
// are turned into texts here.
#include <exception>
#include <new>

namespace records {

inline constexpr const char* kOutOfMemory = "records: out of memory";
inline constexpr const char* kInternalError = "records: internal error";

[[noreturn]] inline void Fail(const char* text) { throw text; }

// Runs the operation; a bad_alloc or another standard exception becomes a thrown text.
template <class Operation>
decltype(auto) Guarded(Operation&& operation) {
    try {
        return operation();
    } catch (const char*) {
        throw;
    } catch (const std::bad_alloc&) {
        throw kOutOfMemory;
    } catch (const std::exception&) {
        throw kInternalError;
    }
}

} // namespace records
