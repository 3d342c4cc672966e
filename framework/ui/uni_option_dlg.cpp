/*
 * Sets up the option page's menu and command groups, and at init looks through the template's
 * children for the option list. A child counts when its class is "Button" and its caption starts
 * with "<optionctrl>". If that child is attached to a COptionCtrl object, it gets the theme's
 * option icons and its own fonts. The language command hands over to ChooseProgramLanguage.
 */
#include "framework/ui/uni_option_dlg.h"

#include "framework/controls/option_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/choose_program_language.h"

namespace {

constexpr char kOptionTag[] = "<optionctrl>";

} // namespace

BEGIN_MESSAGE_MAP(CUniOptionDlg, CMainChildDlg)
    ON_COMMAND(ID_CHOOSE_LANGUAGE, &CUniOptionDlg::OnChooseLanguage)
END_MESSAGE_MAP()

CUniOptionDlg::CUniOptionDlg() : CMainChildDlg(IDD)
{
    m_MenuId = IDR_OPTION_PAGE_MENU;
    m_CmdGroup1.Add(ID_PAGE_BACK);
    m_CmdGroup2.Add(0);
    m_CmdGroup3.Add(0);
}

BOOL CUniOptionDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        char szClass[8] = {};
        ::GetClassNameA(pChild->m_hWnd, szClass, sizeof szClass);
        CString strCaption;
        pChild->GetWindowText(strCaption);
        // sizeof kOptionTag counts the terminator, so 13 - 1 = 12 characters are compared. Each
        // match overwrites the id, so the last one wins; with no match the id keeps its initial
        // value.
        if (CString(szClass).CompareNoCase("Button") == 0 && strCaption.Left(int(sizeof kOptionTag) - 1) == kOptionTag)
            m_nOptionCtrlId = static_cast<UINT>(pChild->GetDlgCtrlID());
    }
    // FromHandlePermanent finds only a window already attached to an MFC object, so the IsKindOf
    // test sees the real class before the cast.
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(m_nOptionCtrlId)));
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(COptionCtrl))) {
        auto* pOptions = static_cast<COptionCtrl*>(pWnd);
        pOptions->m_nImageStrip = GetThemeResourceId(THEME_RES_OPTION_ICONS);
        pOptions->m_bOwnFonts = TRUE;
    }
    return TRUE;
}

void CUniOptionDlg::OnChooseLanguage()
{
    ChooseProgramLanguage(this);
}
