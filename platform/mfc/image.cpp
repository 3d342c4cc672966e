/*
 * Loads a picture file into a 32-bit bottom-up DIB section and stretches it onto a DC. decode_file
 * resolves and stats the path, then asks the process-wide DecodedFileCache for pixels keyed by
 * path, size and modification time. On a miss it reads, sniffs and decodes the file and lays the
 * result over white before caching it. CImage::Load turns the shared pixels into a section and
 * records its size. Destroy deletes the section and zeroes the fields, so a failed Load leaves an
 * empty image.
 */
#include "platform/mfc/image.h"

#include <sys/stat.h>

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/win32/base/path.h"
#include "platform/picture_file/image_decoder.h"
#include "platform/picture_file/read_picture_file.h"
#include "platform/win32/gdi/shared_pixels.h"

namespace {

// Every loaded image has 32 bits per pixel, so a row takes width * 4 bytes and GetBPP needs
// nothing from the section.
constexpr int k_bits_per_pixel = 32;
constexpr int k_bytes_per_pixel = k_bits_per_pixel / 8;

/// Decoded files, laid over white: a page document is built for every page of a letter, and each
/// loads the same letterhead again. The images loaded from one file share its pixels.
class DecodedFileCache {
public:
    using Pixels = std::shared_ptr<platform::gdi::SharedPixels>;

    // The function-local static is built on first use under the language's thread-safe
    // initialisation and shared by all threads; m_mutex guards its list.
    static DecodedFileCache& instance()
    {
        static DecodedFileCache cache;
        return cache;
    }

    Pixels find(const std::string& path, const struct stat& status)
    {
        const std::lock_guard lock(m_mutex);
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            // An entry matches only while the file's size and its modification time, down to the
            // nanosecond, are unchanged, so a rewritten file misses and is decoded again.
            if (entry->path == path && entry->size == status.st_size && entry->modified_s == status.st_mtim.tv_sec &&
                entry->modified_ns == status.st_mtim.tv_nsec) {
                // splice moves the hit to the front without copying, so the list runs from most to
                // least recently used and trimming in add drops the oldest first.
                m_entries.splice(m_entries.begin(), m_entries, entry);
                return entry->pixels;
            }
        }
        return nullptr;
    }

    void add(const std::string& path, const struct stat& status, Pixels pixels)
    {
        const std::size_t bytes = pixels->bytes();
        // A picture over the whole budget is still returned to the caller; it is only not cached.
        if (bytes > k_max_bytes)
            return;
        const std::lock_guard lock(m_mutex);
        // An entry left for the same path before the file changed is dropped before the new one
        // goes in front.
        std::erase_if(m_entries, [&](const Entry& entry) { return entry.path == path; });
        m_entries.push_front({path, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, std::move(pixels)});
        // The total is recounted from the front, and an entry is erased if it would push the sum
        // past the limit or if it stands at position 16 or later. With 17 entries of 1 MiB, the
        // last one goes and m_bytes ends at 16 MiB. A smaller entry further back can still stay
        // after a larger one was erased.
        m_bytes = 0;
        for (auto entry = m_entries.begin(); entry != m_entries.end();) {
            const std::size_t entry_bytes = entry->pixels->bytes();
            if (m_bytes + entry_bytes > k_max_bytes || std::distance(m_entries.begin(), entry) >= k_max_entries) {
                entry = m_entries.erase(entry);
                continue;
            }
            m_bytes += entry_bytes;
            ++entry;
        }
    }

private:
    /// Each picture is kept in two layouts (see SharedPixels).
    static constexpr std::size_t k_max_bytes = std::size_t{128} * 1024 * 1024;
    // Declared as ptrdiff_t so that it compares directly with the result of std::distance.
    static constexpr std::ptrdiff_t k_max_entries = 16;

    struct Entry {
        std::string path;
        off_t size = 0;
        time_t modified_s = 0;
        long modified_ns = 0;
        Pixels pixels;
    };
    std::mutex m_mutex;
    std::list<Entry> m_entries;
    std::size_t m_bytes = 0;
};

/// Premultiplied pixels over white, as opaque 0x00RRGGBB words.
void lay_over_white(platform::picture_file::DecodedImage& image)
{
    for (std::uint32_t& pixel : image.pixels) {
        // Each premultiplied channel plus the uncovered share gives the colour over white. For
        // 0x80400000 (alpha 128, red 64), uncovered is 127 and the result is 0x00BF7F7F.
        const std::uint32_t uncovered = 255 - (pixel >> 24);
        pixel = (((pixel >> 16 & 0xFF) + uncovered) << 16) | (((pixel >> 8 & 0xFF) + uncovered) << 8) |
                ((pixel & 0xFF) + uncovered);
    }
}

