/*
 * Keeps the registry of window classes and the table of window records, and implements the ANSI
 * class calls on top of them. Classes live in tables().classes. A lookup matches by atom when the
 * name is an integer resource and by case-insensitive text otherwise. Windows are kept by handle
 * in tables().windows. Every read or change runs under lock_user(), and functions ending in
 * _locked expect the caller to hold that lock already. find_class and GetClassInfoExA call
 * register_dialog_class before taking the lock. Class long accessors read fixed fields by GCL/GCLP
 * index and send any other index to the class's extra bytes.
 */
#include "platform/win32/user/window_tree.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/base/codepage.h"
#include "platform/win32/user/dialog_state.h"
#include "platform/win32/user/extra_bytes.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/window_tables.h"

namespace platform::user {

namespace {

// Linear scan under the caller's lock that returns the first match. RegisterClassExA refuses a
// name that already matches, so two registered classes cannot match the same lookup.
std::shared_ptr<WindowClass> find_class_locked(LPCSTR name)
{
    for (const auto& c : tables().classes) {
        if (IS_INTRESOURCE(name) ? c->atom == ATOM(reinterpret_cast<ULONG_PTR>(name))
                                 : platform::base::equal_no_case(c->name, name))
            return c;
    }
    return nullptr;
}

} // namespace

// ---- registration records (used by window_create.cpp) ---------------------------------------------

std::shared_ptr<Window> register_window(std::shared_ptr<Window> window)
{
    auto lock = lock_user();
    Tables& t = tables();
    // Each window takes the current counter value as its handle, and the counter then steps by
    // two, so handles are not reused while the counter keeps rising.
    window->handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(t.next_handle));
    t.next_handle += 2;
    t.windows[window->handle] = window;
    return window;
}

// The caller must hold the lock. Erasing only drops the table's reference, so the Window object
// stays alive while other shared_ptr holders keep it.
void forget_window_locked(HWND hwnd) { tables().windows.erase(hwnd); }

std::shared_ptr<WindowClass> find_class(LPCSTR name)
{
    register_dialog_class();
    auto lock = lock_user();
    return find_class_locked(name);
}

// Builds a snapshot of one thread's windows under the caller's lock. Records marked dead by
// finalize_destroyed and the desktop are left out.
std::vector<std::shared_ptr<Window>> windows_of_thread_locked(DWORD thread_id)
{
    std::vector<std::shared_ptr<Window>> result;
    for (const auto& [handle, w] : tables().windows)
        if (w->thread_id == thread_id && !w->dead && !is_desktop(handle))
            result.push_back(w);
    return result;
}

} // namespace platform::user

using namespace platform::user;

// ---- classes ------------------------------------------------------------------------------------

