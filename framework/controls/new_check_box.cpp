/*
 * Draws an owner-drawn check box with two or three states and exchanges its state with dialog
 * data. A click advances m_nState, repaints the control and posts a WM_COMMAND to the parent.
 * DrawItem removes the caption's tags to choose the font and colour, loads the themed image list
 * once at the height of the caption font, then draws the image cell for the state and the text
 * after it. DDX_NewCheck sends UM_ISNEWCHECKBOX to confirm the control answers, then copies
 * m_nState to or from the dialog variable.
 */
#include "framework/controls/new_check_box.h"

#include <algorithm>

#include "framework/base/x_font.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

namespace {

/// Tenths of a point.
constexpr int kCaptionFontSize = 90;
/// The image size until the first draw measures the text.
constexpr int kInitialImageSize = 13;
/// Image cells: the state plus this base.
constexpr int kEnabledImageBase = 6;
// The enabled cells are 6 to 8 and the disabled cells 3 to 5, one per state.
constexpr int kDisabledImageBase = 3;
constexpr int kStateCount = 3;

constexpr char kHeadingTag[] = "<h1>";
constexpr char kBoldTag[] = "<b>";
constexpr char kAccentTag[] = "<blue>";

/// Removes every occurrence of the tag; TRUE when there was one.
BOOL TakeTag(CString& strText, LPCSTR lpszTag) { return strText.Replace(lpszTag, "") > 0; }

} // namespace

IMPLEMENT_DYNAMIC(CNewCheckBox, CButton)

BEGIN_MESSAGE_MAP(CNewCheckBox, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CNewCheckBox::OnClicked)
    ON_MESSAGE(UM_ISNEWCHECKBOX, &CNewCheckBox::OnIsNewCheckBox)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewCheckBox::CNewCheckBox()
    : m_crText(ThemeColors[THEME_COLOR_DIALOG_TEXT]), m_crAccent(ThemeColors[THEME_COLOR_ACCENT_TEXT]),
      m_crBackground(ThemeColors[THEME_COLOR_DIALOG_BACKGROUND]), m_nImageSize(kInitialImageSize),
      m_nFontSize(kCaptionFontSize), m_nHeadingSize(ThemeMetrics[THEME_METRIC_HEADING_FONT_SIZE])
{
}

void CNewCheckBox::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void CNewCheckBox::OnClicked()
{
    // A two-state box cycles 0, 1, 0 and a three-state box 0, 1, 2, 0. A state of 2 in a two-state
    // box moves to (2 + 1) % 2 = 1.
    const int nStates = m_bThreeState ? kStateCount : kStateCount - 1;
    m_nState = (m_nState + 1) % nStates;
    Invalidate();
    UpdateWindow();
    // The control is repainted before the parent is told. The posted WM_COMMAND carries
    // notification code 0 and is handled after this handler returns.
    GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
}

// A nonzero answer is how DDX_NewCheck tells this control apart from other windows.
LRESULT CNewCheckBox::OnIsNewCheckBox(WPARAM, LPARAM) { return 1; }

BOOL CNewCheckBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CNewCheckBox::OnDestroy()
{
    m_ImageList.DeleteImageList();
    CButton::OnDestroy();
}

void CNewCheckBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    // The dialog font is read only while the face name is empty. Heading and bold changes are
    // written into m_LogFont, so they remain for later draws.
    if (m_LogFont.lfFaceName[0] == '\0')
        GetDialogLogFont(m_LogFont, m_nFontSize);
    CString strCaption;
    GetWindowText(strCaption);
    // TakeTag removes the tag wherever it appears in the caption, not only at the start.
    if (TakeTag(strCaption, kHeadingTag)) {
        LOGFONT lfHeading;
        GetDialogLogFont(lfHeading, m_nHeadingSize);
        m_LogFont.lfHeight = lfHeading.lfHeight;
    }
    if (TakeTag(strCaption, kBoldTag))
        m_LogFont.lfWeight = FW_BOLD;
    const BOOL bAccent = TakeTag(strCaption, kAccentTag);
    const BOOL bDisabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    COLORREF crText = bAccent ? m_crAccent : m_crText;
    if (bDisabled)
        crText = ThemeColors[THEME_COLOR_DISABLED_TEXT];

    CXFont font;
    font.CreateUiFontIndirect(&m_LogFont);

    if (m_ImageList.GetSafeHandle() == nullptr) {
        TEXTMETRIC tmImage {};
        GetFontTextMetrics(tmImage, kCaptionFontSize, nullptr);
        // Loaded once, at the height of the 9-point caption font. m_nImageSize changes only when
        // the load succeeds; otherwise it keeps 13.
        if (LoadThemedImageList(&m_ImageList, IDB_CHECK_BOX_IMAGES, m_crBackground, tmImage.tmHeight))
            m_nImageSize = tmImage.tmHeight;
    }

    CRect rcClient(lpDrawItemStruct->rcItem);
    // The image cells are keyed: the box's surroundings show the background.
    pDC->FillSolidRect(&rcClient, m_crBackground);
    // Out-of-range states, such as one set through DDX, are drawn with the nearest cell; for
    // example, 5 draws the indeterminate cell.
    const int nState = std::clamp(m_nState, static_cast<int>(CHECK_BOX_UNCHECKED),
                                  static_cast<int>(CHECK_BOX_INDETERMINATE));
    // Centres the image vertically, but never above the item's top when the item is shorter than
    // the image.
    const int nImageTop = rcClient.top + std::max(0, (rcClient.Height() - m_nImageSize) / 2);
    m_ImageList.Draw(pDC, nState + (bDisabled ? kDisabledImageBase : kEnabledImageBase),
                     CPoint(rcClient.left, nImageTop), ILD_TRANSPARENT);

    CFont* pOldFont = pDC->SelectObject(&font);
    TEXTMETRIC tm {};
    pDC->GetTextMetrics(&tm);
    CRect rcText(rcClient);
    // The text begins one average character width after the image.
    rcText.left += m_nImageSize + tm.tmAveCharWidth;
    pDC->SetTextColor(crText);
    pDC->SetBkColor(m_crBackground);
    pDC->SetBkMode(OPAQUE);
    pDC->DrawText(strCaption, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SelectObject(pOldFont);
}

void DDX_NewCheck(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Nothing is exchanged unless the control answers nonzero and has a permanent CWnd object.
    // When loading, the control repaints only if the value changed.
    if (::SendMessageA(hWndCtrl, UM_ISNEWCHECKBOX, 0, 0) == 0)
        return;
    auto* pCheckBox = static_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(hWndCtrl));
    if (pCheckBox == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = pCheckBox->m_nState;
    } else if (pCheckBox->m_nState != value) {
        pCheckBox->m_nState = value;
        pCheckBox->Invalidate();
        pCheckBox->UpdateWindow();
    }
}
