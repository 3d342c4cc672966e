/*
 * Maps window handles to CWnd objects for each thread and routes every window message through
 * AfxWndProc, the message map and the parent-to-control reflection paths. CreateEx installs a
 * WindowCreationHook before calling CreateWindowExA and removes it afterwards. The hook records a
 * pending creation in the thread state, so the first message of the new window attaches the
 * object. That message arrives either in AfxWndProc or, for a class with another procedure, in
 * creation_hook_proc, which is installed in the class only while the swap lock is held.
 * AfxCallWndProc keeps a per-thread stack of the messages being handled, which Default and the
 * reflection helpers read. After the handler of WM_NCDESTROY, finish_nc_destroy detaches the
 * object and calls PostNcDestroy as its final step.
 */
#include "platform/mfc/wnd.h"

#include <cstdio>
#include <exception>
#include <map>
#include <mutex>

#include "platform/mfc/cmd_ui.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/scroll_bar.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/win_thread.h"
#include "platform/mfc/wnd_thread_state.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/window_tree.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// Like wndTop, these wrap the special insert-after handles rather than real windows; they never
// enter the permanent map, and the destructor recognises all four by address.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// The colour messages form one contiguous range, so handlers can receive the offset from
// WM_CTLCOLORMSGBOX as the control type, e.g. WM_CTLCOLORMSGBOX itself gives 0.
bool is_ctlcolor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

} // namespace

namespace platform::mfc {

// One state per thread: the handle maps, the pending creation and the message stack are all per
// thread, so an object is found by its handle only on the thread that attached it.
WndThreadState& wnd_thread_state()
{
    thread_local WndThreadState state;
    return state;
}

/// The private operations of CWnd the message path needs.
struct WndAccess {
    // The original procedure is put back only while AfxWndProc is still the window's procedure; if
    // other code subclassed the window later, that chain is left alone and only the record and the
    // map entry are dropped.
    static void release_after_nc_destroy(CWnd* pWnd)
    {
        HWND hWnd = pWnd->m_hWnd;
        if (pWnd->m_pfnSuper != nullptr
            && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == &AfxWndProc)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper));
        pWnd->m_pfnSuper = nullptr;
        pWnd->Detach();
    }
    static void set_super(CWnd* pWnd, WNDPROC previous) { pWnd->m_pfnSuper = previous; }

    /// Without a handler in the map, owner-drawn items go to the permanent menu holding them
    /// or to the control's object, colours and scroll requests to the control's object. FALSE
    /// when no such object took the message.
    static BOOL route_to_drawing_object(CWnd* pWnd, UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
    {
        // For a menu item the handle field carries the menu. A menu without a permanent object is
        // searched for by item ID through the window's menus.
        if (message == WM_DRAWITEM) {
            auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
            if (item->CtlType == ODT_MENU) {
                CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem));
                if (menu == nullptr)
                    menu = find_menu_of_item(pWnd->m_hWnd, item->itemID);
                if (menu == nullptr)
                    return FALSE;
                menu->DrawItem(item);
            } else if (!CWnd::ReflectLastMsg(item->hwndItem)) {
                return FALSE;
            }
            *pResult = TRUE;
            return TRUE;
        }
        if (message == WM_MEASUREITEM) {
            auto* item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
            if (item->CtlType == ODT_MENU) {
                // WM_MEASUREITEM carries no handle for a menu, so the menu is found only by item
                // ID.
                CMenu* menu = find_menu_of_item(pWnd->m_hWnd, item->itemID);
                if (menu == nullptr)
                    return FALSE;
                menu->MeasureItem(item);
            } else {
                // A control is found by its ID among the descendants, because this message carries
                // no control handle.
                CWnd* child = pWnd->GetDescendantWindow(static_cast<int>(item->CtlID), TRUE);
                if (child == nullptr || !child->SendChildNotifyLastMsg())
                    return FALSE;
            }
            *pResult = TRUE;
            return TRUE;
        }
        if (is_ctlcolor(message) || message == WM_HSCROLL || message == WM_VSCROLL) {
            LRESULT result = 0;
            // A zero lParam comes from a window's standard scroll bars or has no control; there is
            // nothing to reflect to, so the message stays unhandled.
            if (lParam == 0 || !CWnd::ReflectLastMsg(reinterpret_cast<HWND>(lParam), &result))
                return FALSE;
            *pResult = result;
            return TRUE;
        }
        return FALSE;
    }
};

} // namespace platform::mfc

