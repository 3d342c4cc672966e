#pragma once

// The base of every property page of the framework and the program. OnInitDialog gives the page
// the framework font, translates its texts, redraws bitmap statics for screens above 100 DPI and
// hands the items to ConvertDialogControls; the page then paints itself in the body colour and
// draws its text statics with the markup renderer. Pages are shown by CNewPropertySheet.

#include <vector>

#include "framework/base/x_font.h"
#include "platform/mfc/mfc.h"

/// A property page of the framework; see the top of this file.
class CBgPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CBgPropertyPage)

public:
    /// A page from a template, without a caption of its own.
    explicit CBgPropertyPage(UINT nTemplateId);
    ~CBgPropertyPage() override;
    CBgPropertyPage(const CBgPropertyPage&) = delete;
    CBgPropertyPage& operator=(const CBgPropertyPage&) = delete;

    /// Offers an application message to the visible framework dialogs and sheets opened from the
    /// page; TRUE at the first that handled it. A derived page handles what it understands and
    /// calls the base for the rest.
    virtual BOOL ForwardAppMessage(WPARAM wParam, LPARAM lParam);

    COLORREF m_BodyColor;
    COLORREF m_BodyTextColor;
    COLORREF m_TitleColor;
    COLORREF m_TitleTextColor;
    /// Handed to the control conversion.
    BOOL m_ConvertLists = TRUE;
    BOOL m_ConvertCombos = TRUE;
    /// The page's 9-point framework font, made in OnInitDialog and deleted with the window.
    CXFont m_Font;
    /// Average character width and text height of m_Font, in pixels.
    int m_CharWidth = 0;
    int m_TextHeight = 0;
    /// LOGPIXELSX of the screen, at least 96; 96 until OnInitDialog.
    int m_Dpi = 96;

protected:
    BOOL OnInitDialog() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnPaintParentBackground(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);

    DECLARE_MESSAGE_MAP()

private:
    /// The rescaled copies given to bitmap statics, freed with the page object.
    std::vector<HBITMAP> m_ScaledBitmaps;
};
