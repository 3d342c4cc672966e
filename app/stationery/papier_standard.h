#pragma once

// The standard letterhead, laid out from a company's data without a window: a sender line over
// the address field, a block with the contact data ending 10 mm from the right page edge, the
// logo to its left and a bank line at the foot of the page. The data themselves are kept in the
// stationery's data item, the thirteen fields joined by "#", so that the generator's dialog shows
// them again next time.

#include <array>
#include <optional>
#include <vector>

#include "app/stationery/papier_item.h"
#include "platform/mfc/mfc.h"

/// The fields of the standard letterhead, numbered by their place in the data item.
enum StandardPapierField {
    STANDARD_PAPIER_COMPANY = 0,
    STANDARD_PAPIER_OWNER,
    STANDARD_PAPIER_STREET,
    STANDARD_PAPIER_TOWN, ///< postcode and town
    STANDARD_PAPIER_TELEPHONE,
    STANDARD_PAPIER_FAX,
    STANDARD_PAPIER_VAT_ID,
    STANDARD_PAPIER_EMAIL,
    STANDARD_PAPIER_INTERNET,
    STANDARD_PAPIER_BANK,
    STANDARD_PAPIER_BANK_CODE,
    STANDARD_PAPIER_ACCOUNT,
    STANDARD_PAPIER_LOGO, ///< the logo's file path
    StandardPapierFieldCount,
};

/// The thirteen fields, indexed by StandardPapierField.
using StandardPapierFields = std::array<CString, StandardPapierFieldCount>;

/// The separator of the fields in the data item's text.
inline constexpr char StandardPapierSeparator[] = "#";

/// The fields a data item's text holds. A text without a separator holds no data (a data item
/// just added is empty), so every field comes back empty; missing parts give empty fields.
StandardPapierFields ReadStandardPapierData(const char* pszText);
/// Removes every separator from every field, as typed fields lose it before they are used, so
/// that the data item always holds thirteen parts.
void RemoveStandardPapierSeparators(StandardPapierFields& fields);
/// The data item's text: the fields, which hold no separator, joined by it in field order.
CString FormatStandardPapierData(const StandardPapierFields& fields);

/// The company, or the owner when the company is empty: the name the letterhead is made for.
CString StandardPapierSender(const StandardPapierFields& fields);

/// The items of the standard letterhead in the order they are added: the sender line at the first
/// page's left margin nLeftMarginMm, the bank line when the bank or its code is given, the
/// letterhead block, and the logo when its field names a file and logoPixels holds the picture's
/// width and height (none when it does not load). The fields hold no separator. Texts break lines with LF alone; their labels are
/// the translated resource strings.
std::vector<PapierItem> LayoutStandardPapier(const StandardPapierFields& fields, std::optional<SIZE> logoPixels,
                                             int nLeftMarginMm);
