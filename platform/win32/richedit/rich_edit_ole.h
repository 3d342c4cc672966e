#pragma once

// The few COM names a rich-edit container needs to hand the control its callback object. The layer
// has no COM: the control only counts references on the callback (AddRef when it is set, Release
// when it is replaced or the window goes) and never calls its other methods, and it offers no
// IRichEditOle of its own. Interfaces are abstract classes with the documented method order and no
// virtual destructor, so an implementation that deletes itself in Release is declared final.

#include "platform/win32/base/com.h"
#include "platform/win32/base/types.h"
#include "platform/win32/user/user_types.h"
#include "platform/win32/richedit/richedit.h"

inline constexpr IID IID_IRichEditOle = {0x00020D00, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IRichEditOleCallback = {
    0x00020D03, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Interfaces the callback's methods name but the layer never provides.
struct IStorage;
struct IOleObject;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct IDataObject;
struct IRichEditOle;
struct OLEINPLACEFRAMEINFO;

using LPSTORAGE = IStorage*;
using LPOLEOBJECT = IOleObject*;
using LPOLEINPLACEFRAME = IOleInPlaceFrame*;
using LPOLEINPLACEUIWINDOW = IOleInPlaceUIWindow*;
using LPOLEINPLACEFRAMEINFO = OLEINPLACEFRAMEINFO*;
using LPDATAOBJECT = IDataObject*;
using LPRICHEDITOLE = IRichEditOle*;
using CLIPFORMAT = WORD;

/// What a container answers for the objects of its rich-edit control.
struct IRichEditOleCallback : IUnknown {
    virtual HRESULT GetNewStorage(LPSTORAGE* lplpstg) = 0;
    virtual HRESULT GetInPlaceContext(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                                      LPOLEINPLACEFRAMEINFO lpFrameInfo) = 0;
    virtual HRESULT ShowContainerUI(BOOL fShow) = 0;
    virtual HRESULT QueryInsertObject(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) = 0;
    virtual HRESULT DeleteObject(LPOLEOBJECT lpoleobj) = 0;
    virtual HRESULT QueryAcceptData(LPDATAOBJECT lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco, BOOL fReally,
                                    HGLOBAL hMetaPict) = 0;
    virtual HRESULT ContextSensitiveHelp(BOOL fEnterMode) = 0;
    virtual HRESULT GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) = 0;
    virtual HRESULT GetDragDropEffect(BOOL fDrag, DWORD grfKeyState, LPDWORD pdwEffect) = 0;
    virtual HRESULT GetContextMenu(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg, HMENU* lphmenu) = 0;

protected:
    ~IRichEditOleCallback() = default;
};

using LPRICHEDITOLECALLBACK = IRichEditOleCallback*;