namespace {

using platform::mfc::PendingCreation;
using platform::mfc::Sig;
using platform::mfc::wnd_thread_state;

// Converts the map's generic member pointer into the handler's real signature. std::bit_cast
// requires both types to have the same size, so every target type must match AFX_PMSG in size.
template <class Member>
Member as(AFX_PMSG pfn)
{
    return std::bit_cast<Member>(pfn);
}

// Mouse coordinates are signed 16-bit values; casting through short keeps negatives, e.g. lParam
// 0x0005FFFF gives (-1, 5) rather than (65535, 5).
CPoint point_of(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

HWND hwnd_of(const CWnd* pWnd)
{
    return pWnd == nullptr ? nullptr : pWnd->m_hWnd;
}

/// Held from the moment a class's procedure is replaced for a hooked creation until the new
/// window's first message restores it, so two threads never swap the same class at once.
std::recursive_mutex& swap_mutex()
{
    // Recursive, so a thread that already holds it can lock it again.
    static std::recursive_mutex mutex;
    return mutex;
}

/// The procedures replaced while a class is swapped, for windows of that class that other
/// threads create meanwhile.
std::mutex& originals_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Keyed by class object. An entry lives from the swap in the hook constructor until restore_class,
// and other windows of the class created meanwhile read their real procedure here.
std::map<const platform::user::WindowClass*, WNDPROC>& originals()
{
    static std::map<const platform::user::WindowClass*, WNDPROC> map;
    return map;
}

// Can be called more than once: the first call clears swapped_class, so the call from the hook's
// destructor returns at once when the first message already restored the class. The swap lock is
// released last, so no other thread can swap the class before its procedure and map entry are
// back.
void restore_class(PendingCreation& pending)
{
    if (!pending.swapped_class)
        return;
    {
        auto lock = platform::user::lock_user();
        pending.swapped_class->proc = pending.original;
    }
    {
        std::scoped_lock lock(originals_mutex());
        originals().erase(pending.swapped_class.get());
    }
    pending.swapped_class.reset();
    if (pending.holds_swap_lock) {
        pending.holds_swap_lock = false;
        swap_mutex().unlock();
    }
}

/// The procedure of a class swapped for a hooked creation: the first message of the hooked
/// window attaches its object; any other window of the class goes back to the real procedure.
LRESULT creation_hook_proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The class is restored and the object attached only while this thread's creation still has a
    // swapped class and has not reached its object yet.
    PendingCreation* pending = wnd_thread_state().pending;
    if (pending != nullptr && !pending->attached && pending->swapped_class) {
        WNDPROC original = pending->original;
        // The class is restored before any handler runs, so later windows of the class get the
        // real procedure. The replaced procedure then becomes the new window's superclass.
        restore_class(*pending);
        platform::mfc::attach_created_window(pending->window, hWnd, original);
        // With the object attached, this first message goes through the normal path like every
        // later one.
        return AfxWndProc(hWnd, nMsg, wParam, lParam);
    }
    WNDPROC original = nullptr;
    // A window created by another thread while the class was swapped takes the real procedure from
    // the shared map.
    if (std::shared_ptr<platform::user::Window> w = platform::user::find_window(hWnd)) {
        std::scoped_lock lock(originals_mutex());
        auto found = originals().find(w->window_class.get());
        if (found != originals().end())
            original = found->second;
    }
    if (original == nullptr) {
        // The swap ended between this window's creation and now: the class holds it again.
        original = reinterpret_cast<WNDPROC>(::GetClassLongPtrA(hWnd, GCLP_WNDPROC));
    }
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    // The window's own procedure is now the real one, so its later messages never come back here.
    return ::CallWindowProcA(original, hWnd, nMsg, wParam, lParam);
}

/// The safe result of a message whose handler threw: creation fails, the rest is "handled".
LRESULT result_after_exception(UINT nMsg)
{
    // -1 from WM_CREATE and FALSE from WM_NCCREATE are the values that make CreateWindowEx fail
    // and destroy the window.
    switch (nMsg) {
    case WM_CREATE:
        return -1;
    case WM_NCCREATE:
    case WM_INITDIALOG:
        return FALSE;
    default:
        return 0;
    }
}

/// Ends an object's hold on a window at WM_NCDESTROY: the thread's main window pointer, the
/// subclassing and the map entry go, then PostNcDestroy runs; the object is not touched after.
void finish_nc_destroy(CWnd* pWnd, HWND hWnd)
{
    // Only the object still permanently mapped to the handle is finished; an object that detached
    // itself while handling the message is left alone.
    if (CWnd::FromHandlePermanent(hWnd) != pWnd)
        return;
    if (CWinThread* thread = AfxGetThread()) {
        if (thread->m_pMainWnd == pWnd) {
            // Destroying the thread's main window posts a quit message, which ends the thread's
            // message loop.
            AfxPostQuitMessage(0);
            thread->m_pMainWnd = nullptr;
        }
        if (thread->m_pActiveWnd == pWnd)
            thread->m_pActiveWnd = nullptr;
    }
    // Release comes before PostNcDestroy because the object may no longer exist once that call
    // returns.
    platform::mfc::WndAccess::release_after_nc_destroy(pWnd);
    pWnd->PostNcDestroy();
}

/// Checks whether a command from a menu or an accelerator is enabled: update handlers on the
/// route may disable it, and without one it stays enabled.
class CommandEnabledProbe : public CCmdUI {
public:
    // Records the last answer of an update handler; m_bEnableChanged marks that some handler
    // answered.
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Check, radio and text requests are ignored; only enablement decides whether the command
    // runs.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}

