/*
 * Wraps an image-list handle in a CImageList and keeps a per-thread map from handles to wrappers.
 * Attach records the owning object as permanent and Detach removes it. FromHandle returns that
 * owner, or else a temporary wrapper that is made on first request and reused until DeleteTempMap
 * detaches and deletes it. The other members pass m_hImageList straight to the matching ImageList_
 * call.
 */
#include "platform/mfc/image_list.h"

#include <memory>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/wnd.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

using ImageListMap = platform::mfc::HandleMap<HIMAGELIST, CImageList>;

ImageListMap& image_list_map()
{
    // Because the map is thread_local, a handle wrapped on one thread is unknown to the map of
    // another thread.
    thread_local ImageListMap map;
    return map;
}

} // namespace

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    if (hImageList == nullptr)
        return nullptr;
    ImageListMap& map = image_list_map();
    // The owner is looked up first, so a list attached after a temporary was made comes back as
    // its owner.
    if (CImageList* permanent = map.find_permanent(hImageList))
        return permanent;
    if (CImageList* temporary = map.find_temporary(hImageList))
        return temporary;
    // Set directly rather than through Attach: a temporary never enters the permanent map.
    auto wrapper = std::make_unique<CImageList>();
    wrapper->m_hImageList = hImageList;
    return map.add_temporary(hImageList, std::move(wrapper));
}

CImageList* CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
    return hImageList == nullptr ? nullptr : image_list_map().find_permanent(hImageList);
}

void CImageList::DeleteTempMap()
{
    image_list_map().delete_temporaries();
}

CImageList::~CImageList()
{
    // delete_temporaries detaches a temporary wrapper before destroying it, so only an owning
    // object destroys its list here.
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (m_hImageList)
        return FALSE;
    // A failed ImageList_Create gives NULL, which Attach refuses, so Create returns FALSE and the
    // object stays empty.
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (!hImageList || m_hImageList)
        return FALSE;
    m_hImageList = hImageList;
    // An object attached earlier to the same handle is replaced in the map.
    image_list_map().set_permanent(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    if (hImageList != nullptr)
        image_list_map().remove_permanent(hImageList, this);
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach clears the map entry and the member first, so the map no longer holds the handle when
    // it is destroyed.
    return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return ImageList_SetBkColor(m_hImageList, cr);
}

COLORREF CImageList::GetBkColor() const
{
    return ImageList_GetBkColor(m_hImageList);
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

BOOL CImageList::Remove(int nImage)
{
    return ImageList_Remove(m_hImageList, nImage);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    // A null bitmap gives -1, the same value ImageList_Add returns on failure.
    if (!pbmImage)
        return -1;
    return ImageList_Add(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                         pbmMask ? static_cast<HBITMAP>(pbmMask->GetSafeHandle()) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!pbmImage)
        return -1;
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()), crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    if (!pDC)
        return FALSE;
    return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle)
{
    if (!pDC)
        return FALSE;
    return ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg,
                            nStyle);
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    return ImageList_DragEnter(pWndLock ? pWndLock->GetSafeHwnd() : nullptr, point.x, point.y);
}

BOOL CImageList::DragLeave(CWnd* pWndLock)
{
    return ImageList_DragLeave(pWndLock ? pWndLock->GetSafeHwnd() : nullptr);
}

BOOL CImageList::DragMove(CPoint pt)
{
    return ImageList_DragMove(pt.x, pt.y);
}

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    return ImageList_DragShowNolock(bShow);
}

void CImageList::EndDrag()
{
    ImageList_EndDrag();
}

CImageList* CImageList::GetDragImage(LPPOINT lpPoint, LPPOINT lpPointHotSpot)
{
    // The list comes back through FromHandle: it is the owner if this thread attached it,
    // otherwise a temporary wrapper.
    return FromHandle(ImageList_GetDragImage(lpPoint, lpPointHotSpot));
}
