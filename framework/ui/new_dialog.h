#pragma once

// The base of every dialog of the framework and the program. OnInitDialog turns a template of
// standard items into a themed dialog: it translates the title and captions, picks the font,
// reads the marker items that lay out the background (content panel, split line, white-frame
// regions, help pane), widens captions that do not fit, rescales bitmap statics above 100 DPI and
// hands the items to ConvertDialogControls, which replaces them by framework controls. At run time
// the dialog paints its background, draws its owner-drawn text statics, colours the focused edit,
// drives the direct-help pane, dims its owner while it is open and passes application messages on
// to the dialogs it owns.
//
// Marker items of a template (see resources/resource.h):
//   IDC_CONTENT_PANEL   static: the rounded content panel; hidden
//   IDC_HELP_PANE       owner-drawn button, caption "<help>" or a fixed text: the help pane
//   IDC_SPLIT_LINE      static: the split line at its top edge; hidden
//   -1, SS_WHITEFRAME   static: a body region; hidden
// Controls with ids 1000..1999 have their help text in the string resource of the same id.

#include <vector>

#include "framework/base/rect_array.h"
#include "framework/base/x_font.h"
#include "framework/controls/error_frame_host.h"
#include "framework/controls/new_help_ctrl.h"
#include "platform/mfc/mfc.h"

class CDarkWnd;

/// The one expanded/collapsed state of the direct-help pane, shared by every dialog and sheet, so
/// the next dialog opens the way the last one was left. Starts TRUE.
extern BOOL g_HelpPaneExpanded;

/// Row height of the framework's converted list views: the larger of the icon size (16 up to 9
/// points, 20 up to 10, else 24) or the text height plus a quarter of the text height, and the
/// padding plus the text height, a quarter of it and the external leading, for a UI font of
/// ListFontSize in the dialog face. A negative ListFontSize is first replaced by 9 points.
int GetListRowHeight();

/// A dialog of the framework; see the top of this file.
class CNewDialog : public CDialog, public IErrorFrameHost {
    DECLARE_DYNAMIC(CNewDialog)

public:
    /// A dialog from a template.
    CNewDialog(UINT nIDTemplate, CWnd* pParent);
    /// A page's dialog: no parent, and the header text in the body text colour.
    CNewDialog();
    ~CNewDialog() override;
    CNewDialog(const CNewDialog&) = delete;
    CNewDialog& operator=(const CNewDialog&) = delete;

    /// Paints the background into pDC; an empty rcClip means the whole client area, otherwise
    /// drawing is clipped to rcClip (client coordinates).
    virtual void DrawBackground(CDC* pDC, CRect rcClip);
    /// Called before the help pane shows the help text of control nID; a derived dialog may change
    /// or empty the text. The base leaves it.
    virtual void OnHelpText(UINT nID, CString* pText);
    /// Offers an application message to the visible framework dialogs and sheets opened from this
    /// one (see forward_app_message.h); TRUE at the first that handled it. A derived dialog
    /// handles what it understands and calls the base for the rest.
    virtual BOOL ForwardAppMessage(WPARAM wParam, LPARAM lParam);

    /// Whether a point of the client area lies in the band: outside the content panel when there
    /// is one, else outside every region when there are regions.
    BOOL IsInBand(POINT pt) const;
    /// Applies g_HelpPaneExpanded to the help pane and the dialog's width.
    void ApplyHelpPaneState();
    /// m_ErrorCtrlId, for the controls that frame their entry in the error colour.
    UINT GetErrorCtrlId() const override;

    CXFont m_Font;
    COLORREF m_HeaderColor;
    COLORREF m_HeaderTextColor;
    COLORREF m_BodyColor;
    COLORREF m_FrameColor;
    COLORREF m_BodyTextColor;
    COLORREF m_TitleColor;
    COLORREF m_TitleTextColor;
    CBrush m_FocusBrush;
    CBrush m_ErrorBrush;
    CBrush m_BodyBrush;
    /// The content panel in client coordinates; empty without one.
    CRect m_ContentRect;
    /// The client rectangle with top at the split line; empty without one.
    CRect m_SplitRect;
    BOOL m_ConvertButtons = TRUE;
    BOOL m_ConvertLists = TRUE;
    BOOL m_ConvertCombos = TRUE;
    BOOL m_SubclassEdits = FALSE;
    /// Id of the last list view the conversion converted.
    int m_ListCtrlId = 0;
    /// A page hosted in the main window: no dimming, no bringing to the top, no caption fitting,
    /// no gradient band.
    BOOL m_IsPage = FALSE;
    BOOL m_Initialized = FALSE;
    CNewHelpCtrl m_HelpPane;
    int m_HelpPaneWidth = 0;
    int m_DialogWidth = 0;
    /// Average character width and text height of the dialog font, for the conversion.
    int m_CharWidth = 0;
    int m_TextHeight = 0;
    /// LOGPIXELSX of the screen, at least 96.
    int m_Dpi = 96;
    /// The control whose entry is in error: coloured 0xD6D6FF while focused. 0 for none.
    UINT m_ErrorCtrlId = 0;
    BOOL m_Gradient;
    BOOL m_HasHelpPane = FALSE;
    BOOL m_FixedHelpText = FALSE;
    BOOL m_DimOwner;
    /// Body regions in client coordinates, from the white-frame statics.
    CRectArray m_Regions;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnPaintParentBackground(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnHelpPaneClicked();

    DECLARE_MESSAGE_MAP()

private:
    /// Every single-line "Edit" child becomes a self-deleting SingleLineEdit.
    void SubclassSingleLineEdits();
    void ReadMarkers(BOOL bTranslate, const TEXTMETRIC& tm);
    void FitCaption(CWnd* pChild, const CString& strCaption, BOOL bCheckBox, const TEXTMETRIC& tm);
    void RescaleBitmapStatic(CWnd* pStatic);
    BOOL RunConversion(const LOGFONT& lf);

    /// The overlay this dialog pushed (window-less after a failed push), removed at WM_DESTROY.
    CDarkWnd* m_pDarkWnd = nullptr;
    BOOL m_bPushedOverlay = FALSE;
    /// The rescaled copies given to bitmap statics, which free only bitmaps they loaded.
    std::vector<HBITMAP> m_ScaledBitmaps;
};
