#include "app/documents/text_dlg.h"

#include "app/documents/editor_margins.h"
#include "app/documents/paper_link.h"
#include "app/documents/text_document.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "framework/controls/my_tab_ctrl.h"
#include "resources/resource.h"

CHARRANGE g_TextDlgSelection {0, 0};

namespace {

/// The caption-bar items: "Zurück"; the text commands "Neu", "Öffnen", "Speichern", "Suchen",
/// "Bearbeiten" and "Format"; "Ausgabe" and "Info" in the right group.
const PageCommand g_aCommands[] = {
    {ID_PAGE_BACK, 0, 1},
    {0, 0, 0},
    {ID_FILE_NEW_DOCUMENT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_FILE_OPEN_DOCUMENT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_PAGE_SAVE, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_EDIT_FIND_TEXT, 0, 0},
    {0, 0, 0},
    {ID_EDIT_MENU, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_FORMAT_MENU, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_OUTPUT_MENU, PAGE_ITEM_ALIGN_RIGHT, 1},
    {ID_PAGE_INFO, PAGE_ITEM_ALIGN_RIGHT, 1},
};

/// The button bar: character formats, alignments, the text colours' menu and the placeholders'
/// menu, with gaps between the groups.
const UINT g_aButtons[] = {
    0, ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE, 0, ID_FORMAT_ALIGN_LEFT, ID_FORMAT_ALIGN_CENTER,
    ID_FORMAT_ALIGN_RIGHT, 0, IDR_EDITOR_COLOR_MENU, 0, IDR_EDITOR_PLACEHOLDER_MENU, 0,
};

/// The line drawn around the text control.
constexpr COLORREF kTextFrameColor = RGB(220, 220, 220);
constexpr LONG kTwipsPerPoint = 20;

} // namespace

BEGIN_MESSAGE_MAP(CTextDlg, CMainChildDlg2)
    ON_BN_CLICKED(IDC_EDITOR_RULER, &CTextDlg::OnRulerDrag)
    ON_BN_CLICKED(IDC_PAPER_LINK, &CTextDlg::OnPaperLink)
    ON_NOTIFY(EN_SELCHANGE, IDC_EDITOR_TEXT, &CTextDlg::OnSelChange)
    ON_CBN_SELCHANGE(IDC_EDITOR_FONT_BOX, &CTextDlg::OnFontChange)
    ON_CBN_SELCHANGE(IDC_EDITOR_SIZE_BOX, &CTextDlg::OnSizeChange)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()

    ON_COMMAND(ID_FORMAT_BOLD, &CTextDlg::OnBold)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_BOLD, &CTextDlg::OnUpdateBold)
    ON_COMMAND(ID_FORMAT_ITALIC, &CTextDlg::OnItalic)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_ITALIC, &CTextDlg::OnUpdateItalic)
    ON_COMMAND(ID_FORMAT_UNDERLINE, &CTextDlg::OnUnderline)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_UNDERLINE, &CTextDlg::OnUpdateUnderline)
    ON_COMMAND(ID_FORMAT_ALIGN_LEFT, &CTextDlg::OnAlignLeft)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_ALIGN_LEFT, &CTextDlg::OnUpdateAlignLeft)
    ON_COMMAND(ID_FORMAT_ALIGN_CENTER, &CTextDlg::OnAlignCenter)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_ALIGN_CENTER, &CTextDlg::OnUpdateAlignCenter)
    ON_COMMAND(ID_FORMAT_ALIGN_RIGHT, &CTextDlg::OnAlignRight)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_ALIGN_RIGHT, &CTextDlg::OnUpdateAlignRight)
    ON_COMMAND(ID_EDIT_TEXT_COLOR, &CTextDlg::OnTextColorDialog)
    ON_COMMAND_RANGE(ID_TEXT_BLACK, ID_TEXT_BLUE, &CTextDlg::OnTextColor)
    ON_COMMAND(ID_EDIT_PARAGRAPH, &CTextDlg::OnParagraph)
    ON_COMMAND(ID_EDIT_COPY_TEXT, &CTextDlg::OnCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY_TEXT, &CTextDlg::OnUpdateSelection)
    ON_COMMAND(ID_EDIT_CUT_TEXT, &CTextDlg::OnCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT_TEXT, &CTextDlg::OnUpdateSelection)
    ON_COMMAND(ID_EDIT_DELETE_TEXT, &CTextDlg::OnDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE_TEXT, &CTextDlg::OnUpdateSelection)
    ON_COMMAND(ID_EDIT_PASTE_TEXT, &CTextDlg::OnPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_TEXT, &CTextDlg::OnUpdatePaste)
    ON_COMMAND(ID_EDIT_UNDO_TEXT, &CTextDlg::OnUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_TEXT, &CTextDlg::OnUpdateUndo)
    ON_COMMAND(ID_EDIT_SELECT_ALL_TEXT, &CTextDlg::OnSelectAll)
    ON_COMMAND(ID_EDIT_INSERT_DATE, &CTextDlg::OnInsertDate)
    ON_COMMAND(ID_EDIT_INSERT_PICTURE, &CTextDlg::OnInsertPicture)
    ON_COMMAND(ID_EDIT_FIND_TEXT, &CTextDlg::OnFind)
    ON_COMMAND(ID_EDIT_FIND_NEXT_TEXT, &CTextDlg::OnFindNext)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_NEXT_TEXT, &CTextDlg::OnUpdateAlways)
    // The drop-downs of "Bearbeiten" and "Format" have no command of their own to enable them.
    ON_UPDATE_COMMAND_UI(ID_EDIT_MENU, &CTextDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_MENU, &CTextDlg::OnUpdateAlways)
    // One entry per placeholder: the ids between them are other commands.
    ON_COMMAND_RANGE(ID_INSERT_CUSTOMER_NUMBER, ID_INSERT_CUSTOMER_NUMBER, &CTextDlg::OnPlaceholder)
    ON_COMMAND_RANGE(ID_INSERT_COMPANY, ID_INSERT_COUNTRY, &CTextDlg::OnPlaceholder)
    ON_COMMAND_RANGE(ID_INSERT_COMPANY_LINE, ID_INSERT_COMPANY_LINE, &CTextDlg::OnPlaceholder)
    ON_COMMAND_RANGE(ID_INSERT_SALUTATION, ID_INSERT_LAST_NAME, &CTextDlg::OnPlaceholder)
    ON_COMMAND_RANGE(ID_INSERT_DATE_FIELD, ID_INSERT_DATE_FIELD, &CTextDlg::OnPlaceholder)
    ON_COMMAND(ID_INSERT_ADDRESS, &CTextDlg::OnAddress)
    ON_PAGE_OUTPUT_RELAYS(CTextDlg)
