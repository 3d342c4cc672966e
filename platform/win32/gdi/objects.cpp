/*
 * Creates, selects, describes and deletes pens, brushes, fonts and bitmaps, and serves the stock
 * objects. Each new object goes into a shared pointer and is registered for a handle, which is
 * also stored in the object, so SelectObject and GetCurrentObject can return the handle of
 * whatever a DC slot holds. The stock table is built once, on first use. Its objects are flagged
 * stock, so DeleteObject reports success for them without unregistering them, and the stock bitmap
 * may sit in several memory DCs. An object whose selections count is above zero refuses deletion
 * until it is deselected.
 */
#include "platform/win32/gdi/objects.h"

#include <array>
#include <cstring>
#include <mutex>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/font_engine.h"
#include "platform/win32/gdi/region.h"

namespace platform::gdi {
namespace {

// Stock objects in GetStockObject numbering, plus the default bitmap of memory DCs.
constexpr int stock_count = DEFAULT_GUI_FONT + 1;

// Entries are indexed by GetStockObject number; indices that no entry fills stay null, so
// stock_object and stock_handle return null for them. The default bitmap is kept apart because it
// has no GetStockObject number.
struct StockTable {
    std::array<std::shared_ptr<GdiObject>, stock_count> objects;
    std::array<HGDIOBJ, stock_count> handles {};
    std::shared_ptr<GdiObject> bitmap;
};

std::shared_ptr<GdiObject> make_stock_brush(UINT style, COLORREF color)
{
    auto brush = std::make_shared<Brush>();
    brush->log = { style, color, 0 };
    return brush;
}

std::shared_ptr<GdiObject> make_stock_pen(UINT style, COLORREF color)
{
    auto pen = std::make_shared<Pen>();
    pen->log = { style, { 0, 0 }, color };
    return pen;
}

std::shared_ptr<GdiObject> make_stock_font(LONG height, LONG weight, BYTE pitch_and_family, const char* face)
{
    LOGFONTA log {};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfCharSet = ANSI_CHARSET;
    log.lfPitchAndFamily = pitch_and_family;
    // The LOGFONTA is zero-initialised and at most LF_FACESIZE - 1 characters are copied, so the
    // face name always keeps its terminator; a longer name is cut short.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return new_font(log);
}

StockTable& stock()
{
    // The table is made on the heap and never freed, so stock objects and their handles stay valid
    // even during static destruction; the function-local static runs the lambda exactly once, even
    // when threads race on the first call.
    static StockTable& table = *[] {
        auto* made = new StockTable;
        made->objects[WHITE_BRUSH] = make_stock_brush(BS_SOLID, RGB(255, 255, 255));
        made->objects[LTGRAY_BRUSH] = make_stock_brush(BS_SOLID, RGB(192, 192, 192));
        made->objects[GRAY_BRUSH] = make_stock_brush(BS_SOLID, RGB(128, 128, 128));
        made->objects[DKGRAY_BRUSH] = make_stock_brush(BS_SOLID, RGB(64, 64, 64));
        made->objects[BLACK_BRUSH] = make_stock_brush(BS_SOLID, RGB(0, 0, 0));
        made->objects[NULL_BRUSH] = make_stock_brush(BS_NULL, 0);
        made->objects[WHITE_PEN] = make_stock_pen(PS_SOLID, RGB(255, 255, 255));
        made->objects[BLACK_PEN] = make_stock_pen(PS_SOLID, RGB(0, 0, 0));
        made->objects[NULL_PEN] = make_stock_pen(PS_NULL, 0);
        // Heights as the classic stock fonts report them: a 16-px cell for the system font, a
        // 12-px cell for the variable font and an 11-px em for the GUI font.
        made->objects[SYSTEM_FONT] = make_stock_font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        made->objects[ANSI_VAR_FONT] = make_stock_font(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        made->objects[DEFAULT_GUI_FONT] = make_stock_font(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
        // Only filled indices get the stock flag and a handle. The flag is set before registering,
        // so the object is already stock when its handle first exists.
        for (int i = 0; i < stock_count; ++i) {
            if (made->objects[i]) {
                made->objects[i]->stock = true;
                made->handles[i] = register_object(made->objects[i]);
            }
        }
        // A 1x1, 1-bit bitmap backed by a one-pixel RGB24 surface. Its handle is not kept in the
        // table; register_object stores it in the object itself.
        auto bitmap = std::make_shared<Bitmap>();
        bitmap->width = 1;
        bitmap->height = 1;
        bitmap->bits_pixel = 1;
        bitmap->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
        bitmap->stock = true;
        made->bitmap = bitmap;
        register_object(bitmap);
        return made;
    }();
    return table;
}

} // namespace

HGDIOBJ register_object(std::shared_ptr<GdiObject> object)
{
    // The raw pointer is taken before the shared pointer is moved into the registry, because after
    // the move object is empty.
    GdiObject* raw = object.get();
    raw->handle = platform::base::register_handle(std::move(object));
    return raw->handle;
}

std::shared_ptr<GdiObject> stock_object(int index)
{
    // An index outside 0..DEFAULT_GUI_FONT yields null instead of indexing past the array.
    return index >= 0 && index < stock_count ? stock().objects[index] : nullptr;
}

HGDIOBJ stock_handle(int index)
{
    return index >= 0 && index < stock_count ? stock().handles[index] : nullptr;
}

std::shared_ptr<GdiObject> default_bitmap()
{
    return stock().bitmap;
}

void set_source_color(cairo_t* cr, COLORREF color)
{
    // Each 0..255 channel of the COLORREF becomes a 0..1 cairo component; for example, RGB(192,
    // 192, 192) becomes about 0.753 on each channel.
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

} // namespace platform::gdi

namespace gdi = platform::gdi;

HGDIOBJ GetStockObject(int i)
{
    return gdi::stock_handle(i);
}

HPEN CreatePenIndirect(const LOGPEN* plpen)
{
    // The style is masked before the check, so end-cap and join bits do not cause a rejection. Any
    // style above PS_INSIDEFRAME is refused, as is a null pointer.
    if (!plpen || (plpen->lopnStyle & PS_STYLE_MASK) > UINT(PS_INSIDEFRAME)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto pen = std::make_shared<gdi::Pen>();
    pen->log = *plpen;
    // The stored pen keeps only the style bits, a zero y width and a colour without its high byte;
    // for example, 0x02FF0000 is stored as 0x00FF0000.
    pen->log.lopnStyle &= PS_STYLE_MASK;
    pen->log.lopnWidth.y = 0;
    pen->log.lopnColor &= 0xFFFFFF;
    return static_cast<HPEN>(gdi::register_object(std::move(pen)));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    // A negative width is clamped to 0, so CreatePen(PS_SOLID, -3, c) makes a zero-width pen
    // rather than failing.
    const LOGPEN log { UINT(iStyle), { std::max(cWidth, 0), 0 }, color };
    return CreatePenIndirect(&log);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    // Only solid and null brushes are accepted; every other brush style fails with
    // ERROR_INVALID_PARAMETER.
    if (!plbrush || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto brush = std::make_shared<gdi::Brush>();
    // The hatch is dropped and the colour loses its high byte, as for pens.
    brush->log = { plbrush->lbStyle, plbrush->lbColor & 0xFFFFFF, 0 };
    return static_cast<HBRUSH>(gdi::register_object(std::move(brush)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    const LOGBRUSH log { BS_SOLID, color, 0 };
    return CreateBrushIndirect(&log);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return nullptr;
    auto object = gdi::lookup<gdi::GdiObject>(h);
    if (!object)
        return nullptr;
    gdi::Selection* slot = nullptr;
    switch (object->type()) {
    case OBJ_PEN: slot = &dc->state.pen; break;
    case OBJ_BRUSH: slot = &dc->state.brush; break;
    case OBJ_FONT: slot = &dc->state.font; break;
    // A region is not stored in a slot. It is handed to SelectClipRgn, and the region type comes
    // back in place of a handle, or HGDI_ERROR if selection fails.
    case OBJ_REGION: {
        const int type = SelectClipRgn(hdc, static_cast<HRGN>(h));
        return type == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(type));
    }
    case OBJ_BITMAP:
        // A bitmap lives in one memory DC at a time.
        if (dc->kind != gdi::DcKind::Memory || (object->selections > 0 && object.get() != dc->state.bitmap.get()
                                                && !object->stock)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        slot = &dc->state.bitmap;
        break;
    // Any other object type returns null without setting the last error.
    default: return nullptr;
    }
    // The previous handle is read before the slot is overwritten.
    HGDIOBJ previous = slot->get() ? slot->get()->handle : nullptr;
    *slot = gdi::Selection(object);
    // The slot must already hold the new bitmap when the DC is retargeted, so that drawing goes to
    // that bitmap.
    if (object->type() == OBJ_BITMAP)
        dc->retarget_to_bitmap();
    return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return nullptr;
    const gdi::Selection* slot = nullptr;
    switch (type) {
    case OBJ_PEN: slot = &dc->state.pen; break;
    case OBJ_BRUSH: slot = &dc->state.brush; break;
    case OBJ_FONT: slot = &dc->state.font; break;
    case OBJ_BITMAP: slot = &dc->state.bitmap; break;
    // Unlike SelectObject, an unknown type sets ERROR_INVALID_PARAMETER; regions are not queried
    // here.
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
    return slot->get() ? slot->get()->handle : nullptr;
}

namespace {

// The GetObject size protocol: a null buffer returns the size needed without checking c; a buffer
// smaller than T fails with 0; otherwise the whole struct is copied and its size returned.
template <class T>
int copy_out(const T& value, int c, LPVOID pv)
{
    if (!pv)
        return int(sizeof(T));
    if (c < int(sizeof(T))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(pv, &value, sizeof(T));
    return int(sizeof(T));
}

BITMAP describe_bitmap(gdi::Bitmap& bitmap)
{
    BITMAP info {};
    info.bmWidth = bitmap.width;
    info.bmHeight = bitmap.height;
    info.bmPlanes = 1;
    info.bmBitsPixel = WORD(bitmap.bits_pixel);
    // Only a DIB section reports its stride and a pixel pointer; for other bitmaps bmBits stays
    // null and the stride comes from ddb_stride.
    if (bitmap.dib_section) {
        info.bmWidthBytes = bitmap.dib_stride();
        // The caller may write through the pointer at any time.
        info.bmBits = bitmap.dib_data_to_write();
    } else {
        info.bmWidthBytes = gdi::ddb_stride(bitmap.width, bitmap.bits_pixel);
    }
    return info;
}

} // namespace

int GetObjectA(HANDLE h, int c, LPVOID pv)
{
    auto object = gdi::lookup<gdi::GdiObject>(h);
    if (!object)
        return 0;
    switch (object->type()) {
    case OBJ_PEN: return copy_out(static_cast<gdi::Pen&>(*object).log, c, pv);
    case OBJ_BRUSH: return copy_out(static_cast<gdi::Brush&>(*object).log, c, pv);
    case OBJ_FONT: return copy_out(static_cast<gdi::Font&>(*object).log, c, pv);
    case OBJ_BITMAP: {
        auto& bitmap = static_cast<gdi::Bitmap&>(*object);
        const BITMAP info = describe_bitmap(bitmap);
        // A DIB section is described as a DIBSECTION for a size query or for a buffer large enough
        // to hold one; a smaller buffer gets just the BITMAP part.
        if (bitmap.dib_section && (!pv || c >= int(sizeof(DIBSECTION)))) {
            DIBSECTION section {};
            section.dsBm = info;
            section.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            section.dsBmih.biWidth = bitmap.width;
            // The height is positive for bottom-up rows and negative for top-down rows; for
            // example, a 100-row top-down section reports -100.
            section.dsBmih.biHeight = bitmap.bottom_up ? bitmap.height : -bitmap.height;
            section.dsBmih.biPlanes = 1;
            section.dsBmih.biBitCount = WORD(bitmap.bits_pixel);
            section.dsBmih.biCompression = BI_RGB;
            // The image size is the stride times the height; for example, a stride of 400 and 100
            // rows give 40000.
            section.dsBmih.biSizeImage = DWORD(bitmap.dib_stride() * bitmap.height);
            return copy_out(section, c, pv);
        }
        return copy_out(info, c, pv);
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

BOOL DeleteObject(HGDIOBJ ho)
{
    auto object = gdi::lookup<gdi::GdiObject>(ho);
    if (!object)
        return FALSE;
    // Deleting a stock object reports success but leaves it registered.
    if (object->stock)
        return TRUE;
    // A selected object stays alive and valid; the caller deletes it after deselecting it.
    if (object->selections > 0)
        return FALSE;
    return platform::base::unregister_handle<gdi::GdiObject>(ho) ? TRUE : FALSE;
}
