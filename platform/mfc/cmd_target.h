#pragma once

// CCmdTarget: an object with a message map that commands are routed to. Windows, the
// application and its threads are command targets.

#include "platform/mfc/afx_ids.h"
#include "platform/mfc/message_map.h"
#include "platform/mfc/object.h"
#include "platform/win32/controls/common_controls.h"
#include "platform/win32/user/messages.h"

class CCmdUI;
class CWnd;

/// Filled by OnCmdMsg when it is asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

/// pExtra of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

/// The root of every class that handles commands through a message map.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    /// Looks for a handler of the command id in this object's map and its bases. nCode is
    /// CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra is the CCmdUI), a control notification code, or
    /// MAKELONG(notify code, WM_NOTIFY) (pExtra is an AFX_NOTIFY). With pHandlerInfo the handler
    /// is only reported, not called. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    /// The wait cursor while a long operation runs; calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    friend class CWnd;
};

namespace platform::mfc {

/// The first entry of a map chain (this map, then its bases) that handles a window message, or
/// null. Registered-message entries match while their variable holds the message.
const AFX_MSGMAP_ENTRY* find_message_entry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

/// Calls a command entry's handler as CCmdTarget::OnCmdMsg does; TRUE when the command counts
/// as handled.
BOOL dispatch_command(CCmdTarget* target, UINT id, int code, const AFX_MSGMAP_ENTRY& entry, void* extra);

} // namespace platform::mfc
