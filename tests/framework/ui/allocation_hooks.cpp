/*
 * Replaces every global operator new and delete with malloc, aligned_alloc and free, so one heap
 * serves all forms. Throwing allocations pass through Allocate, which throws for the allocation
 * that FailAllocation armed on the calling thread. Every allocation goes to Record, which, while a
 * LiveAllocations exists, enters each block and its size in a map under a mutex; Release removes
 * the entry before freeing. The map's nodes come from a malloc allocator, so recording never calls
 * back into the replaced operators. LiveCount and BlocksKeptBySecondRun read that map.
 */
#include "tests/framework/ui/allocation_hooks.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Countdown to one failing allocation: nSize must match exactly, and nCountdown counts the matches
// down to 0.
struct AllocationFailure {
    std::size_t nSize = 0;
    int nCountdown = 0;
};
// thread_local, so arming on one thread never fails another thread's allocations.
thread_local AllocationFailure t_failure;

/// The record's own nodes come from malloc, so recording never re-enters operator new.
template <class T>
struct MallocAllocator {
    using value_type = T;
    MallocAllocator() = default;
    template <class U>
    MallocAllocator(const MallocAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (void* p = std::malloc(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    bool operator==(const MallocAllocator<U>&) const noexcept
    {
        // All instances share the one heap, so any of them can free what another allocated.
        return true;
    }
};

/// Each block recorded, with its size.
using BlockMap = std::unordered_map<void*, std::size_t, std::hash<void*>, std::equal_to<void*>,
                                    MallocAllocator<std::pair<void* const, std::size_t>>>;

// Read without the mutex on every allocation, so the lock is taken only while recording.
std::atomic<bool> g_bRecording{false};
std::mutex g_recordMutex;

BlockMap& Live()
{
    // A function-local static is built on first use, so it exists even for allocations made during
    // other static initialisation.
    static BlockMap s_live;
    return s_live;
}

void* Record(void* p, std::size_t nSize)
{
    if (p != nullptr && g_bRecording.load(std::memory_order_acquire)) {
        const std::scoped_lock lock(g_recordMutex);
        // insert_or_assign overwrites any entry already held for the same address.
        Live().insert_or_assign(p, nSize);
    }
    return p;
}

void Release(void* p)
{
    // Erasing before free means malloc cannot hand the address out again while its old entry still
    // stands.
    if (p != nullptr && g_bRecording.load(std::memory_order_acquire)) {
        const std::scoped_lock lock(g_recordMutex);
        Live().erase(p);
    }
    std::free(p);
}

void* Allocate(std::size_t nSize)
{
    // Example: FailAllocation(48, 3) lets the first two 48-byte allocations through and throws on
    // the third. The countdown then stays at 0, which is off.
    if (t_failure.nCountdown > 0 && nSize == t_failure.nSize && --t_failure.nCountdown == 0)
        throw std::bad_alloc();
    // malloc(0) may return null, so a zero-byte request takes one byte; the record still says 0.
    if (void* p = std::malloc(nSize != 0 ? nSize : 1))
        return Record(p, nSize);
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t nSize, std::align_val_t alignment)
{
    const auto nAlignment = static_cast<std::size_t>(alignment);
    // aligned_alloc takes a multiple of the alignment, so the size is rounded up: 20 bytes at
    // alignment 16 become 32.
    if (void* p = std::aligned_alloc(nAlignment, (nSize + nAlignment - 1) / nAlignment * nAlignment))
        return Record(p, nSize);
    throw std::bad_alloc();
}

} // namespace

namespace allocation_hooks {

void FailAllocation(std::size_t nSize, int nCountdown)
{
    t_failure = {nSize, nCountdown};
}

LiveAllocations::LiveAllocations()
{
    {
        const std::scoped_lock lock(g_recordMutex);
        // Cleared before recording starts, so entries from an earlier instance cannot count.
        Live().clear();
    }
    g_bRecording.store(true, std::memory_order_release);
}

LiveAllocations::~LiveAllocations()
{
    // Recording stops before the clear, so no new entry lands in the map after it.
    g_bRecording.store(false, std::memory_order_release);
    const std::scoped_lock lock(g_recordMutex);
    Live().clear();
}

std::size_t LiveAllocations::LiveCount() const
{
    const std::scoped_lock lock(g_recordMutex);
    return Live().size();
}

std::size_t LiveAllocations::LiveCount(std::size_t nSize) const
{
    const std::scoped_lock lock(g_recordMutex);
    std::size_t nCount = 0;
    for (const auto& [p, nBlockSize] : Live())
        nCount += nBlockSize == nSize ? 1 : 0;
    return nCount;
}

std::size_t BlocksKeptBySecondRun(const std::function<void()>& work)
{
    // The first run's one-time allocations happen before recording starts.
    work();
    const LiveAllocations live;
    work();
    return live.LiveCount();
}

int RecoverableLeakCheck()
{
#if defined(__SANITIZE_ADDRESS__)
    // Returns nonzero when leaks were found, without ending the process.
    return __lsan_do_recoverable_leak_check();
#else
    return 0;
#endif
}

} // namespace allocation_hooks

// The replaced operators pair malloc with free, which GCC cannot tell from a mismatched pair.
// Every form goes to the same heap, so that what one form allocates any other frees.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t nSize)
{
    return Allocate(nSize);
}

void* operator new[](std::size_t nSize)
{
    return Allocate(nSize);
}

void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    // The nothrow forms skip the FailAllocation countdown and return null if malloc fails; Record
    // passes null through.
    return Record(std::malloc(nSize != 0 ? nSize : 1), nSize);
}

void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept
{
    return Record(std::malloc(nSize != 0 ? nSize : 1), nSize);
}

void* operator new(std::size_t nSize, std::align_val_t alignment)
{
    return AllocateAligned(nSize, alignment);
}

void* operator new[](std::size_t nSize, std::align_val_t alignment)
{
    return AllocateAligned(nSize, alignment);
}

void operator delete(void* p) noexcept
{
    Release(p);
}

void operator delete[](void* p) noexcept
{
    Release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    Release(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    Release(p);
}
#pragma GCC diagnostic pop
