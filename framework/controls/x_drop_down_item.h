#pragma once

// One entry of a drop-down control: the text it shows, the value the dialog reads, and the image
// shown beside it in the opened list.

#include <new>

#include "platform/mfc/mfc.h"

/// A drop-down entry.
struct XDropDownItem {
    /// A new empty entry (no image, value 0), or null when memory runs out.
    static XDropDownItem* Create() { return new (std::nothrow) XDropDownItem; }

    /// Index in the control's image strip; -1 for none.
    int m_nImage = -1;
    int m_nValue = 0;
    CString m_strText;
};
