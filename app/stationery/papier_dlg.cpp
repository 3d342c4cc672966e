#include "app/stationery/papier_dlg.h"

#include "app/contacts/sibling_folders.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/stationery/papier.h"
#include "app/stationery/sibling_stationery.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/file_error.h"
#include "framework/base/markup_escape.h"
#include "framework/base/program_folders.h"
#include "framework/base/ui_language.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/popup_menu_list.h"
#include "framework/ui/html_text_ctrl.h"

int g_PapierSlot = 0;

namespace {

/// The caption-bar items of the page: command, style word and icon-only flag.
const PageCommand g_aCommands[] = {
    {ID_PAGE_BACK, 0, 1},
    {0, 0, 0},
    {ID_STATIONERY_EDIT, 0, 0},
    {0, 0, 0},
    {ID_STATIONERY_COPY_MENU, 0, 0},
    {0, PAGE_ITEM_ALIGN_RIGHT, 0},
    {ID_FILE_PRINT_DOCUMENT, PAGE_ITEM_ALIGN_RIGHT, 1},
    {ID_PAGE_INFO, PAGE_ITEM_ALIGN_RIGHT, 1},
};

/// What the title reports in m_nArrow when it sends its command.
constexpr int kTitleLink = -1;
constexpr int kPreviousArrow = 0;
constexpr int kNextArrow = 1;

/// The captions under the previews, in tenths of a point; the DPI reduction stops at the minimum.
constexpr int kCaptionFontSize = 110;
constexpr int kCaptionFontMinimum = 100;
/// The frame the previews draw round each page.
constexpr COLORREF kPreviewFrame = RGB(190, 190, 190);
/// The slot list opens this far below the link's text.
constexpr int kSlotMenuGap = 4;

/// TRUE for a contact source that reads its stationery from an invoicing program, where an edit
/// of the own file would never be read back.
BOOL IsReadFromSibling(int nContactTyp)
{
    switch (nContactTyp) {
    case PAPIER_SOURCE_BELVANO7:
    case PAPIER_SOURCE_BELVANO8:
    case PAPIER_SOURCE_BELVANO9:
    case PAPIER_SOURCE_BELVANO10:
    case PAPIER_SOURCE_BELVANO11:
        return TRUE;
    default:
        return FALSE;
    }
}

/// The Belvano versions whose stationery the page's "Kopieren" button copies.
constexpr int kFirstOfferedVersion = 3;
constexpr int kLastOfferedVersion = 6;

/// Puts one page of the slot into its preview's document and shows it.
void ShowSlotPage(CNewDCPreview& preview, CPageDocument& document, int nPage)
{
    document.Clear();
    GetPapier(g_PapierSlot)->DrawOnPage(&document, nPage);
    document.m_crFrame = kPreviewFrame;
    preview.m_nPage = 0;
    if (preview.m_hWnd != nullptr)
        preview.Invalidate();
}

} // namespace

UINT SiblingStationeryOffer(BOOL bGremvoKnown, BOOL bGremvoStationery, int nSiblingVersion, BOOL bOfferPending)
{
    if (bGremvoKnown && bGremvoStationery)
        return bOfferPending ? ID_COPY_GREMVO : 0;
    if (bOfferPending && nSiblingVersion >= kFirstOfferedVersion && nSiblingVersion <= kLastOfferedVersion)
        return IDC_PAPIER_COPY;
    return 0;
}

