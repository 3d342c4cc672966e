/*
 * Builds and reads blocks in the CF_HDROP layout and answers drag-and-drop queries on them.
 * make_drop_files writes ANSI paths after a DROPFILES header, and drop_files_paths parses such a
 * block back, converting UTF-16 paths to the ANSI code page. DragQueryFileA parses the whole block
 * again on each call, so the handle must stay valid until DragFinish frees it.
 */
#include "platform/win32/user/drop_files.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/memory.h"

namespace platform::user {

HGLOBAL make_drop_files(const std::vector<std::string>& ansi_paths)
{
    // The extra byte is the list's closing NUL; it is never written, so it depends on GHND's
    // zero-initialised memory, which also leaves pt and fNC at 0.
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : ansi_paths)
        size += path.size() + 1;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    // A failed allocation gives a null block, whose lock also fails, so both cases return NULL.
    if (bytes == nullptr)
        return nullptr;
    auto* header = reinterpret_cast<DROPFILES*>(bytes);
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    char* out = bytes + sizeof(DROPFILES);
    for (const std::string& path : ansi_paths) {
        std::memcpy(out, path.c_str(), path.size() + 1);
        out += path.size() + 1;
    }
    GlobalUnlock(block);
    return block;
}

std::vector<std::string> drop_files_paths(HGLOBAL block)
{
    std::vector<std::string> paths;
    const SIZE_T size = GlobalSize(block);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == nullptr)
        return paths;
    if (size >= sizeof(DROPFILES)) {
        DROPFILES header;
        std::memcpy(&header, bytes, sizeof header);
        // Paths end at the first empty one or at the end of the block, whichever comes first.
        if (!header.fWide) {
            std::size_t pos = header.pFiles;
            // A missing final NUL is tolerated because find stops at the block's end. With pFiles
            // 20 and the bytes "a\0bc\0\0" from there, the paths are "a" and "bc".
            while (pos < size && bytes[pos] != '\0') {
                const std::size_t end = std::find(bytes + pos, bytes + size, '\0') - bytes;
                paths.emplace_back(bytes + pos, end - pos);
                pos = end + 1;
            }
        } else {
            std::size_t pos = header.pFiles;
            auto unit = [&](std::size_t at) {
                WCHAR c;
                std::memcpy(&c, bytes + at, sizeof c);
                return c;
            };
            // Units are read through memcpy, so the offset need not be aligned, and pos + 1 < size
            // keeps both bytes of each unit inside the block.
            while (pos + 1 < size && unit(pos) != 0) {
                std::u16string wide;
                while (pos + 1 < size && unit(pos) != 0) {
                    wide += unit(pos);
                    pos += 2;
                }
                // Steps over the path's terminating unit; the first WideCharToMultiByte call only
                // measures, and the second converts.
                pos += 2;
                const int needed = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
                std::string ansi(std::size_t(std::max(needed, 0)), '\0');
                WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), ansi.data(), needed, nullptr, nullptr);
                paths.push_back(std::move(ansi));
            }
        }
    }
    GlobalUnlock(block);
    return paths;
}

} // namespace platform::user

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    const std::vector<std::string> paths = platform::user::drop_files_paths(reinterpret_cast<HGLOBAL>(hDrop));
    if (iFile == 0xFFFFFFFF)
        return UINT(paths.size());
    if (iFile >= paths.size())
        return 0;
    const std::string& path = paths[iFile];
    if (lpszFile == nullptr)
        return UINT(path.size());
    if (cch == 0)
        return 0;
    // Truncates to leave room for the NUL: a 9-character path with cch 5 copies 4 characters and
    // returns 4.
    const std::size_t copied = std::min<std::size_t>(path.size(), cch - 1);
    std::memcpy(lpszFile, path.data(), copied);
    lpszFile[copied] = '\0';
    return UINT(copied);
}

void DragFinish(HDROP hDrop)
{
    GlobalFree(reinterpret_cast<HGLOBAL>(hDrop));
}
