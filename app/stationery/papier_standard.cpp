#include "app/stationery/papier_standard.h"

#include <algorithm>

#include "framework/base/page_document.h"
#include "framework/base/string_split.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

// Where the letterhead's parts go, in millimetres from the top left page corner, and their sizes
// in points.
constexpr int kSenderTopMm = 52; // just above the window of the address field
constexpr int kSenderSize = 8;
constexpr int kBankCentreMm = 105; // the middle of the A4 width
constexpr int kBankTopMm = 282;
constexpr int kBankSize = 10;
constexpr int kBlockRightMm = 200; // 10 mm from the right page edge
constexpr int kBlockTopMm = 10;
constexpr int kBlockSize = 12;

// The block is measured as page documents measure, in tenths of a millimetre on the A4 page.
constexpr RECT kPageBox {0, 0, 2100, 2970};
constexpr int kTenthsPerMm = 10;

// The logo's size: its pixels at 300 dots per inch (254 tenths of a millimetre), scaled so that a
// narrow logo grows to about 25 mm, a wide one shrinks to 70 mm and a tall one to 45 mm.
constexpr double kTenthsMmPerInch = 254;
constexpr double kLogoDotsPerInch = 300;
constexpr int kFullScale = 100; // percent
constexpr int kNarrowLogoTenths = 250;
constexpr int kWideLogoTenths = 700;
constexpr int kTallLogoTenths = 450;
constexpr int kLogoGapTenths = 100; // between the logo's right edge and the block

/// A picture's extent in tenths of a millimetre at 300 dots per inch, truncated.
int LogoTenths(int nPixels)
{
    return static_cast<int>(nPixels * kTenthsMmPerInch / kLogoDotsPerInch * kFullScale / kFullScale);
}

/// "label: value" followed by a line break, when the value is given.
CString LabelledLine(UINT nLabel, const CString& strValue)
{
    CString strLine;
    if (!strValue.IsEmpty())
        strLine.Format("%s: %s\n", LPCSTR(ResourceString(nLabel)), LPCSTR(strValue));
    return strLine;
}

CString BlockText(const StandardPapierFields& f)
{
    CString strBlock = f[STANDARD_PAPIER_COMPANY] + "\n";
    if (!f[STANDARD_PAPIER_OWNER].IsEmpty())
        strBlock += f[STANDARD_PAPIER_OWNER] + "\n";
    strBlock += f[STANDARD_PAPIER_STREET] + "\n";
    strBlock += f[STANDARD_PAPIER_TOWN] + "\n";
    strBlock += LabelledLine(IDS_TELEPHONE, f[STANDARD_PAPIER_TELEPHONE]);
    strBlock += LabelledLine(IDS_FAX, f[STANDARD_PAPIER_FAX]);
    strBlock += "\n";
    strBlock += LabelledLine(IDS_VAT_ID, f[STANDARD_PAPIER_VAT_ID]);
    // The internet address ends no line: the e-mail line, when there is one, brings the break.
    strBlock += f[STANDARD_PAPIER_INTERNET];
    if (!f[STANDARD_PAPIER_EMAIL].IsEmpty()) {
        CString strEmail;
        strEmail.Format("\n%s: %s", LPCSTR(ResourceString(IDS_EMAIL)), LPCSTR(f[STANDARD_PAPIER_EMAIL]));
        strBlock += strEmail;
    }
    return strBlock;
}

PapierItem TextItem(const CString& strText, int x, int y, int nSize)
{
    PapierItem item(PAPIER_ITEM_TEXT);
    item.text = strText;
    item.x = x;
    item.y = y;
    item.size = nSize;
    return item;
}

} // namespace

StandardPapierFields ReadStandardPapierData(const char* pszText)
{
    StandardPapierFields fields;
    const CStringSplit parts(pszText, StandardPapierSeparator);
    if (parts.m_nCount > 1) {
        for (int i = 0; i < StandardPapierFieldCount; ++i)
            fields[size_t(i)] = parts.GetAt(i);
    }
    return fields;
}

void RemoveStandardPapierSeparators(StandardPapierFields& fields)
{
    for (CString& strField : fields)
        strField.Replace(StandardPapierSeparator, "");
}

CString FormatStandardPapierData(const StandardPapierFields& fields)
{
    CString strData;
    for (int i = 0; i < StandardPapierFieldCount; ++i) {
        if (i > 0)
            strData += StandardPapierSeparator;
        strData += fields[size_t(i)];
    }
    return strData;
}

CString StandardPapierSender(const StandardPapierFields& fields)
{
    const CString& strCompany = fields[STANDARD_PAPIER_COMPANY];
    return strCompany.IsEmpty() ? fields[STANDARD_PAPIER_OWNER] : strCompany;
}

std::vector<PapierItem> LayoutStandardPapier(const StandardPapierFields& fields, std::optional<SIZE> logoPixels,
                                             int nLeftMarginMm)
{
    std::vector<PapierItem> items;

    CString strSender;
    strSender.Format("%s, %s, %s", LPCSTR(StandardPapierSender(fields)), LPCSTR(fields[STANDARD_PAPIER_STREET]),
                     LPCSTR(fields[STANDARD_PAPIER_TOWN]));
    items.push_back(TextItem(strSender, nLeftMarginMm, kSenderTopMm, kSenderSize));

    if (!fields[STANDARD_PAPIER_BANK].IsEmpty() || !fields[STANDARD_PAPIER_BANK_CODE].IsEmpty()) {
        CString strBank;
        strBank.Format("%s   %s: %s   %s: %s", LPCSTR(fields[STANDARD_PAPIER_BANK]), LPCSTR(ResourceString(IDS_BANK_CODE)),
                       LPCSTR(fields[STANDARD_PAPIER_BANK_CODE]), LPCSTR(ResourceString(IDS_ACCOUNT)),
                       LPCSTR(fields[STANDARD_PAPIER_ACCOUNT]));
        PapierItem bank = TextItem(strBank, kBankCentreMm, kBankTopMm, kBankSize);
        bank.align = PAPIER_ALIGN_CENTER;
        items.push_back(bank);
    }

    const CString strBlock = BlockText(fields);
    RECT box = kPageBox;
    MeasureTextBlock(strBlock, &box, kBlockSize);
    const int nBlockX = kBlockRightMm - box.right / kTenthsPerMm;
    items.push_back(TextItem(strBlock, nBlockX, kBlockTopMm, kBlockSize));

    if (!fields[STANDARD_PAPIER_LOGO].IsEmpty() && logoPixels.has_value()) {
        const int nWidth = LogoTenths(logoPixels->cx);
        const int nHeight = LogoTenths(logoPixels->cy);
        int nWidthScale = kFullScale;
        if (nWidth < kNarrowLogoTenths)
            nWidthScale = kNarrowLogoTenths * kFullScale / (nWidth + 1);
        else if (nWidth > kWideLogoTenths)
            nWidthScale = kWideLogoTenths * kFullScale / nWidth;
        const int nHeightScale = nHeight > kTallLogoTenths ? kTallLogoTenths * kFullScale / nHeight : kFullScale;
        PapierItem logo(PAPIER_ITEM_PICTURE);
        logo.text = fields[STANDARD_PAPIER_LOGO];
        logo.size = std::min(nWidthScale, nHeightScale);
        logo.x = nBlockX - (nWidth * logo.size / kFullScale + kLogoGapTenths) / kTenthsPerMm;
        logo.y = kBlockTopMm;
        items.push_back(logo);
    }
    return items;
}
