/*
 * Small helpers the dialog bases share: language checks on the current UI language number, a font
 * rule based on the Windows major version, and a DPI redraw of a bitmap static's image.
 */
#include "framework/ui/dialog_setup.h"

#include "framework/base/system_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/controls/new_bitmap_x.h"

namespace {

constexpr unsigned int nLanguagePolish = 6;
constexpr int nFirstVistaVersion = 6;

} // namespace

BOOL IsTranslationActive()
{
    return GetCurrentLanguage() != 0 && GetLanguageTable().m_bLoaded;
}

BOOL IsPolishUi()
{
    return GetCurrentLanguage() == nLanguagePolish;
}

BOOL ChildrenTakeFrameworkFont()
{
    return GetWindowsVersion() < nFirstVistaVersion || IsPolishUi();
}

HBITMAP ScaleBitmapStaticForDpi(CWnd* pStatic, int nDpi)
{
    // Setting a null image hands back the bitmap the static showed and leaves it showing none, so
    // the static gives up that handle.
    const auto hOriginal = reinterpret_cast<HBITMAP>(pStatic->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (hOriginal == nullptr)
        return nullptr;
    CNewBitmapX bitmap;
    bitmap.Attach(hOriginal);
    const CSize size = bitmap.GetSize();
    HBITMAP hShown = hOriginal;
    // At 144 DPI a 32-pixel-high bitmap is asked for 32 * 144 / 96 = 48 pixels. If resizing fails,
    // the original is detached and shown again, so the caller owns whichever handle comes back.
    if (bitmap.ResizeOnColor(BITMAP_KEY_COLOR, -1, size.cy * nDpi / DIALOG_BASE_DPI))
        hShown = static_cast<HBITMAP>(bitmap.Detach());
    else
        bitmap.Detach();
    pStatic->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hShown));
    return hShown;
}
