/*
 * Builds a two-image list of 16 x 16 check boxes. It draws both into one 32 x 16 bitmap strip in a
 * memory DC, with the unchecked box at x 0 and the checked box at x 16. ImageList_AddMasked then
 * splits the strip into images of the list's width and masks out the key colour. The DC and strip
 * are released before returning, so the caller holds only the image list.
 */
#include "platform/win32/controls/list_view_check_images.h"

#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"

namespace platform::controls {

namespace {

constexpr int k_size = 16;
// Drawn on this key colour, which the image list then makes transparent.
constexpr COLORREF k_key = RGB(255, 0, 255);

void draw_box(HDC hdc, int left, bool checked)
{
    RECT cell { left, 0, left + k_size, k_size };
    HBRUSH key = CreateSolidBrush(k_key);
    FillRect(hdc, &cell, key);
    DeleteObject(key);
    // Inset from the cell so a key-coloured margin stays around the box and turns transparent.
    RECT box { left + 2, 2, left + 15, 15 };
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(hdc, &box, face);
    DeleteObject(face);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
    FrameRect(hdc, &box, frame);
    DeleteObject(frame);
    if (!checked)
        return;
    HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(hdc, pen);
    const POINT tick[] = { { left + 5, 8 }, { left + 7, 11 }, { left + 12, 5 } };
    Polyline(hdc, tick, 3);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

} // namespace

HIMAGELIST create_check_images()
{
    HIMAGELIST images = ImageList_Create(k_size, k_size, ILC_COLOR24 | ILC_MASK, 2, 0);
    if (images == nullptr)
        return nullptr;
    HDC screen = GetDC(nullptr);
    HDC hdc = CreateCompatibleDC(screen);
    HBITMAP strip = CreateCompatibleBitmap(screen, 2 * k_size, k_size);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(hdc, strip);
    draw_box(hdc, 0, false);
    draw_box(hdc, k_size, true);
    // The strip is deselected and its DC deleted before ImageList_AddMasked reads it.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    ImageList_AddMasked(images, strip, k_key);
    DeleteObject(strip);
    return images;
}

void destroy_check_images(HIMAGELIST images)
{
    if (images != nullptr)
        ImageList_Destroy(images);
}

} // namespace platform::controls