DecodedFileCache::Pixels decode_file(LPCTSTR file_name)
{
    // A null name fails at once, as does a name resolve_path yields no path for.
    if (!file_name)
        return nullptr;
    const std::optional<std::string> path = platform::base::resolve_path(file_name, platform::base::PathUse::Existing);
    if (!path)
        return nullptr;
    struct stat status {};
    // Directories, devices and files over k_max_file_bytes are rejected from the stat alone,
    // before any byte is read or the cache is consulted.
    if (stat(path->c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > platform::picture_file::k_max_file_bytes)
        return nullptr;
    if (DecodedFileCache::Pixels cached = DecodedFileCache::instance().find(*path, status))
        return cached;
    std::string bytes;
    if (!platform::picture_file::read_picture_file(*path, status, bytes))
        return nullptr;
    const std::optional<platform::picture_file::ImageFormat> format = platform::picture_file::sniff_image_format(bytes);
    if (!format)
        return nullptr;
    std::optional<platform::picture_file::DecodedImage> image = platform::picture_file::decode_image(*format, bytes);
    if (!image)
        return nullptr;
    lay_over_white(*image);
    // The cache and the returned pointer hold the same SharedPixels, so a later Load of the
    // unchanged file gets this object for as long as the entry lasts.
    auto pixels = std::make_shared<platform::gdi::SharedPixels>(image->width, image->height, image->pixels);
    DecodedFileCache::instance().add(*path, status, pixels);
    return pixels;
}

} // namespace

CImage::~CImage()
{
    Destroy();
}

HRESULT CImage::Load(LPCTSTR pszFileName)
{
    Destroy();
    DecodedFileCache::Pixels pixels = decode_file(pszFileName);
    if (!pixels)
        return E_FAIL;
    // The size is read before pixels is moved into the section.
    const int width = pixels->width();
    const int height = pixels->height();
    m_hBitmap = platform::gdi::create_shared_dib_section(std::move(pixels));
    if (!m_hBitmap)
        return E_FAIL;
    m_nWidth = width;
    m_nHeight = height;
    return S_OK;
}

void CImage::Destroy()
{
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    // The fields are reset even when no bitmap was held, so an image reports itself empty after
    // any Destroy.
    m_hBitmap = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
}

int CImage::GetBPP() const
{
    return IsNull() ? 0 : k_bits_per_pixel;
}

int CImage::GetPitch() const
{
    // The value is negative because the section is bottom-up: the next row down lies width * 4
    // bytes before the top row that GetBits returns. A 10-pixel-wide image has a pitch of -40, and
    // an empty one has 0.
    return -(m_nWidth * k_bytes_per_pixel);
}

void* CImage::GetBits()
{
    // Asking for writable bits goes through dib_bits_to_write, while the const overload only
    // reads.
    return TopRow(m_hBitmap ? platform::gdi::dib_bits_to_write(m_hBitmap) : nullptr);
}

const void* CImage::GetBits() const
{
    return TopRow(m_hBitmap ? platform::gdi::dib_bits_to_read(m_hBitmap) : nullptr);
}

template <class Byte>
Byte* CImage::TopRow(Byte* pBottomRow) const
{
    // The buffer starts with the bottom row, so the top row lies height - 1 rows further on. For a
    // 10 x 3 image that is 2 * 10 * 4 = 80 bytes. The product is computed in ptrdiff_t.
    return pBottomRow ? pBottomRow + static_cast<std::ptrdiff_t>(m_nHeight - 1) * m_nWidth * k_bytes_per_pixel : nullptr;
}

BOOL CImage::StretchBlt(HDC hDestDC, const RECT& rectDest, DWORD dwROP) const
{
    if (IsNull() || !hDestDC)
        return FALSE;
    // A memory DC compatible with the target holds the section as the source. The old bitmap is
    // selected back before DeleteDC.
    const HDC source = ::CreateCompatibleDC(hDestDC);
    if (!source)
        return FALSE;
    const HGDIOBJ old = ::SelectObject(source, m_hBitmap);
    // The source rectangle is always the whole picture, so the size of rectDest alone decides the
    // scaling.
    const BOOL done = ::StretchBlt(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left,
                                   rectDest.bottom - rectDest.top, source, 0, 0, m_nWidth, m_nHeight, dwROP);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    return done;
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest) const
{
    return StretchBlt(hDestDC, rectDest, SRCCOPY);
}
