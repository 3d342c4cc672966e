#pragma once

// The base of the program's pages. It knows none of them and no document: every page template
// carries the tab header IDC_PAGE_TABS, whose tab index is the page id (page_ids.h), and the
// coloured line IDC_PAGE_LINE under it. A page calls OnInitDialog of this class first, then
// selects its own tab, and chains its message map to this class's, which holds the tab header's
// handler.

#include <span>

#include "framework/ui/main_child_dlg.h"
#include "platform/mfc/mfc.h"

/// One caption-bar item of a page: its command (0 for a separator), style word and icon-only flag.
struct PageCommand {
    UINT nCommand;
    UINT nStyle;
    UINT nIconOnly;
};

class CMainChildDlg2 : public CMainChildDlg {
    DECLARE_DYNAMIC(CMainChildDlg2)

public:
    explicit CMainChildDlg2(UINT nTemplateId, CWnd* pParent = nullptr);

    /// Keeps the tab header and the line out of the background paint.
    void DrawBackground(CDC* pDC, CRect rcClip) override;

protected:
    BOOL OnInitDialog() override;
    /// Appends the page's caption-bar items in their order.
    void AddCommands(std::span<const PageCommand> commands);

    /// A tab of another page than the current one shows that page, remembering this one for
    /// "Zurück".
    afx_msg void OnTabSelected();
    /// An output command goes to the main window as the frame command it stands for.
    afx_msg void OnOutputCommand(UINT nID);
    /// Enabled while the main window handles the frame command.
    afx_msg void OnUpdateOutputCommand(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

/// The message-map entries of a page that relays the output commands (print, PDF, PDF by mail,
/// hand-off) to the main window. One entry per command: the frame's own commands lie between them.
#define ON_PAGE_OUTPUT_RELAYS(theClass)                                                             \
    ON_COMMAND_RANGE(ID_PAGE_PRINT, ID_PAGE_PRINT, &theClass::OnOutputCommand)                      \
    ON_COMMAND_RANGE(ID_PAGE_SAVE_PDF, ID_PAGE_SAVE_PDF, &theClass::OnOutputCommand)                \
    ON_COMMAND_RANGE(ID_PAGE_PDF_MAIL, ID_PAGE_PDF_MAIL, &theClass::OnOutputCommand)                \
    ON_COMMAND_RANGE(ID_PAGE_HAND_OFF, ID_PAGE_HAND_OFF, &theClass::OnOutputCommand)                \
    ON_UPDATE_COMMAND_UI_RANGE(ID_PAGE_PRINT, ID_PAGE_PRINT, &theClass::OnUpdateOutputCommand)      \
    ON_UPDATE_COMMAND_UI_RANGE(ID_PAGE_SAVE_PDF, ID_PAGE_SAVE_PDF, &theClass::OnUpdateOutputCommand) \
    ON_UPDATE_COMMAND_UI_RANGE(ID_PAGE_PDF_MAIL, ID_PAGE_PDF_MAIL, &theClass::OnUpdateOutputCommand) \
    ON_UPDATE_COMMAND_UI_RANGE(ID_PAGE_HAND_OFF, ID_PAGE_HAND_OFF, &theClass::OnUpdateOutputCommand)

/// The frame command that a page's output command stands for; 0 for any other command.
UINT FrameCommandOfPageCommand(UINT nPageCommand);
/// Posts the frame command of a page's output command to the main window, with lParam 0. FALSE
/// when the command is not an output command or there is no main window.
BOOL RelayToMainFrame(UINT nPageCommand);
