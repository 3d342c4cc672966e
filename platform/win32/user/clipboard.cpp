/*
 * Emulates the Win32 clipboard for the process with one ClipboardState guarded by a single mutex.
 * A thread opens the clipboard, EmptyClipboard and SetClipboardData fill the program's own
 * entries, and CloseClipboard on the host thread converts those entries to the desktop's forms and
 * hands them to the window host. refresh_from_desktop, run at open and by
 * IsClipboardFormatAvailable, replaces published or foreign contents with what the desktop holds
 * now. formats_locked lists what can be offered, and GetClipboardData converts to a listed format
 * on demand, caching the result in `converted`. Registered format names share one list, so a
 * format's id is 0xC000 plus its index.
 */
#include "platform/win32/user/clipboard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/base/system.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/gdi/png_codec.h"
#include "platform/win32/user/drop_files.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_host.h"

namespace platform::user {

namespace {

using platform::host::ClipboardData;

constexpr UINT first_registered_format = 0xC000;
constexpr char rtf_format_name[] = "Rich Text Format";

struct Entry {
    UINT format = 0;
    HANDLE data = nullptr;
};

/// The process's view of the clipboard. `entries` holds what the program set (`local`) or what
/// was converted from the desktop's data; `converted` the formats made from others on request.
struct ClipboardState {
    std::mutex mutex;
    DWORD open_thread = 0;
    HWND open_window = nullptr;
    HWND owner = nullptr;
    bool emptied = false;   ///< EmptyClipboard ran since the clipboard was opened
    bool local = false;     ///< the entries are the program's own
    bool published = false; ///< the program's entries went to the desktop
    std::vector<Entry> entries;
    std::vector<Entry> converted;
    std::optional<ClipboardData> foreign; ///< the desktop's data while another program owns it
    std::vector<std::string> registered; ///< names of formats from 0xC000 on
};

ClipboardState& state()
{
    // The state is never destroyed.
    static ClipboardState* clipboard = new ClipboardState; // lives until the process ends
    return *clipboard;
}

/// The desktop's clipboard belongs to the host's thread; other threads see the program's own data.
bool on_host_thread()
{
    // The host's thread is taken to be the one whose id equals the process id.
    return GetCurrentThreadId() == GetCurrentProcessId();
}

void release(const Entry& entry)
{
    if (entry.data == nullptr)
        return;
    // Bitmaps, palettes and metafiles are GDI objects; every other format is global memory.
    if (entry.format == CF_BITMAP || entry.format == CF_PALETTE || entry.format == CF_ENHMETAFILE)
        DeleteObject(entry.data);
    else
        GlobalFree(entry.data);
}

void clear_locked(ClipboardState& s)
{
    for (const Entry& entry : s.entries)
        release(entry);
    for (const Entry& entry : s.converted)
        release(entry);
    s.entries.clear();
    s.converted.clear();
    // The owner is left as it is; the callers set it.
    s.foreign.reset();
    s.local = false;
    s.published = false;
}

// Looks up "Rich Text Format" without regard to case in the same list RegisterClipboardFormatA
// uses, registering it on first need, so its id depends on what was registered before it.
UINT rtf_format_locked(ClipboardState& s)
{
    for (std::size_t i = 0; i < s.registered.size(); ++i) {
        if (platform::base::equal_no_case(s.registered[i], rtf_format_name))
            return first_registered_format + UINT(i);
    }
    s.registered.emplace_back(rtf_format_name);
    return first_registered_format + UINT(s.registered.size() - 1);
}

HANDLE find(const std::vector<Entry>& entries, UINT format)
{
    auto it = std::find_if(entries.begin(), entries.end(), [format](const Entry& e) { return e.format == format; });
    return it != entries.end() ? it->data : nullptr;
}

// ---- conversions --------------------------------------------------------------------------------

HGLOBAL block_of(const void* bytes, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* to = GlobalLock(block)) {
        std::memcpy(to, bytes, size);
        GlobalUnlock(block);
    }
    return block;
}

std::string bytes_of(HGLOBAL block)
{
    const SIZE_T size = GlobalSize(block);
    const auto* from = static_cast<const char*>(GlobalLock(block));
    if (from == nullptr)
        return {};
    // The copy covers the whole block as GlobalSize reports it, which may be more than was asked
    // for.
    std::string bytes(from, size);
    GlobalUnlock(block);
    return bytes;
}

/// Text up to its NUL (or the end of the block).
std::string ansi_text_of(HGLOBAL block)
{
    std::string bytes = bytes_of(block);
    // find gives npos when there is no NUL, so min keeps the whole block.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    return bytes;
}

std::u16string wide_text_of(HGLOBAL block)
{
    const std::string bytes = bytes_of(block);
    // An odd trailing byte is dropped.
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    text.resize(std::min(text.size(), text.find(u'\0')));
    return text;
}

std::u16string widen(UINT code_page, const std::string& text)
{
    if (text.empty())
        return {};
    // The first call only measures the result; the second converts into a buffer of that size.
    const int needed = MultiByteToWideChar(code_page, 0, text.data(), int(text.size()), nullptr, 0);
    std::u16string wide(std::size_t(std::max(needed, 0)), u'\0');
    MultiByteToWideChar(code_page, 0, text.data(), int(text.size()), wide.data(), needed);
    return wide;
}

std::string narrow(UINT code_page, const std::u16string& text)
{
    if (text.empty())
        return {};
    const int needed = WideCharToMultiByte(code_page, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(std::max(needed, 0)), '\0');
    WideCharToMultiByte(code_page, 0, text.data(), int(text.size()), bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

HGLOBAL ansi_block(const std::string& text)
{
    // The +1 copies the terminating NUL from c_str.
    return block_of(text.c_str(), text.size() + 1);
}

HGLOBAL wide_block(const std::u16string& text)
{
    return block_of(text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

/// Desktop text has LF line ends; the Win32 formats CR LF.
std::string to_crlf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a LF without a CR before it gets one: "a\nb\r\nc" becomes "a\r\nb\r\nc".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string to_lf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is dropped only when a LF follows it; a lone CR is kept.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

/// A 32-bit bottom-up DIB (header and pixels) of a bitmap.
HGLOBAL dib_of_bitmap(HBITMAP bitmap)
{
    BITMAP info {};
    if (GetObjectA(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return nullptr;
    BITMAPINFO header {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    // 32-bit rows need no padding: a 10 x 5 bitmap has 200 bytes of pixels.
    const std::size_t pixels = std::size_t(info.bmWidth) * std::size_t(info.bmHeight) * 4;
    header.bmiHeader.biSizeImage = DWORD(pixels);
    // GHND gives moveable, zero-filled memory.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + pixels);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (bytes == nullptr)
        return nullptr;
    std::memcpy(bytes, &header.bmiHeader, sizeof(BITMAPINFOHEADER));
    HDC screen = GetDC(nullptr);
    // A positive height in the header makes GetDIBits write the rows bottom-up.
    const int lines = GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), bytes + sizeof(BITMAPINFOHEADER), &header,
        DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(block);
    if (lines <= 0) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

/// The bytes after a DIB's header where its pixels start (after the colour table).
std::size_t dib_pixel_offset(const BITMAPINFOHEADER& header)
{
    // The colour table has biClrUsed entries, or 2^bits for 8 bits or fewer (256 entries, 1024
    // bytes at 8 bpp). BI_BITFIELDS with a 40-byte header adds three masks instead.
    std::size_t colors = header.biClrUsed;
    if (colors == 0 && header.biBitCount <= 8)
        colors = std::size_t(1) << header.biBitCount;
    if (header.biCompression == 3 /* BI_BITFIELDS */ && header.biSize == sizeof(BITMAPINFOHEADER))
        colors = 3;
    return header.biSize + colors * sizeof(RGBQUAD);
}

HBITMAP bitmap_of_dib(HGLOBAL block)
{
    const std::string bytes = bytes_of(block);
    if (bytes.size() < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::size_t offset = dib_pixel_offset(header);
    // A negative height means top-down rows; a zero height or a colour table past the block is
    // refused.
    if (header.biWidth <= 0 || header.biHeight == 0 || offset > bytes.size())
        return nullptr;
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Rows are padded to 4 bytes: width 3 at 24 bpp is 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes.
    const std::size_t stride = ((std::size_t(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    // All rows must fit after the colour table.
    if (bytes.size() - offset < stride * std::size_t(height))
        return nullptr;
    // SetDIBits reads the header and colour table in place, so the block's copy is aligned here.
    std::vector<std::uint32_t> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    const auto* info = reinterpret_cast<const BITMAPINFO*>(aligned.data());
    HDC screen = GetDC(nullptr);
    // The bitmap is made compatible with the screen, as the other GDI calls here use the screen
    // DC.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, header.biWidth, height);
    const int lines = bitmap ? SetDIBits(screen, bitmap, 0, UINT(height),
                                   reinterpret_cast<const BYTE*>(aligned.data()) + offset, info, DIB_RGB_COLORS)
                             : 0;
    ReleaseDC(nullptr, screen);
    if (lines <= 0 && bitmap) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

/// A PNG file of a DIB block; empty when the block is no DIB.
std::string png_of_dib(HGLOBAL dib)
{
    HBITMAP bitmap = bitmap_of_dib(dib);
    if (bitmap == nullptr)
        return {};
    BITMAP info {};
    GetObjectA(bitmap, sizeof info, &info);
    platform::gdi::PlainImage image;
    image.width = info.bmWidth;
    image.height = info.bmHeight;
    image.pixels.resize(std::size_t(info.bmWidth) * std::size_t(info.bmHeight));
    BITMAPINFO header {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for rows in top-down order.
    header.bmiHeader.biHeight = -info.bmHeight; // top-down, as the image
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), image.pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    // The top byte of each 32-bit pixel is cleared before encoding.
    for (std::uint32_t& pixel : image.pixels)
        pixel &= 0x00FFFFFF;
    return platform::gdi::encode_png(image);
}

/// Whether a PNG file's header states more pixels than a pasted picture may have. Any program can
/// put a picture on the clipboard; one stating billions of pixels is refused before decoding.
bool too_many_pixels(const std::string& png)
{
    constexpr std::uint64_t max_pixels = 100'000'000;
    // The signature, then the IHDR chunk: length, type, width and height, big-endian.
    if (png.size() < 24 || png.compare(12, 4, "IHDR") != 0)
        return false;
    const auto number = [&png](std::size_t at) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    // The product of two 32-bit values fits in 64 bits. For example, 20000 x 10000 is 200 million
    // and is refused.
    return number(16) * number(20) > max_pixels;
}

/// A 32-bit bottom-up DIB of a PNG file, transparent parts over white; null for a bad file.
HGLOBAL dib_of_png(const std::string& png)
{
    const std::optional<platform::gdi::PlainImage> image = platform::gdi::decode_png(png);
    if (!image)
        return nullptr;
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = image->width;
    header.biHeight = image->height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(image->pixels.size() * 4);
    HGLOBAL block = GlobalAlloc(GHND, sizeof header + header.biSizeImage);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (bytes == nullptr)
        return nullptr;
    std::memcpy(bytes, &header, sizeof header);
    // DIB rows go bottom first.
    for (int y = 0; y < image->height; ++y)
        std::memcpy(bytes + sizeof header + std::size_t(image->height - 1 - y) * std::size_t(image->width) * 4,
            image->pixels.data() + std::size_t(y) * std::size_t(image->width), std::size_t(image->width) * 4);
    GlobalUnlock(block);
    return block;
}

/// Paths the code page can hold, as ANSI; the others are left out.
std::vector<std::string> ansi_paths(const std::vector<std::string>& utf8_paths)
{
    std::vector<std::string> paths;
    for (const std::string& path : utf8_paths) {
        std::string ansi = platform::base::utf8_to_ansi(path);
        // A path that does not survive the round trip through the code page is left out.
        if (platform::base::ansi_to_utf8(ansi) == path)
            paths.push_back(std::move(ansi));
    }
    return paths;
}

// ---- what the clipboard holds --------------------------------------------------------------------

/// The formats on the clipboard in the order EnumClipboardFormats gives them: those set or
/// delivered first, then the ones made from them.
std::vector<UINT> formats_locked(ClipboardState& s)
{
    std::vector<UINT> formats;
    auto add = [&formats](UINT format) {
        if (std::find(formats.begin(), formats.end(), format) == formats.end())
            formats.push_back(format);
    };
    // The program's own formats come in the order they were first set.
    if (s.local) {
        for (const Entry& entry : s.entries)
            add(entry.format);
    } else if (s.foreign && s.foreign->files) {
        // A file manager's copy also offers the paths as text; shown as text it would paste the
        // paths instead of letting the program see a file list.
        if (!ansi_paths(*s.foreign->files).empty())
            add(CF_HDROP);
    } else if (s.foreign) {
        // Text is offered as Unicode first, then as ANSI.
        if (s.foreign->text) {
            add(CF_UNICODETEXT);
            add(CF_TEXT);
        }
        if (s.foreign->rtf)
            add(rtf_format_locked(s));
        // A picture stating too many pixels is not offered at all.
        if (s.foreign->png && !too_many_pixels(*s.foreign->png)) {
            add(CF_DIB);
            add(CF_BITMAP);
        }
    }
    // The loop walks a copy so that add can grow `formats`. Formats made from others come after
    // every given one; local CF_TEXT alone lists [CF_TEXT, CF_UNICODETEXT].
    const std::vector<UINT> given = formats;
    for (UINT format : given) {
        if (format == CF_TEXT)
            add(CF_UNICODETEXT);
        if (format == CF_UNICODETEXT)
            add(CF_TEXT);
        if (format == CF_DIB)
            add(CF_BITMAP);
        if (format == CF_BITMAP)
            add(CF_DIB);
    }
    return formats;
}

/// Makes a format from what the clipboard holds; null when it cannot.
HANDLE convert_locked(ClipboardState& s, UINT format)
{
    // The program's own entries convert only within a pair, text or picture, and text goes through
    // the ANSI code page.
    if (s.local) {
        switch (format) {
        case CF_UNICODETEXT:
            if (HANDLE text = find(s.entries, CF_TEXT))
                return wide_block(widen(CP_ACP, ansi_text_of(text)));
            return nullptr;
        case CF_TEXT:
            if (HANDLE text = find(s.entries, CF_UNICODETEXT))
                return ansi_block(narrow(CP_ACP, wide_text_of(text)));
            return nullptr;
        case CF_BITMAP:
            if (HANDLE dib = find(s.entries, CF_DIB))
                return bitmap_of_dib(dib);
            return nullptr;
        case CF_DIB:
            if (HANDLE bitmap = find(s.entries, CF_BITMAP))
                return dib_of_bitmap(static_cast<HBITMAP>(bitmap));
            return nullptr;
        default: return nullptr;
        }
    }
    if (!s.foreign)
        return nullptr;
    const ClipboardData& data = *s.foreign;
    // Desktop text is UTF-8 with LF ends; it gets CR LF before it becomes UTF-16 or ANSI.
    if (format == CF_UNICODETEXT && data.text)
        return wide_block(widen(CP_UTF8, to_crlf(*data.text)));
    if (format == CF_TEXT && data.text)
        return ansi_block(platform::base::utf8_to_ansi(to_crlf(*data.text)));
    // Comparing with the RTF id may register that name as a side effect.
    if (format == rtf_format_locked(s) && data.rtf)
        return ansi_block(*data.rtf);
    if (format == CF_DIB && data.png)
        return dib_of_png(*data.png);
    // A bitmap is built through a temporary DIB, which is freed afterwards.
    if (format == CF_BITMAP && data.png) {
        HGLOBAL dib = dib_of_png(*data.png);
        HBITMAP bitmap = dib ? bitmap_of_dib(dib) : nullptr;
        GlobalFree(dib);
        return bitmap;
    }
    if (format == CF_HDROP && data.files) {
        const std::vector<std::string> paths = ansi_paths(*data.files);
        return paths.empty() ? nullptr : make_drop_files(paths);
    }
    return nullptr;
}

/// The program's entries in the desktop's forms.
ClipboardData desktop_data_locked(ClipboardState& s)
{
    ClipboardData data;
    // UTF-16 text is preferred over ANSI; either way the desktop gets UTF-8 with LF ends.
    if (HANDLE text = find(s.entries, CF_UNICODETEXT))
        data.text = to_lf(narrow(CP_UTF8, wide_text_of(text)));
    else if (HANDLE ansi = find(s.entries, CF_TEXT))
        data.text = to_lf(platform::base::ansi_to_utf8(ansi_text_of(ansi)));
    if (HANDLE rtf = find(s.entries, rtf_format_locked(s)))
        data.rtf = ansi_text_of(rtf);
    // A DIB is preferred over a bitmap, and a picture that fails to convert leaves png unset.
    if (HANDLE dib = find(s.entries, CF_DIB)) {
        if (std::string png = png_of_dib(dib); !png.empty())
            data.png = std::move(png);
    } else if (HANDLE bitmap = find(s.entries, CF_BITMAP)) {
        HGLOBAL block = dib_of_bitmap(static_cast<HBITMAP>(bitmap));
        if (std::string png = block ? png_of_dib(block) : std::string(); !png.empty())
            data.png = std::move(png);
        GlobalFree(block);
    }
    if (HANDLE drop = find(s.entries, CF_HDROP)) {
        std::vector<std::string> files;
        // Paths in the drop are ANSI and go to the desktop as UTF-8.
        for (const std::string& path : drop_files_paths(drop))
            files.push_back(platform::base::ansi_to_utf8(path));
        data.files = std::move(files);
    }
    return data;
}

/// Brings the view up to date with the desktop: once another program took the clipboard, the
/// program's entries go and the desktop's data is read. Call without the lock.
void refresh_from_desktop()
{
    // Only the host's thread reads the desktop; other threads keep the current view.
    if (!on_host_thread())
        return;
    ClipboardState& s = state();
    {
        std::scoped_lock lock(s.mutex);
        // Entries not yet handed over (the clipboard is open and was emptied) stay as they are.
        if (s.local && !s.published)
            return;
    }
    platform::host::Host& host = window_host();
    // While this process still owns the desktop clipboard, its own entries stay.
    if (host.owns_clipboard()) {
        std::scoped_lock lock(s.mutex);
        if (s.local)
            return;
    }
    // The desktop is read without holding the lock, so the state is checked again afterwards,
    // since another thread may have emptied or set the clipboard in the meantime.
    ClipboardData data = host.read_clipboard();
    std::scoped_lock lock(s.mutex);
    if (s.local && !s.published)
        return;
    clear_locked(s);
    // The contents are now the desktop's, so no window of this process owns them.
    s.owner = nullptr;
    s.foreign = std::move(data);
}

bool opened_by_caller_locked(const ClipboardState& s)
{
    // Only the thread is checked; any window of the opening thread counts as the caller.
    if (s.open_thread == GetCurrentThreadId())
        return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

} // namespace

} // namespace platform::user

using platform::user::ClipboardState;

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& s = platform::user::state();
    {
        std::scoped_lock lock(s.mutex);
        // A second open by the same thread and window succeeds without refreshing.
        if (s.open_thread != 0) {
            // The window holding it open may open it again; nobody else may.
            if (s.open_thread == GetCurrentThreadId() && s.open_window == hWndNewOwner)
                return TRUE;
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        s.open_thread = GetCurrentThreadId();
        s.open_window = hWndNewOwner;
        s.emptied = false;
    }
    // The refresh runs after the lock is released because it takes the same non-recursive mutex
    // itself.
    platform::user::refresh_from_desktop();
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = platform::user::state();
    std::optional<platform::host::ClipboardData> handed_over;
    {
        std::scoped_lock lock(s.mutex);
        if (!platform::user::opened_by_caller_locked(s))
            return FALSE;
        s.open_thread = 0;
        s.open_window = nullptr;
        // Entries go to the desktop only if they were emptied or set during this open, are the
        // program's own, and the close runs on the host thread. They are converted under the lock,
        // and set_clipboard is called after it is released.
        if (s.emptied && s.local && platform::user::on_host_thread()) {
            handed_over = platform::user::desktop_data_locked(s);
            // Once published, the entries may be replaced when another program takes the desktop
            // clipboard.
            s.published = true;
        }
        s.emptied = false;
    }
    if (handed_over)
        platform::user::window_host().set_clipboard(*handed_over);
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    if (!platform::user::opened_by_caller_locked(s))
        return FALSE;
    platform::user::clear_locked(s);
    s.local = true;
    s.emptied = true;
    // The window that opened the clipboard becomes its owner.
    s.owner = s.open_window;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    if (!platform::user::opened_by_caller_locked(s))
        return nullptr;
    if (hMem == nullptr || uFormat == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Setting without emptying first adds to what the program set before.
    if (!s.local) {
        platform::user::clear_locked(s);
        s.local = true;
    }
    // Setting data counts as emptying, so the entries are handed over at close.
    s.emptied = true;
    // Cached conversions may come from the data being replaced, so all of them go.
    for (const platform::user::Entry& entry : s.converted)
        platform::user::release(entry);
    s.converted.clear();
    auto it = std::find_if(s.entries.begin(), s.entries.end(),
        [uFormat](const platform::user::Entry& e) { return e.format == uFormat; });
    if (it != s.entries.end()) {
        // Setting the handle already stored for the format does not free it.
        if (it->data != hMem)
            platform::user::release(*it);
        it->data = hMem;
    } else {
        // A new format is appended, which fixes its place in the enumeration order.
        s.entries.push_back({ uFormat, hMem });
    }
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    if (!platform::user::opened_by_caller_locked(s))
        return nullptr;
    // Lookup order is the program's own entries, then earlier conversions, then a new conversion
    // only for a listed format.
    if (s.local) {
        if (HANDLE data = platform::user::find(s.entries, uFormat))
            return data;
    }
    if (HANDLE data = platform::user::find(s.converted, uFormat))
        return data;
    const std::vector<UINT> formats = platform::user::formats_locked(s);
    if (std::find(formats.begin(), formats.end(), uFormat) == formats.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE data = platform::user::convert_locked(s, uFormat);
    // A converted handle is cached, so repeated requests return the same handle, and it is
    // released with the clipboard's contents.
    if (data != nullptr)
        s.converted.push_back({ uFormat, data });
    return data;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    ClipboardState& s = platform::user::state();
    bool open = false;
    {
        std::scoped_lock lock(s.mutex);
        // Only whether any thread has the clipboard open is checked here; the lock is dropped
        // before refreshing.
        open = s.open_thread != 0;
    }
    // While open, the clipboard shows what its opener sees; otherwise what the desktop holds now.
    if (!open)
        platform::user::refresh_from_desktop();
    std::scoped_lock lock(s.mutex);
    const std::vector<UINT> formats = platform::user::formats_locked(s);
    return std::find(formats.begin(), formats.end(), format) != formats.end() ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format)
{
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    if (!platform::user::opened_by_caller_locked(s))
        return 0;
    const std::vector<UINT> formats = platform::user::formats_locked(s);
    // Clearing the last error lets a caller tell the end of the list from a failure, since both
    // return 0.
    SetLastError(NO_ERROR);
    if (format == 0)
        return formats.empty() ? 0 : formats.front();
    auto it = std::find(formats.begin(), formats.end(), format);
    // An unlisted format and the last format both end the enumeration with 0.
    return it == formats.end() || it + 1 == formats.end() ? 0 : *(it + 1);
}

int CountClipboardFormats()
{
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    // Counting needs no open clipboard and does not refresh from the desktop.
    return int(platform::user::formats_locked(s).size());
}

UINT RegisterClipboardFormatA(LPCSTR lpszFormat)
{
    if (lpszFormat == nullptr || *lpszFormat == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    // Names compare without regard to case, so registering one name twice gives the same id.
    for (std::size_t i = 0; i < s.registered.size(); ++i) {
        if (platform::base::equal_no_case(s.registered[i], lpszFormat))
            return platform::user::first_registered_format + UINT(i);
    }
    s.registered.emplace_back(lpszFormat);
    return platform::user::first_registered_format + UINT(s.registered.size() - 1);
}

int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount)
{
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    // The format must lie within the registered ids, and the buffer must hold at least the NUL.
    if (format < platform::user::first_registered_format
        || format - platform::user::first_registered_format >= s.registered.size() || lpszFormatName == nullptr
        || cchMaxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string& name = s.registered[format - platform::user::first_registered_format];
    // The name is cut to leave room for the NUL: with cchMaxCount 5, "Rich Text Format" becomes
    // "Rich" and 4 is returned.
    const std::size_t copied = std::min<std::size_t>(name.size(), std::size_t(cchMaxCount - 1));
    std::memcpy(lpszFormatName, name.data(), copied);
    lpszFormatName[copied] = '\0';
    return int(copied);
}

HWND GetClipboardOwner()
{
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    // Desktop contents have no owner window here.
    return s.local ? s.owner : nullptr;
}

HWND GetOpenClipboardWindow()
{
    ClipboardState& s = platform::user::state();
    std::scoped_lock lock(s.mutex);
    // This is null while no window holds the clipboard open.
    return s.open_window;
}