    BOOL m_bEnabled = TRUE;
};

} // namespace

namespace platform::mfc {

// attached is set before Attach, so even a failed Attach (the handle is already owned, or the
// object already holds one) makes CreateEx skip its own PostNcDestroy call. When the previous
// procedure is neither null nor AfxWndProc, it becomes the superclass and AfxWndProc takes its
// place. The AfxWndProc path passes null, because that class already routes here.
void attach_created_window(CWnd* window, HWND hwnd, WNDPROC previous)
{
    PendingCreation* pending = wnd_thread_state().pending;
    if (pending != nullptr && pending->window == window)
        pending->attached = true;
    if (!window->Attach(hwnd))
        return;
    if (previous != nullptr && previous != &AfxWndProc) {
        WndAccess::set_super(window, previous);
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }
    // Runs during the window's first message, after the handle is mapped and subclassed.
    window->PreSubclassWindow();
}

// Pushes a pending creation for this thread and keeps the previous one, so nested creations
// restore it in the destructor. When the class is found and does not use AfxWndProc, the swap lock
// is taken, the class procedure is replaced by creation_hook_proc and the original is recorded.
// The lock stays held beyond the constructor until restore_class.
WindowCreationHook::WindowCreationHook(CWnd* window, LPCSTR class_name)
    : m_pending(new PendingCreation), m_previous(wnd_thread_state().pending)
{
    m_pending->window = window;
    wnd_thread_state().pending = m_pending;
    std::shared_ptr<user::WindowClass> window_class = class_name ? user::find_class(class_name) : nullptr;
    if (!window_class)
        return;
    swap_mutex().lock();
    WNDPROC original = nullptr;
    {
        auto lock = user::lock_user();
        original = window_class->proc;
        if (original != &AfxWndProc)
            window_class->proc = &creation_hook_proc;
    }
    // The class already routes to AfxWndProc, which attaches the object from the pending state, so
    // no swap and no lock are needed.
    if (original == &AfxWndProc) {
        swap_mutex().unlock();
        return;
    }
    {
        std::scoped_lock lock(originals_mutex());
        originals()[window_class.get()] = original;
    }
    m_pending->swapped_class = std::move(window_class);
    m_pending->original = original;
    m_pending->holds_swap_lock = true;
}

// Restores the class if no message reached the window, e.g. when creation failed early, then
// reinstates the outer pending creation.
WindowCreationHook::~WindowCreationHook()
{
    restore_class(*m_pending);
    wnd_thread_state().pending = m_previous;
    delete m_pending;
}

// Whether any message reached the new window's object while the hook was in place.
bool WindowCreationHook::attached() const
{
    return m_pending->attached;
}

} // namespace platform::mfc

