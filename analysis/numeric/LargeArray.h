#pragma once
// Memory for the large arrays of the analysis (the profile buffers, the kernels' and parameter
// stages' work arrays). Blocks come straight from the system rather than the heap, ask for
// transparent huge pages (a 750,000-point array then costs a few page faults instead of some
// 1,500), and grow without copying or clearing: every user writes an array before it reads it,
// so zero-filling them would only touch the memory twice.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace rg {

// A zero-filled block of at least the given bytes, aligned to 64 bytes (to 2 MiB when it is large
// enough for huge pages); mappedBytes receives what must be handed back. Throws std::bad_alloc.
void* MapLargeBlock(std::size_t bytes, std::size_t& mappedBytes);
void UnmapLargeBlock(void* block, std::size_t mappedBytes);
// Withdraws the huge-page request for a part of a block (whole 2 MiB units) that is written only
// sparsely, so that a few points cost a few small pages rather than whole huge ones.
void PreferSmallPages(void* part, std::size_t bytes);
// Has the system commit (and zero) the pages of a part of a block now, as a first write would,
// without changing what they hold: another thread may call it before the work uses the block, so
// that the cost of first touches is paid beside the work rather than inside it. No other thread
// may access the part until the call has returned. The other threads' changes of the memory map
// need not wait meanwhile. False for an empty part.
bool CommitPagesNow(void* part, std::size_t bytes);
// Hands the whole pages inside a part of a block back to the system: they read as zeros
// afterwards and are resident again only once written.
void DiscardPages(void* part, std::size_t bytes);
// A part of a block whose pages may be committed ahead.
struct MemorySpan {
    void* first = nullptr;
    std::size_t bytes = 0;
};

// The address space the process may take (its soft limit), 0 where it is not limited. Memory
// taken ahead of its use is not taken under a limit: it could leave nothing for the work itself.
std::size_t AddressSpaceLimit();

// What MapLargeBlock maps for a block of the given bytes.
std::size_t LargeBlockSize(std::size_t bytes);

// An allocator for containers whose large blocks must go back to the system as soon as they are
// freed, also when a helper thread freed them (the heap would keep them in that thread's arena):
// blocks of kMappedBytes and more are mapped and unmapped, smaller ones come from the heap.
template <class T>
struct MappedAllocator {
    using value_type = T;
    static constexpr std::size_t kMappedBytes = std::size_t{1} << 17;
    MappedAllocator() = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T) / 2) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kMappedBytes) return static_cast<T*>(::operator new(bytes));
        std::size_t mapped = 0;
        return static_cast<T*>(MapLargeBlock(bytes, mapped));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kMappedBytes) ::operator delete(p);
        else UnmapLargeBlock(p, LargeBlockSize(bytes));
    }
    template <class U>
    bool operator==(const MappedAllocator<U>&) const noexcept {
        return true;
    }
};

// An array of T that only grows. Its contents are undefined after it grew.
template <class T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LargeArray() = default;
    ~LargeArray() { Release(); }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    LargeArray(LargeArray&& other) noexcept { *this = std::move(other); }
    LargeArray& operator=(LargeArray&& other) noexcept {
        if (this != &other) {
            Release();
            std::swap(data_, other.data_);
            std::swap(capacity_, other.capacity_);
            std::swap(mapped_, other.mapped_);
        }
        return *this;
    }

    // At least n elements (n = 0 gives a valid pointer as well). Throws std::bad_alloc.
    T* Ensure(std::size_t n) {
        if (data_ != nullptr && n <= capacity_) return data_;
        if (n > static_cast<std::size_t>(-1) / sizeof(T) / 2) throw std::bad_alloc();
        std::size_t mapped = 0;
        void* block = MapLargeBlock((n == 0 ? 1 : n) * sizeof(T), mapped);
        Release();
        data_ = static_cast<T*>(block);
        mapped_ = mapped;
        capacity_ = mapped / sizeof(T);
        return data_;
    }
    T* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

private:
    void Release() {
        if (data_ != nullptr) UnmapLargeBlock(data_, mapped_);
        data_ = nullptr;
        capacity_ = 0;
        mapped_ = 0;
    }

    T* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t mapped_ = 0;
};

} // namespace rg
