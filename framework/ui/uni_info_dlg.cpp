/*
 * Builds the about box. It shows a heading with the product title, the version line, the current
 * year with the rights holder and the web address, plus a link that opens that address. A program
 * picture sits in a static and a logo is painted on the background. OnInitDialog fills the texts
 * and the picture, and in the partner edition it rebrands the info text and moves the listed
 * controls down. The logo is built on the first DrawBackground and kept in m_Logo until the
 * destructor frees it along with the program picture.
 */
#include "framework/ui/uni_info_dlg.h"

#include <algorithm>

#include "framework/base/dpi_scaling.h"
#include "framework/base/edition_branding.h"
#include "framework/base/system_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/ui/html_text_ctrl.h"

namespace {

/// The height a partner edition adds, in eighths of the text height.
constexpr int kPartnerGrowth = 30;
/// The dialog base replaces the template's bitmaps by scaled copies of its own above this DPI.
constexpr int kBaseRescaleDpi = 100;
/// The logo sits this far left of the web link.
constexpr int kLogoIndent = 2;

/// Loads a bitmap resource into bitmap; FALSE when it is missing.
BOOL LoadBitmapResource(CNewBitmapX& bitmap, UINT nBitmapId)
{
    return bitmap.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmapId)));
}

// These controls move down together by the height the partner edition adds.
const UINT kMovedInPartnerEdition[] = {IDC_ABOUT_ICON, IDC_ABOUT_LINK, IDC_DIALOG_HEADING, IDC_ABOUT_INFO, IDOK};

} // namespace

IMPLEMENT_DYNAMIC(CUniInfoDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CUniInfoDlg, CNewDialog)
    ON_COMMAND(IDC_ABOUT_LINK, &CUniInfoDlg::OnLink)
END_MESSAGE_MAP()

CUniInfoDlg::CUniInfoDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

CUniInfoDlg::~CUniInfoDlg()
{
    // The dialog owns both images: the logo's image list and the bitmap detached in
    // ShowProgramIcon.
    m_Logo.DeleteImageList();
    if (m_hProgramIcon != nullptr)
        ::DeleteObject(m_hProgramIcon);
}

BOOL CUniInfoDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    SYSTEMTIME today {};
    GetLocalTime(&today);

    CString strTitle;
    LoadTranslatedString(strTitle, IDS_FRAME_TITLE);
    CString strVersionText;
    strVersionText.LoadString(static_cast<UINT>(GetAppConfig().m_nVersionTextId));
    CString strVersionFormat;
    LoadTranslatedString(strVersionFormat, IDS_VERSION_LINE);
    CString strVersion;
    strVersion.Format(strVersionFormat, strVersionText.GetString());

    const CString strAddress = GetEditionWebAddress();
    SetDlgItemText(IDC_ABOUT_LINK, "<link>" + strAddress + "</link>");
    // FromHandlePermanent finds only a control that already has a C++ object, so dynamic_cast can
    // recognise a CHtmlTextCtrl; a temporary wrapper would never match.
    if (auto* pLink = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_ABOUT_LINK))))
        pLink->m_crBackground = TRANSPARENT_BACKGROUND;

    CString strHeading;
    strHeading.Format("<h1>%s</h1><br>%s<br>(c) %04d %s<br>%s<br><br><br>", strTitle.GetString(),
                      strVersion.GetString(), today.wYear, GetRightsHolder().GetString(), strAddress.GetString());
    SetDlgItemText(IDC_DIALOG_HEADING, strHeading);

    ShowProgramIcon();

    if (IsPartnerEdition()) {
        CString strInfo;
        GetDlgItemText(IDC_ABOUT_INFO, strInfo);
        SetDlgItemText(IDC_ABOUT_INFO, BrandDomainText(strInfo));
        // Example: a text height of 16 gives 30 × 16 / 8 = 60 pixels of growth for the window and
        // for each listed control.
        const int nGrowth = kPartnerGrowth * m_TextHeight / 8;
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height() + nGrowth, SWP_NOMOVE | SWP_NOZORDER);
        for (UINT nID : kMovedInPartnerEdition) {
            CWnd* pItem = GetDlgItem(static_cast<int>(nID));
            if (pItem == nullptr)
                continue;
            CRect rcItem;
            pItem->GetWindowRect(&rcItem);
            ScreenToClient(&rcItem);
            pItem->SetWindowPos(nullptr, rcItem.left, rcItem.top + nGrowth, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    return TRUE;
}

void CUniInfoDlg::ShowProgramIcon()
{
    const int nIconId = GetAppConfig().m_nProgramIconId;
    CWnd* pIcon = GetDlgItem(IDC_ABOUT_ICON);
    // Nothing is shown when the configuration names no picture, the dialog has no icon control or
    // the bitmap will not load.
    if (nIconId == 0 || pIcon == nullptr)
        return;
    CNewBitmapX bitmap;
    if (!LoadBitmapResource(bitmap, static_cast<UINT>(nIconId)))
        return;
    const CSize size = bitmap.GetSize();
    const SIZE scaled = ScaleSizeForDpi(size.cx, size.cy);
    // The picture is only ever enlarged; at or below its own size it is used as it is.
    if (scaled.cx > size.cx || scaled.cy > size.cy)
        bitmap.ResizeOnColor(BITMAP_KEY_COLOR, scaled.cx, scaled.cy);
    // A static shows a bitmap as it is, so the key colour becomes the body it stands on.
    bitmap.ReplaceColor(BITMAP_KEY_COLOR, m_BodyColor);
    // Detached so that the handle outlives the local bitmap object; the destructor deletes it.
    m_hProgramIcon = static_cast<HBITMAP>(bitmap.Detach());
    const auto hBefore = reinterpret_cast<HBITMAP>(
        pIcon->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hProgramIcon)));
    // Above that DPI the image before is the base's scaled copy, which the base frees itself.
    if (hBefore != nullptr && m_Dpi <= kBaseRescaleDpi)
        ::DeleteObject(hBefore);
}

