#pragma once

// The dimming overlays as window objects, and the stack of them that nested modal dialogs push
// and pop: only the newest overlay shows.

#include "framework/base/rect_array.h"
#include "platform/mfc/mfc.h"

/// One overlay over the main window (see dark_overlay.h for its window).
class CDarkWnd : public CWnd {
    DECLARE_DYNCREATE(CDarkWnd)

public:
    CDarkWnd() = default;

    /// TRUE at once when the window exists. Otherwise creates the overlay over the main window's
    /// rectangle, owned by pOwner (NULL: the main window), on top and shown without activation.
    /// FALSE when it cannot be made (no main window, say); the object then dims nothing.
    BOOL Create(CWnd* pOwner);
    // The window's own Create stays callable beside the overlay's.
    using CWnd::Create;

    /// Areas of the main window left undimmed, in screen coordinates; set before Create.
    CRectArray m_rcCutOuts;
};

/// The process-wide stack of overlays, newest last; it owns them.
class CDarkWndStack {
public:
    /// Creates an overlay for pOwner and puts it on the stack. On success the overlay below is
    /// hidden. On failure the entry is kept without a window, so that pushes and pops stay paired,
    /// and the result is FALSE.
    static BOOL Push(CWnd* pOwner);
    /// Removes the newest overlay, shows the one below (without activating it) and brings the
    /// removed overlay's owner to the top. FALSE when the stack is empty.
    static BOOL Pop();
    /// Removes one given overlay wherever it stands; removing the newest acts as Pop. FALSE when
    /// it is not on the stack. A dialog removes exactly the overlay it pushed this way.
    static BOOL Remove(CDarkWnd* pDarkWnd);
    /// Destroys and deletes every overlay.
    static void RemoveAll();
    /// The newest overlay, or NULL.
    static CDarkWnd* GetTop();
    static int GetCount();
};
