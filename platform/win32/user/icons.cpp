/*
 * Makes icons and cursors as image cursors. The pixels come either from RT_ICON/RT_CURSOR
 * resources through read_cursor_image or from stock icons painted here. They are scaled to the
 * requested size and registered with create_image_cursor. One mutex-guarded state records each
 * handle made here, whether it is an icon and whether it is shared, and maps each LR_SHARED
 * request, keyed by kind, module, name and size, to its single handle. DestroyIcon releases only
 * unshared handles, while DrawIconEx and GetIconInfo read the pixels back through cursor_look.
 */
#include "platform/win32/user/icons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/handle_table.h"
#include "platform/win32/gdi/argb_draw.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/cursor_display.h"
#include "platform/win32/user/image_resources.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/system_tables.h"

namespace platform::user {

namespace {

// `icon` decides fIcon and whether default sizes come from the icon or cursor metrics; `shared`
// keeps DestroyIcon from releasing the handle.
struct MadeImage {
    bool icon = false;
    bool shared = false;
};

/// What LR_SHARED keys a loaded image by: kind, module, name and size.
using SharedKey = std::tuple<UINT, HINSTANCE, std::string, int, int>;

struct IconState {
    std::mutex mutex;
    // Every handle register_image returned and DestroyIcon has not yet released.
    std::map<HICON, MadeImage> made;
    // At most one handle per key; a shared handle stays for the life of the process.
    std::map<SharedKey, HICON> shared;
};

IconState& state()
{
    static IconState instance;
    return instance;
}

// Lets integer ids and string names share one key type: id 101 becomes "#101", and a string name
// is copied as it is.
std::string name_key(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    return name;
}

// ---- the stock icons, drawn here at 32 x 32 ----------------------------------------------------

constexpr int k_stock_size = 32;

/// A square of premultiplied ARGB pixels that shapes are painted onto, each pixel covered by
/// the share of 4 x 4 samples inside the shape.
class StockCanvas {
public:
    // Every pixel starts at 0, which is fully transparent.
    StockCanvas() : m_pixels(std::size_t(k_stock_size) * k_stock_size, 0) {}

    // Samples each pixel at 16 sub-pixel centres; the coverage becomes an alpha of hits * 255 /
    // 16, so 8 hits give 127 and all 16 give 255. Pixels with no hits are left untouched, so later
    // shapes paint over earlier ones only where they reach.
    template <class Inside>
    void paint(std::uint32_t rgb, Inside inside)
    {
        for (int y = 0; y < k_stock_size; ++y) {
            for (int x = 0; x < k_stock_size; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
                if (hits != 0)
                    over(m_pixels[std::size_t(y) * k_stock_size + x], rgb, hits * 255 / 16);
            }
        }
    }

    // Callable only on an rvalue; the pixels are moved out, and the hotspot sits at the centre,
    // (16, 16).
    host::CursorImage image() &&
    {
        host::CursorImage result;
        result.width = k_stock_size;
        result.height = k_stock_size;
        result.hotspot = { k_stock_size / 2, k_stock_size / 2 };
        result.argb = std::move(m_pixels);
        return result;
    }

private:
    // Premultiplied source-over for all four channels, the source's alpha being 0xFF before
    // scaling. Each channel becomes source * alpha / 255 plus below * (255 - alpha) / 255; white
    // at alpha 127 over transparent gives 127 in every channel.
    static void over(std::uint32_t& pixel, std::uint32_t rgb, int alpha)
    {
        const std::uint32_t source = 0xFF000000u | rgb;
        auto channel = [&](int shift) {
            const std::uint32_t below = (pixel >> shift) & 0xFF;
            const std::uint32_t above = ((source >> shift) & 0xFF) * std::uint32_t(alpha) / 255;
            return (above + below * std::uint32_t(255 - alpha) / 255) << shift;
        };
        pixel = channel(24) | channel(16) | channel(8) | channel(0);
    }

