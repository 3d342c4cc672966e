#pragma once

// The print dialog as the program's print commands fill it before they show it.

#include "platform/win32/user/print_dialog.h"

namespace print_test {

/// Offers pages 1 to `last_page`, all of them proposed.
inline void offer_pages(PRINTDLGA& pd, WORD last_page)
{
    pd.nFromPage = 1;
    pd.nToPage = last_page;
    pd.nMinPage = 1;
    pd.nMaxPage = last_page;
}

/// A dialog of the documented size with `flags` that offers pages 1 to `last_page`.
inline PRINTDLGA print_dialog(DWORD flags, WORD last_page)
{
    PRINTDLGA pd {};
    pd.lStructSize = sizeof pd;
    pd.Flags = flags;
    offer_pages(pd, last_page);
    return pd;
}

} // namespace print_test