// ---- the message path ------------------------------------------------------------------------------

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // A handle without an object gets one when this thread is creating a window of an AfxWndProc
    // class; its first message attaches the pending object. Any other unknown handle gets default
    // processing.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) {
        PendingCreation* pending = wnd_thread_state().pending;
        if (pending != nullptr && !pending->attached && !pending->swapped_class) {
            platform::mfc::attach_created_window(pending->window, hWnd, nullptr);
            pWnd = CWnd::FromHandlePermanent(hWnd);
        }
        if (pWnd == nullptr)
            return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
    LRESULT result = AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
    // Finishing comes after the handler, so OnNcDestroy still runs with the object attached.
    if (nMsg == WM_NCDESTROY)
        finish_nc_destroy(pWnd, hWnd);
    return result;
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The message is pushed before its handler runs and popped after it, so GetCurrentMessage
    // returns the innermost message even when handlers send messages of their own. Every exception
    // is caught, so the pop always happens.
    auto& messages = wnd_thread_state().messages;
    MSG current {};
    current.hwnd = hWnd;
    current.message = nMsg;
    current.wParam = wParam;
    current.lParam = lParam;
    messages.push_back(current);
    LRESULT result = 0;
    try {
        // No exception reaches the system's dispatch. Each is written to stderr, an MFC exception
        // object is freed with Delete, and the message gets the fixed result from
        // result_after_exception.
        result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        std::fprintf(stderr, "scrivlo: %s thrown by a handler of message 0x%04X\n",
                     e->GetRuntimeClass()->m_lpszClassName, nMsg);
        e->Delete();
        result = result_after_exception(nMsg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scrivlo: exception in a handler of message 0x%04X: %s\n", nMsg, e.what());
        result = result_after_exception(nMsg);
    } catch (...) {
        std::fprintf(stderr, "scrivlo: exception in a handler of message 0x%04X\n", nMsg);
        result = result_after_exception(nMsg);
    }
    messages.pop_back();
    return result;
}

// The class name is built from all four arguments, so equal requests share one class, e.g. style
// 0x8 gives a name starting "Afx:8:". The strings live in a static map for the whole run, so the
// returned pointer stays valid. A name already registered is reused. A failed registration returns
// null and leaves the slot empty, so a later call tries again.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<std::string>> names;
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::scoped_lock lock(mutex);
    auto& slot = names[name];
    if (!slot) {
        WNDCLASSA wc {};
        wc.style = nClassStyle;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name;
        WNDCLASSA existing {};
        if (!::GetClassInfoA(wc.hInstance, name, &existing) && ::RegisterClassA(&wc) == 0)
            return nullptr;
        slot = std::make_unique<std::string>(name);
    }
    return slot->c_str();
}

// ---- construction, maps ------------------------------------------------------------------------------

CWnd::CWnd() = default;

// Only sets the handle and never touches the map; used for the four static objects.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

// Only the permanent owner destroys its window. Temporary wrappers freed by DeleteTempMap also
// hold a handle, but their window survives them.
CWnd::~CWnd()
{
    // The stand-ins for SetWindowPos hold no window; they may also outlive the thread's maps.
    if (m_hWnd == nullptr || this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost)
        return;
    if (FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

// Looks in the permanent map, then the temporary map, and otherwise creates a plain CWnd wrapper
// owned by the temporary map. Such a pointer lasts only until DeleteTempMap, so it must not be
// stored.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    auto& map = wnd_thread_state().windows;
    if (CWnd* permanent = map.find_permanent(hWnd))
        return permanent;
    if (CWnd* temporary = map.find_temporary(hWnd))
        return temporary;
    auto wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hWnd;
    return map.add_temporary(hWnd, std::move(wrapper));
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    return wnd_thread_state().windows.find_permanent(hWnd);
}

// Frees every temporary wrapper; pointers that FromHandle returned for handles without a permanent
// object become dangling.
void CWnd::DeleteTempMap()
{
    wnd_thread_state().windows.delete_temporaries();
}

// Fails for a null handle, for an object that already holds a handle, and for a handle another
// object owns on this thread. Maps only; the window procedure is not changed.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == nullptr || m_hWnd != nullptr)
        return FALSE;
    auto& map = wnd_thread_state().windows;
    if (map.find_permanent(hWndNew) != nullptr)
        return FALSE;
    map.set_permanent(hWndNew, this);
    m_hWnd = hWndNew;
    return TRUE;
}

// Returns the previous handle, null when there was none, and always leaves the object without a
// handle.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr)
        wnd_thread_state().windows.remove_permanent(hWnd, this);
    m_hWnd = nullptr;
    return hWnd;
}