    std::vector<std::uint32_t> m_pixels;
};

// Closed disc: points exactly at radius r count as inside.
auto disc(double cx, double cy, double r)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// Half-open box: the left and top edges are inside, the right and bottom ones are not.
auto box(double left, double top, double right, double bottom)
{
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

/// Points within half a width of a polyline.
auto stroke(std::vector<std::pair<double, double>> points, double width)
{
    // Tests each segment by projecting the point onto it, with t clamped to the segment's ends,
    // and compares the squared distance with (width / 2) squared. A zero-length segment is tested
    // as a point, and a list of fewer than two points matches nothing.
    return [points = std::move(points), width](double x, double y) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const auto [ax, ay] = points[i];
            const auto [bx, by] = points[i + 1];
            const double dx = bx - ax, dy = by - ay;
            const double length2 = dx * dx + dy * dy;
            double t = length2 == 0 ? 0 : ((x - ax) * dx + (y - ay) * dy) / length2;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const double ex = ax + t * dx - x, ey = ay + t * dy - y;
            if (ex * ex + ey * ey <= width * width / 4)
                return true;
        }
        return false;
    };
}

constexpr std::uint32_t k_white = 0xFFFFFFu;
constexpr std::uint32_t k_black = 0x000000u;
constexpr std::uint32_t k_blue = 0x1E64C8u;

/// The stock icons with the colours and signs the message box speaks with; nullopt for an id
/// that names none.
std::optional<host::CursorImage> stock_icon(WORD id)
{
    // Each case paints its layers in order, so the sign is drawn over its background.
    StockCanvas canvas;
    switch (id) {
    case 32512: // application: a window with a caption
        canvas.paint(0x505050u, box(2, 4, 30, 28));
        canvas.paint(k_white, box(3, 10, 29, 27));
        canvas.paint(k_blue, box(3, 5, 29, 10));
        break;
    case 32513: // error: a white cross on red
        canvas.paint(0xD02020u, disc(16, 16, 15));
        canvas.paint(k_white, stroke({ { 10, 10 }, { 22, 22 } }, 3.5));
        canvas.paint(k_white, stroke({ { 22, 10 }, { 10, 22 } }, 3.5));
        break;
    case 32514: { // question: a white question mark on blue
        canvas.paint(k_blue, disc(16, 16, 15));
        std::vector<std::pair<double, double>> hook;
        constexpr double pi = 3.14159265358979323846;
        for (int step = 0; step <= 12; ++step) {
            // The angle runs from pi to 2.5 pi, with y growing downward: step 0 is (11, 12), step
            // 4 is the top at (16, 7), and step 12 ends at (16, 17). The extra point at (16, 19)
            // then makes the stem.
            const double angle = pi * (1.0 + 1.5 * step / 12); // from the left, over the top, to below right
            hook.emplace_back(16 + 5 * std::cos(angle), 12 + 5 * std::sin(angle));
        }
        hook.emplace_back(16, 19);
        canvas.paint(k_white, stroke(std::move(hook), 3));
        canvas.paint(k_white, disc(16, 24.5, 2));
        break;
    }
    case 32515: // warning: a black exclamation mark on a yellow triangle
        canvas.paint(0xF0C020u, [](double x, double y) {
            // Between the two slanted edges from the apex (16, 2) to (1, 30) and (31, 30).
            return y <= 30 && std::abs(x - 16) <= (y - 2) * 15 / 28;
        });
        canvas.paint(k_black, box(14.5, 10, 17.5, 22));
        canvas.paint(k_black, disc(16, 25.5, 1.8));
        break;
    case 32516: // information: a white i on blue
        canvas.paint(k_blue, disc(16, 16, 15));
        canvas.paint(k_white, disc(16, 9, 2.2));
        canvas.paint(k_white, box(14.5, 13, 17.5, 25));
        break;
    default:
        return std::nullopt;
    }
    return std::move(canvas).image();
}

// ---- loading -----------------------------------------------------------------------------------

std::optional<host::CursorImage> resource_image(HINSTANCE instance, LPCSTR name, bool icon)
{
    // The icon flag picks the resource type. A missing resource returns nullopt, and bytes that do
    // not parse as an image set ERROR_RESOURCE_DATA_NOT_FOUND.
    HRSRC resource = FindResourceA(instance, name, icon ? RT_ICON : RT_CURSOR);
    if (resource == nullptr)
        return std::nullopt;
    std::optional<host::CursorImage> image = read_cursor_image(
        static_cast<const BYTE*>(LockResource(LoadResource(instance, resource))), SizeofResource(instance, resource));
    if (!image)
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return image;
}

/// The image at width x height: each target pixel averages the premultiplied source pixels its
/// area covers (at least the nearest one, so growing repeats pixels). The hotspot moves with it.
host::CursorImage scaled(const host::CursorImage& source, int width, int height)
{
    // The same size returns an unchanged copy, hotspot included.
    if (width == source.width && height == source.height)
        return source;
    host::CursorImage result;
    result.width = width;
    result.height = height;
    // The hotspot scales with integer division: (16, 16) on 32 x 32 becomes (24, 24) at 48 x 48.
    result.hotspot = { source.hotspot.x * width / source.width, source.hotspot.y * height / source.height };
    result.argb.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // Each target row covers source rows [y0, y1). Shrinking 32 to 16, row 3 covers rows 6 and
        // 7. Growing 16 to 32, row 3 gets y0 = 1 and y1 = 2, so each source row is used twice.
        const int y0 = y * source.height / height;
        const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            std::uint32_t sums[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t pixel = source.argb[std::size_t(sy) * source.width + sx];
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (pixel >> (8 * c)) & 0xFF;
                }
            const std::uint32_t count = std::uint32_t((y1 - y0) * (x1 - x0));
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= ((sums[c] + count / 2) / count) << (8 * c);
            result.argb[std::size_t(y) * width + x] = pixel;
        }
    }
    return result;
}

