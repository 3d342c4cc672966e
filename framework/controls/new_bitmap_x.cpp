#include "framework/controls/new_bitmap_x.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "framework/base/color_arithmetic.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);

/// A memory DC with a bitmap selected for the lifetime of the object; the bitmap is selected out
/// again before the DC is deleted, so its owner can delete it afterwards.
class SelectedBitmap {
public:
    explicit SelectedBitmap(HBITMAP hBitmap) : m_hDC(CreateCompatibleDC(nullptr))
    {
        if (m_hDC && hBitmap)
            m_hOld = SelectObject(m_hDC, hBitmap);
    }
    ~SelectedBitmap()
    {
        if (m_hOld)
            SelectObject(m_hDC, m_hOld);
        if (m_hDC)
            DeleteDC(m_hDC);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;

    bool IsValid() const { return m_hOld != nullptr; }
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
    HGDIOBJ m_hOld = nullptr;
};

HBITMAP Handle(const CBitmap& bitmap)
{
    return static_cast<HBITMAP>(bitmap.GetSafeHandle());
}

/// Fills the rectangle from (0, 0) to (cx, cy) with a colour.
void Fill(HDC hDC, int cx, int cy, COLORREF crFill)
{
    HBRUSH hBrush = CreateSolidBrush(crFill);
    RECT rect { 0, 0, cx, cy };
    FillRect(hDC, &rect, hBrush);
    DeleteObject(hBrush);
}

/// A new screen-compatible bitmap, filled with a colour.
BOOL CreateFilled(CBitmap& bitmap, int cx, int cy, COLORREF crFill)
{
    HDC hScreenDC = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreenDC, cx, cy);
    DeleteDC(hScreenDC);
    if (!hBitmap)
        return FALSE;
    bitmap.Attach(hBitmap);
    Fill(SelectedBitmap(hBitmap), cx, cy, crFill);
    return TRUE;
}

/// A new bitmap of the source's size showing the source over a background colour: its pixels of
/// the key colour take the background.
BOOL CreateOnColor(CBitmap& flat, HBITMAP hSource, CSize size, COLORREF crBackground)
{
    if (!CreateFilled(flat, size.cx, size.cy, crBackground))
        return FALSE;
    SelectedBitmap source(hSource);
    SelectedBitmap target(Handle(flat));
    ::TransparentBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, size.cx, size.cy, BITMAP_KEY_COLOR);
    return TRUE;
}

/// The source over a background colour (see CreateOnColor), halftone-stretched to cx x cy.
BOOL CreateStretchedOnColor(CBitmap& stretched, HBITMAP hSource, CSize size, COLORREF crBackground, int cx, int cy)
{
    CBitmap flat;
    if (!CreateOnColor(flat, hSource, size, crBackground) || !CreateFilled(stretched, cx, cy, crBackground))
        return FALSE;
    SelectedBitmap source(Handle(flat));
    SelectedBitmap target(Handle(stretched));
    SetStretchBltMode(target, HALFTONE);
    ::StretchBlt(target, 0, 0, cx, cy, source, 0, 0, size.cx, size.cy, SRCCOPY);
    return TRUE;
}

/// Size of a bitmap handle; 0 x 0 when it cannot be queried.
CSize SizeOf(HBITMAP hBitmap)
{
    BITMAP info {};
    if (!hBitmap || !GetObject(hBitmap, sizeof info, &info))
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

/// The mix of two colours at t (0..1), each channel capped at 255 and truncated.
COLORREF Mix(COLORREF crFrom, COLORREF crTo, double t)
{
    auto channel = [t](int from, int to) {
        return BYTE(std::min(255.0, from * (1.0 - t) + to * t));
    };
    return RGB(channel(GetRValue(crFrom), GetRValue(crTo)), channel(GetGValue(crFrom), GetGValue(crTo)),
               channel(GetBValue(crFrom), GetBValue(crTo)));
}

int GreyOf(COLORREF cr)
{
    return (GetRValue(cr) + GetGValue(cr) + GetBValue(cr)) / 3;
}

/// The ids of a composite strip for the current theme.
void GetCompositeIds(UINT nID, CUIntArray& arrIDs)
{
    const bool bAlternative = GetThemeMetric(THEME_METRIC_UI_STYLE) == THEME_UI_METRO_ICON_SETS;
    if (nID == IDB_COMPOSITE_PLAIN) {
        arrIDs.Add(bAlternative ? GetThemeResourceId(THEME_RES_ICONS_LIGHT_1) : IDB_ICONS_LIGHT_1);
        arrIDs.Add(bAlternative ? GetThemeResourceId(THEME_RES_ICONS_LIGHT_2) : IDB_ICONS_LIGHT_2);
        arrIDs.Add(IDB_ICONS_LIGHT_3);
    } else {
        arrIDs.Add(bAlternative ? GetThemeResourceId(THEME_RES_ICONS_DARK_1) : IDB_ICONS_DARK_1);
        arrIDs.Add(bAlternative ? GetThemeResourceId(THEME_RES_ICONS_DARK_2) : IDB_ICONS_DARK_2);
        arrIDs.Add(IDB_ICONS_DARK_3);
    }
}

HBITMAP LoadResourceBitmap(UINT nID)
{
    return LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(WORD(nID)));
}

