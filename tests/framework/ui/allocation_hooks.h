#pragma once

// The ui test binary replaces the global allocation functions once, here, for two kinds of test:
// making one chosen allocation fail, and finding what a piece of work allocated and never freed.

#include <cstddef>
#include <functional>

#include "platform/win32/user/messages.h"

namespace allocation_hooks {

/// On the calling thread, the nCountdown'th allocation of exactly nSize bytes from now on throws
/// std::bad_alloc (nothrow forms are never failed). {0, 0} disarms it.
void FailAllocation(std::size_t nSize, int nCountdown);

/// While one exists, every allocation of any thread is recorded until it is freed. Work done in
/// between that leaves LiveCount() above 0 kept memory; a warm-up before arming keeps one-time
/// caches out of it.
class LiveAllocations {
public:
    LiveAllocations();
    ~LiveAllocations();
    LiveAllocations(const LiveAllocations&) = delete;
    LiveAllocations& operator=(const LiveAllocations&) = delete;

    /// The blocks allocated since construction and not freed yet.
    std::size_t LiveCount() const;
    /// Those of them that are nSize bytes large, for work whose threads leave records of the
    /// layer behind.
    std::size_t LiveCount(std::size_t nSize) const;
};

/// Runs the work twice and returns the blocks its second run left allocated. The first run makes
/// the one-time caches, so what the second keeps, every run keeps.
std::size_t BlocksKeptBySecondRun(const std::function<void()>& work);

/// The bytes of one block of a thread's message queue. The queue keeps its messages in blocks of
/// a deque and keeps a block when it empties, so a post that opens a new block leaves that block
/// live where an older one went: the queue's storage, not the message's. Counts over work that
/// posts messages leave blocks of this size out.
inline constexpr std::size_t kMessageQueueBlockBytes = 512 / sizeof(MSG) * sizeof(MSG);

/// Runs the leak checker where the sanitizer has one: 0 when it found no unreachable block (or
/// there is no checker).
int RecoverableLeakCheck();

} // namespace allocation_hooks
