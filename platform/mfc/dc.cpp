/*
 * Wraps a GDI device context: CDC keeps the handle in m_hDC and m_hAttribDC, and each member
 * passes one of them to the GDI function of the same name. Drawing and changes use m_hDC, while
 * most queries use m_hAttribDC. A per-thread HandleMap links handles to wrappers: Attach registers
 * an object as the handle's permanent owner and Detach removes it. FromHandle returns that owner,
 * or otherwise a temporary wrapper kept until DeleteTempMap. SelectObject and the GetCurrent calls
 * hand back such wrappers for the previous or current object, and the destructor deletes any
 * handle still attached.
 */
#include "platform/mfc/dc.h"

#include <memory>

#include "platform/mfc/handle_map.h"
#include "platform/win32/gdi/device_context.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

using DcMap = platform::mfc::HandleMap<HDC, CDC>;

DcMap& dc_map()
{
    // thread_local gives each thread its own map, so a wrapper found on one thread is never
    // returned on another and DeleteTempMap clears only the calling thread's temporaries.
    thread_local DcMap map;
    return map;
}

HGDIOBJ handle_of(const CGdiObject* pObject)
{
    return pObject == nullptr ? nullptr : pObject->m_hObject;
}

/// The handle a selection replaced; null when the selection failed.
HGDIOBJ selected(HGDIOBJ hOld)
{
    // GDI reports a failed selection with HGDI_ERROR rather than null; mapping it to null hands
    // the FromHandle calls the same value as for no previous object.
    return hOld == HGDI_ERROR ? nullptr : hOld;
}

/// Rectangles travel through the point conversions as their two corners.
LPPOINT corners(LPRECT lpRect)
{
    // A RECT's left, top, right, bottom have the layout of two POINTs, so a rectangle converts as
    // the points {left, top} and {right, bottom} with a count of 2.
    return reinterpret_cast<LPPOINT>(lpRect);
}

} // namespace

CDC::~CDC()
{
    // Only a handle still held is deleted; after Detach or DeleteDC m_hDC is null and nothing
    // happens.
    if (m_hDC != nullptr)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC)
{
    if (hDC == nullptr)
        return nullptr;
    DcMap& map = dc_map();
    // The permanent owner registered by Attach is preferred over a temporary, so callers get the
    // object that deletes the handle.
    if (CDC* permanent = map.find_permanent(hDC))
        return permanent;
    if (CDC* temporary = map.find_temporary(hDC))
        return temporary;
    // The temporary gets the same setup as Attach gives, but it goes only into the temporary table
    // and is not registered as a permanent owner.
    auto wrapper = std::make_unique<CDC>();
    wrapper->m_hDC = hDC;
    wrapper->m_hAttribDC = hDC;
    wrapper->m_bPrinting = platform::gdi::is_printing_dc(hDC) ? TRUE : FALSE;
    return map.add_temporary(hDC, std::move(wrapper));
}

void CDC::DeleteTempMap()
{
    dc_map().delete_temporaries();
}

BOOL CDC::Attach(HDC hDC)
{
    ASSERT(m_hDC == nullptr);
    // Besides the ASSERT, this test refuses a second handle at run time and leaves the held one in
    // place. A null handle, as from a failed CreateCompatibleDC, also gives FALSE.
    if (hDC == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    m_bPrinting = platform::gdi::is_printing_dc(hDC) ? TRUE : FALSE;
    dc_map().set_permanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (hDC != nullptr)
        dc_map().remove_permanent(hDC, this);
    // Both handles and the printing flag are cleared so the object can Attach again; the attribute
    // handle is dropped even if SetAttribDC made it differ.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    m_bPrinting = FALSE;
    return hDC;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    // Detach runs before GDI frees the handle, so neither the map nor the members still refer to
    // it afterwards.
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // A null pDC asks for a DC compatible with the screen; if creation fails, Attach receives null
    // and returns FALSE.
    return Attach(::CreateCompatibleDC(pDC == nullptr ? nullptr : pDC->m_hDC));
}

int CDC::SaveDC()
{
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    return ::RestoreDC(m_hDC, nSavedDC);
}

int CDC::GetDeviceCaps(int nIndex) const
{
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return CPen::FromHandle(static_cast<HPEN>(selected(::SelectObject(m_hDC, handle_of(pPen)))));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(selected(::SelectObject(m_hDC, handle_of(pBrush)))));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(selected(::SelectObject(m_hDC, handle_of(pBitmap)))));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return CFont::FromHandle(static_cast<HFONT>(selected(::SelectObject(m_hDC, handle_of(pFont)))));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // A region selects as the clip region and yields a region type, not a previous object.
    if (CRgn* pRgn = dynamic_cast<CRgn*>(pObject)) {
        SelectClipRgn(pRgn);
        return nullptr;
    }
    return CGdiObject::FromHandle(selected(::SelectObject(m_hDC, handle_of(pObject))));
}