/// A requested size: a zero extent is the image's own, or with `default_size` the system's
/// size for icons or cursors.
std::pair<int, int> size_for(int cx, int cy, bool default_size, bool icon, const host::CursorImage& image)
{
    // A nonzero extent is used as given, so a zero width with a nonzero height mixes the two rules
    // per axis.
    const int width = cx != 0 ? cx : (default_size ? GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR) : image.width);
    const int height = cy != 0 ? cy : (default_size ? GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR) : image.height);
    return { width, height };
}

HICON register_image(host::CursorImage image, bool icon, bool shared)
{
    HICON handle = create_image_cursor(std::move(image));
    IconState& s = state();
    std::scoped_lock lock(s.mutex);
    s.made[handle] = { icon, shared };
    return handle;
}

// False for any handle not made here, such as a system cursor.
bool is_icon(HICON handle)
{
    IconState& s = state();
    std::scoped_lock lock(s.mutex);
    auto found = s.made.find(handle);
    return found != s.made.end() && found->second.icon;
}

/// The pixels of an icon or image cursor; null with ERROR_INVALID_HANDLE for anything else.
const host::CursorImage* pixels_of(HICON handle)
{
    // Any handle without image pixels fails, including system-shape cursors.
    const std::optional<CursorLook> look = cursor_look(handle);
    if (!look || look->image == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return look->image;
}

} // namespace

