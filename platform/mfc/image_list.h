#pragma once

// CImageList: owns one image list and destroys it when destroyed. FromHandle wraps a list nobody
// wrapped in a temporary that the idle loop deletes, as for GDI objects and DCs. The drag members
// are static because the process has only one drag at a time.

#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_object.h"
#include "platform/mfc/object.h"
#include "platform/mfc/rect.h"
#include "platform/win32/controls/image_list.h"

class CWnd;

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    /// The object that attached the list, else this thread's temporary wrapper of it, which
    /// delete_temp_maps deletes without destroying the list. NULL for a NULL handle.
    static CImageList* FromHandle(HIMAGELIST hImageList);
    /// Only the object that attached the list on this thread; NULL when there is none.
    static CImageList* FromHandlePermanent(HIMAGELIST hImageList);
    static void DeleteTempMap();

    /// A new list of cx x cy images; FALSE when this object already holds one.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    /// Takes ownership of a list; FALSE when it is NULL or this object holds one.
    BOOL Attach(HIMAGELIST hImageList);
    /// Gives up the list without destroying it.
    HIMAGELIST Detach();
    /// Destroys the list; FALSE when there is none.
    BOOL DeleteImageList();

    int GetImageCount() const;
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    /// Removes one image (-1: all), moving the later ones down.
    BOOL Remove(int nImage);

    /// Appends the images cut from the bitmap; the first new index, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);

    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);

    /// Starts dragging a copy of image nImage; FALSE while another drag runs.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    /// Shows the drag image with its hot spot at point, relative to the window rectangle of
    /// pWndLock (the screen for NULL).
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragLeave(CWnd* pWndLock);
    static BOOL DragMove(CPoint pt);
    static BOOL DragShowNolock(BOOL bShow);
    static void EndDrag();
    /// The temporary wrapper of the drag's image list (NULL without a drag), the hot spot's
    /// position and the hot spot in the image.
    static CImageList* GetDragImage(LPPOINT lpPoint, LPPOINT lpPointHotSpot);
};