UINT CUniInfoDlg::GetLogoId()
{
    return IsPartnerEdition() ? IDB_PARTNER_LOGO : IDB_OWN_LOGO;
}

void CUniInfoDlg::BuildLogo()
{
    CNewBitmapX bitmap;
    if (!LoadBitmapResource(bitmap, GetLogoId()))
        return;
    const CSize size = bitmap.GetSize();
    const SIZE scaled = ScaleSizeForDpi(size.cx, size.cy);
    if (scaled.cx > size.cx || scaled.cy > size.cy) {
        bitmap.ReplaceColor(BITMAP_KEY_COLOR, m_BodyColor);
        bitmap.ResizeOnColor(BITMAP_KEY_COLOR, scaled.cx, scaled.cy);
    }
    // The image list treats the key colour as its mask, so any key pixels still left draw
    // transparently.
    if (m_Logo.Create(scaled.cx, scaled.cy, ILC_COLOR24 | ILC_MASK, 1, 0))
        m_Logo.Add(&bitmap, BITMAP_KEY_COLOR);
}

void CUniInfoDlg::DrawBackground(CDC* pDC, CRect rcClip)
{
    // Built lazily here, when the window first paints.
    if (m_Logo.GetSafeHandle() == nullptr)
        BuildLogo();
    CRect rcClient;
    GetClientRect(&rcClient);
    // An empty clip rectangle means the whole client area.
    if (!rcClip.IsRectEmpty())
        rcClient.IntersectRect(rcClient, rcClip);
    pDC->FillSolidRect(rcClient, m_BodyColor);

    CWnd* pLink = GetDlgItem(IDC_ABOUT_LINK);
    IMAGEINFO info {};
    // If the logo could not be built, only the background is filled.
    if (pLink == nullptr || m_Logo.GetSafeHandle() == nullptr || !m_Logo.GetImageInfo(0, &info))
        return;
    CRect rcLink;
    pLink->GetWindowRect(&rcLink);
    ScreenToClient(&rcLink);
    const int nLogoHeight = CRect(info.rcImage).Height();
    // The logo ends at the link's top edge, kLogoIndent pixels to its left, and is clamped at the
    // top. Example: link top 50 and logo height 40 give y = 10, while link top 20 gives y = 0.
    const CPoint pt(rcLink.left - kLogoIndent, std::max(0, static_cast<int>(rcLink.top) - nLogoHeight));
    m_Logo.Draw(pDC, 0, pt, ILD_TRANSPARENT);
}

void CUniInfoDlg::OnLink()
{
    ShellOpen(GetEditionWebAddress());
}
