/*
 * Builds the classic tool bar from a list of commands. CreateFromCommands creates the control,
 * sizes the buttons from the screen width and calls BuildImages to fill m_ImageList. It then lays
 * out buttons, separators and labels. The images come either from a page's own 22 x 20 strip or
 * from cells cut out of the theme's icon strip at the index GetCommandImage gives. SetDropDownMenu
 * records command and menu pairs in two parallel arrays, which ShowDropDownMenu searches when a
 * drop-down is opened. OnNotify answers ANSI tool-tip requests with the command's translated text.
 */
#include "framework/ui/my_toolbar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/base/string_split.h"
#include "framework/base/ui_language.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"

namespace {

constexpr int nMinButtonWidth = 50;
constexpr int nMaxButtonWidth = 100;
/// The wider limits of the list style, whose labels sit beside the images.
constexpr int nListMinButtonWidth = 60;
constexpr int nListMaxButtonWidth = 180;
constexpr int nSeparatorWidth = 8;
/// Image cells of the theme's strip are centred in squares of this size.
constexpr int nThemeImageSize = 24;
constexpr int nMinStripCell = 16;
constexpr int nMaxStripCell = 32;
/// A page's own tool-bar strip: images of this size, keyed in magenta.
constexpr int nPageImageWidth = 22;
constexpr int nPageImageHeight = 20;
constexpr COLORREF crPageImageKey = RGB(255, 0, 255);
/// Longest tip the notification's buffer takes, its terminating zero aside.
constexpr int nMaxTipLength = 79;

/// A page's own strip comes from the resources in use; the theme's strips are the program's.
BOOL LoadResourceBitmap(CBitmap& bitmap, HINSTANCE hModule, UINT nId)
{
    // Attach takes ownership of the loaded handle. A failed load gives a null handle, which Attach
    // reports as FALSE.
    return bitmap.Attach(::LoadBitmap(hModule, MAKEINTRESOURCE(WORD(nId))));
}

BOOL IsListStyle()
{
    return GetThemeMetric(THEME_METRIC_TOOLBAR_LIST_STYLE) != 0;
}

/// The button label: the short name after the line break, unless the break is first or last.
CString ButtonLabel(UINT nCommand)
{
    CString strText;
    if (!LoadTranslatedString(strText, nCommand))
        return "NO TEXT";
    // For example, "Open the file\nOpen" breaks at 13, so the label is "Open". "\nOpen" (break
    // first) and "Open\n" (break last) are returned whole.
    const int nBreak = strText.Find('\n');
    if (nBreak > 0 && nBreak < strText.GetLength() - 1)
        return strText.Mid(nBreak + 1);
    return strText;
}

} // namespace

int ToolbarButtonWidth(int nScreenWidth, int nCommands, int nSeparators)
{
    // An unknown screen width gives the smallest button.
    if (nScreenWidth <= 0)
        return nMinButtonWidth;
    // One separator width is kept back beyond the separators themselves. For 1920 pixels, 12
    // commands and 3 separators: (1920 - 24 - 8) / 12 = 157, clamped to 100. For 800 pixels, 20
    // commands and 2 separators: 784 / 20 = 39, raised to 50.
    const int nWidth = (nScreenWidth - nSeparatorWidth * nSeparators - nSeparatorWidth) / std::max(nCommands, 1);
    return std::clamp(nWidth, nMinButtonWidth, nMaxButtonWidth);
}

int ToolbarStripCell(int nStripHeight)
{
    if (nStripHeight <= 0)
        return nMinStripCell;
    // For example, a 24-pixel-high strip gives 24-pixel cells, a 48-pixel strip gives 32 and a
    // 10-pixel strip gives 16.
    return std::clamp(nStripHeight, nMinStripCell, nMaxStripCell);
}

BEGIN_MESSAGE_MAP(CMyToolbar, CToolBar)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMyToolbar::~CMyToolbar() = default;

