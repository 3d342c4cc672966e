/*
 * Writes an update handler's answers into the bar's per-slot flag arrays and sets m_bChanged only
 * when a flag really moves, so the bar repaints just then. A null bar or an out-of-range slot
 * ignores every call.
 */
#include "framework/controls/my_i_cmd_ui.h"

#include "framework/controls/my_image_button.h"

CMyImageButton* CMyICmdUI::Bar() const
{
    return m_nSlot >= 0 && m_nSlot < CMyImageButton::kMaxSlots ? m_pButton : nullptr;
}

void CMyICmdUI::Store(BOOL& rFlag, BOOL bValue)
{
    if (rFlag != bValue) {
        rFlag = bValue;
        m_bChanged = TRUE;
    }
}

void CMyICmdUI::Enable(BOOL bOn)
{
    if (CMyImageButton* pBar = Bar(); pBar != nullptr)
        Store(pBar->m_bDisabled[static_cast<size_t>(m_nSlot)], !bOn);
}

void CMyICmdUI::SetCheck(int nCheck)
{
    if (CMyImageButton* pBar = Bar(); pBar != nullptr)
        Store(pBar->m_bChecked[static_cast<size_t>(m_nSlot)], nCheck > 0);
}
