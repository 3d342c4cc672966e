#include "framework/ui/forward_app_message.h"

#include <vector>

#include "framework/ui/new_dialog.h"
#include "framework/ui/new_property_sheet.h"

namespace {

struct OwnedSearch {
    HWND hOwner;
    std::vector<HWND> found;
};

BOOL CollectOwnedDialogs(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<OwnedSearch*>(lParam);
    if (!::IsWindowVisible(hWnd) || ::GetWindow(hWnd, GW_OWNER) != pSearch->hOwner)
        return TRUE;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr &&
        (pWnd->IsKindOf(RUNTIME_CLASS(CNewDialog)) || pWnd->IsKindOf(RUNTIME_CLASS(CNewPropertySheet))))
        pSearch->found.push_back(hWnd);
    return TRUE;
}

} // namespace

BOOL ForwardAppMessageToOwnedDialogs(CWnd* pWnd, WPARAM wParam, LPARAM lParam)
{
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr)
        return FALSE;
    // The root of the parent chain, not of the owner chain: a sheet's page must not reach the
    // sheet itself through the window that owns the sheet.
    const HWND hOwner = (pWnd->GetStyle() & WS_CHILD) != 0 ? ::GetAncestor(pWnd->m_hWnd, GA_ROOT) : pWnd->m_hWnd;
    OwnedSearch search {hOwner, {}};
    if (search.hOwner == nullptr)
        return FALSE;
    ::EnumWindows(&CollectOwnedDialogs, reinterpret_cast<LPARAM>(&search));
    for (HWND hWnd : search.found) {
        // An earlier dialog may have closed a later one while it handled the message.
        if (!::IsWindowVisible(hWnd))
            continue;
        CWnd* pFound = CWnd::FromHandlePermanent(hWnd);
        if (auto* pSheet = dynamic_cast<CNewPropertySheet*>(pFound); pSheet != nullptr) {
            if (pSheet->ForwardAppMessage(wParam, lParam))
                return TRUE;
        } else if (auto* pDialog = dynamic_cast<CNewDialog*>(pFound); pDialog != nullptr) {
            if (pDialog->ForwardAppMessage(wParam, lParam))
                return TRUE;
        }
    }
    return FALSE;
}
