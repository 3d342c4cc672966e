#pragma once

// CImageList: owns one image list and destroys it when destroyed. FromHandle wraps a list nobody
// wrapped in a temporary that the idle loop deletes, as for GDI objects and DCs.

#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_object.h"
#include "platform/mfc/object.h"
#include "platform/win32/controls/image_list.h"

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

    /// Appends the images cut from the bitmap; the first new index, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);

    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
};
