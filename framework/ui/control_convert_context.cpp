#include "framework/ui/control_convert_context.h"

#include <array>
#include <string>
#include <new>

#include "framework/base/system_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"
#include "framework/base/dpi_scaling.h"
#include "framework/controls/theme_tables.h"

namespace {

/// Id -1 of template items, in the 16 bits that both template forms keep.
constexpr WORD wUnnamedId = 0xFFFF;

constexpr unsigned int nLanguagePolish = 6;
constexpr int nFirstVistaVersion = 6;
constexpr int nDialogFontSize = 90;
constexpr int nDefaultEditHeight = 14;
constexpr int nDefaultComboItemHeight = 12;
constexpr int nComboFieldPadding = 4;
/// The style bits that make a button owner-drawn, whatever its other type bits.
constexpr DWORD dwOwnerDrawBits = 0xB;

/// What the walk knows while it converts one dialog.
struct Walk {
    CWnd* pDialog;
    ControlConvertContext* pContext;
    LOGFONT lf;
    TEXTMETRIC tm;
    int nEditHeight;
    int nComboItemHeight;
};

/// One button item as a row sees it.
struct ButtonItem {
    const Walk& walk;
    CWnd* pWnd;
    UINT nID;
    DWORD dwStyle;
    CString strCaption;
    /// The caption after the matched tag.
    CString strProper;
    /// The tag the row matched, as the row writes it; empty for the untagged rows.
    const char* pszTag;
    COLORREF crBack;
    COLORREF crText;
    BOOL bInBand;
};

enum class Outcome { Converted, Unchanged };

/// Converts a matched item; throws std::bad_alloc when memory runs out.
using Converter = Outcome (*)(ButtonItem& item);

enum class RowTest {
    Tags,      ///< the caption starts with one of the row's tags
    CheckBox,  ///< check-box and three-state styles
    GroupBox,  ///< a group box
    Remaining  ///< any other button with a caption that is not owner-drawn, with the push switch
};

struct ButtonRow {
    RowTest test;
    std::array<const char*, 7> tags;
    /// Null while the control class of the row comes with a later version of the framework: the
    /// item then keeps its template form.
    Converter convert;
};

BOOL StartsWithTag(const CString& strCaption, const char* pszTag)
{
    const int nLength = static_cast<int>(std::char_traits<char>::length(pszTag));
    return strCaption.GetLength() >= nLength && strCaption.Left(nLength).CompareNoCase(pszTag) == 0;
}

// The rows in the order they are tested; the first match wins.
const ButtonRow k_buttonRows[] = {
    {RowTest::CheckBox, {}, nullptr},
    {RowTest::Tags, {"<group>"}, nullptr},
    {RowTest::Tags, {"<optionctrl>"}, nullptr},
    {RowTest::Tags, {"<html>"}, nullptr},
    {RowTest::Tags, {"<text>"}, nullptr},
    {RowTest::Tags, {"<colored>"}, nullptr},
    {RowTest::Tags, {"<xtoggle>"}, nullptr},
    {RowTest::Tags, {"<htext>", "<btext>", "<ctext>", "<itext>", "<stext>", "<xtext>", "<ptext>"}, nullptr},
    {RowTest::Tags, {"<colwnd>", "<colwnd2>"}, nullptr},
    {RowTest::Tags, {"<head>"}, nullptr},
    {RowTest::Tags, {"<tab>"}, nullptr},
    {RowTest::Tags, {"<textwnd>", "<bluewnd>"}, nullptr},
    {RowTest::Tags, {"<headwnd>"}, nullptr},
    {RowTest::Tags, {"<buttonbar>"}, nullptr},
    {RowTest::Tags, {"<line>"}, nullptr},
    {RowTest::Tags, {"<grayline>"}, nullptr},
    {RowTest::Tags, {"<img>"}, nullptr},
    {RowTest::Tags, {"<imgbt>"}, nullptr},
    {RowTest::Tags, {"<spin>"}, nullptr},
    {RowTest::Tags, {"<dropdown>"}, nullptr},
    {RowTest::Tags, {"<icon>"}, nullptr},
    {RowTest::Tags, {"<iconbtn>"}, nullptr},
    {RowTest::GroupBox, {}, nullptr},
    {RowTest::Remaining, {}, nullptr},
};

/// The row's tag that starts the caption, or null; for the untagged rows whether they apply.
BOOL RowMatches(const ButtonRow& row, ButtonItem& item)
{
    const DWORD dwType = item.dwStyle & BS_TYPEMASK;
    switch (row.test) {
    case RowTest::CheckBox:
        return dwType == BS_CHECKBOX || dwType == BS_AUTOCHECKBOX || dwType == BS_3STATE || dwType == BS_AUTO3STATE;
    case RowTest::GroupBox:
        return dwType == BS_GROUPBOX;
    case RowTest::Remaining:
        return item.walk.pContext->m_ConvertButtons && !item.strCaption.IsEmpty() &&
               (item.dwStyle & dwOwnerDrawBits) != dwOwnerDrawBits;
    case RowTest::Tags:
        for (const char* pszTag : row.tags) {
            if (pszTag != nullptr && StartsWithTag(item.strCaption, pszTag)) {
                item.pszTag = pszTag;
                item.strProper = item.strCaption.Mid(static_cast<int>(std::char_traits<char>::length(pszTag)));
                return TRUE;
            }
        }
        return FALSE;
    }
    return FALSE;
}

/// FALSE when memory ran out.
BOOL ConvertButton(ButtonItem& item)
{
    if (static_cast<WORD>(item.nID) == wUnnamedId)
        return TRUE;
    for (const ButtonRow& row : k_buttonRows) {
        if (!RowMatches(row, item))
            continue;
        if (row.convert == nullptr)
            return TRUE;
        try {
            row.convert(item);
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        return TRUE;
    }
    return TRUE;
}

void ConvertEdit(const Walk& walk, CWnd* pWnd, DWORD dwStyle)
{
    if (GetWindowsVersion() < nFirstVistaVersion) {
        MakeControlFlat(pWnd, WS_BORDER);
        return;
    }
    if ((dwStyle & ES_MULTILINE) != 0)
        return;
    // The designed edit comes with a later version of the framework; until then it stays as it is.
    if (GetThemeMetric(THEME_METRIC_EDIT_STYLE) != 0)
        return;
    CRect rc;
    pWnd->GetWindowRect(&rc);
    walk.pDialog->ScreenToClient(&rc);
    pWnd->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), walk.nEditHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rcFormat {};
    pWnd->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rcFormat));
    ::InflateRect(&rcFormat, -::GetSystemMetrics(SM_CXEDGE), -::GetSystemMetrics(SM_CYEDGE));
    pWnd->SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rcFormat));
}