int CDC::SelectObject(CRgn* pRgn)
{
    return SelectClipRgn(pRgn);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    // An invalid index makes GetStockObject return null, and then nothing is selected.
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    if (hObject == nullptr)
        return nullptr;
    return CGdiObject::FromHandle(selected(::SelectObject(m_hDC, hObject)));
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

// Queries read m_hAttribDC while changes go to m_hDC; they act on the same context unless
// SetAttribDC or SetOutputDC separated the two.
COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hAttribDC);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return ::SetBkColor(m_hDC, crColor);
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hAttribDC);
}

int CDC::SetBkMode(int nBkMode)
{
    return ::SetBkMode(m_hDC, nBkMode);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hAttribDC);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return ::SetTextColor(m_hDC, crColor);
}

int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(m_hAttribDC);
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    return ::SetPolyFillMode(m_hDC, nPolyFillMode);
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hAttribDC);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    return ::SetStretchBltMode(m_hDC, nStretchMode);
}

CPoint CDC::GetBrushOrg() const
{
    // Unlike most queries, the brush origin is read from m_hDC.
    CPoint point;
    ::GetBrushOrgEx(m_hDC, &point);
    return point;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    CPoint old;
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetBrushOrg(POINT point)
{
    return SetBrushOrg(point.x, point.y);
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hAttribDC);
}

int CDC::SetMapMode(int nMapMode)
{
    return ::SetMapMode(m_hDC, nMapMode);
}

CPoint CDC::GetViewportOrg() const
{
    CPoint point;
    ::GetViewportOrgEx(m_hAttribDC, &point);
    return point;
}

// Set and Offset calls return the value before the change, which GDI writes through the last
// argument; e.g. SetViewportOrg(10, 20) from (0, 0) returns (0, 0), and GetViewportOrg then gives
// (10, 20).
CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint old;
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetViewportOrg(POINT point)
{
    return SetViewportOrg(point.x, point.y);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    // Offsets add to the origin: from (10, 20), OffsetViewportOrg(5, -5) makes it (15, 15) and
    // returns (10, 20).
    CPoint old;
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}

CSize CDC::GetViewportExt() const
{
    CSize size;
    ::GetViewportExtEx(m_hAttribDC, &size);
    return size;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    CSize old;
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return old;
}

CSize CDC::SetViewportExt(SIZE size)
{
    return SetViewportExt(size.cx, size.cy);
}

