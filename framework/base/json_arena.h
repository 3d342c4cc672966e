#pragma once

#include <cstddef>
#include <new>

/// Memory for the nodes of JSON trees: values, child lists and their slot arrays. A parse makes
/// hundreds of thousands of small blocks and a tree frees them all at once, which the general
/// heap does slowly; while a Scope is open on a thread, its blocks are cut one after the other
/// from large slabs instead. Every block still belongs to itself: it may be freed on its own, on
/// any thread, and a slab goes back to the heap when the last block cut from it is freed. Outside
/// a Scope every block comes from the heap.
class JsonArena {
public:
    /// Blocks are aligned to this, which is enough for every JSON node.
    static constexpr size_t Alignment = alignof(void*);

    /// A block of nBytes; std::bad_alloc when memory runs out.
    static void* Allocate(size_t nBytes);
    /// A block of nBytes, null when memory runs out.
    static void* TryAllocate(size_t nBytes) noexcept;
    /// Frees a block of Allocate or TryAllocate; null is ignored.
    static void Free(void* pBlock) noexcept;

    /// While one lives, blocks that this thread allocates are cut from slabs. Scopes nest; the
    /// slab being cut is given up when the outermost one ends.
    class Scope {
    public:
        Scope() noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

/// A standard allocator over JsonArena, for the slot arrays of child lists.
template <class T>
class JsonArenaAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= JsonArena::Alignment);

    JsonArenaAllocator() noexcept = default;
    template <class U>
    JsonArenaAllocator(const JsonArenaAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(JsonArena::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { JsonArena::Free(p); }

    template <class U>
    bool operator==(const JsonArenaAllocator<U>&) const noexcept
    {
        return true;
    }
};