BEGIN_MESSAGE_MAP(CPapierDlg, CMainChildDlg2)
    ON_BN_CLICKED(IDC_PAPIER_TITLE, &CPapierDlg::OnTitleClick)
    ON_BN_CLICKED(IDC_PAPER_LINK, &CPapierDlg::OnChooseSlot)
    ON_COMMAND(ID_STATIONERY_EDIT, &CPapierDlg::OnEdit)
    ON_UPDATE_COMMAND_UI(ID_STATIONERY_EDIT, &CPapierDlg::OnUpdateEdit)
    ON_UPDATE_COMMAND_UI(ID_STATIONERY_COPY_MENU, &CPapierDlg::OnUpdateEdit)
    ON_COMMAND(ID_FILE_PRINT_DOCUMENT, &CPapierDlg::OnPrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_DOCUMENT, &CPapierDlg::OnUpdatePrint)
    // The copy commands' ids lie apart, among other commands: one entry each.
    ON_COMMAND_RANGE(ID_COPY_BELVANO3, ID_COPY_BELVANO3, &CPapierDlg::OnCopyCommand)
    ON_COMMAND_RANGE(ID_COPY_BELVANO4, ID_COPY_BELVANO4, &CPapierDlg::OnCopyCommand)
    ON_COMMAND_RANGE(ID_COPY_BELVANO5, ID_COPY_BELVANO5, &CPapierDlg::OnCopyCommand)
    ON_COMMAND_RANGE(ID_COPY_BELVANO6, ID_COPY_BELVANO6, &CPapierDlg::OnCopyCommand)
    ON_COMMAND_RANGE(ID_COPY_BELVANO7, ID_COPY_BELVANO7, &CPapierDlg::OnCopyCommand)
    ON_COMMAND_RANGE(ID_COPY_BELVANO9, ID_COPY_BELVANO9, &CPapierDlg::OnCopyCommand)
    ON_COMMAND_RANGE(ID_COPY_GREMVO, ID_COPY_GREMVO, &CPapierDlg::OnCopyCommand)
    ON_BN_CLICKED(IDC_PAPIER_COPY, &CPapierDlg::OnCopyOffer)
END_MESSAGE_MAP()

CPapierDlg::CPapierDlg() : CMainChildDlg2(IDD)
{
    AddCommands(g_aCommands);
}

CPapierDlg::~CPapierDlg() = default;

BOOL CPapierDlg::OnInitDialog()
{
    CMainChildDlg2::OnInitDialog();
    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS))) {
        pTabs->m_nCurTab = SHELL_PAGE_STATIONERY;
        pTabs->Invalidate();
    }
    SetCommandImage(ID_STATIONERY_COPY_MENU, IDR_STATIONERY_COPY_MENU);
    if (auto* pTitle = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_PAPIER_TITLE))) {
        pTitle->m_bShowArrows = TRUE;
        pTitle->Invalidate();
    }
    for (const int nId : {IDC_PAPIER_FIRST_CAPTION, IDC_PAPIER_NEXT_CAPTION})
        if (auto* pCaption = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(nId)))
            pCaption->m_nHeadingSize = UnscaleForDpiMin(kCaptionFontSize, kCaptionFontMinimum);

    // Each pane shows its page at the full width and scrolls it, as a page is taller than wide.
    const struct {
        CNewDCPreview& preview;
        int nId;
        CPageDocument& document;
    } panes[] = {{m_FirstPreview, IDC_PAPIER_FIRST_PAGE, m_FirstPage}, {m_NextPreview, IDC_PAPIER_NEXT_PAGES, m_NextPage}};
    for (const auto& pane : panes) {
        if (!pane.preview.SubclassDlgItem(pane.nId, this))
            continue;
        pane.preview.ModifyStyle(0, WS_VSCROLL);
        pane.preview.m_pDocument = &pane.document;
        pane.preview.m_bScrolling = TRUE;
    }

    ReloadPapierSlots();
    TellPaperLinkChanged();
    UpdateData(FALSE);
    Refresh();
    OfferSiblingStationery();
    return TRUE;
}

void CPapierDlg::OfferSiblingStationery()
{
    CStammdaten settings;
    const UINT nCommand = SiblingStationeryOffer(!GetGremvoPath("").IsEmpty(), HasGremvoStationery(),
                                                 FindSiblingStationery(), settings.GetPapierHinweis() != 0);
    if (nCommand == 0)
        return;
    settings.SetInt("PapierHinweis", 0);
    PostMessage(WM_COMMAND, nCommand);
}