/// A new bitmap of the same kind holding the source's pixels; null when it cannot be made.
HBITMAP CopyOf(HBITMAP hSource)
{
    const CSize size = SizeOf(hSource);
    CBitmap copy;
    if (!CreateFilled(copy, size.cx, size.cy, 0))
        return nullptr;
    ::BitBlt(SelectedBitmap(Handle(copy)), 0, 0, size.cx, size.cy, SelectedBitmap(hSource), 0, 0, SRCCOPY);
    return static_cast<HBITMAP>(copy.Detach());
}

/// Strips already joined, by their part ids in order: a composite strip is joined for every
/// control that shows it, and the resources do not change while the program runs. Callers colour
/// and resize what they load, so each load gets a copy of its own. Holds a few strips; a strip
/// beyond them is joined each time.
class JoinedStrips {
public:
    static JoinedStrips& Instance()
    {
        // Never destroyed: at exit the bitmaps would outlive the layer that holds GDI objects.
        static JoinedStrips* const pStrips = new JoinedStrips;
        return *pStrips;
    }

    /// A copy of the strip joined from these ids; null when none is held.
    HBITMAP Copy(const std::vector<UINT>& ids)
    {
        const std::scoped_lock lock(m_mutex);
        const Strip* pStrip = Find(ids);
        return pStrip != nullptr ? CopyOf(pStrip->hBitmap) : nullptr;
    }

    /// Keeps a copy of a strip just joined from these ids while there is room.
    void Keep(const std::vector<UINT>& ids, HBITMAP hJoined)
    {
        const std::scoped_lock lock(m_mutex);
        if (m_strips.size() >= kMaxStrips || Find(ids) != nullptr)
            return;
        if (HBITMAP hCopy = CopyOf(hJoined))
            m_strips.push_back({ ids, hCopy });
    }

private:
    /// The light and the dark composite strip of both icon sets.
    static constexpr size_t kMaxStrips = 4;

    struct Strip {
        std::vector<UINT> ids;
        HBITMAP hBitmap;
    };

    /// The strip joined from these ids; null when none is held. The caller holds the mutex.
    const Strip* Find(const std::vector<UINT>& ids) const
    {
        const auto found =
            std::find_if(m_strips.begin(), m_strips.end(), [&ids](const Strip& strip) { return strip.ids == ids; });
        return found != m_strips.end() ? &*found : nullptr;
    }

    std::mutex m_mutex;
    std::vector<Strip> m_strips;
};

} // namespace

void CNewBitmapX::Replace(HBITMAP hBitmap)
{
    DeleteObject();
    if (hBitmap)
        Attach(hBitmap);
}

CSize CNewBitmapX::GetSize() const
{
    return SizeOf(Handle(*this));
}

