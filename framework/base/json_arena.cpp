#include "framework/base/json_arena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

/// The head of a slab: the number of its blocks not yet freed. While its thread still cuts from
/// it, Bias stands on top of the count, so that blocks freed on the way cannot bring it to zero;
/// closing the slab adds the blocks cut and takes Bias away in one step.
struct Slab {
    std::atomic<std::int64_t> nLive;
};

constexpr std::int64_t Bias = std::int64_t{ 1 } << 40;
constexpr size_t SlabBytes = 64 * 1024;
/// Larger blocks (the slot arrays of long lists) come from the heap even inside a scope: one of
/// them would leave much of a slab unused.
constexpr size_t LargestCut = 2048;
/// Every block is preceded by the slab it was cut from, null for a block from the heap.
constexpr size_t HeaderBytes = sizeof(Slab*);
static_assert(HeaderBytes % JsonArena::Alignment == 0 && sizeof(Slab) % JsonArena::Alignment == 0);

struct CutState {
    Slab* pSlab = nullptr;
    char* pNext = nullptr;
    char* pEnd = nullptr;
    std::int64_t nCut = 0; ///< blocks cut from pSlab
    int nScopes = 0;
};

thread_local CutState t_cut;

/// Free slabs kept for the next parse, at most this many (64 MB, the nodes of a 10 MB text).
/// Handing every slab back to the heap made the heap give its top back to the system after each
/// large tree and take it again, page by page, for the next one; the bound keeps what one huge
/// tree leaves behind from staying for good.
constexpr size_t MostPooled = 1024;

/// A free slab's first bytes: the next free slab.
struct FreeSlab {
    FreeSlab* pNext;
};

std::mutex g_poolLock;
FreeSlab* g_pFree = nullptr;
size_t g_nPooled = 0;

void PoolSlab(void* pMemory) noexcept
{
    {
        const std::lock_guard<std::mutex> lock(g_poolLock);
        if (g_nPooled < MostPooled) {
            g_pFree = new (pMemory) FreeSlab{ g_pFree };
            ++g_nPooled;
            return;
        }
    }
    std::free(pMemory);
}

/// A free slab from the pool or the heap; null when memory runs out.
void* TakeSlab() noexcept
{
    {
        const std::lock_guard<std::mutex> lock(g_poolLock);
        if (FreeSlab* pSlab = g_pFree) {
            g_pFree = pSlab->pNext;
            --g_nPooled;
            return pSlab;
        }
    }
    return std::malloc(SlabBytes);
}

void Release(Slab* pSlab, std::int64_t nChange) noexcept
{
    if (pSlab->nLive.fetch_add(nChange, std::memory_order_acq_rel) + nChange == 0) {
        pSlab->~Slab();
        PoolSlab(pSlab);
    }
}

void CloseSlab(CutState& cut) noexcept
{
    if (cut.pSlab == nullptr)
        return;
    Release(cut.pSlab, cut.nCut - Bias);
    cut.pSlab = nullptr;
    cut.pNext = nullptr;
    cut.pEnd = nullptr;
    cut.nCut = 0;
}

void* WithHeader(char* pBlock, Slab* pSlab) noexcept
{
    std::memcpy(pBlock, &pSlab, sizeof pSlab);
    return pBlock + HeaderBytes;
}

void* FromHeap(size_t nBytes) noexcept
{
    if (nBytes > static_cast<size_t>(-1) - HeaderBytes)
        return nullptr;
    char* pBlock = static_cast<char*>(std::malloc(nBytes + HeaderBytes));
    return pBlock != nullptr ? WithHeader(pBlock, nullptr) : nullptr;
}

/// A block from the thread's slab, a new slab when it is full; null when no slab can be had.
void* Cut(CutState& cut, size_t nBytes) noexcept
{
    const size_t nBlock = HeaderBytes + (nBytes + JsonArena::Alignment - 1) / JsonArena::Alignment * JsonArena::Alignment;
    if (static_cast<size_t>(cut.pEnd - cut.pNext) < nBlock) {
        CloseSlab(cut);
        char* pMemory = static_cast<char*>(TakeSlab());
        if (pMemory == nullptr)
            return nullptr;
        cut.pSlab = new (pMemory) Slab{ Bias };
        cut.pNext = pMemory + sizeof(Slab);
        cut.pEnd = pMemory + SlabBytes;
    }
    char* pBlock = cut.pNext;
    cut.pNext += nBlock;
    ++cut.nCut;
    return WithHeader(pBlock, cut.pSlab);
}

/// Blocks this thread freed from one slab and not yet taken off its count: a tree is mostly
/// freed slab after slab, and one change of the shared count per run is much cheaper than one
/// per block. The run is settled when a block of another slab is freed and when the thread ends.
class FreedRun {
public:
    ~FreedRun()
    {
        Settle();
        m_bEnded = true;
    }

    void Add(Slab* pSlab) noexcept
    {
        if (m_bEnded) {
            // Blocks freed by what this thread destroys after the run itself.
            Release(pSlab, -1);
            return;
        }
        if (pSlab != m_pSlab) {
            Settle();
            m_pSlab = pSlab;
        }
        ++m_nFreed;
    }

private:
    void Settle() noexcept
    {
        if (m_pSlab != nullptr)
            Release(m_pSlab, -m_nFreed);
        m_pSlab = nullptr;
        m_nFreed = 0;
    }

    Slab* m_pSlab = nullptr;
    std::int64_t m_nFreed = 0;
    bool m_bEnded = false;
};

thread_local FreedRun t_freed;

} // namespace

void* JsonArena::TryAllocate(size_t nBytes) noexcept
{
    CutState& cut = t_cut;
    if (cut.nScopes > 0 && nBytes <= LargestCut) {
        if (void* p = Cut(cut, nBytes))
            return p;
    }
    return FromHeap(nBytes);
}

void* JsonArena::Allocate(size_t nBytes)
{
    void* p = TryAllocate(nBytes);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void JsonArena::Free(void* pBlock) noexcept
{
    if (pBlock == nullptr)
        return;
    char* pHeader = static_cast<char*>(pBlock) - HeaderBytes;
    Slab* pSlab = nullptr;
    std::memcpy(&pSlab, pHeader, sizeof pSlab);
    if (pSlab == nullptr)
        std::free(pHeader);
    else
        t_freed.Add(pSlab);
}

JsonArena::Scope::Scope() noexcept
{
    ++t_cut.nScopes;
}

JsonArena::Scope::~Scope()
{
    CutState& cut = t_cut;
    if (--cut.nScopes == 0)
        CloseSlab(cut);
}
