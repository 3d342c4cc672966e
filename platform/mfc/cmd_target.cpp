/*
 * Routes commands and window messages through chains of static message maps, each map naming its
 * base through pfnGetBaseMap. OnCmdMsg splits nCode into a message and a code, then walks this
 * object's map and then its bases. It either reports the first matching entry through
 * AFX_CMDHANDLERINFO or calls it with dispatch_command, which picks the member-pointer type from
 * the entry's signature. find_message_entry does the same walk for window messages and also
 * matches registered-message entries. The wait-cursor members share a per-thread depth counter, so
 * nested Begin and End pairs on one thread show one wait cursor.
 */
#include "platform/mfc/cmd_target.h"

#include "platform/mfc/cmd_ui.h"
#include "platform/win32/user/cursors.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

/// Nesting depth of BeginWaitCursor, and the cursor it replaced.
thread_local int t_wait_depth = 0;
thread_local HCURSOR t_cursor_before_wait = nullptr;

template <class Member>
Member as(AFX_PMSG pfn)
{
    // std::bit_cast reinterprets the stored AFX_PMSG as the handler's real member-pointer type; it
    // compiles only when both types have the same size, and the call is meaningful only when the
    // entry's signature names that type.
    return std::bit_cast<Member>(pfn);
}

} // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map holds only the End terminator and no base, so a chain walk that reaches it
    // stops here.
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, SCRIVLO_MSG_SIG(End), nullptr } };
    static const AFX_MSGMAP map = { nullptr, &entries[0] };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands carry their code whole; notifications and reflections pack the message into the
    // high word and the code into the low word.
    UINT message = WM_COMMAND;
    // For example, MAKELONG(n, WM_NOTIFY) gives message WM_NOTIFY and code n, while a value with a
    // zero high word stays a WM_COMMAND whose code is its low word.
    UINT code = static_cast<UINT>(nCode);
    if (nCode != CN_UPDATE_COMMAND_UI) {
        UINT packed = static_cast<UINT>(nCode);
        if (HIWORD(packed) != 0)
            message = HIWORD(packed);
        code = LOWORD(packed);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != SCRIVLO_MSG_SIG(End); ++entry) {
            // An entry matches only the same message and code with nID inside its inclusive id
            // range, so one entry can serve a block of ids; the first match, most derived map
            // first, wins.
            if (entry->nMessage != message || entry->nCode != code || nID < entry->nID || nID > entry->nLastID)
                continue;
            // In query mode the handler is recorded and TRUE returned without calling it;
            // CCmdUI::DoUpdate uses this to learn whether an item has a command handler.
            if (pHandlerInfo != nullptr) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pmf = entry->pfn;
                return TRUE;
            }
            // The handler's own result is returned at once, so a FALSE from it does not send the
            // walk on to the base maps.
            return platform::mfc::dispatch_command(this, nID, nCode, *entry, pExtra);
        }
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor()
{
    // The wait cursor is set on every call, but only the outermost call saves the cursor it
    // replaced; an inner call would otherwise save the wait cursor itself.
    HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    if (t_wait_depth++ == 0)
        t_cursor_before_wait = previous;
}

void CCmdTarget::EndWaitCursor()
{
    if (t_wait_depth == 0)
        return;
    // Only the last End restores the cursor, falling back to the arrow when none was saved; an
    // unmatched End is ignored, so the depth never goes below zero.
    if (--t_wait_depth == 0)
        ::SetCursor(t_cursor_before_wait != nullptr ? t_cursor_before_wait : ::LoadCursorA(nullptr, IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor()
{
    // Sets the wait cursor again while a wait is open, after something else changed the cursor;
    // with no open wait it does nothing.
    if (t_wait_depth > 0)
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

namespace platform::mfc {

const AFX_MSGMAP_ENTRY* find_message_entry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != SCRIVLO_MSG_SIG(End); ++entry) {
            if (entry->nMessage == registered_message_marker) {
                // The variable is read now: registration may happen after the map was built,
                // and a variable still 0 must not turn into a WM_NULL handler.
                UINT registered = *reinterpret_cast<const UINT*>(entry->nSig);
                if (registered != 0 && registered == message)
                    return entry;
                continue;
            }
            if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

BOOL dispatch_command(CCmdTarget* target, UINT id, int code, const AFX_MSGMAP_ENTRY& entry, void* extra)
{
    static_cast<void>(code);
    auto* notify = static_cast<AFX_NOTIFY*>(extra);
    switch (static_cast<Sig>(entry.nSig)) {
    case Sig::CmdVoid:
        (target->*as<void (CCmdTarget::*)()>(entry.pfn))();
        return TRUE;
    case Sig::CmdBool:
        return (target->*as<BOOL (CCmdTarget::*)()>(entry.pfn))();
    case Sig::CmdVoidId:
        (target->*as<void (CCmdTarget::*)(UINT)>(entry.pfn))(id);
        return TRUE;
    case Sig::CmdBoolId:
        return (target->*as<BOOL (CCmdTarget::*)(UINT)>(entry.pfn))(id);
    case Sig::CmdUpdate: {
        auto* ui = static_cast<CCmdUI*>(extra);
        // Cleared before the call so only a ContinueRouting from this handler counts; the update
        // counts as handled unless the handler asked to continue, and the flag is cleared again so
        // the next target starts fresh.
        ui->m_bContinueRouting = FALSE;
        (target->*as<void (CCmdTarget::*)(CCmdUI*)>(entry.pfn))(ui);
        BOOL handled = !ui->m_bContinueRouting;
        ui->m_bContinueRouting = FALSE;
        return handled;
    }
    case Sig::NotifyVoid:
        (target->*as<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry.pfn))(notify->pNMHDR, notify->pResult);
        return TRUE;
    case Sig::NotifyBool:
        return (target->*as<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry.pfn))(notify->pNMHDR, notify->pResult);
    case Sig::NotifyVoidId:
        (target->*as<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(entry.pfn))(id, notify->pNMHDR, notify->pResult);
        return TRUE;
    case Sig::NotifyBoolId:
        return (target->*as<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(entry.pfn))(id, notify->pNMHDR,
                                                                                     notify->pResult);
    default:
        // A window-message entry never matches a command lookup; nothing to call.
        return FALSE;
    }
}

} // namespace platform::mfc