void ConvertComboBox(const Walk& walk, CWnd* pWnd, DWORD dwStyle)
{
    pWnd->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), ScaleForDpi(walk.tm.tmHeight + nComboFieldPadding));
    // The image combo boxes come with a later version of the framework; the owner-drawn field
    // already takes their height.
    if ((dwStyle & CBS_OWNERDRAWFIXED) != 0 && walk.pContext->m_ConvertCombos)
        pWnd->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), walk.nComboItemHeight);
}

void ConvertStatic(CWnd* pWnd, DWORD dwStyle)
{
    const DWORD dwType = dwStyle & SS_TYPEMASK;
    if (dwType == SS_LEFT || dwType == SS_CENTER || dwType == SS_RIGHT || dwType == SS_SIMPLE ||
        dwType == SS_LEFTNOWORDWRAP)
        ::SetWindowLongA(pWnd->m_hWnd, GWL_STYLE, static_cast<LONG>((dwStyle & ~DWORD{SS_RIGHT}) | SS_OWNERDRAW));
}

} // namespace

void ControlConvertContext::Reset()
{
    m_Regions.RemoveAll();
    m_BodyColor = RGB(0xFF, 0xFF, 0xFF);
    m_BodyTextColor = RGB(0x14, 0x14, 0x14);
    m_BandColor = RGB(0xFF, 0xFF, 0xFF);
    m_BandTextColor = RGB(0x14, 0x14, 0x14);
    m_TitleColor = RGB(0xFF, 0xFF, 0xFF);
    m_TitleTextColor = RGB(0x14, 0x14, 0x14);
    m_FrameColor = RGB(0xA0, 0xA0, 0xA0);
    m_ConvertButtons = TRUE;
    m_ConvertLists = FALSE;
    m_ConvertCombos = FALSE;
    m_IsPage = FALSE;
    m_pListCtrlId = nullptr;
    m_pFont = nullptr;
    m_TextHeight = 0;
}