BOOL CMyToolbar::CreateFromCommands(CWnd* pParent, const CUIntArray& commands, UINT nBitmapId)
{
    const BOOL bListStyle = IsListStyle();
    DWORD dwCtrlStyle = TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
    // Any UI style above classic also gets the list layout. Only the theme's list-style metric,
    // however, changes the width limits and auto-sizes the buttons.
    if (bListStyle || GetThemeMetric(THEME_METRIC_UI_STYLE) > THEME_UI_CLASSIC)
        dwCtrlStyle |= TBSTYLE_LIST;
    if (!CreateEx(pParent, dwCtrlStyle, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR))
        return FALSE;

    int nCommands = 0;
    int nSeparators = 0;
    for (INT_PTR i = 0; i < commands.GetSize(); ++i)
        (commands[i] != 0 ? nCommands : nSeparators) += 1;
    // At least one command, so the width division and the cell bitmap below never use zero.
    nCommands = std::max(nCommands, 1);

    DEVMODE mode {};
    mode.dmSize = sizeof(mode);
    // A failed display query leaves 0, which ToolbarButtonWidth turns into the minimum width.
    const int nScreenWidth = ::EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &mode) ? int(mode.dmPelsWidth) : 0;
    const int nWidth = ToolbarButtonWidth(nScreenWidth, nCommands, nSeparators);
    // The list style uses fixed limits. Otherwise the shared-out width becomes the maximum.
    if (bListStyle)
        SendMessage(TB_SETBUTTONWIDTH, 0, MAKELPARAM(nListMinButtonWidth, nListMaxButtonWidth));
    else
        SendMessage(TB_SETBUTTONWIDTH, 0, MAKELPARAM(nMinButtonWidth, nWidth));

    const CSize sizeImage = BuildImages(commands, nCommands, nBitmapId);
    CToolBarCtrl& control = GetToolBarCtrl();
    control.SetBitmapSize(sizeImage);
    control.SetImageList(&m_ImageList);
    ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);

    std::vector<UINT> ids(std::size_t(commands.GetSize()));
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = commands[INT_PTR(i)] != 0 ? commands[INT_PTR(i)] : ID_SEPARATOR;
    SetButtons(ids.data(), int(ids.size()));
    int nFirstButton = -1;
    for (int i = 0; i < int(ids.size()); ++i) {
        if (ids[std::size_t(i)] == ID_SEPARATOR) {
            SetButtonInfo(i, ID_SEPARATOR, BTNS_SEP, nSeparatorWidth);
            continue;
        }
        if (bListStyle)
            SetButtonStyle(i, GetButtonStyle(i) | BTNS_AUTOSIZE);
        SetButtonText(i, ButtonLabel(ids[std::size_t(i)]));
        // The first real button gives the button size passed to SetSizes.
        if (nFirstButton < 0)
            nFirstButton = i;
    }
    // With no command buttons, SetSizes is skipped and the bar keeps its default sizes.
    if (nFirstButton >= 0) {
        CRect rcButton;
        GetItemRect(nFirstButton, &rcButton);
        SetSizes(rcButton.Size(), sizeImage);
    }
    SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
    return TRUE;
}

CSize CMyToolbar::BuildImages(const CUIntArray& commands, int nCommands, UINT nBitmapId)
{
    m_ImageList.DeleteImageList();
    if (nBitmapId != 0) {
        // The page strip is added whole, and the list splits it into 22-pixel images in command
        // order with magenta transparent. A failed load leaves the list empty, but the page image
        // size is still returned.
        m_ImageList.Create(nPageImageWidth, nPageImageHeight, ILC_COLOR24 | ILC_MASK, nCommands, 1);
        CBitmap bitmap;
        if (LoadResourceBitmap(bitmap, AfxGetResourceHandle(), nBitmapId))
            m_ImageList.Add(&bitmap, crPageImageKey);
        return CSize(nPageImageWidth, nPageImageHeight);
    }

    const UINT nStripId = GetThemeResourceId(IsListStyle() ? THEME_RES_TOOLBAR_LIST_IMAGES : THEME_RES_TOOLBAR_IMAGES);
    CBitmap strip;
    BITMAP info {};
    // bStrip is FALSE when the theme names no strip, the load fails or its size cannot be read.
    // The cells then stay filled with the key colour, so every button is blank.
    const BOOL bStrip = nStripId != 0 && LoadResourceBitmap(strip, ::GetModuleHandle(nullptr), nStripId) && strip.GetBitmap(&info) != 0;
    const int nCell = ToolbarStripCell(bStrip ? info.bmHeight : 0);
    // Centres each icon in its 24-pixel square. For example, a 16-pixel cell gives an offset of
    // (24 - 16) / 2 = 4.
    const int nOffset = std::max((nThemeImageSize - nCell) / 2, 0);

    CClientDC screen(nullptr);
    CDC target;
    target.CreateCompatibleDC(&screen);
    CBitmap cells;
    // One 24-pixel square per command, with separators taking none. It is pre-filled with the key
    // colour, so pixels no icon covers turn transparent on Add.
    cells.CreateCompatibleBitmap(&screen, nCommands * nThemeImageSize, nThemeImageSize);
    CBitmap* pOldTarget = target.SelectObject(&cells);
    target.FillSolidRect(0, 0, nCommands * nThemeImageSize, nThemeImageSize, BITMAP_KEY_COLOR);
    if (bStrip) {
        CDC source;
        source.CreateCompatibleDC(&screen);
        CBitmap* pOldSource = source.SelectObject(&strip);
        // k counts only commands, so the squares follow button order with no gaps for separators.
        int k = 0;
        for (INT_PTR i = 0; i < commands.GetSize(); ++i) {
            if (commands[i] == 0)
                continue;
            // A command with no image (a negative index) takes the strip's first cell.
            const int nImage = std::max(GetCommandImage(commands[i]), 0);
            target.BitBlt(nOffset + nThemeImageSize * k, nOffset, nCell, nCell, &source, nImage * nCell, 0, SRCCOPY);
            ++k;
        }
        source.SelectObject(pOldSource);
    }
    target.SelectObject(pOldTarget);
    m_ImageList.Create(nThemeImageSize, nThemeImageSize, ILC_COLOR24 | ILC_MASK, nCommands, 1);
    m_ImageList.Add(&cells, BITMAP_KEY_COLOR);
    return CSize(nThemeImageSize, nThemeImageSize);
}