ATOM RegisterClassExA(const WNDCLASSEXA* wc)
{
    // Rejects a null struct, a null name, negative extra sizes and an empty text name. An
    // integer-resource name passes this check.
    if (!wc || !wc->lpszClassName || wc->cbClsExtra < 0 || wc->cbWndExtra < 0
        || (!IS_INTRESOURCE(wc->lpszClassName) && !*wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto lock = lock_user();
    Tables& t = tables();
    // The duplicate check runs under the same lock as the push_back below, so two threads cannot
    // both register one name.
    if (find_class_locked(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    // Integer-resource names are stored as text, e.g. MAKEINTRESOURCE(42) becomes "#42", so
    // GetClassNameA always has a string to copy.
    c->name = IS_INTRESOURCE(wc->lpszClassName) ? std::string("#") + std::to_string(reinterpret_cast<ULONG_PTR>(wc->lpszClassName))
                                                : std::string(wc->lpszClassName);
    // The atom comes from a counter and not from the name.
    c->atom = t.next_atom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->class_extra = wc->cbClsExtra;
    c->window_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->small_icon = wc->hIconSm;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // A text menu name is copied into menu_text so the caller's buffer need not outlive the class.
    // A resource id is kept as the pointer in menu_name, and readers check menu_name first.
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        c->menu_text = wc->lpszMenuName;
        c->menu_name = nullptr;
    } else {
        c->menu_name = wc->lpszMenuName;
    }
    // The class extra bytes start as cbClsExtra zeros.
    c->extra.assign(std::size_t(wc->cbClsExtra), 0);
    t.classes.push_back(c);
    return c->atom;
}

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Widens the fields into the EX form with no small icon; all validation happens in
    // RegisterClassExA.
    WNDCLASSEXA ex { sizeof(WNDCLASSEXA), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance,
        wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr };
    return RegisterClassExA(&ex);
}

// The instance argument is ignored. The class is refused while its windows count is nonzero;
// CreateWindowExA raises that count and finalize_destroyed lowers it.
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE)
{
    auto lock = lock_user();
    auto& classes = tables().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        const auto& c = *it;
        if (IS_INTRESOURCE(lpClassName) ? c->atom == ATOM(reinterpret_cast<ULONG_PTR>(lpClassName))
                                        : lpClassName && platform::base::equal_no_case(c->name, lpClassName)) {
            if (c->windows > 0) {
                SetLastError(ERROR_CLASS_HAS_WINDOWS);
                return FALSE;
            }
            classes.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR lpszClass, LPWNDCLASSEXA wc)
{
    register_dialog_class();
    auto lock = lock_user();
    std::shared_ptr<WindowClass> c = find_class_locked(lpszClass);
    if (!c || !wc) {
        // An unknown class is reported as ERROR_CLASS_DOES_NOT_EXIST even when wc is also null.
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->cbSize = sizeof(WNDCLASSEXA);
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->class_extra;
    wc->cbWndExtra = c->window_extra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // Gives the resource id if there is one, else the stored text, else null. These pointers point
    // into the class record.
    wc->lpszMenuName = c->menu_name ? c->menu_name : (c->menu_text.empty() ? nullptr : c->menu_text.c_str());
    wc->lpszClassName = c->name.c_str();
    wc->hIconSm = c->small_icon;
    // Returns the atom as the BOOL, which is nonzero on success.
    return c->atom;
}

BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA wc)
{
    WNDCLASSEXA ex {};
    BOOL result = GetClassInfoExA(hInstance, lpClassName, &ex);
    // The copy drops cbSize and hIconSm, which WNDCLASSA lacks.
    if (result && wc)
        *wc = { ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance, ex.hIcon, ex.hCursor,
            ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName };
    return result;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w || !lpClassName || nMaxCount <= 0)
        return 0;
    auto lock = lock_user();
    // A window with no class record reports the fixed name "#32769". The temporary string is bound
    // to a const reference, which keeps it alive for the copy.
    const std::string& name = w->window_class ? w->window_class->name : std::string("#32769");
    // Truncates to leave room for the terminator, e.g. a name of 4 characters with nMaxCount 3
    // copies 2 characters and returns 2.
    int n = std::min<int>(int(name.size()), nMaxCount - 1);
    std::memcpy(lpClassName, name.data(), std::size_t(n));
    lpClassName[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    auto lock = lock_user();
    WindowClass* c = w->window_class.get();
    if (!c) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    switch (nIndex) {
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c->small_icon);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE:
        return c->style;
    case GCL_CBWNDEXTRA:
        return ULONG_PTR(c->window_extra);
    case GCL_CBCLSEXTRA:
        return ULONG_PTR(c->class_extra);
    case GCW_ATOM:
        return c->atom;
    case GCLP_MENUNAME:
        // Unlike GetClassInfoExA, an empty text menu yields a pointer to an empty string rather
        // than null.
        return reinterpret_cast<ULONG_PTR>(c->menu_name ? c->menu_name : c->menu_text.c_str());
    default:
        // Any other index reads the class extra bytes, passing false where the window calls in
        // window_data.cpp pass true.
        return ULONG_PTR(get_extra(c->extra, nIndex, false));
    }
}

ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR value)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    // The old value is read first, through GetClassLongPtrA, which takes the lock itself. The read
    // and the write below are therefore two separate locked steps.
    ULONG_PTR old = GetClassLongPtrA(hWnd, nIndex);
    auto lock = lock_user();
    WindowClass* c = w->window_class.get();
    if (!c) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    switch (nIndex) {
    case GCLP_HBRBACKGROUND:
        c->background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HCURSOR:
        c->cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HICON:
        c->icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HICONSM:
        c->small_icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_WNDPROC:
        c->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_STYLE:
        c->style = UINT(value);
        break;
    default:
        // Indices with no case above, including the read-only ones, go to set_extra. On failure 0
        // is returned instead of the old value.
        if (!set_extra(c->extra, nIndex, false, value))
            return 0;
        break;
    }
    return old;
}

// Both 32-bit wrappers truncate the pointer-sized result to a DWORD.
DWORD GetClassLongA(HWND hWnd, int nIndex) { return DWORD(GetClassLongPtrA(hWnd, nIndex)); }

DWORD SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong) { return DWORD(SetClassLongPtrA(hWnd, nIndex, dwNewLong)); }
