#pragma once

// The editor's font box: one item per installed font family, item data a heap copy of the
// family's LOGFONT. The box owns the copies: they go with the items, the window or the object,
// whichever goes first.

#include <memory>
#include <vector>

#include "platform/mfc/mfc.h"

class CFontSizeBox;

/// A combo box of font families.
class CFontBox : public CComboBox {
public:
    CFontBox() = default;

    /// The enumeration callback, lParam the CFontBox: adds one item per face not in the box yet.
    /// FALSE, which stops the enumeration, when the LOGFONT copy cannot be made.
    static int AddFont(const LOGFONTA* pLogFont, const TEXTMETRICA* pMetric, DWORD dwType, LPARAM lParam);

    /// Empties the box and adds every font family of the DC.
    void FillFamilies(CDC* pDC);
    /// Selects the item with exactly that text; with none, nothing is selected.
    int SelectFace(const char* pszFace);
    /// The selected family's LOGFONT; null without a selection.
    const LOGFONTA* GetSelectedFont() const;
    /// Fills the size box for the selected face: the standard sizes for a scalable face, each
    /// size of a bitmap face. Without a selection the size box is left alone.
    void FillSizes(CDC* pDC, CFontSizeBox* pSizeBox);
    /// Frees every LOGFONT copy and empties the box.
    void RemoveAll();

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<LOGFONTA>> m_copies;
};