void CMyToolbar::SetDropDownMenu(UINT nCommand, UINT nMenuId)
{
    TBBUTTONINFO info {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STYLE;
    CToolBarCtrl& control = GetToolBarCtrl();
    // GetButtonInfo is given the command id here, and a negative result means no button carries
    // it. The pair below is recorded either way.
    if (control.GetButtonInfo(int(nCommand), &info) >= 0) {
        info.fsStyle |= TBSTYLE_DROPDOWN;
        control.SetButtonInfo(int(nCommand), &info);
    }
    // Pairs are appended without a duplicate check. Because ShowDropDownMenu uses the first pair
    // it finds, a second call for the same command does not change the menu that is shown.
    m_DropCommands.Add(nCommand);
    m_DropMenus.Add(nMenuId);
}

BOOL CMyToolbar::ShowDropDownMenu(UINT nCommand, CWnd* pOwner, CFrameMenuHost* pHost)
{
    INT_PTR nPair = 0;
    while (nPair < m_DropCommands.GetSize() && m_DropCommands[nPair] != nCommand)
        ++nPair;
    const int nIndex = CommandToIndex(nCommand);
    if (nPair == m_DropCommands.GetSize() || nIndex < 0)
        return FALSE;
    CRect rcButton;
    GetItemRect(nIndex, &rcButton);
    // Screen coordinates, as TrackPopupMenu expects.
    ClientToScreen(&rcButton);

    const UINT nMenuId = m_DropMenus[nPair];
    if (nMenuId == 0) {
        ::MessageBox(m_hWnd, "no menu id (mytoolbar)", "", MB_OK);
        return FALSE;
    }
    CToolBarCtrl& control = GetToolBarCtrl();
    // The button is shown pressed while the menu is open. TrackPopupMenu returns only when the
    // menu closes, so the uncheck below follows it, even when the menu fails to load.
    control.CheckButton(int(nCommand), TRUE);
    CMenu menu;
    if (menu.LoadMenu(nMenuId)) {
        CMenu* pPopup = menu.GetSubMenu(0);
        if (pPopup != nullptr) {
            pHost->PrepareMenu(pPopup, 0);
            // The host exposes the popup as its tracked menu for owner drawing during tracking.
            // The pointer is cleared right after, so it never refers to the destroyed menu.
            pHost->m_pTrackedMenu = pPopup;
            // The menu opens at the button's lower-left corner.
            pPopup->TrackPopupMenu(TPM_LEFTBUTTON, rcButton.left, rcButton.bottom, pOwner);
            pHost->m_pTrackedMenu = nullptr;
        }
        menu.DestroyMenu();
    }
    control.CheckButton(int(nCommand), FALSE);
    return TRUE;
}

BOOL CMyToolbar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    // The layer's tips ask in the ANSI form only.
    if (pHeader == nullptr || pHeader->code != TTN_NEEDTEXTA
        || !(GetLanguageTable().m_bLoaded || GetCurrentLanguage() == 0))
        return CToolBar::OnNotify(wParam, lParam, pResult);
    CString strText;
    // Only the part before the first line break is kept: "Open a file\nOpen" gives "Open a file".
    // A string that cannot be loaded leaves the tip empty.
    if (LoadTranslatedString(strText, UINT(pHeader->idFrom)) && strText.Find('\n') >= 0)
        strText = CStringSplit(strText, "\n").GetAt(0);
    m_strTip = strText;
    auto* pInfo = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // The text is copied into the notification's 80-character szText, cut to 79 so the terminating
    // zero fits. lpszText points at that buffer and hinst is null, so the tip reads the text
    // directly.
    const int nLength = std::min(m_strTip.GetLength(), nMaxTipLength);
    std::memcpy(pInfo->szText, static_cast<LPCSTR>(m_strTip), std::size_t(nLength));
    pInfo->szText[nLength] = '\0';
    pInfo->hinst = nullptr;
    pInfo->lpszText = pInfo->szText;
    *pResult = 0;
    return TRUE;
}

void CMyToolbar::OnDestroy()
{
    CToolBar::OnDestroy();
    // The image list is freed after the window that used it has been destroyed.
    m_ImageList.DeleteImageList();
}
