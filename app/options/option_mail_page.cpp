/*
 * Edits the text of PDF mails, m_strMailText in the sheet's shared ProgramOptions, and offers the
 * editor's placeholder menu for inserting into it. The link opens the menu above itself, and the
 * picture reposts the link's click. The menu's commands come back to this page, where each
 * placeholder command becomes its resource string and replaces the selection in the text box.
 */
#include "app/options/option_mail_page.h"

#include "app/documents/placeholder_commands.h"
#include "framework/base/ui_language.h"
#include "framework/controls/imagelist_button.h"
#include "framework/controls/metro_menu.h"

namespace {

/// The lines of the address block, from the first line of the company to the town.
constexpr UINT g_aAddressLines[] = {IDS_PLACEHOLDER_COMPANY, IDS_PLACEHOLDER_COMPANY2, IDS_PLACEHOLDER_NAME,
                                    IDS_PLACEHOLDER_STREET, IDS_PLACEHOLDER_TOWN};

/// The menu opens this far above the link.
constexpr int kMenuGap = 3;

} // namespace

BEGIN_MESSAGE_MAP(COptionMailPage, CBgPropertyPage)
    ON_BN_CLICKED(IDC_OPTION_MAIL_VARIABLE, &COptionMailPage::OnAddVariable)
    ON_BN_CLICKED(IDC_OPTION_MAIL_PICTURE, &COptionMailPage::OnPicture)
    ON_COMMAND(ID_INSERT_ADDRESS, &COptionMailPage::OnAddress)
    ON_COMMAND_RANGE(ID_INSERT_COMPANY, ID_INSERT_DATE_FIELD, &COptionMailPage::OnPlaceholder)
    ON_COMMAND_RANGE(ID_INSERT_CUSTOMER_NUMBER, ID_INSERT_CUSTOMER_NUMBER, &COptionMailPage::OnPlaceholder)
    ON_COMMAND_RANGE(ID_INSERT_COMPANY_LINE, ID_INSERT_COMPANY_LINE, &COptionMailPage::OnPlaceholder)
END_MESSAGE_MAP()

COptionMailPage::COptionMailPage(ProgramOptions& options) : CBgPropertyPage(IDD), m_options(options) {}

BOOL COptionMailPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    // The picture shows the placeholder symbol of the editor's command that inserts them.
    if (auto* pPicture = dynamic_cast<CImagelistButton*>(GetDlgItem(IDC_OPTION_MAIL_PICTURE))) {
        pPicture->m_ImageList.DeleteImageList();
        pPicture->m_nImageStrip = IDB_OPTION_MAIL_PICTURE;
        pPicture->SetImageIndex(0);
    }
    return TRUE;
}

void COptionMailPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OPTION_MAIL_TEXT, m_options.m_strMailText);
}

void COptionMailPage::OnAddVariable()
{
    CWnd* pLink = GetDlgItem(IDC_OPTION_MAIL_VARIABLE);
    CMetroMenu menu;
    // Without the link or the menu resource, the click does nothing.
    if (pLink == nullptr || !menu.LoadMenu(UINT(IDR_EDITOR_PLACEHOLDER_MENU)))
        return;
    CMetroMenu::MakeOwnerDraw(&menu, TRUE);
    CRect rcLink;
    pLink->GetWindowRect(&rcLink);
    // GetWindowRect gives screen coordinates, so the menu opens at the link's top-left corner,
    // kMenuGap pixels higher, with this page receiving its commands.
    menu.TrackSubMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rcLink.left, rcLink.top - kMenuGap, this);
}

void COptionMailPage::OnPicture()
{
    if (CWnd* pLink = GetDlgItem(IDC_OPTION_MAIL_VARIABLE))
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTION_MAIL_VARIABLE, BN_CLICKED), reinterpret_cast<LPARAM>(pLink->m_hWnd));
}

void COptionMailPage::OnPlaceholder(UINT nID)
{
    // A command whose lookup gives 0 has no placeholder string and inserts nothing.
    if (const UINT nString = PlaceholderStringOfCommand(nID); nString != 0)
        ReplaceSelection(ResourceString(nString));
}

void COptionMailPage::OnAddress()
{
    CString strBlock;
    // Each line ends with CR LF, the break an edit control uses, so the five lines give five
    // breaks and the block ends in one.
    for (UINT nString : g_aAddressLines)
        strBlock += ResourceString(nString) + "\r\n";
    ReplaceSelection(strBlock);
}

void COptionMailPage::ReplaceSelection(const CString& strText)
{
    // EM_REPLACESEL with TRUE lets the user undo the insertion; with no selection, the text goes
    // in at the caret.
    if (CWnd* pText = GetDlgItem(IDC_OPTION_MAIL_TEXT))
        pText->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(strText.GetString()));
}