void CPapierDlg::Refresh()
{
    const CString strName = EscapeMarkup(PapierDisplayName(g_PapierSlot));
    CString strTitle;
    if (IsReadFromSibling(g_ContactTyp))
        strTitle = "<h1>" + strName;
    else
        FormatResourceString(strTitle, IDS_PAPIER_TITLE, static_cast<const char*>(strName));
    if (CWnd* pTitle = GetDlgItem(IDC_PAPIER_TITLE)) {
        pTitle->SetWindowText(strTitle);
        pTitle->Invalidate();
    }
    ShowSlotPage(m_FirstPreview, m_FirstPage, 1);
    ShowSlotPage(m_NextPreview, m_NextPage, 2);
}

void CPapierDlg::TellPaperLinkChanged()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->SendMessage(WM_COMMAND, ID_PAPER_LINK_CHANGED, reinterpret_cast<LPARAM>(m_hWnd));
}

void CPapierDlg::OnTitleClick()
{
    auto* pTitle = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(IDC_PAPIER_TITLE));
    if (pTitle == nullptr)
        return;
    switch (pTitle->m_nArrow) {
    case kTitleLink:
        // Posted, so that a title without its link (editing not offered) is refused by the
        // command's update handler.
        PostMessage(WM_COMMAND, ID_STATIONERY_EDIT);
        break;
    case kPreviousArrow:
        if (g_PapierSlot > 0) {
            --g_PapierSlot;
            Refresh();
        }
        break;
    case kNextArrow:
        if (g_PapierSlot < PapierSlotCount - 1) {
            ++g_PapierSlot;
            Refresh();
        }
        break;
    default:
        break;
    }
}

void CPapierDlg::OnChooseSlot()
{
    CWnd* pLink = GetDlgItem(IDC_PAPER_LINK);
    if (pLink == nullptr)
        return;
    PopupMenuList list;
    for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot)
        list.AddItem(PapierDisplayName(nSlot), UINT(nSlot + 1));

    // Right-aligned under the end of the link's text; at the control's corner while it has none.
    CPoint pt(0, 0);
    CRect rcText;
    if (auto* pText = dynamic_cast<CHtmlTextCtrl*>(pLink); pText != nullptr && pText->GetLinkRect(0, &rcText))
        pt = CPoint(rcText.right, rcText.bottom + kSlotMenuGap);
    pLink->ClientToScreen(&pt);

    int nValue = g_PapierSlot + 1;
    if (!list.Track(&nValue, this, TPM_RIGHTALIGN, POPUP_MENU_NO_ICONS, pt.x, pt.y))
        return;
    if (nValue < 1 || nValue > PapierSlotCount)
        return;
    g_PapierSlot = nValue - 1;
    Refresh();
    TellPaperLinkChanged();
}

void CPapierDlg::OnEdit()
{
    const int nSlot = g_PapierSlot;
    CPapier& papier = *GetPapier(nSlot);
    if (!papier.Load(nSlot))
        return;
    if (!papier.RunEditor(this)) {
        papier.Load(nSlot);
        return;
    }
    CString strFileName;
    strFileName.Format("papier%d.txt", nSlot);
    const CString strPath = DataFolderFile(strFileName);
    if (!papier.Save(nSlot))
        ShowFileError(strPath);
    Refresh();
    UpdateData(FALSE);
    TellPaperLinkChanged();
}

void CPapierDlg::OnUpdateEdit(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsReadFromSibling(g_ContactTyp));
}

void CPapierDlg::OnPrint()
{
    CPapier& papier = *GetPapier(g_PapierSlot);
    if (!papier.Load(g_PapierSlot))
        return;
    CPageDocument document;
    papier.DrawOnPage(&document, 1);
    document.Print(FALSE, this);
}

void CPapierDlg::OnUpdatePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