// PreSubclassWindow runs before the procedure is replaced. A zero return from SetWindowLongPtrA is
// taken as failure, and the attachment is undone.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    if (previous != &AfxWndProc) {
        if (::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)) == 0) {
            Detach();
            return FALSE;
        }
        m_pfnSuper = previous;
    }
    return TRUE;
}

// A null parent passes a null handle to GetDlgItem, which then finds nothing.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(hwnd_of(pParent), static_cast<int>(nID));
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

// Puts the recorded procedure back, then detaches; the window keeps living without an object.
HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (m_pfnSuper != nullptr) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

// ---- creation and destruction ------------------------------------------------------------------------

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // Always adds WS_CHILD and turns the rectangle into origin and size, e.g. (10,20,110,70) gives
    // x 10, y 20, width 100, height 50. The ID travels in the menu argument, as Win32 expects for
    // child windows.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, hwnd_of(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, hwnd_of(pParentWnd), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                    lpParam);
}

// The arguments are gathered in a CREATESTRUCT, so PreCreateWindow can change any of them,
// including the class. If PreCreateWindow refuses, no window will exist, so PostNcDestroy is
// called here.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCTA cs {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND hWnd = nullptr;
    bool attached = false;
    {
        // The hook lives only across CreateWindowExA, so the pending state and any class swap are
        // undone before CreateEx returns, whether creation succeeded or not.
        platform::mfc::WindowCreationHook hook(this, cs.lpszClass);
        hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        // Read inside the scope, because the hook's state is freed with it.
        attached = hook.attached();
    }
    // A window that never saw a message left the object untouched; it gets its last call here.
    // Once attached, WM_NCDESTROY of a failed creation already made that call, and the object
    // may be gone.
    if (!attached)
        PostNcDestroy();
    return hWnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Without a class name, a shared class with double clicks and the arrow cursor is registered
    // or reused.
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
        if (cs.lpszClass == nullptr)
            return FALSE;
    }
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// Permanence is checked before the call, because a permanent object is detached by the
// WM_NCDESTROY path and may be deleted. A temporary wrapper never goes through that path, so it
// detaches itself.
BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    HWND hWnd = m_hWnd;
    bool permanent = FromHandlePermanent(hWnd) == this;
    BOOL result = ::DestroyWindow(hWnd);
    // A permanent object may be gone now (PostNcDestroy); a temporary one only lets go.
    if (!permanent && m_hWnd == hWnd)
        Detach();
    return result;
}

// ---- the current message, reflection ------------------------------------------------------------------

const MSG* CWnd::GetCurrentMessage()
{
    // The pointer refers into the thread's stack and is valid only while that message is being
    // handled.
    auto& messages = wnd_thread_state().messages;
    return messages.empty() ? nullptr : &messages.back();
}

// Passes the message being handled to the superclass or the default procedure; outside any message
// it returns 0.
LRESULT CWnd::Default()
{
    const MSG* current = GetCurrentMessage();
    if (current == nullptr)
        return 0;
    return DefWindowProc(current->message, current->wParam, current->lParam);
}

// A subclassed window forwards to the procedure it had before; any other window gets system
// default processing.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Starts at the message's target and moves to each parent. Every window with a permanent object
// may consume the message, and the first TRUE ends the walk.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr;) {
        if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        // The walk ends at the top-level: an owned window's owner is not its container.
        if (hWnd == hWndStop || !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
            break;
        hWnd = ::GetParent(hWnd);
    }
    return FALSE;
}

