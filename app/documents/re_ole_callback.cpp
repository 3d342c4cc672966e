/*
 * Implements the rich-edit callback as a COM object that owns itself. QueryInterface hands out its
 * one interface with a new reference, AddRef and Release keep the count, and Release deletes the
 * object when the count falls to 0. Of the callback requests, only QueryInsertObject agrees; the
 * others return E_NOTIMPL.
 */
#include "app/documents/re_ole_callback.h"

HRESULT REOLECallback::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOleCallback)) {
        *ppvObject = static_cast<IRichEditOleCallback*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG REOLECallback::AddRef()
{
    return ++m_nRefs;
}

ULONG REOLECallback::Release()
{
    // The new count is kept in a local before the delete, because the member no longer exists once
    // the object has deleted itself.
    const ULONG nRefs = --m_nRefs;
    if (nRefs == 0)
        delete this;
    return nRefs;
}

HRESULT REOLECallback::GetNewStorage(LPSTORAGE* lplpstg)
{
    // The out pointer is cleared even on refusal, so the caller never reads a stale storage
    // pointer.
    if (lplpstg != nullptr)
        *lplpstg = nullptr;
    return E_NOTIMPL;
}

HRESULT REOLECallback::GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO)
{
    return E_NOTIMPL;
}

HRESULT REOLECallback::ShowContainerUI(BOOL)
{
    return E_NOTIMPL;
}

HRESULT REOLECallback::QueryInsertObject(LPCLSID, LPSTORAGE, LONG)
{
    return S_OK;
}

HRESULT REOLECallback::DeleteObject(LPOLEOBJECT)
{
    return E_NOTIMPL;
}

HRESULT REOLECallback::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL)
{
    return E_NOTIMPL;
}

HRESULT REOLECallback::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT REOLECallback::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*)
{
    return E_NOTIMPL;
}

HRESULT REOLECallback::GetDragDropEffect(BOOL, DWORD, LPDWORD)
{
    return E_NOTIMPL;
}

HRESULT REOLECallback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*)
{
    return E_NOTIMPL;
}
