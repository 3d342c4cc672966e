/*
 * Wraps GDI handles in C++ objects and keeps a per-thread map from handle to wrapper. Attach and
 * Detach enter and remove permanent entries, and each Create method passes its new handle to
 * Attach, so a null handle from a failed GDI call becomes FALSE. FromHandle returns the permanent
 * owner when there is one, else a temporary wrapper that lives until DeleteTempMap. The typed
 * FromHandle of each subclass goes through from_handle_as, so the temporary has the class of the
 * handle's kind. The destructor deletes the owned handle, or detaches it when deletion fails.
 */
#include "platform/mfc/gdi_object.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/mfc/dc.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/handle_map.h"
#include "platform/win32/base/crt.h"
#include "platform/win32/gdi/device_context.h"

// Gives each wrapper class its runtime class information.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace {

using GdiMap = platform::mfc::HandleMap<HGDIOBJ, CGdiObject>;

GdiMap& gdi_map()
{
    // thread_local gives each thread its own map, so a handle attached on one thread is not found
    // as permanent by FromHandle on another.
    thread_local GdiMap map;
    return map;
}

/// A wrapper of the class that matches the handle's kind, so that CPen::FromHandle and
/// CGdiObject::FromHandle hand out the same temporary.
std::unique_ptr<CGdiObject> new_wrapper(HGDIOBJ hObject)
{
    // GetObjectType returns 0 for a handle that is not a GDI object, which falls to the plain
    // CGdiObject, as do kinds with no wrapper class here.
    switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
        return std::make_unique<CPen>();
    case OBJ_BRUSH:
        return std::make_unique<CBrush>();
    case OBJ_FONT:
        return std::make_unique<CFont>();
    case OBJ_REGION:
        return std::make_unique<CRgn>();
    case OBJ_BITMAP:
        return std::make_unique<CBitmap>();
    default:
        return std::make_unique<CGdiObject>();
    }
}

} // namespace

// Whichever branch runs, m_hObject ends null and no permanent entry names this wrapper.
CGdiObject::~CGdiObject()
{
    // A handle still selected somewhere survives its wrapper; the map must not keep the wrapper.
    if (!DeleteObject())
        Detach();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return nullptr;
    // A permanent owner is returned whatever its class; the typed FromHandle variants deal with a
    // class that does not match.
    if (CGdiObject* permanent = gdi_map().find_permanent(hObject))
        return permanent;
    return temporary_wrapper(hObject);
}

CGdiObject* CGdiObject::temporary_wrapper(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return nullptr;
    GdiMap& map = gdi_map();
    // A handle already wrapped returns the same temporary, so repeated calls yield one pointer
    // until DeleteTempMap.
    if (CGdiObject* temporary = map.find_temporary(hObject))
        return temporary;
    auto wrapper = new_wrapper(hObject);
    // The handle is set directly rather than through Attach, so the temporary never enters the
    // permanent map.
    wrapper->m_hObject = hObject;
    return map.add_temporary(hObject, std::move(wrapper));
}

void CGdiObject::DeleteTempMap()
{
    // Every temporary pointer handed out by FromHandle on this thread becomes invalid after this
    // call.
    gdi_map().delete_temporaries();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // The ASSERT flags misuse; the check below returns FALSE for a held handle either way.
    ASSERT(m_hObject == nullptr);
    // A null handle is how a failed GDI creation shows, so it turns into FALSE here.
    if (hObject == nullptr || m_hObject != nullptr)
        return FALSE;
    m_hObject = hObject;
    gdi_map().set_permanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    // Removing the permanent entry keeps FromHandle from returning this wrapper once it no longer
    // owns the handle.
    if (hObject != nullptr)
        gdi_map().remove_permanent(hObject, this);
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // When GDI refuses the deletion, the handle and its map entry stay with this object.
    if (!::DeleteObject(m_hObject))
        return FALSE;
    gdi_map().remove_permanent(m_hObject, this);
    m_hObject = nullptr;
    return TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    // A stock object is attached like any other handle, so this wrapper becomes its permanent
    // owner on this thread.
    return Attach(::GetStockObject(nIndex));
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A constructor has no return value, so a failed creation surfaces as an exception.
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen)
{
    return Attach(::CreatePenIndirect(lpLogPen));
}

