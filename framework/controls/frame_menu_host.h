#pragma once

// What a frame window offers the controls on it that show context menus: it prepares a pop-up
// menu in its own look (owner-drawn, command images, translated texts) and holds the menu being
// tracked, so that its owner-draw handlers find it.

#include "platform/mfc/mfc.h"

class CFrameMenuHost {
public:
    virtual ~CFrameMenuHost() = default;

    /// Prepares the menu for tracking; bTopLevel is non-zero for a menu bar's top level.
    virtual void PrepareMenu(CMenu* pMenu, BYTE bTopLevel) = 0;

    /// The menu being tracked for a control of this frame; null while none is.
    CMenu* m_pTrackedMenu = nullptr;
};