CPoint CDC::GetWindowOrg() const
{
    CPoint point;
    ::GetWindowOrgEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    CPoint old;
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetWindowOrg(POINT point)
{
    return SetWindowOrg(point.x, point.y);
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    CPoint old;
    ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}

CSize CDC::GetWindowExt() const
{
    CSize size;
    ::GetWindowExtEx(m_hAttribDC, &size);
    return size;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    CSize old;
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return old;
}

CSize CDC::SetWindowExt(SIZE size)
{
    return SetWindowExt(size.cx, size.cy);
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    ::DPtoLP(m_hAttribDC, lpPoints, nCount);
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    ::DPtoLP(m_hAttribDC, corners(lpRect), 2);
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    ::LPtoDP(m_hAttribDC, lpPoints, nCount);
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    ::LPtoDP(m_hAttribDC, corners(lpRect), 2);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    return ::GetClipBox(m_hDC, lpRect);
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    // A null region passes the null handle, which makes SelectClipRgn remove the clip region.
    return ::SelectClipRgn(m_hDC, pRgn == nullptr ? nullptr : static_cast<HRGN>(*pRgn));
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    return ::ExtSelectClipRgn(m_hDC, pRgn == nullptr ? nullptr : static_cast<HRGN>(*pRgn), nMode);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    // The four edges are passed on, and GDI leaves the right and bottom edges outside the clip.
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

CPoint CDC::GetCurrentPosition() const
{
    CPoint point;
    ::GetCurrentPositionEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::MoveTo(int x, int y)
{
    // Returns the position before the move, which the next LineTo would have started from.
    CPoint old;
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::MoveTo(POINT point)
{
    return MoveTo(point.x, point.y);
}

BOOL CDC::LineTo(int x, int y)
{
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::LineTo(POINT point)
{
    return LineTo(point.x, point.y);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    return ::Polyline(m_hDC, lpPoints, nCount);
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    return ::Polygon(m_hDC, lpPoints, nCount);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
    return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    return Pie(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FillRect(m_hDC, lpRect, pBrush == nullptr ? nullptr : static_cast<HBRUSH>(*pBrush));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, lpRect, pBrush == nullptr ? nullptr : static_cast<HBRUSH>(*pBrush));
}

void CDC::InvertRect(LPCRECT lpRect)
{
    ::InvertRect(m_hDC, lpRect);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    ::DrawFocusRect(m_hDC, lpRect);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    // Both objects are dereferenced to get their handles, so a null one is refused with FALSE
    // first.
    if (pRgn == nullptr || pBrush == nullptr)
        return FALSE;
    return ::FillRgn(m_hDC, *pRgn, *pBrush);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    // The background colour was already set, so it stays changed even when creating the brush
    // fails and nothing is filled. The brush lives for this one fill only.
    HBRUSH brush = ::CreateSolidBrush(clr);
    if (brush == nullptr)
        return;
    ::FillRect(m_hDC, lpRect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // cx and cy are width and height: FillSolidRect(2, 3, 4, 1, c) builds the rectangle (2, 3, 6,
    // 4), which FillRect fills as x 2 to 5 on row 3, since right and bottom are excluded.
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Edges become width and height for the other overload.
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // For x 0, y 0, cx 4, cy 3, the top fills x 0 to 2 on row 0 and the left fills rows 0 to 1 in
    // column 0. The right fills column 3, rows 0 to 2, and the bottom fills row 2, x 0 to 3. The
    // corners (3, 0), (0, 2) and (3, 2) thus take the second colour.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

COLORREF CDC::GetPixel(POINT point) const
{
    return GetPixel(point.x, point.y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return ::SetPixel(m_hDC, x, y, crColor);
}

COLORREF CDC::SetPixel(POINT point, COLORREF crColor)
{
    return SetPixel(point.x, point.y, crColor);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
    return ::SetPixelV(m_hDC, x, y, crColor);
}

BOOL CDC::SetPixelV(POINT point, COLORREF crColor)
{
    return SetPixelV(point.x, point.y, crColor);
}

UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(m_hAttribDC);
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    return ::SetTextAlign(m_hDC, nFlags);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount)
{
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str, str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, INT* lpDxWidths)
{
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, INT* lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
}

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    CSize size;
    // A failed measurement returns an empty size rather than whatever GDI left in size.
    if (!::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size))
        return CSize();
    return size;
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str, str.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCSTR lpszString, int nCount) const
{
    CSize size;
    // The Output variants measure on m_hDC instead of m_hAttribDC; they differ only when the two
    // handles were separated.
    if (!::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size))
        return CSize();
    return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    return GetOutputTextExtent(str, str.GetLength());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return ::GetTextMetrics(m_hAttribDC, lpMetrics);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return ::GetTextMetrics(m_hDC, lpMetrics);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // A null source is passed as a null handle, for raster operations that use no source.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC == nullptr ? nullptr : pSrcDC->m_hDC, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC == nullptr ? nullptr : pSrcDC->m_hDC, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
    // Unlike BitBlt and StretchBlt, a null source is refused with FALSE before GDI is called.
    if (pSrcDC == nullptr)
        return FALSE;
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->m_hDC, xSrc, ySrc, nSrcWidth,
                            nSrcHeight, clrTransparent);
}

BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
{
    return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

BOOL CDC::BeginPath()
{
    // Path calls follow GDI's order: BeginPath, drawing calls, then EndPath, after which
    // SelectClipPath uses the path; AbortPath discards an open path instead.
    return ::BeginPath(m_hDC);
}

BOOL CDC::EndPath()
{
    return ::EndPath(m_hDC);
}

BOOL CDC::AbortPath()
{
    return ::AbortPath(m_hDC);
}

BOOL CDC::CloseFigure()
{
    return ::CloseFigure(m_hDC);
}

BOOL CDC::SelectClipPath(int nMode)
{
    return ::SelectClipPath(m_hDC, nMode);
}