// Only a control with a permanent object can take a reflected message.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd != nullptr && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG* current = GetCurrentMessage();
    if (current == nullptr)
        return FALSE;
    // Copied because the message stack may grow while OnChildNotify runs, which could leave a
    // pointer into it stale.
    MSG message = *current;
    return OnChildNotify(message.message, message.wParam, message.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Reflected messages are looked up under WM_REFLECT_BASE plus the original message. Command and
// notify entries are keyed by ID 0 and an nCode that packs the notification code with the
// reflected message.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_COMMAND: {
        int code = HIWORD(wParam);
        if (CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(code, WM_REFLECT_BASE + WM_COMMAND)), pResult, nullptr)) {
            if (pResult != nullptr)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT ignored = 0;
        // When the caller passes no result slot, the handler still gets one to write to.
        AFX_NOTIFY notify { pResult != nullptr ? pResult : &ignored, header };
        return CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                                    nullptr);
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY: {
        LRESULT ignored = 0;
        // Qualified call, so the reflected message goes through this class's message map lookup
        // rather than an override.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult != nullptr ? pResult : &ignored);
    }
    default:
        break;
    }
    // All colour messages share one reflected entry. Its signature is checked before the cast, and
    // a null brush leaves the message unhandled.
    if (is_ctlcolor(message)) {
        const AFX_MSGMAP_ENTRY* entry =
            platform::mfc::find_message_entry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        if (entry == nullptr || entry->nSig != SCRIVLO_MSG_SIG(CtlColorReflect))
            return FALSE;
        HBRUSH brush = (this->*as<HBRUSH (CWnd::*)(CDC*, UINT)>(entry->pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message - WM_CTLCOLORMSGBOX);
        if (brush == nullptr)
            return FALSE;
        if (pResult != nullptr)
            *pResult = reinterpret_cast<LRESULT>(brush);
        return TRUE;
    }
    return FALSE;
}