END_MESSAGE_MAP()

CTextDlg::CTextDlg() : CMainChildDlg2(IDD_TEXT_PAGE)
{
    // The template's text control is of the rich-edit class, which must exist before the page.
    AfxInitRichEdit2();
    AddCommands(g_aCommands);
}

CTextDlg::~CTextDlg() = default;

BOOL CTextDlg::OnInitDialog()
{
    CMainChildDlg2::OnInitDialog();
    SetCommandImage(ID_OUTPUT_MENU, IDR_OUTPUT_MENU);
    SetCommandImage(ID_EDIT_MENU, IDR_EDITOR_EDIT_MENU);
    SetCommandImage(ID_FORMAT_MENU, IDR_EDITOR_FORMAT_MENU);

    m_ButtonBar.SubclassDlgItem(IDC_EDITOR_BUTTON_BAR, this);
    m_ButtonBar.SetButtons(g_aButtons);
    m_ButtonBar.AddToolTips(&m_ToolTip, this);

    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS))) {
        pTabs->m_nCurTab = SHELL_PAGE_EDITOR;
        pTabs->Invalidate();
    }

    CStammdaten settings;
    const CString strDefFont = settings.GetDefFont();
    CClientDC screen(nullptr);
    m_FontBox.SubclassDlgItem(IDC_EDITOR_FONT_BOX, this);
    m_FontBox.FillFamilies(&screen);
    if (m_FontBox.GetCount() > 0 && m_FontBox.SelectFace(strDefFont) < 0)
        m_FontBox.SetCurSel(0);
    m_SizeBox.SubclassDlgItem(IDC_EDITOR_SIZE_BOX, this);
    m_FontBox.FillSizes(&screen, &m_SizeBox);

    m_Text.Setup(this);
    m_Text.SetDefaultFont(strDefFont, settings.GetDefFontSize());
    ShowPaperLink(*this);

    CTextDocument& document = *GetCurrentDocument();
    GetEditorMarginsMm(document.m_data.m_papier, m_nLeftMarginMm, m_nRightMarginMm);
    m_Text.SetMargins(m_nLeftMarginMm, m_nRightMarginMm);
    // A stored body brings its own indents; an empty one keeps those just set.
    m_Text.StreamInRtf(&document.m_body);
    m_Text.m_contextMenu = IDR_EDITOR_CONTEXT_MENU;

    const LONG nLength = m_Text.GetTextLength();
    if ((g_TextDlgSelection.cpMin != 0 || g_TextDlgSelection.cpMax != 0) && g_TextDlgSelection.cpMin < nLength
        && g_TextDlgSelection.cpMax < nLength)
        m_Text.SetSel(g_TextDlgSelection);

    m_Text.UpdateRuler();
    m_Text.m_ruler.m_leftMargin = m_nLeftMarginMm;
    m_Text.m_ruler.m_rightMargin = m_nRightMarginMm;
    m_Text.m_ruler.Invalidate();
    // The size box holds no selection yet, and a stored letter may start in another face.
    SyncBoxes();
    // The caret belongs in the text, so that typing starts at once.
    m_Text.SetFocus();
    return FALSE;
}

