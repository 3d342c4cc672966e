#pragma once

// EDITSTREAM callbacks for the rich-text tests: one side of a stream that hands out or takes its
// data in small chunks and can fail on a chosen call.

#include <algorithm>
#include <string>

#include "platform/win32/richedit/richedit.h"

namespace richedit_test {

/// Hands out or takes at most `step` bytes per call and answers the error `fail_with` on call
/// number `fail_at` (counted from 0).
struct Channel {
    std::string data;
    std::size_t position = 0;
    LONG step = 7;
    int calls = 0;
    int fail_at = -1;
    DWORD fail_with = 0;
};

inline DWORD read_channel(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done)
{
    auto& channel = *reinterpret_cast<Channel*>(cookie);
    if (channel.calls++ == channel.fail_at)
        return channel.fail_with;
    const auto count = std::min({static_cast<std::size_t>(size), static_cast<std::size_t>(channel.step),
                                 channel.data.size() - channel.position});
    std::copy_n(channel.data.data() + channel.position, count, buffer);
    channel.position += count;
    *done = static_cast<LONG>(count);
    return 0;
}

inline DWORD write_channel(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done)
{
    auto& channel = *reinterpret_cast<Channel*>(cookie);
    if (channel.calls++ == channel.fail_at)
        return channel.fail_with;
    const LONG count = std::min(size, channel.step);
    channel.data.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
    *done = count;
    return 0;
}

} // namespace richedit_test