// ---- routing --------------------------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message map is tried first; a message it does not handle goes to default processing.
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// A null control handle means a menu, an accelerator or a posted command. ID 0 is ignored. The
// update route is asked first, and a disabled command is reported as handled without running. A
// control's notification is routed by its ID, with the control's notification code as nCode.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        // Menus, accelerators and posted commands: a disabled command is dropped.
        if (id == 0)
            return FALSE;
        CommandEnabledProbe probe;
        probe.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        if (!probe.m_bEnabled)
            return TRUE;
        code = CN_COMMAND;
    } else {
        // A control's notification goes to the control's own object first.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        if (id == 0)
            return FALSE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// The ID is read from the sending window, not from wParam. The control's own object gets the
// notification first; otherwise it is routed with MAKELONG(code, WM_NOTIFY).
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = header->hwndFrom;
    UINT id = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify { pResult, header };
    return OnCmdMsg(id, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

// Commands and notifications take their own routes. Every other message is looked up in the map by
// number, and all colour messages share the WM_CTLCOLOR entry. A message with no entry may still
// go to a control or menu object.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // A notification without a header or a sender is left unhandled.
        if (header == nullptr || header->hwndFrom == nullptr || !OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    UINT lookup = is_ctlcolor(message) ? WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* entry = platform::mfc::find_message_entry(GetMessageMap(), lookup, 0, 0);
    if (entry == nullptr)
        return platform::mfc::WndAccess::route_to_drawing_object(this, message, wParam, lParam, pResult);
    // A registered message is called with the raw parameters, and its return value becomes the
    // result.
    if (entry->nMessage == platform::mfc::registered_message_marker) {
        *pResult = (this->*as<LRESULT (CWnd::*)(WPARAM, LPARAM)>(entry->pfn))(wParam, lParam);
        return TRUE;
    }
    const AFX_PMSG pfn = entry->pfn;
    // Each signature unpacks wParam and lParam for its handler. Handlers that return nothing leave
    // the result at 0.
    switch (static_cast<Sig>(entry->nSig)) {
    case Sig::MessageWL:
        result = (this->*as<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        break;
    case Sig::Void:
        (this->*as<void (CWnd::*)()>(pfn))();
        break;
    case Sig::BoolVoid:
        result = (this->*as<BOOL (CWnd::*)()>(pfn))();
        break;
    case Sig::UintVoid:
        result = (this->*as<UINT (CWnd::*)()>(pfn))();
        break;
    case Sig::IntCreate:
        result = (this->*as<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case Sig::BoolCreate:
        result = (this->*as<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case Sig::SizeUII:
        (this->*as<void (CWnd::*)(UINT, int, int)>(pfn))(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                                                         static_cast<short>(HIWORD(lParam)));
        break;
    case Sig::MoveII:
        (this->*as<void (CWnd::*)(int, int)>(pfn))(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case Sig::BoolDC:
        result = (this->*as<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    case Sig::VoidWnd: {
        // WM_CAPTURECHANGED names the new capture in lParam, the focus messages in wParam.
        auto other = reinterpret_cast<HWND>(message == WM_CAPTURECHANGED ? lParam : static_cast<LPARAM>(wParam));
        (this->*as<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(other));
        break;
    }
    case Sig::Timer:
        (this->*as<void (CWnd::*)(UINT_PTR)>(pfn))(static_cast<UINT_PTR>(wParam));
        break;
    case Sig::MouseUPoint:
        (this->*as<void (CWnd::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam), point_of(lParam));
        break;
    case Sig::Wheel:
        result = (this->*as<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                                                       point_of(lParam));
        break;
    case Sig::MouseActivate:
        result = (this->*as<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                    LOWORD(lParam), HIWORD(lParam));
        break;
    case Sig::SetCursor:
        result = (this->*as<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                     LOWORD(lParam), HIWORD(lParam));
        break;
    case Sig::Key:
        (this->*as<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case Sig::VoidUL:
        (this->*as<void (CWnd::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
        break;
    case Sig::CtlColor:
        result = reinterpret_cast<LRESULT>((this->*as<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), FromHandle(reinterpret_cast<HWND>(lParam)),
            message - WM_CTLCOLORMSGBOX));
        break;
    case Sig::DrawItem:
        (this->*as<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                               reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // TRUE tells the sender the item was drawn.
        result = TRUE;
        break;
    case Sig::MeasureItem:
        (this->*as<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                  reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        result = TRUE;
        break;
    case Sig::InitMenuPopup:
        (this->*as<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)),
                                                            LOWORD(lParam), HIWORD(lParam));
        break;
    case Sig::InitMenu:
        (this->*as<void (CWnd::*)(CMenu*)>(pfn))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
        break;
    case Sig::MenuSelect:
        (this->*as<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        break;
    case Sig::ContextMenu:
        (this->*as<void (CWnd::*)(CWnd*, CPoint)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)), point_of(lParam));
        break;
    case Sig::Scroll:
        (this->*as<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), HIWORD(wParam), dynamic_cast<CScrollBar*>(FromHandlePermanent(reinterpret_cast<HWND>(lParam))));
        break;
    case Sig::MinMaxInfo:
        (this->*as<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case Sig::WindowPos:
        (this->*as<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case Sig::ShowWindow:
        (this->*as<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        break;
    case Sig::Activate:
        (this->*as<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                                                           HIWORD(wParam));
        break;
    case Sig::BoolBool:
        result = (this->*as<BOOL (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        break;
    case Sig::ActivateApp:
        (this->*as<void (CWnd::*)(BOOL, DWORD)>(pfn))(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
        break;
    case Sig::VoidBool:
        (this->*as<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        break;
    case Sig::HitTest:
        result = (this->*as<LRESULT (CWnd::*)(CPoint)>(pfn))(point_of(lParam));
        break;
    case Sig::NcCalcSize:
        (this->*as<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(static_cast<BOOL>(wParam),
                                                                  reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case Sig::SettingChange:
        (this->*as<void (CWnd::*)(UINT, LPCSTR)>(pfn))(static_cast<UINT>(wParam), reinterpret_cast<LPCSTR>(lParam));
        break;
    case Sig::StyleChange:
        (this->*as<void (CWnd::*)(int, LPSTYLESTRUCT)>(pfn))(static_cast<int>(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam));
        break;
    case Sig::SizingRect:
        (this->*as<void (CWnd::*)(UINT, LPRECT)>(pfn))(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
        // TRUE tells the system the rectangle may have been changed.
        result = TRUE;
        break;
    case Sig::EnterIdle:
        (this->*as<void (CWnd::*)(UINT, CWnd*)>(pfn))(static_cast<UINT>(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    // lParam names the window being activated, so comparing it with this window's handle tells the
    // handler whether it gains or loses activation.
    case Sig::MdiActivate: {
        auto activated = reinterpret_cast<HWND>(lParam);
        (this->*as<void (CWnd::*)(BOOL, CWnd*, CWnd*)>(pfn))(activated == m_hWnd, FromHandle(activated),
                                                            FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    }
    case Sig::DrawItemReflect:
        (this->*as<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        result = TRUE;
        break;
    case Sig::MeasureReflect:
        (this->*as<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(pfn))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        result = TRUE;
        break;
    case Sig::DropFiles:
        (this->*as<void (CWnd::*)(HDROP)>(pfn))(reinterpret_cast<HDROP>(wParam));
        break;
    default:
        // Command, notification and thread entries are not window messages.
        return FALSE;
    }
    *pResult = result;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    // Consumes nothing, so WalkPreTranslateTree goes on to the parent.
    return FALSE;
}

BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}