BOOL CTextDlg::SyncToDocument()
{
    if (m_Text.GetSafeHwnd() == nullptr || !m_Text.GetModify())
        return TRUE;
    CTextDocument& document = *GetCurrentDocument();
    if (!m_Text.StreamOutRtf(&document.m_body))
        return FALSE;
    document.m_modified = TRUE;
    return TRUE;
}

BOOL CTextDlg::IsTextModified() const
{
    return m_Text.GetSafeHwnd() != nullptr && m_Text.GetModify();
}

BOOL CTextDlg::PreTranslateMessage(MSG* pMsg)
{
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.RelayEvent(pMsg);
    // A tab typed anywhere on the page belongs in the text; no control moves the focus with it.
    if (pMsg->message == WM_CHAR && pMsg->wParam == '\t' && m_Text.GetSafeHwnd() != nullptr) {
        m_Text.ReplaceSel("\t", TRUE);
        return TRUE;
    }
    return CMainChildDlg2::PreTranslateMessage(pMsg);
}

void CTextDlg::OnIdleUpdate()
{
    UpdateDialogControls(this, FALSE);
    m_ButtonBar.UpdateCommandUI(this);
}

void CTextDlg::OnRulerDrag()
{
    m_Text.ApplyRulerDrag();
}

void CTextDlg::OnPaperLink()
{
    if (!ChoosePaper(*this))
        return;
    // The new stationery's margins are shown for orientation; the text keeps its indents.
    GetEditorMarginsMm(GetCurrentDocument()->m_data.m_papier, m_nLeftMarginMm, m_nRightMarginMm);
    m_Text.m_ruler.m_leftMargin = m_nLeftMarginMm;
    m_Text.m_ruler.m_rightMargin = m_nRightMarginMm;
    m_Text.m_ruler.Invalidate();
}

void CTextDlg::OnSelChange(NMHDR*, LRESULT* pResult)
{
    m_Text.UpdateRuler();
    SyncBoxes();
    m_Text.SyncRulerScroll();
    *pResult = 0;
}

void CTextDlg::SyncBoxes()
{
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    m_Text.GetSelectionCharFormat(cf);
    // A mixed face is no face: it matches only a box without a selection.
    const CString strFace = (cf.dwMask & CFM_FACE) != 0 ? CString(cf.szFaceName) : CString();
    CString strShown;
    if (m_FontBox.GetCurSel() >= 0)
        m_FontBox.GetLBText(m_FontBox.GetCurSel(), strShown);
    if (strFace != strShown) {
        const int nItem = strFace.IsEmpty() ? -1 : m_FontBox.SelectFace(strFace);
        if (nItem >= 0) {
            CClientDC screen(nullptr);
            m_FontBox.FillSizes(&screen, &m_SizeBox);
        } else if (!strShown.IsEmpty()) {
            // A face that is not installed, or several: no item, and the sizes of no face.
            m_FontBox.SetCurSel(-1);
            m_SizeBox.FillStandardSizes();
        }
    }
    // Only an exact size is claimed; a mixed one selects nothing.
    const int nPoints = (cf.dwMask & CFM_SIZE) != 0 ? int(cf.yHeight / kTwipsPerPoint) : -1;
    if (m_SizeBox.GetSelectedSize() != nPoints)
        m_SizeBox.SelectSize(nPoints);
}

void CTextDlg::OnFontChange()
{
    CClientDC screen(nullptr);
    m_FontBox.FillSizes(&screen, &m_SizeBox);
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    m_Text.GetSelectionCharFormat(cf);
    // A mixed size selects no size, and then only the face changes, so every size is kept.
    m_SizeBox.SelectSize((cf.dwMask & CFM_SIZE) != 0 ? long(cf.yHeight / kTwipsPerPoint) : -1);
    m_Text.SetSelectionFont(m_FontBox.GetSelectedFont(), m_SizeBox.GetSelectedSize());
    m_Text.SetFocus();
}

void CTextDlg::OnSizeChange()
{
    const int nPoints = m_SizeBox.GetSelectedSize();
    if (nPoints >= 0)
        m_Text.SetSelectionFont(nullptr, nPoints);
    m_Text.SetFocus();
}

void CTextDlg::OnSize(UINT nType, int cx, int cy)
{
    CMainChildDlg2::OnSize(nType, cx, cy);
    // The frame lines follow the text control, which the base has just moved.
    Invalidate();
}

BOOL CTextDlg::OnEraseBkgnd(CDC* pDC)
{
    CMainChildDlg2::OnEraseBkgnd(pDC);
    if (m_Text.GetSafeHwnd() == nullptr)
        return TRUE;
    CRect rc;
    m_Text.GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.InflateRect(1, 1);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), kTextFrameColor);
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, kTextFrameColor);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), kTextFrameColor);
    return TRUE;
}

void CTextDlg::OnDestroy()
{
    if (m_Text.GetSafeHwnd() != nullptr) {
        m_Text.GetSel(g_TextDlgSelection);
        SyncToDocument();
    }
    CMainChildDlg2::OnDestroy();
}
