/*
 * The dialog's edit controls are tied to their members and their places in the standard
 * letterhead's fields by one table, which GetFields, SetFields and DoDataExchange all walk, so a
 * new field needs only a row there. GenerateStandard presets the dialog from the stationery's data
 * item. After IDOK it rebuilds the stationery: the fields go into a fresh data item, the sender
 * becomes the name while the name is still the default, and the laid-out items follow, sized by
 * the logo when its file loads as a picture.
 */
#include "app/stationery/standard_papier_dlg.h"

#include <iterator>

#include "app/stationery/papier.h"
#include "framework/base/file_dialogs.h"
#include "framework/base/ui_language.h"
#include "platform/mfc/image.h"

namespace {

/// One field of the dialog: its edit control, its member and its place in the data item.
struct StandardFieldRow {
    int nControl;
    CString CStandardPapierDlg::*pMember;
    StandardPapierField field;
};

// In the order of the dialog's fields, which is the order of its exchanges.
constexpr StandardFieldRow kFieldRows[] = {
    {IDC_STANDARD_LOGO, &CStandardPapierDlg::m_logo, STANDARD_PAPIER_LOGO},
    {IDC_STANDARD_COMPANY, &CStandardPapierDlg::m_company, STANDARD_PAPIER_COMPANY},
    {IDC_STANDARD_OWNER, &CStandardPapierDlg::m_owner, STANDARD_PAPIER_OWNER},
    {IDC_STANDARD_STREET, &CStandardPapierDlg::m_street, STANDARD_PAPIER_STREET},
    {IDC_STANDARD_TOWN, &CStandardPapierDlg::m_town, STANDARD_PAPIER_TOWN},
    {IDC_STANDARD_TELEPHONE, &CStandardPapierDlg::m_telephone, STANDARD_PAPIER_TELEPHONE},
    {IDC_STANDARD_FAX, &CStandardPapierDlg::m_fax, STANDARD_PAPIER_FAX},
    {IDC_STANDARD_VAT_ID, &CStandardPapierDlg::m_vatId, STANDARD_PAPIER_VAT_ID},
    {IDC_STANDARD_EMAIL, &CStandardPapierDlg::m_email, STANDARD_PAPIER_EMAIL},
    {IDC_STANDARD_INTERNET, &CStandardPapierDlg::m_internet, STANDARD_PAPIER_INTERNET},
    {IDC_STANDARD_BANK, &CStandardPapierDlg::m_bank, STANDARD_PAPIER_BANK},
    {IDC_STANDARD_BANK_CODE, &CStandardPapierDlg::m_bankCode, STANDARD_PAPIER_BANK_CODE},
    {IDC_STANDARD_ACCOUNT, &CStandardPapierDlg::m_account, STANDARD_PAPIER_ACCOUNT},
};
// A field without a row, or a row too many, stops the build here.
static_assert(std::size(kFieldRows) == StandardPapierFieldCount);

} // namespace

IMPLEMENT_DYNAMIC(CStandardPapierDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CStandardPapierDlg, CNewDialog)
    ON_BN_CLICKED(IDC_STANDARD_BROWSE, &CStandardPapierDlg::OnBrowse)
END_MESSAGE_MAP()

CStandardPapierDlg::CStandardPapierDlg(CWnd* pParent) : CNewDialog(IDD, pParent) {}

StandardPapierFields CStandardPapierDlg::GetFields() const
{
    StandardPapierFields fields;
    for (const StandardFieldRow& row : kFieldRows)
        fields[row.field] = this->*row.pMember;
    return fields;
}

void CStandardPapierDlg::SetFields(const StandardPapierFields& fields)
{
    for (const StandardFieldRow& row : kFieldRows)
        this->*row.pMember = fields[row.field];
}

void CStandardPapierDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    for (const StandardFieldRow& row : kFieldRows)
        DDX_Text(pDX, row.nControl, this->*row.pMember);
}

void CStandardPapierDlg::OnBrowse()
{
    // Reading the edits first keeps what was typed in the other fields through the
    // UpdateData(FALSE) that shows the chosen path.
    UpdateData(TRUE);
    CString strFilter;
    strFilter.Format("%s (*.jpg)|*.jpg||", LPCSTR(ResourceString(IDS_JPEG_FILES)));
    CString strPath;
    CString strFileName;
    if (SelectOpenFile(strFilter, "", strPath, strFileName)) {
        m_logo = strPath;
        UpdateData(FALSE);
    }
}

BOOL CPapier::GenerateStandard(CWnd* pParent)
{
    int nData = FindOrAddDataItem();
    // An index out of range only changes where the presets are read from; the fields are written
    // through a fresh lookup below.
    if (nData < 0 || nData >= MaxItems)
        nData = 0;
    CStandardPapierDlg dlg(pParent);
    dlg.SetFields(ReadStandardPapierData(m_items[nData].text));
    if (dlg.DoModal() != IDOK)
        return FALSE;

    StandardPapierFields fields = dlg.GetFields();
    RemoveStandardPapierSeparators(fields);
    // The items are emptied here, so the data item is found or added again rather than through
    // nData.
    ClearItems();
    m_items[FindOrAddDataItem()].text = FormatStandardPapierData(fields);
    CString strDefaultName;
    // The default name counts from 1, so slot 2 compares against the text for number 3; a name the
    // user chose is kept.
    FormatResourceString(strDefaultName, IDS_PAPER_NUMBER, m_slot + 1);
    if (m_name.IsEmpty() || m_name == strDefaultName)
        m_name = StandardPapierSender(fields);

    std::optional<SIZE> logoPixels;
    if (const CString& strLogo = fields[STANDARD_PAPIER_LOGO]; !strLogo.IsEmpty()) {
        // The file is read whole only to learn its size; one that is no picture gives no logo.
        CImage image;
        if (SUCCEEDED(image.Load(strLogo)))
            logoPixels = SIZE {image.GetWidth(), image.GetHeight()};
    }
    for (const PapierItem& item : LayoutStandardPapier(fields, logoPixels, m_rand.left))
        AddItem(item);
    return TRUE;
}
