#pragma once

// A strip of text cells under a report list, one cell per list column (a totals row, a count
// line). The list it is linked to keeps the strip's column count, widths and horizontal offset
// in step with its own columns; the strip itself only draws.

#include "platform/mfc/mfc.h"

class CColumnWnd : public CButton {
    DECLARE_DYNAMIC(CColumnWnd)

public:
    /// The most columns a strip mirrors; a list with more leaves the rest without cells.
    static constexpr int MAX_COLUMNS = 100;

    CColumnWnd();
    ~CColumnWnd() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Clamped to 0..MAX_COLUMNS.
    void SetColumnCount(int nCount);
    int GetColumnCount() const { return m_nColumnCount; }
    /// The per-column setters ignore a column outside 0..MAX_COLUMNS - 1; the getters give the
    /// empty value for it.
    void SetColumnWidth(int nColumn, int nWidth);
    int GetColumnWidth(int nColumn) const;
    /// DrawText alignment flags of the column (0 = left).
    void SetAlignment(int nColumn, UINT nFormat);
    UINT GetAlignment(int nColumn) const;
    /// The cell text, which may start with the strip's markup ("<big>", "<h1>", "<b>", "<red>",
    /// "<green>").
    void SetText(int nColumn, const CString& strText);
    CString GetText(int nColumn) const;
    /// With bOwnColors the cell is filled with crBackground and its text drawn in crText.
    void SetColumnColors(int nColumn, BOOL bOwnColors, COLORREF crText, COLORREF crBackground);

    /// The linked list's horizontal scroll position in pixels: the cells move left by it.
    int m_nOffset = 0;

    /// A text at the free right end of the strip, beside the cells (a count line); it does not
    /// scroll with the cells and is drawn with or without columns. Repaints when it changes.
    void SetFreeText(const CString& strText);
    const CString& GetFreeText() const { return m_strFreeText; }
    /// Empties the free text and every column text and drops the columns until the list writes
    /// them again, then repaints.
    void Reset();

    /// Moves the strip directly under the list (the list's left edge and width, its own height)
    /// and repaints it.
    void AttachBelow(CListCtrl* pList);

    COLORREF m_crBackground;
    COLORREF m_crText;
    COLORREF m_crLine;
    /// The separator line runs along the bottom edge instead of the top edge.
    BOOL m_bLineAtBottom = FALSE;
    /// Font sizes in tenths of a point: plain, "<big>" and "<h1>".
    int m_nFontSize = 90;
    int m_nBigFontSize = 100;
    int m_nHeadingFontSize = 110;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    struct Column {
        int nWidth = 0;
        UINT nFormat = 0;
        CString strText;
        BOOL bOwnColors = FALSE;
        COLORREF crText = 0;
        COLORREF crBackground = 0;
    };
    static bool IsColumn(int nColumn) { return nColumn >= 0 && nColumn < MAX_COLUMNS; }
    void RepaintIfCreated();

    Column m_Columns[MAX_COLUMNS];
    int m_nColumnCount = 0;
    CString m_strFreeText;
};