BOOL CNewBitmapX::Draw(CDC* pDC, COLORREF crTransparent, int x, int y)
{
    const CSize size = GetSize();
    if (!pDC || size.cx == 0 || size.cy == 0)
        return FALSE;
    SelectedBitmap source(Handle(*this));
    if (crTransparent != 0)
        return ::TransparentBlt(pDC->GetSafeHdc(), x, y, size.cx, size.cy, source, 0, 0, size.cx, size.cy,
                                crTransparent);
    return ::BitBlt(pDC->GetSafeHdc(), x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
}

BOOL CNewBitmapX::StretchDraw(CDC* pDC, int left, int top, int right, int bottom)
{
    const CSize size = GetSize();
    if (!pDC || size.cx == 0 || size.cy == 0)
        return FALSE;
    SelectedBitmap source(Handle(*this));
    pDC->SetStretchBltMode(COLORONCOLOR);
    return ::StretchBlt(pDC->GetSafeHdc(), left, top, right - left, bottom - top, source, 0, 0, size.cx, size.cy,
                        SRCCOPY);
}

BOOL CNewBitmapX::StretchDrawTransparent(CDC* pDC, int left, int top, int right, int bottom)
{
    const CSize size = GetSize();
    if (!pDC || size.cx == 0 || size.cy == 0)
        return FALSE;
    SelectedBitmap source(Handle(*this));
    const int nSaved = pDC->SaveDC();
    pDC->SetStretchBltMode(HALFTONE);
    SetStretchBltMode(source, HALFTONE);
    const BOOL bDrawn = ::TransparentBlt(pDC->GetSafeHdc(), left, top, right - left, bottom - top, source, 0, 0,
                                         size.cx, size.cy, BITMAP_KEY_COLOR);
    pDC->RestoreDC(nSaved);
    return bDrawn;
}

BOOL CNewBitmapX::DrawStretchedOnColor(CDC* pDC, COLORREF crBackground, CRect rcTarget)
{
    const CSize size = GetSize();
    if (!pDC || size.cx == 0 || size.cy == 0 || rcTarget.Width() <= 0 || rcTarget.Height() <= 0)
        return FALSE;
    // The image over the background, halftone-stretched to the target's size...
    CBitmap stretched;
    if (!CreateStretchedOnColor(stretched, Handle(*this), size, crBackground, rcTarget.Width(), rcTarget.Height()))
        return FALSE;
    // ...and drawn over key colour, leaving what came out exactly the background.
    pDC->FillSolidRect(rcTarget, BITMAP_KEY_COLOR);
    SelectedBitmap source(Handle(stretched));
    return ::TransparentBlt(pDC->GetSafeHdc(), rcTarget.left, rcTarget.top, rcTarget.Width(), rcTarget.Height(),
                            source, 0, 0, rcTarget.Width(), rcTarget.Height(), crBackground);
}

BOOL CNewBitmapX::CopyTo(CBitmap* pTarget, COLORREF crTransparent, int srcX, int srcY, int cx, int cy, int dstX,
                         int dstY)
{
    const CSize size = GetSize();
    if (!pTarget || !pTarget->GetSafeHandle() || size.cx == 0 || size.cy == 0)
        return FALSE;
    if (cx == 0 || cy == 0 || cx > size.cx || cy > size.cy) {
        cx = size.cx;
        cy = size.cy;
    }
    SelectedBitmap source(Handle(*this));
    SelectedBitmap target(Handle(*pTarget));
    if (!target.IsValid())
        return FALSE;
    if (crTransparent != 0)
        return ::TransparentBlt(target, dstX, dstY, cx, cy, source, srcX, srcY, cx, cy, crTransparent);
    return ::BitBlt(target, dstX, dstY, cx, cy, source, srcX, srcY, SRCCOPY);
}

BOOL CNewBitmapX::CopyRectTo(CBitmap* pTarget, int left, int top, int right, int bottom, int dstX, int dstY)
{
    const CSize size = GetSize();
    if (!pTarget || size.cx == 0 || size.cy == 0)
        return FALSE;
    const int cx = right - left;
    const int cy = bottom - top;
    if (!pTarget->GetSafeHandle()) {
        if (!CreateFilled(*pTarget, cx, cy, 0))
            return FALSE;
        dstX = 0;
        dstY = 0;
    }
    SelectedBitmap source(Handle(*this));
    SelectedBitmap target(Handle(*pTarget));
    if (!target.IsValid())
        return FALSE;
    return ::BitBlt(target, dstX, dstY, cx, cy, source, left, top, SRCCOPY);
}

BOOL CNewBitmapX::Colorize(COLORREF crDark, COLORREF crLight)
{
    BITMAP info {};
    if (!GetSafeHandle() || !GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return FALSE;
    // Bitmaps are 32 bits deep (24 for some DIB sections); deeper rows are walked by their stride.
    const int nBytesPerPixel = info.bmBitsPixel / 8;
    if (nBytesPerPixel < 3)
        return FALSE;
    const LONG nBytes = info.bmWidthBytes * info.bmHeight;
    // A pixel's colour depends on its grey alone: each of the 256 is mixed once, not per pixel.
    std::array<COLORREF, 256> arrShades {};
    for (int nGrey = 0; nGrey < 256; ++nGrey)
        arrShades[static_cast<size_t>(nGrey)] =
            nGrey == 0 ? crDark : nGrey == 255 ? crLight : Mix(crDark, crLight, nGrey / 255.0);
    try {
        std::vector<BYTE> bits(static_cast<size_t>(nBytes));
        if (::GetBitmapBits(Handle(*this), nBytes, bits.data()) != nBytes)
            return FALSE;
        for (LONG y = 0; y < info.bmHeight; ++y) {
            BYTE* pRow = bits.data() + static_cast<size_t>(y) * info.bmWidthBytes;
            for (LONG x = 0; x < info.bmWidth; ++x) {
                BYTE* pPixel = pRow + static_cast<size_t>(x) * nBytesPerPixel;
                const COLORREF cr = arrShades[static_cast<size_t>((pPixel[0] + pPixel[1] + pPixel[2]) / 3)];
                pPixel[0] = GetBValue(cr);
                pPixel[1] = GetGValue(cr);
                pPixel[2] = GetRValue(cr);
            }
        }
        SetBitmapBits(static_cast<DWORD>(nBytes), bits.data());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CNewBitmapX::InvertOnColor(COLORREF crColor)
{
    const CSize size = GetSize();
    if (size.cx == 0 || size.cy == 0)
        return FALSE;
    CBitmap flat;
    if (!CreateOnColor(flat, Handle(*this), size, WHITE))
        return FALSE;
    {
        SelectedBitmap target(Handle(flat));
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                const int nGrey = GreyOf(GetPixel(target, x, y));
                const COLORREF cr = nGrey == 0 ? WHITE : nGrey == 255 ? crColor : Mix(WHITE, crColor, nGrey / 255.0);
                SetPixelV(target, x, y, cr);
            }
        }
    }
    Replace(static_cast<HBITMAP>(flat.Detach()));
    return TRUE;
}

BOOL CNewBitmapX::ReplaceColor(COLORREF crFrom, COLORREF crTo)
{
    const CSize size = GetSize();
    if (size.cx == 0 || size.cy == 0)
        return FALSE;
    CBitmap copy;
    if (!CreateFilled(copy, size.cx, size.cy, 0))
        return FALSE;
    SelectedBitmap self(Handle(*this));
    {
        SelectedBitmap target(Handle(copy));
        ::BitBlt(target, 0, 0, size.cx, size.cy, self, 0, 0, SRCCOPY);
    }
    Fill(self, size.cx, size.cy, crTo);
    SelectedBitmap source(Handle(copy));
    return ::TransparentBlt(self, 0, 0, size.cx, size.cy, source, 0, 0, size.cx, size.cy, crFrom);
}

BOOL CNewBitmapX::MakeTransparent(COLORREF crColor)
{
    return ReplaceColor(crColor, BITMAP_KEY_COLOR);
}

BOOL CNewBitmapX::Resize(int cx, int cy)
{
    const CSize size = GetSize();
    if (size.cx == 0 || size.cy == 0 || cx == 0 || cy == 0)
        return FALSE;
    if (cy < 0)
        cy = int(double(cx) / size.cx * size.cy);
    if (cx < 0)
        cx = int(double(cy) / size.cy * size.cx);
    if (cx <= 0 || cy <= 0)
        return FALSE;
    CBitmap resized;
    if (!CreateStretchedOnColor(resized, Handle(*this), size, WHITE, cx, cy))
        return FALSE;
    const COLORREF crTopLeft = GetPixel(SelectedBitmap(Handle(*this)), 0, 0);
    Replace(static_cast<HBITMAP>(resized.Detach()));
    if (crTopLeft == BITMAP_KEY_COLOR)
        ReplaceColor(WHITE, BITMAP_KEY_COLOR);
    return TRUE;
}

BOOL CNewBitmapX::ResizeOnColor(COLORREF crBackground, int cx, int cy)
{
    const CSize size = GetSize();
    if (size.cx == 0 || size.cy == 0)
        return FALSE;
    if (cx > 0 && cy < 0)
        cy = int(double(cx) / size.cx * size.cy);
    else if (cx < 0 && cy > 0)
        cx = int(double(cy) / size.cy * size.cx);
    if (cx <= 0 || cy <= 0)
        return FALSE;
    CNewBitmapX old;
    CBitmap resized;
    if (!CreateFilled(resized, cx, cy, crBackground))
        return FALSE;
    old.Attach(Detach());
    Attach(resized.Detach());
    SelectedBitmap target(Handle(*this));
    CDC dc;
    dc.Attach(target);
    const BOOL bDrawn = old.DrawStretchedOnColor(&dc, crBackground, CRect(0, 0, cx, cy));
    dc.Detach();
    return bDrawn;
}

BOOL CNewBitmapX::LoadStrip(const CUIntArray& arrIDs)
{
    if (arrIDs.GetSize() == 0)
        return FALSE;
    m_nID = arrIDs.GetAt(0);
    try {
        const std::vector<UINT> ids(arrIDs.GetData(), arrIDs.GetData() + arrIDs.GetSize());
        if (HBITMAP hJoined = JoinedStrips::Instance().Copy(ids)) {
            Replace(hJoined);
            return TRUE;
        }
        std::vector<CBitmap> parts(static_cast<size_t>(arrIDs.GetSize()));
        int cxStrip = 0;
        for (INT_PTR i = 0; i < arrIDs.GetSize(); ++i) {
            HBITMAP hPart = LoadResourceBitmap(arrIDs.GetAt(i));
            if (!hPart) {
                DeleteObject();
                return FALSE;
            }
            parts[static_cast<size_t>(i)].Attach(hPart);
            cxStrip += SizeOf(hPart).cx;
        }
        const int cyStrip = SizeOf(Handle(parts[0])).cy;
        CBitmap strip;
        if (!CreateFilled(strip, cxStrip, cyStrip, 0))
            return FALSE;
        {
            SelectedBitmap target(Handle(strip));
            int x = 0;
            for (CBitmap& part : parts) {
                const CSize size = SizeOf(Handle(part));
                SelectedBitmap source(Handle(part));
                ::BitBlt(target, x, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
                x += size.cx;
            }
        }
        JoinedStrips::Instance().Keep(ids, Handle(strip));
        Replace(static_cast<HBITMAP>(strip.Detach()));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CNewBitmapX::LoadStripColorized(const CUIntArray& arrIDs, COLORREF crDark, COLORREF crLight)
{
    return LoadStrip(arrIDs) && Colorize(crDark, crLight);
}

BOOL CNewBitmapX::LoadColorized(UINT nID, COLORREF crDark, COLORREF crLight)
{
    m_nID = nID;
    if (nID == IDB_COMPOSITE_PLAIN)
        return LoadThemed(nID, crDark, 1);
    if (nID == IDB_COMPOSITE_COLORED)
        return LoadThemed(nID, crDark, crLight);
    HBITMAP hBitmap = LoadResourceBitmap(nID);
    Replace(hBitmap);
    return hBitmap && Colorize(crDark, crLight);
}

BOOL CNewBitmapX::LoadThemed(UINT nID, COLORREF crBackground, COLORREF crForeground)
{
    m_nID = nID;
    if (crForeground == 1)
        crForeground = GetLuminance(crBackground) <= 230 ? WHITE : GetThemeColor(THEME_COLOR_BAR_BASE);
    if (nID == IDB_COMPOSITE_AUTO)
        nID = GetLuminance(crBackground) <= 128 ? IDB_COMPOSITE_COLORED : IDB_COMPOSITE_PLAIN;
    if (nID == IDB_COMPOSITE_COLORED || nID == IDB_COMPOSITE_PLAIN) {
        CUIntArray arrIDs;
        GetCompositeIds(nID, arrIDs);
        if (nID == IDB_COMPOSITE_COLORED)
            return LoadStripColorized(arrIDs, crBackground, crForeground);
        return LoadStrip(arrIDs);
    }

    CBitmap loaded;
    HBITMAP hLoaded = LoadResourceBitmap(nID);
    if (!hLoaded) {
        DeleteObject();
        return FALSE;
    }
    loaded.Attach(hLoaded);
    const CSize size = SizeOf(hLoaded);
    SelectedBitmap source(hLoaded);
    // A double-width strip holds the classic image on the left and, behind a black first
    // column, a white-on-black template on the right.
    if (size.cx == 2 * size.cy && GetPixel(source, size.cx / 2, 0) == RGB(0, 0, 0)) {
        const bool bThemed = GetThemeMetric(THEME_METRIC_UI_STYLE) > THEME_UI_CLASSIC && crBackground != WHITE;
        CBitmap half;
        if (!CreateFilled(half, size.cy, size.cy, 0))
            return FALSE;
        {
            SelectedBitmap target(Handle(half));
            ::BitBlt(target, 0, 0, size.cy, size.cy, source, bThemed ? size.cy : 0, 0, SRCCOPY);
        }
        Replace(static_cast<HBITMAP>(half.Detach()));
        return bThemed ? Colorize(crBackground, crForeground) : TRUE;
    }
    const bool bTemplate = GetPixel(source, 0, 0) == RGB(0, 0, 0);
    Replace(static_cast<HBITMAP>(loaded.Detach()));
    return bTemplate ? Colorize(crBackground, crForeground) : TRUE;
}
