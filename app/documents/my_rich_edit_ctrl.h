#pragma once

// The letter editor's text control: a rich-edit control laid out at the A4 line width, so that
// its lines break as on paper, with the ruler above it. It streams the document's RTF, applies
// indents and tab stops in millimetres, inserts pictures and pastes picture files.

#include "platform/mfc/mfc.h"

#include "app/documents/ruler_ctrl.h"

class CMyRichEditCtrl : public CRichEditCtrl {
public:
    /// The number of tab stops the ruler and the paragraph dialog hold.
    static constexpr int TabCount = CRulerCtrl::kTabCount;
    /// The A4 line width the text is laid out at, in twips.
    static constexpr LONG LineWidthTwips = 11905;
    /// The largest text the user can grow it to.
    static constexpr LONG TextLimit = 0x80000;

    CMyRichEditCtrl() = default;

    /// Subclasses the ruler and the control onto the page's items and sets both up.
    void Setup(CWnd* pPage);
    /// Line width, default indents, format rectangle, options and events.
    void SetupWysiwyg();

    /// Replaces the text by the body; an empty body gives an empty text that keeps the first
    /// paragraph's indents. Clears the modified flag.
    BOOL StreamInRtf(CMemFile* pBody);
    /// Writes the text as RTF into the body (empty for an empty text) and clears the modified
    /// flag. When the stream fails, FALSE, and the body and the flag stay as they were.
    BOOL StreamOutRtf(CMemFile* pBody);

    /// The typing format: face (at most 31 characters) and size; character set and pitch come
    /// from the installed face.
    void SetDefaultFont(const char* pszFace, int nPoints);
    /// Indents the paragraph at position 0.
    void SetMargins(int nLeftMm, int nRightMm);
    /// For the selected paragraphs. A negative value or a null list changes nothing of that part;
    /// the non-negative tabs are set sorted, each once.
    void SetParagraphIndents(int nLeftMm, int nRightMm, const int* pTabsMm);
    /// The paragraph dialog for the selected paragraphs, preset from the first; on OK its margins,
    /// alignment and tabs (sorted) are applied as one change. FALSE on Cancel.
    BOOL ParagraphDialog();
    /// The selected paragraph's indents and tabs onto the ruler; repaints only on a change.
    void UpdateRuler();
    /// Applies what the last finished ruler drag moved to the selected paragraphs.
    void ApplyRulerDrag();
    /// The ruler follows the text's horizontal scroll position.
    void SyncRulerScroll();

    /// The face at the selection's start; the caller reads CFM_FACE itself for a mixed selection.
    CString GetSelectionFaceName() const;
    /// Face, pitch and character set of the font (when given), and points x 20 twips (when 0 or
    /// more), for the selection.
    void SetSelectionFont(const LOGFONTA* pFont, int nPoints);

    /// Searches from the selection to the end without regard to case, then once from the start;
    /// selects the hit and returns its start, or -1 (also for an empty text).
    int FindNext(const char* pszText);

    /// Inserts a picture file at the selection, at most 200 mm wide, as one undoable step. FALSE
    /// with a message when the file cannot be loaded.
    BOOL InsertPicture(const char* pszPath);
    /// A picture file on the clipboard is inserted as a picture; everything else pastes as usual.
    BOOL Paste();
    /// TRUE when the path names a picture file by its extension.
    static BOOL IsPictureFileName(const char* pszPath);

    int m_dpi = 72;
    CRulerCtrl m_ruler;
    /// Menu resource of the context menu; 0 for none.
    int m_contextMenu = 0;

protected:
    void PreSubclassWindow() override;
    /// The parts of a paragraph format SetParagraphIndents applies.
    static void FillIndents(PARAFORMAT& pf, int nLeftMm, int nRightMm, const int* pTabsMm);

    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnHScrollNotify();
    DECLARE_MESSAGE_MAP()
};
