#pragma once

// The callback object that the program's rich-edit controls (the editor and the hidden layout
// control) are given. It is reference counted: it starts at 0, the control takes the first
// reference when the callback is set, and the object deletes itself when the last one goes.
// Only object insertion is allowed; every other request is declined. There are no compound files
// here and the control keeps its pictures itself, so no storage is ever handed out.

#include "platform/mfc/mfc.h"

/// Answers a rich-edit control's questions about embedded objects.
class REOLECallback final : public IRichEditOleCallback {
public:
    REOLECallback() = default;
    REOLECallback(const REOLECallback&) = delete;
    REOLECallback& operator=(const REOLECallback&) = delete;

    /// IUnknown and IRichEditOleCallback give this object with a new reference.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    /// Deletes the object when the count reaches 0.
    ULONG Release() override;

    /// E_NOTIMPL: there is no compound storage.
    HRESULT GetNewStorage(LPSTORAGE* lplpstg) override;
    HRESULT GetInPlaceContext(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                              LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    HRESULT ShowContainerUI(BOOL fShow) override;
    /// S_OK: every object may be inserted.
    HRESULT QueryInsertObject(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) override;
    HRESULT DeleteObject(LPOLEOBJECT lpoleobj) override;
    HRESULT QueryAcceptData(LPDATAOBJECT lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco, BOOL fReally,
                            HGLOBAL hMetaPict) override;
    HRESULT ContextSensitiveHelp(BOOL fEnterMode) override;
    HRESULT GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) override;
    HRESULT GetDragDropEffect(BOOL fDrag, DWORD grfKeyState, LPDWORD pdwEffect) override;
    HRESULT GetContextMenu(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg, HMENU* lphmenu) override;

private:
    ~REOLECallback() = default;

    ULONG m_nRefs = 0;
};
