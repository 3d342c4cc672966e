/*
 * Wraps menu handles in CMenu objects and finds them through a per-thread map held by
 * wnd_thread_state. The map keeps permanent objects, added by Attach (which every Create and Load
 * member goes through), apart from temporary wrappers that FromHandle makes on demand and
 * DeleteTempMap discards. Detach is the only path that removes a permanent entry, and DestroyMenu
 * detaches before destroying, so the map never keeps a destroyed handle. find_menu_of_item
 * resolves an owner-drawn item id to the permanent object that owns it, and the two tracking
 * members publish the menu being tracked for that search while their modal call runs. Most other
 * members pass m_hMenu straight to the matching ANSI user function.
 */
#include "platform/mfc/menu.h"

#include <vector>

#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/mfc/wnd_thread_state.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

using platform::mfc::wnd_thread_state;

/// The chain of menus from `root` down to the one holding `id` directly (depth first, as
/// the menu functions search by command), or empty.
std::vector<HMENU> path_to_item(HMENU root, UINT id)
{
    // A count of -1 from a failed call skips the loop and returns an empty path. Example: root R
    // holds sub-menu S at position 1 and S holds item 42; the search recurses into S, S's loop
    // returns {S}, and R is put in front to give {R, S}. A sub-menu is searched before the items
    // after it, so when an id appears twice the first match in that order wins.
    int count = ::GetMenuItemCount(root);
    for (int i = 0; i < count; ++i) {
        // An entry that opens a sub-menu is never compared by id; only entries without one are.
        if (HMENU sub = ::GetSubMenu(root, i)) {
            std::vector<HMENU> path = path_to_item(sub, id);
            if (!path.empty()) {
                // Prepending each ancestor while the recursion unwinds keeps the path root first,
                // so the menu holding the item is last.
                path.insert(path.begin(), root);
                return path;
            }
        } else if (::GetMenuItemID(root, i) == id) {
            return { root };
        }
    }
    return {};
}

/// The innermost menu of the path with a permanent object: an owner-drawing menu draws its
/// sub-menus' items when they have no object of their own.
CMenu* permanent_on_path(const std::vector<HMENU>& path)
{
    // Walking from the end picks the deepest menu with a permanent object. For {R, S} with only R
    // attached, R is returned; if S is attached too, S wins.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (CMenu* menu = CMenu::FromHandlePermanent(*it))
            return menu;
    }
    // An empty path, meaning the id was not found, also gives null here.
    return nullptr;
}

} // namespace

namespace platform::mfc {

CMenu* find_menu_of_item(HWND hWnd, UINT nItemID)
{
    // The order of the roots sets the priority. The first root whose path yields a permanent
    // object wins, and later roots are not searched. A handle that appears twice only repeats the
    // same search.
    std::vector<HMENU> roots;
    if (HMENU measured = user::menu_being_measured())
        roots.push_back(measured);
    // tracking is non-null only while TrackPopupMenu or TrackPopupMenuEx is running on this
    // thread.
    if (CMenu* tracking = wnd_thread_state().tracking)
        roots.push_back(tracking->m_hMenu);
    if (HMENU tracked = user::tracked_menu())
        roots.push_back(tracked);
    // IsWindow keeps a handle of a destroyed window from reaching GetMenu.
    if (hWnd != nullptr && ::IsWindow(hWnd)) {
        if (HMENU bar = ::GetMenu(hWnd))
            roots.push_back(bar);
    }
    for (HMENU root : roots) {
        if (CMenu* menu = permanent_on_path(path_to_item(root, nItemID)))
            return menu;
    }
    // Null when no root holds the id, or when no menu on the first path found in any root has a
    // permanent object.
    return nullptr;
}

} // namespace platform::mfc

CMenu::~CMenu()
{
    // DestroyMenu returns at once when nothing is attached, so an object that was detached first
    // leaves its handle alive.
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    // Lookup order is permanent, then an existing temporary, then a new temporary. So two calls
    // for the same handle return the same object until the temporaries are deleted.
    if (hMenu == nullptr)
        return nullptr;
    auto& map = wnd_thread_state().menus;
    if (CMenu* permanent = map.find_permanent(hMenu))
        return permanent;
    if (CMenu* temporary = map.find_temporary(hMenu))
        return temporary;
    // The new wrapper is handed to the map through unique_ptr. Callers must not delete the
    // returned pointer or keep it past DeleteTempMap.
    auto wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = hMenu;
    return map.add_temporary(hMenu, std::move(wrapper));
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    if (hMenu == nullptr)
        return nullptr;
    return wnd_thread_state().menus.find_permanent(hMenu);
}

void CMenu::DeleteTempMap()
{
    wnd_thread_state().menus.delete_temporaries();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (hMenu == nullptr || m_hMenu != nullptr)
        return FALSE;
    auto& map = wnd_thread_state().menus;
    // Refusing a handle that already has a permanent object keeps at most one permanent object per
    // handle per thread, which FromHandlePermanent relies on.
    if (map.find_permanent(hMenu) != nullptr)
        return FALSE;
    map.set_permanent(hMenu, this);
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    // The handle is only unmapped, not destroyed. With m_hMenu null afterwards, the destructor no
    // longer destroys it.
    if (hMenu != nullptr)
        wnd_thread_state().menus.remove_permanent(hMenu, this);
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::CreateMenu()
{
    // When the user call fails and returns null, Attach reports FALSE.
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName)
{
    return Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    // MAKEINTRESOURCEA turns the numeric id into the pointer form LoadMenuA takes for integer
    // resource names.
    return LoadMenu(MAKEINTRESOURCEA(nIDResource));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    return Attach(::LoadMenuIndirectA(lpMenuTemplate));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // Detach runs first, so the map entry is gone and the object is empty whatever ::DestroyMenu
    // returns.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::InsertMenuItemA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

UINT CMenu::GetMenuItemCount() const
{
    // A failed count of -1 becomes 0xFFFFFFFF after the cast.
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call with no buffer returns the length without the terminator. For "Open", that is
    // 4, so the buffer gets 5 chars and the second call is given 5. With length 0, rString becomes
    // empty. The result is the stored string's length, not the API's.
    int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (length > 0)
        ::GetMenuStringA(m_hMenu, nIDItem, buffer.data(), length + 1, nFlags);
    rString = buffer.data();
    return rString.GetLength();
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // The previous state is returned, or -1 for an item that does not exist, which becomes
    // 0xFFFFFFFF.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos)
{
    // The member takes the flags first while GetMenuDefaultItem takes fByPos first, hence the
    // swapped order.
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    // A position without a sub-menu gives a null handle and so null. Otherwise the wrapper may be
    // temporary and must not be kept past DeleteTempMap.
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    auto& state = wnd_thread_state();
    // Saving the outer value lets a popup tracked from inside another tracking call restore the
    // first menu when it returns.
    CMenu* outer = state.tracking;
    state.tracking = this;
    // A null pWnd passes no owner; the reserved argument is 0.
    BOOL result = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd == nullptr ? nullptr : pWnd->m_hWnd, lpRect);
    state.tracking = outer;
    return result;
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    auto& state = wnd_thread_state();
    CMenu* outer = state.tracking;
    state.tracking = this;
    BOOL result = ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd == nullptr ? nullptr : pWnd->m_hWnd, lptpm);
    state.tracking = outer;
    return result;
}

// The base members do nothing, leaving the structure as the system passed it; menus that draw
// their own items override both.
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