HANDLE load_icon_image(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    const bool icon = type == IMAGE_ICON;
    // Negative sizes are rejected before any lookup.
    if (cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A null module with a cursor type goes to LoadCursorA; that handle is neither scaled nor
    // recorded here.
    if (hInst == nullptr && !icon)
        return LoadCursorA(nullptr, name); // system cursors are shapes the desktop draws
    std::optional<host::CursorImage> source;
    if (hInst != nullptr) {
        source = resource_image(hInst, name, icon);
    } else {
        // With a null module only integer stock ids exist; a string name, or an id with no stock
        // drawing, fails with ERROR_RESOURCE_NAME_NOT_FOUND.
        if (IS_INTRESOURCE(name))
            source = stock_icon(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
        if (!source)
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    if (!source)
        return nullptr;

    const auto [width, height] = size_for(cx, cy, (fuLoad & LR_DEFAULTSIZE) != 0, icon, *source);
    host::CursorImage image = scaled(*source, width, height);
    // An icon's hotspot is always its centre after scaling, whatever the source said.
    if (icon)
        image.hotspot = { width / 2, height / 2 };

    if ((fuLoad & LR_SHARED) == 0)
        return register_image(std::move(image), icon, false);
    // The key holds the final size, so the same resource at two sizes gives two shared handles.
    const SharedKey key { type, hInst, name_key(name), width, height };
    IconState& s = state();
    {
        // Looks up first and builds outside the lock, then inserts; emplace keeps whichever handle
        // was stored first.
        std::scoped_lock lock(s.mutex);
        if (auto found = s.shared.find(key); found != s.shared.end())
            return found->second;
    }
    // A handle lost in that race is recorded as shared for a moment, then removed from `made` and
    // released below.
    HICON made = register_image(std::move(image), icon, true);
    std::scoped_lock lock(s.mutex);
    const auto entry = s.shared.emplace(key, made);
    if (!entry.second) {
        // Another thread loaded the same image meanwhile: its handle is the one handed out.
        s.made.erase(made);
        base::take_handle(made, [](const base::HandleObject*) { return true; });
    }
    return entry.first->second;
}

} // namespace platform::user

using namespace platform;

// The same module and name always give the same handle, at SM_CXICON x SM_CYICON.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    return static_cast<HICON>(
        user::load_icon_image(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

// An unshared handle made here is unrecorded and released. A shared one made here, or any other
// handle that cursor_look knows, returns TRUE and stays. Anything else fails with
// ERROR_INVALID_HANDLE.
BOOL DestroyIcon(HICON hIcon)
{
    user::IconState& s = user::state();
    {
        std::scoped_lock lock(s.mutex);
        auto found = s.made.find(hIcon);
        if (found != s.made.end()) {
            if (!found->second.shared) {
                s.made.erase(found);
                // Only handles of cursor objects enter `made`, so whatever holds it is one.
                base::take_handle(hIcon, [](const base::HandleObject*) { return true; });
            }
            return TRUE;
        }
    }
    if (!user::cursor_look(hIcon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT /*istepIfAniCur*/,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags)
{
    const host::CursorImage* image = user::pixels_of(hIcon);
    if (image == nullptr)
        return FALSE;
    // At least one of DI_MASK and DI_IMAGE must be set; DI_COMPAT and DI_DEFAULTSIZE alone are not
    // enough.
    if ((diFlags & DI_NORMAL) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // is_icon picks the icon or cursor metrics when DI_DEFAULTSIZE fills a zero extent.
    const auto [width, height]
        = user::size_for(cxWidth, cyWidth, (diFlags & DI_DEFAULTSIZE) != 0, user::is_icon(hIcon), *image);
    // The brush fills exactly the drawn rectangle, and a failed fill stops before any drawing.
    if (hbrFlickerFreeDraw != nullptr) {
        const RECT area { xLeft, yTop, xLeft + width, yTop + height };
        if (!FillRect(hdc, &area, hbrFlickerFreeDraw))
            return FALSE;
    }
    // DI_NORMAL composites each pixel by its alpha over what the DC shows (no thresholding), so
    // soft edges stay soft on any background.
    const gdi::ArgbDraw how = (diFlags & DI_NORMAL) == DI_NORMAL ? gdi::ArgbDraw::Blend
                              : (diFlags & DI_IMAGE) != 0     ? gdi::ArgbDraw::Colour
                                                              : gdi::ArgbDraw::Mask;
    return gdi::draw_argb(hdc, xLeft, yTop, width, height, { image->argb.data(), image->width, image->height }, how);
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    if (piconinfo == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const host::CursorImage* image = user::pixels_of(hIcon);
    if (image == nullptr)
        return FALSE;
    // 1-bpp rows are padded to 16 bits: width 32 gives 4 bytes, and width 20 also gives 4.
    const int mask_stride = (image->width + 15) / 16 * 2; // 1-bpp bitmap rows end on a WORD
    std::vector<BYTE> mask(std::size_t(mask_stride) * image->height, 0);
    std::vector<std::uint32_t> colour(image->argb.size());
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint32_t pixel = image->argb[std::size_t(y) * image->width + x];
            // The colour keeps the premultiplied RGB and drops the alpha.
            colour[std::size_t(y) * image->width + x] = pixel & 0x00FFFFFFu;
            // Mask bits go most significant first: x = 9 sets 0x40 in byte 1 of its row.
            if ((pixel >> 24) < 0x80)
                mask[std::size_t(y) * mask_stride + x / 8] |= BYTE(0x80 >> (x % 8));
        }
    HBITMAP colour_bitmap = CreateBitmap(image->width, image->height, 1, 32, colour.data());
    HBITMAP mask_bitmap = CreateBitmap(image->width, image->height, 1, 1, mask.data());
    // If either bitmap fails, the other is deleted and nothing is written to piconinfo.
    if (colour_bitmap == nullptr || mask_bitmap == nullptr) {
        if (colour_bitmap != nullptr)
            DeleteObject(colour_bitmap);
        if (mask_bitmap != nullptr)
            DeleteObject(mask_bitmap);
        return FALSE;
    }
    // Only filled on success; the caller owns both bitmaps.
    piconinfo->fIcon = user::is_icon(hIcon) ? TRUE : FALSE;
    piconinfo->xHotspot = DWORD(image->hotspot.x);
    piconinfo->yHotspot = DWORD(image->hotspot.y);
    piconinfo->hbmMask = mask_bitmap;
    piconinfo->hbmColor = colour_bitmap;
    return TRUE;
}