int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    return GetObject(sizeof(LOGPEN), pLogPen);
}

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return Attach(::CreateBrushIndirect(lpLogBrush));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    // A null LOGFONT is refused before it reaches GDI.
    if (lpLogFont == nullptr)
        return FALSE;
    return Attach(::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                               nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont {};
    // The rest of logFont is zero, so GDI picks defaults for width, weight and the other fields.
    logFont.lfCharSet = DEFAULT_CHARSET;
    // lfHeight carries the size in tenths of a point until CreatePointFontIndirect converts it.
    logFont.lfHeight = nPointSize;
    if (lpszFaceName != nullptr)
        std::strncpy(logFont.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (lpLogFont == nullptr)
        return FALSE;
    // A screen DC is made only when no DC is given, and it is deleted again before the font is
    // created.
    HDC hScreenDC = pDC == nullptr ? platform::gdi::create_screen_dc() : nullptr;
    // When a DC is given, its attribute DC supplies the resolution and the mapping.
    HDC hDC = pDC == nullptr ? hScreenDC : pDC->m_hAttribDC;
    // Tenths of a point are 1/720 inch; the distance from the origin in logical units is the
    // height whatever the direction of the DC's y axis.
    POINT height { 0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), lpLogFont->lfHeight, 720) };
    // The origin is converted too, so a window or viewport offset cancels out in the difference.
    POINT origin { 0, 0 };
    ::DPtoLP(hDC, &height, 1);
    ::DPtoLP(hDC, &origin, 1);
    if (hScreenDC != nullptr)
        ::DeleteDC(hScreenDC);
    LOGFONT logFont = *lpLogFont;
    // A negative height asks GDI to match the character height rather than the cell height. In
    // MM_TEXT, the 16 pixels above become -16.
    logFont.lfHeight = -std::abs(height.y - origin.y);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return GetObject(sizeof(LOGFONT), pLogFont);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    // A null rectangle yields FALSE instead of being dereferenced.
    if (lpRect == nullptr)
        return FALSE;
    return CreateEllipticRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreateFromPath(CDC* pDC)
{
    if (pDC == nullptr)
        return FALSE;
    // The region is built from the path in the DC's output handle m_hDC, not in its attribute DC.
    return Attach(::PathToRegion(pDC->m_hDC));
}

// The operator HRGN conversion of *this supplies the handle; the region is reshaped in place and
// keeps that handle.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    ::SetRectRgn(*this, x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT lpRect)
{
    ::SetRectRgn(*this, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    // A null wrapper pointer becomes a null HRGN for GDI.
    return ::CombineRgn(*this, pRgn1 == nullptr ? nullptr : static_cast<HRGN>(*pRgn1),
                        pRgn2 == nullptr ? nullptr : static_cast<HRGN>(*pRgn2), nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    // RGN_COPY uses only the first source, so no second region is needed.
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    // A null region compares unequal.
    return pRgn != nullptr && ::EqualRgn(*this, *pRgn);
}

int CRgn::OffsetRgn(int x, int y)
{
    return ::OffsetRgn(*this, x, y);
}

int CRgn::OffsetRgn(POINT point)
{
    return OffsetRgn(point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    return ::GetRgnBox(*this, lpRect);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::PtInRegion(POINT point) const
{
    return PtInRegion(point.x, point.y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return ::RectInRegion(*this, lpRect);
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap)
{
    if (lpBitmap == nullptr)
        return FALSE;
    return CreateBitmap(lpBitmap->bmWidth, lpBitmap->bmHeight, lpBitmap->bmPlanes, lpBitmap->bmBitsPixel,
                        lpBitmap->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (pDC == nullptr)
        return FALSE;
    // The bitmap is made compatible with the DC's output handle m_hDC.
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return GetObject(sizeof(BITMAP), pBitMap);
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    return static_cast<DWORD>(::SetBitmapBits(*this, dwCount, lpBits));
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    // GDI takes the count as LONG, so the DWORD is cast on the way in and the result is cast back
    // to DWORD.
    return static_cast<DWORD>(::GetBitmapBits(*this, static_cast<LONG>(dwCount), lpBits));
}