void MakeControlFlat(CWnd* pControl, DWORD dwBorder)
{
    pControl->ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
    pControl->ModifyStyle(WS_BORDER, dwBorder);
    pControl->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ConvertDialogControls(CWnd* pDialog, ControlConvertContext* pContext)
{
    Walk walk {pDialog, pContext, {}, {}, nDefaultEditHeight, nDefaultComboItemHeight};
    if (pContext->m_pFont != nullptr)
        walk.lf = *pContext->m_pFont;
    else
        GetDialogLogFont(walk.lf, nDialogFontSize);
    if (GetCurrentLanguage() == nLanguagePolish)
        walk.lf.lfCharSet = EASTEUROPE_CHARSET;
    {
        CFont font;
        font.CreateFontIndirect(&walk.lf);
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(&font);
        dc.GetTextMetrics(&walk.tm);
        dc.SelectObject(pOld);
    }
    if (pContext->m_TextHeight != 0) {
        walk.nEditHeight = ::MulDiv(nDefaultEditHeight, pContext->m_TextHeight, 8);
        walk.nComboItemHeight = ::MulDiv(nDefaultComboItemHeight, pContext->m_TextHeight, 8);
    }
    walk.nComboItemHeight -= ::GetSystemMetrics(SM_CYEDGE);

    const BOOL bRegions = pContext->m_Regions.GetSize() > 0;
    for (CWnd* pChild = pDialog->GetWindow(GW_CHILD); pChild != nullptr;) {
        // The next sibling is taken first: a conversion may replace the child's object.
        const HWND hNext = ::GetWindow(pChild->m_hWnd, GW_HWNDNEXT);
        char szClass[64] = {};
        if (::GetClassNameA(pChild->m_hWnd, szClass, sizeof szClass) > 0) {
            const CString strClass = szClass;
            const DWORD dwStyle = pChild->GetStyle();
            BOOL bInBand = FALSE;
            if (bRegions) {
                CRect rc;
                pChild->GetWindowRect(&rc);
                pDialog->ScreenToClient(&rc);
                bInBand = pContext->m_Regions.HitTest(rc.TopLeft()) < 0;
            }
            if (strClass.CompareNoCase("Button") == 0) {
                ButtonItem item {walk,
                                 pChild,
                                 static_cast<UINT>(pChild->GetDlgCtrlID()),
                                 dwStyle,
                                 {},
                                 {},
                                 nullptr,
                                 bInBand ? pContext->m_BandColor : pContext->m_BodyColor,
                                 bInBand ? pContext->m_BandTextColor : pContext->m_BodyTextColor,
                                 bInBand};
                pChild->GetWindowText(item.strCaption);
                if (!ConvertButton(item))
                    return FALSE;
            } else if (strClass.CompareNoCase("Edit") == 0) {
                ConvertEdit(walk, pChild, dwStyle);
            } else if (strClass.CompareNoCase("ListBox") == 0 || strClass.CompareNoCase("SysListView32") == 0) {
                // The image list box and the framework's list views come with a later version.
                MakeControlFlat(pChild, WS_BORDER);
            } else if (strClass.CompareNoCase("ComboBox") == 0) {
                ConvertComboBox(walk, pChild, dwStyle);
            } else if (strClass.CompareNoCase("Static") == 0) {
                ConvertStatic(pChild, dwStyle);
            }
        }
        pChild = hNext != nullptr ? CWnd::FromHandle(hNext) : nullptr;
    }
    return TRUE;
}
