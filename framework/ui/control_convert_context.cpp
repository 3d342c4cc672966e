/*
 * Turns a dialog's template controls into the framework's own control classes in one pass over its
 * children. ConvertDialogControls measures the font, then picks a path by window class. Buttons go
 * through k_buttonRows, where the first row whose style test or caption tag matches chooses a
 * converter. Edits, list boxes, list views and combos have their own converters, and text statics
 * become owner-drawn. Converted controls are heap objects subclassed over the item that delete
 * themselves with their window. A single Walk carries the font, the metrics, the heights and the
 * ColumnStripPairing that links lists with strips in walk order. Running out of memory on a button
 * stops the walk with FALSE; for any other class the item keeps its template form.
 */
#include "framework/ui/control_convert_context.h"

#include <array>
#include <memory>
#include <new>
#include <string>

#include "framework/base/system_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"
#include "framework/base/dpi_scaling.h"
#include "framework/controls/bitmap_combo.h"
#include "framework/controls/bitmap_list.h"
#include "framework/controls/button_bar.h"
#include "framework/controls/colored_button.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/group_button_ctrl.h"
#include "framework/controls/imagelist_button.h"
#include "framework/controls/line_ctrl.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/new_button_ctrl2.h"
#include "framework/controls/new_check_box.h"
#include "framework/controls/new_group_list.h"
#include "framework/controls/new_list_ctrl5.h"
#include "framework/controls/new_list_ctrl6.h"
#include "framework/controls/new_spin_ctrl.h"
#include "framework/controls/new_text_ctrl.h"
#include "framework/controls/option_ctrl.h"
#include "framework/controls/text_wnd.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/x_combo_box.h"
#include "framework/controls/x_design_button.h"
#include "framework/controls/x_drop_down_ctrl.h"
#include "framework/controls/x_edit_ctrl.h"
#include "framework/controls/x_icon_btn.h"
#include "framework/controls/x_toggle_ctrl.h"
#include "framework/ui/column_strip_pairing.h"
#include "framework/ui/convert_to_markup_view.h"
#include "framework/ui/html_text_ctrl.h"

namespace {

/// Id -1 of template items, in the 16 bits that both template forms keep.
constexpr WORD wUnnamedId = 0xFFFF;

// Compared with GetCurrentLanguage(); when they match, the walk's font uses EASTEUROPE_CHARSET.
constexpr unsigned int nLanguagePolish = 6;
// Below this GetWindowsVersion() value, an edit is only made flat with a border.
constexpr int nFirstVistaVersion = 6;
// The size passed to GetDialogLogFont when the context brings no font.
constexpr int nDialogFontSize = 90;
// Used as is when the context has no text height; otherwise scaled by m_TextHeight / 8 in
// ConvertDialogControls.
constexpr int nDefaultEditHeight = 14;
constexpr int nDefaultComboItemHeight = 12;
// Added to tmHeight before DPI scaling to give a combo's selection field height.
constexpr int nComboFieldPadding = 4;
/// The style bits that make a button owner-drawn, whatever its other type bits.
constexpr DWORD dwOwnerDrawBits = 0xB;
// Masking with the whole type field is what tells CBS_DROPDOWNLIST (3) from CBS_DROPDOWN (2),
// which share a bit.
constexpr DWORD dwComboTypeBits = CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST;

/// What the walk knows while it converts one dialog.
struct Walk {
    CWnd* pDialog;
    ControlConvertContext* pContext;
    // The font every converter uses: the context's font or the dialog font, with the charset
    // possibly replaced.
    LOGFONT lf;
    // Metrics of lf, measured on a screen DC before the child loop.
    TEXTMETRIC tm;
    // Pixel heights set before the child loop and read by the edit and combo converters.
    int nEditHeight;
    int nComboItemHeight;
    // Lives for one walk, so a "<colwnd2>" switch ends with that dialog.
    ColumnStripPairing strips;
};

/// One button item as a row sees it.
struct ButtonItem {
    // The single Walk of the dialog; converters reach the dialog, the context and the font through
    // it.
    Walk& walk;
    CWnd* pWnd;
    UINT nID;
    // The style as read before any conversion.
    DWORD dwStyle;
    // The whole caption as the template gave it, tag included.
    CString strCaption;
    /// The caption after the matched tag.
    CString strProper;
    /// The tag the row matched, as the row writes it; empty for the untagged rows.
    const char* pszTag;
    // Body or band colours, chosen by where the item's top-left corner lies.
    COLORREF crBack;
    COLORREF crText;
    // Tells converters such as ConvertText and ConvertMarkupText to paint a transparent
    // background.
    BOOL bInBand;
};

/// Converts a matched item; throws std::bad_alloc when memory runs out.
using Converter = void (*)(ButtonItem& item);

// Of the four tests, only Tags fills pszTag and strProper; for the other rows strProper stays
// empty.
enum class RowTest {
    Tags,      ///< the caption starts with one of the row's tags
    CheckBox,  ///< check-box and three-state styles
    GroupBox,  ///< a group box
    Remaining  ///< any other button with a caption that is not owner-drawn, with the push switch
};

struct ButtonRow {
    RowTest test;
    // Unused slots are null and are skipped; seven is the most tags any row has, the markup text
    // row.
    std::array<const char*, 7> tags;
    Converter convert;
};

BOOL StartsWithTag(const CString& strCaption, const char* pszTag)
{
    // Case-insensitive prefix test. A caption shorter than the tag never matches, e.g.
    // "<HEAD>Title" matches "<head>" but "<he" does not.
    const int nLength = static_cast<int>(std::char_traits<char>::length(pszTag));
    return strCaption.GetLength() >= nLength && strCaption.Left(nLength).CompareNoCase(pszTag) == 0;
}

// nImageSize and nCommandImageSize pass through ScaleForDpi; nSmallIconSize and nPageIconSize
// reach the markup text control unscaled.
constexpr int nHeadIndent = 10;
constexpr int nImageSize = 32;
constexpr int nCommandImageSize = 24;
constexpr int nSmallIconSize = 16;
constexpr int nPageIconSize = 24;

/// A heap object of the control class subclassed over the item, deleting itself with its window;
/// null, with the object gone and the item as it was, when the item cannot be subclassed (data
/// exchange attached it already, say). Throws std::bad_alloc.
template <class Control>
Control* Subclass(const ButtonItem& item)
{
    // make_unique is where the std::bad_alloc comes from.
    auto pControl = std::make_unique<Control>();
    pControl->m_bAutoDelete = TRUE;
    // On failure the unique_ptr deletes the object as it leaves scope.
    if (!pControl->SubclassDlgItem(item.nID, item.walk.pDialog))
        return nullptr;
    // From here on the window owns the object.
    return pControl.release();
}

/// Background of an item that draws transparently where it stands in the band.
COLORREF TransparentInBand(const ButtonItem& item)
{
    // Only the background goes transparent; the text colour stays the band's.
    return item.bInBand ? TRANSPARENT_BACKGROUND : item.crBack;
}

void ConvertMarkupView(ButtonItem& item)
{
    // Hands the caption after "<html>" to ConvertToMarkupView with the walk's font and the item's
    // colours.
    ConvertToMarkupView(item.walk.pDialog, item.nID, item.walk.lf, item.crBack, item.crText, item.strProper);
}

void ConvertText(ButtonItem& item)
{
    CNewTextCtrl* pText = Subclass<CNewTextCtrl>(item);
    if (pText == nullptr)
        return;
    pText->m_LogFont = item.walk.lf;
    pText->m_crBack = TransparentInBand(item);
    pText->m_crText = item.crText;
    // Only the text after "<text>" is set, so the tag is never shown.
    pText->SetWindowText(item.strProper);
}

void ConvertHead(ButtonItem& item)
{
    CNewTextCtrl* pText = Subclass<CNewTextCtrl>(item);
    if (pText == nullptr)
        return;
    pText->m_LogFont = item.walk.lf;
    // Title colours are used, not body or band, whatever region the item lies in.
    pText->m_crBack = item.walk.pContext->m_TitleColor;
    pText->m_crText = item.walk.pContext->m_TitleTextColor;
    pText->m_nIndent = nHeadIndent;
    CString strCaption = item.strProper;
    // A caption with no '<' anywhere gets "<big>" in front, e.g. "Options" becomes "<big>Options";
    // any other caption is left as written.
    if (strCaption.Find('<') < 0)
        strCaption = "<big>" + strCaption;
    pText->SetWindowText(strCaption);
}

void ConvertColored(ButtonItem& item)
{
    CColoredButton* pButton = Subclass<CColoredButton>(item);
    if (pButton == nullptr)
        return;
    pButton->SetWindowText(item.strProper);
    // Runs after SetWindowText, on the caption with "<colored>" already removed.
    pButton->ApplyColorTag();
}

/// Vertical placement, icon strip (a ThemeResourceIds entry, -1 none) and icon size of the
/// markup text variants, by tag.
struct MarkupVariant {
    const char* pszTag;
    enum class Place { Top, Bottom, Centre } place;
    int nIconStrip;
    int nIconSize;
};

// nIconStrip is a ThemeResourceIds index resolved through GetThemeResourceId; nNoStrip leaves the
// control's strip as it is.
constexpr int nNoStrip = -1;
constexpr int nDefaultIconSize = 32;
constexpr MarkupVariant k_markupVariants[] = {
    {"<htext>", MarkupVariant::Place::Top, nNoStrip, nDefaultIconSize},
    {"<btext>", MarkupVariant::Place::Bottom, nNoStrip, nDefaultIconSize},
    {"<ctext>", MarkupVariant::Place::Centre, nNoStrip, nDefaultIconSize},
    {"<itext>", MarkupVariant::Place::Centre, THEME_RES_ICON_STRIP_LARGE, nDefaultIconSize},
    {"<stext>", MarkupVariant::Place::Centre, THEME_RES_ICON_STRIP_SMALL, nSmallIconSize},
    {"<xtext>", MarkupVariant::Place::Centre, THEME_RES_COMMAND_IMAGES, nSmallIconSize},
    {"<ptext>", MarkupVariant::Place::Centre, THEME_RES_SHEET_TAB_IMAGES, nPageIconSize},
};

void ConvertMarkupText(ButtonItem& item)
{
    // Falls back to the first entry, "<htext>", when no entry's pszTag pointer equals item.pszTag;
    // the comparison is of pointers, not text.
    const MarkupVariant* pVariant = &k_markupVariants[0];
    for (const MarkupVariant& variant : k_markupVariants) {
        if (variant.pszTag == item.pszTag)
            pVariant = &variant;
    }
    CHtmlTextCtrl* pText = Subclass<CHtmlTextCtrl>(item);
    if (pText == nullptr)
        return;
    pText->m_LogFont = item.walk.lf;
    pText->m_crBackground = TransparentInBand(item);
    pText->m_crText = item.crText;
    pText->m_crBorder = item.walk.pContext->m_FrameColor;
    // Place::Top sets neither flag, so both stay FALSE.
    pText->m_bAlignBottom = pVariant->place == MarkupVariant::Place::Bottom;
    pText->m_bCenterVert = pVariant->place == MarkupVariant::Place::Centre;
    // Without a strip, m_nIconStrip keeps the control's own value.
    if (pVariant->nIconStrip != nNoStrip)
        pText->m_nIconStrip = GetThemeResourceId(pVariant->nIconStrip);
    pText->m_nIconSize = pVariant->nIconSize;

    // "sym:" and the digits after it choose the icon; the icon shows only with a strip.
    CString strCaption = item.strProper;
    if (StartsWithTag(strCaption, "sym:")) {
        constexpr int nSymLength = 4;
        int nDigits = nSymLength;
        // Counts the digits right after "sym:", stopping at the first non-digit or at the end of
        // the caption.
        while (nDigits < strCaption.GetLength() && strCaption[nDigits] >= '0' && strCaption[nDigits] <= '9')
            ++nDigits;
        if (nDigits > nSymLength)
            pText->m_nIconIndex = atoi(strCaption.Mid(nSymLength, nDigits - nSymLength));
        // E.g. "sym:12Save" gives icon index 12 and caption "Save"; "sym:Save" gives caption
        // "Save" and leaves the index unchanged.
        strCaption = strCaption.Mid(nDigits);
    }
    pText->SetWindowText(strCaption);
}

void ConvertImage(ButtonItem& item)
{
    CImagelistButton* pButton = Subclass<CImagelistButton>(item);
    if (pButton == nullptr)
        return;
    pButton->m_crBack = item.crBack;
    // 32 pixels, scaled for the screen DPI.
    pButton->SetImageSize(ScaleForDpi(nImageSize));
}

void ConvertCommandImage(ButtonItem& item)
{
    CImagelistButton* pButton = Subclass<CImagelistButton>(item);
    if (pButton == nullptr)
        return;
    // Metro icon sets use the composite plain strip; every other UI style uses the theme's toolbar
    // images.
    pButton->m_nImageStrip = GetThemeMetric(THEME_METRIC_UI_STYLE) == THEME_UI_METRO_ICON_SETS
                                 ? IDB_COMPOSITE_PLAIN
                                 : GetThemeResourceId(THEME_RES_TOOLBAR_IMAGES);
    pButton->m_bHandCursor = TRUE;
    pButton->m_crBack = item.crBack;
    pButton->m_nVAlign = DT_VCENTER;
    pButton->SetImageSize(ScaleForDpi(nCommandImageSize));
    // The image follows the button's command id through GetCommandImage, not its caption.
    pButton->SetImageIndex(GetCommandImage(item.nID));
}

void ConvertIcon(ButtonItem& item, BOOL bStatic)
{
    XIconBtn* pIcon = Subclass<XIconBtn>(item);
    if (pIcon == nullptr)
        return;
    pIcon->m_crBackground = item.crBack;
    pIcon->m_bStatic = bStatic;
    // An empty name sets no icon and leaves the caption as it is.
    if (item.strProper.IsEmpty())
        return;
    pIcon->SetIconName(item.strProper);
    // The caption held only the icon name, so it is cleared once the name is set.
    pIcon->SetWindowText("");
}

void ConvertStaticIcon(ButtonItem& item)
{
    ConvertIcon(item, TRUE);
}

void ConvertIconButton(ButtonItem& item)
{
    ConvertIcon(item, FALSE);
}

void ConvertPushButton(ButtonItem& item)
{
    CButton* pButton = nullptr;
    // If either theme metric is non-zero, the button becomes XDesignButton, which also takes the
    // background colour; otherwise it becomes CNewButtonCtrl2.
    if (GetThemeMetric(THEME_METRIC_EDIT_STYLE) != 0 || GetThemeMetric(THEME_METRIC_BUTTON_STYLE) != 0) {
        XDesignButton* pDesign = Subclass<XDesignButton>(item);
        if (pDesign != nullptr)
            pDesign->m_crBack = item.crBack;
        pButton = pDesign;
    } else {
        pButton = Subclass<CNewButtonCtrl2>(item);
    }
    if (pButton == nullptr)
        return;
    // Owner-draw is added after subclassing, and Invalidate repaints the button through its new
    // class.
    pButton->ModifyStyle(0, BS_OWNERDRAW);
    pButton->Invalidate();
}

void ConvertCheckBox(ButtonItem& item)
{
    const DWORD dwType = item.dwStyle & BS_TYPEMASK;
    CNewCheckBox* pBox = Subclass<CNewCheckBox>(item);
    if (pBox == nullptr)
        return;
    // Uses the style captured before subclassing.
    pBox->m_bThreeState = dwType == BS_3STATE || dwType == BS_AUTO3STATE;
    pBox->m_crText = item.crText;
    pBox->m_crBackground = item.crBack;
    pBox->SetButtonStyle(BS_OWNERDRAW, TRUE);
}

void ConvertGroupList(ButtonItem& item)
{
    CNewGroupList* pList = Subclass<CNewGroupList>(item);
    if (pList != nullptr)
        pList->SetButtonStyle(LOWORD(item.dwStyle) | BS_OWNERDRAW, TRUE);
}

void ConvertColumnStrip(ButtonItem& item)
{
    CColumnWnd* pStrip = Subclass<CColumnWnd>(item);
    if (pStrip == nullptr)
        return;
    // The strip shows no text, so the tag caption is cleared.
    pStrip->SetWindowText("");
    // pszTag is the row's tag, so this is TRUE only for "<colwnd2>", which turns strip moving off
    // for the rest of this walk.
    item.walk.strips.AddStrip(pStrip, StartsWithTag(item.pszTag, "<colwnd2>"));
}

void ConvertSpin(ButtonItem& item)
{
    CNewSpinCtrl* pSpin = Subclass<CNewSpinCtrl>(item);
    // A page lays its controls out itself.
    if (pSpin != nullptr && !item.walk.pContext->m_IsPage)
        pSpin->SetWindowPos(nullptr, 0, 0, CNewSpinCtrl::kPairWidth, CNewSpinCtrl::kArrowSize,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ConvertOptions(ButtonItem& item)
{
    // Owner-draw is set on the plain button before the option control subclasses it together with
    // its scroll bar.
    item.pWnd->ModifyStyle(0, BS_OWNERDRAW);
    item.pWnd->Invalidate();
    auto pOptions = std::make_unique<COptionCtrl>();
    pOptions->m_bAutoDelete = TRUE;
    if (!pOptions->SubclassWithScrollBar(item.nID, item.walk.pDialog))
        return;
    pOptions->m_nImageStrip = GetThemeResourceId(THEME_RES_OPTION_ICONS);
    pOptions.release(); // its window owns it now
}

void ConvertToggle(ButtonItem& item)
{
    // The toggle reads its two labels from the caption while it subclasses.
    item.pWnd->SetWindowText(item.strProper);
    XToggleCtrl* pToggle = Subclass<XToggleCtrl>(item);
    if (pToggle == nullptr)
        return;
    pToggle->m_crBackground = item.crBack;
    pToggle->m_crText = item.crText;
}

void ConvertTabs(ButtonItem& item)
{
    CMyTabCtrl* pTabs = Subclass<CMyTabCtrl>(item);
    if (pTabs == nullptr)
        return;
    pTabs->m_crBackground = item.crBack;
    pTabs->m_crCurrentText = item.crText;
    // The caption after "<tab>" becomes the tab control's text.
    pTabs->SetWindowText(item.strProper);
}

// Used only for "<bluewnd>"; "<textwnd>" keeps the panel's own colours.
constexpr COLORREF crBluePanel = RGB(0xC0, 0xDC, 0xFF);
constexpr COLORREF crBluePanelText = RGB(0, 0, 0);

void ConvertTextPanel(ButtonItem& item)
{
    CTextWnd* pPanel = Subclass<CTextWnd>(item);
    if (pPanel == nullptr)
        return;
    pPanel->LoadImageList(GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL));
    if (StartsWithTag(item.pszTag, "<bluewnd>")) {
        pPanel->m_crBackground = crBluePanel;
        pPanel->m_crText = crBluePanelText;
    }
    pPanel->SetWindowText(item.strProper);
    // Made flat with a thin border, unlike the head panel.
    MakeControlFlat(pPanel, WS_BORDER);
}

void ConvertHeadPanel(ButtonItem& item)
{
    CTextWnd* pPanel = Subclass<CTextWnd>(item);
    if (pPanel == nullptr)
        return;
    // Heading colours from the theme table, whatever region the item lies in.
    pPanel->m_crBackground = ThemeColors[THEME_COLOR_HEADING_BACKGROUND];
    pPanel->m_crText = ThemeColors[THEME_COLOR_HEADING_TEXT];
    pPanel->LoadImageList(GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL));
    CString strCaption = item.strProper;
    // Case-insensitive check, e.g. "<headwnd><b>Summary" shows "Summary" in bold.
    if (StartsWithTag(strCaption, "<b>")) {
        pPanel->m_bBold = TRUE;
        strCaption = strCaption.Mid(static_cast<int>(std::char_traits<char>::length("<b>")));
    }
    pPanel->SetWindowText(strCaption);
    // Made flat with no border at all.
    MakeControlFlat(pPanel, 0);
}

void ConvertButtonBar(ButtonItem& item)
{
    CButtonBar* pBar = Subclass<CButtonBar>(item);
    if (pBar == nullptr)
        return;
    // m_bUseParentFrame follows the context's m_IsPage; ParseCaption runs after the tag-free
    // caption has been set.
    pBar->m_bUseParentFrame = item.walk.pContext->m_IsPage;
    pBar->SetWindowText(item.strProper);
    pBar->ParseCaption();
}

// The colour and default width used for "<grayline>" only.
constexpr COLORREF crGrayLine = RGB(0xDC, 0xDC, 0xDC);
constexpr int nGrayLineWidth = 1;

/// A "<line>" or "<grayline>": a decimal number after the tag is the line width.
CLineCtrl* ConvertLineItem(ButtonItem& item)
{
    CLineCtrl* pLine = Subclass<CLineCtrl>(item);
    if (pLine == nullptr)
        return nullptr;
    pLine->m_crBackground = item.crBack;
    int nDigits = 0;
    // Counts the leading digits after the tag: "<line>3" gives width 3, and "<line>" leaves the
    // control's width as it is.
    while (nDigits < item.strProper.GetLength() && item.strProper[nDigits] >= '0' && item.strProper[nDigits] <= '9')
        ++nDigits;
    if (nDigits > 0)
        pLine->m_nLineWidth = atoi(item.strProper.Left(nDigits));
    // The number is a setting, not text to show, so the caption is cleared.
    pLine->SetWindowText("");
    return pLine;
}

void ConvertLine(ButtonItem& item)
{
    ConvertLineItem(item);
}

void ConvertGrayLine(ButtonItem& item)
{
    CLineCtrl* pLine = ConvertLineItem(item);
    if (pLine == nullptr)
        return;
    pLine->m_crLine = crGrayLine;
    // No leading digit means width 1: "<grayline>" is 1 pixel wide, "<grayline>4" keeps 4.
    if (item.strProper.IsEmpty() || item.strProper[0] < '0' || item.strProper[0] > '9')
        pLine->m_nLineWidth = nGrayLineWidth;
}

void ConvertDropDown(ButtonItem& item)
{
    // The drop-down reads its entries from the caption while it subclasses.
    item.pWnd->SetWindowText(item.strProper);
    // The result is unused; if subclassing fails, the item just keeps the caption set above.
    Subclass<XDropDownCtrl>(item);
}

void ConvertGroupBox(ButtonItem& item)
{
    CGroupButtonCtrl* pGroup = Subclass<CGroupButtonCtrl>(item);
    if (pGroup == nullptr)
        return;
    // The fill comes from the theme's group box colour and the font from the walk.
    pGroup->m_crFill = ThemeColors[THEME_COLOR_GROUP_BOX_BACKGROUND];
    pGroup->m_lf = item.walk.lf;
    // FALSE: the style changes without an immediate redraw.
    pGroup->SetButtonStyle(BS_OWNERDRAW, FALSE);
}

// The rows in the order they are tested; the first match wins.
const ButtonRow k_buttonRows[] = {
    {RowTest::CheckBox, {}, ConvertCheckBox},
    {RowTest::Tags, {"<group>"}, ConvertGroupList},
    {RowTest::Tags, {"<optionctrl>"}, ConvertOptions},
    {RowTest::Tags, {"<html>"}, ConvertMarkupView},
    {RowTest::Tags, {"<text>"}, ConvertText},
    {RowTest::Tags, {"<colored>"}, ConvertColored},
    {RowTest::Tags, {"<xtoggle>"}, ConvertToggle},
    {RowTest::Tags, {"<htext>", "<btext>", "<ctext>", "<itext>", "<stext>", "<xtext>", "<ptext>"}, ConvertMarkupText},
    {RowTest::Tags, {"<colwnd>", "<colwnd2>"}, ConvertColumnStrip},
    {RowTest::Tags, {"<head>"}, ConvertHead},
    {RowTest::Tags, {"<tab>"}, ConvertTabs},
    {RowTest::Tags, {"<textwnd>", "<bluewnd>"}, ConvertTextPanel},
    {RowTest::Tags, {"<headwnd>"}, ConvertHeadPanel},
    {RowTest::Tags, {"<buttonbar>"}, ConvertButtonBar},
    {RowTest::Tags, {"<line>"}, ConvertLine},
    {RowTest::Tags, {"<grayline>"}, ConvertGrayLine},
    {RowTest::Tags, {"<img>"}, ConvertImage},
    {RowTest::Tags, {"<imgbt>"}, ConvertCommandImage},
    {RowTest::Tags, {"<spin>"}, ConvertSpin},
    {RowTest::Tags, {"<dropdown>"}, ConvertDropDown},
    {RowTest::Tags, {"<icon>"}, ConvertStaticIcon},
    {RowTest::Tags, {"<iconbtn>"}, ConvertIconButton},
    {RowTest::GroupBox, {}, ConvertGroupBox},
    {RowTest::Remaining, {}, ConvertPushButton},
};

/// The row's tag that starts the caption, or null; for the untagged rows whether they apply.
BOOL RowMatches(const ButtonRow& row, ButtonItem& item)
{
    // The type field of the style, e.g. BS_AUTOCHECKBOX.
    const DWORD dwType = item.dwStyle & BS_TYPEMASK;
    switch (row.test) {
    case RowTest::CheckBox:
        // Check boxes match before any tag row, so a tagged caption on a check box is not read as
        // a tag.
        return dwType == BS_CHECKBOX || dwType == BS_AUTOCHECKBOX || dwType == BS_3STATE || dwType == BS_AUTO3STATE;
    case RowTest::GroupBox:
        return dwType == BS_GROUPBOX;
    case RowTest::Remaining:
        // Needs m_ConvertButtons, a non-empty caption, and style bits that do not include all of
        // dwOwnerDrawBits, so a button that is already BS_OWNERDRAW (0xB) stays as it is.
        return item.walk.pContext->m_ConvertButtons && !item.strCaption.IsEmpty() &&
               (item.dwStyle & dwOwnerDrawBits) != dwOwnerDrawBits;
    case RowTest::Tags:
        for (const char* pszTag : row.tags) {
            // The null slots of the fixed array are skipped.
            if (pszTag != nullptr && StartsWithTag(item.strCaption, pszTag)) {
                // The matched tag and the text after it are stored in the item for the converter
                // to use.
                item.pszTag = pszTag;
                // E.g. "<line>2" with tag "<line>" leaves strProper as "2".
                item.strProper = item.strCaption.Mid(static_cast<int>(std::char_traits<char>::length(pszTag)));
                return TRUE;
            }
        }
        return FALSE;
    }
    return FALSE;
}

/// FALSE when memory ran out.
BOOL ConvertButton(ButtonItem& item)
{
    // Only the low 16 bits are compared, so an id of -1 is skipped under either template form;
    // such items are never converted.
    if (static_cast<WORD>(item.nID) == wUnnamedId)
        return TRUE;
    // Rows are tried in table order, and at most one converter runs.
    for (const ButtonRow& row : k_buttonRows) {
        if (!RowMatches(row, item))
            continue;
        try {
            row.convert(item);
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        return TRUE;
    }
    // No row matched, e.g. an owner-drawn button or one with an empty caption; it stays a plain
    // button.
    return TRUE;
}

/// A heap object of the control class subclassed over a list or edit item, deleting itself with
/// its window; null, with the object gone, when the item cannot be subclassed. Throws
/// std::bad_alloc.
template <class Control>
Control* SubclassItem(CWnd* pWnd)
{
    auto pControl = std::make_unique<Control>();
    pControl->m_bAutoDelete = TRUE;
    // Subclasses by the item's handle rather than by its id.
    if (!pControl->SubclassWindow(pWnd->m_hWnd))
        return nullptr;
    return pControl.release();
}

void ConvertEdit(const Walk& walk, CWnd* pWnd, DWORD dwStyle)
{
    // Before the version in nFirstVistaVersion, an edit is only made flat with a border and
    // nothing else changes.
    if (GetWindowsVersion() < nFirstVistaVersion) {
        MakeControlFlat(pWnd, WS_BORDER);
        return;
    }
    // Multi-line edits keep their template size and class.
    if ((dwStyle & ES_MULTILINE) != 0)
        return;
    // With a themed edit style, the edit becomes XEditCtrl, and the resize below is skipped.
    if (GetThemeMetric(THEME_METRIC_EDIT_STYLE) != 0) {
        if (XEditCtrl* pEdit = SubclassItem<XEditCtrl>(pWnd))
            pEdit->ApplyFontAndMargins();
        return;
    }
    CRect rc;
    pWnd->GetWindowRect(&rc);
    walk.pDialog->ScreenToClient(&rc);
    // Keeps left, top and width and sets the height to walk.nEditHeight, e.g. 28 pixels for a text
    // height of 16.
    pWnd->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), walk.nEditHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rcFormat {};
    // The formatting rectangle is read after the resize and shrunk by one edge width and height on
    // every side.
    pWnd->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rcFormat));
    ::InflateRect(&rcFormat, -::GetSystemMetrics(SM_CXEDGE), -::GetSystemMetrics(SM_CYEDGE));
    pWnd->SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rcFormat));
}

void ConvertListBox(const Walk& walk, CWnd* pWnd, DWORD dwStyle)
{
    // Every list box is made flat, converted or not.
    MakeControlFlat(pWnd, WS_BORDER);
    // Only fixed owner-draw list boxes become CBitmapList, and only when the context converts
    // lists.
    if ((dwStyle & LBS_OWNERDRAWFIXED) == 0 || !walk.pContext->m_ConvertLists)
        return;
    if (CBitmapList* pList = SubclassItem<CBitmapList>(pWnd))
        pList->SetImageStrip(GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL));
}

void ConvertComboBox(const Walk& walk, CWnd* pWnd, DWORD dwStyle)
{
    // The selection field (index -1) height is set for every combo: font height plus 4,
    // DPI-scaled, e.g. tmHeight 15 gives ScaleForDpi(19).
    pWnd->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), ScaleForDpi(walk.tm.tmHeight + nComboFieldPadding));
    if (!walk.pContext->m_ConvertCombos)
        return;
    // Fixed owner-draw combos take the walk's item height and become CBitmapCombo.
    if ((dwStyle & CBS_OWNERDRAWFIXED) != 0) {
        pWnd->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), walk.nComboItemHeight);
        if (CBitmapCombo* pCombo = SubclassItem<CBitmapCombo>(pWnd))
            pCombo->SetImageStrip(GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL));
        return;
    }
    // Only drop-down lists, and only with a combo style metric above 1, become XComboBox; other
    // combos keep their class.
    if ((dwStyle & dwComboTypeBits) == CBS_DROPDOWNLIST && GetThemeMetric(THEME_METRIC_COMBO_STYLE) > 1) {
        if (XComboBox* pCombo = SubclassItem<XComboBox>(pWnd)) {
            pCombo->m_nItemHeight = walk.nComboItemHeight;
            pCombo->ApplyItemHeight();
        }
    }
}

/// The report list a converted list view becomes: the virtual list for owner data when the theme
/// asks for it, else the coloured or the markup list. Throws std::bad_alloc.
void ConvertListView(Walk& walk, CWnd* pWnd, DWORD dwStyle)
{
    const int nListClass = GetThemeMetric(THEME_METRIC_LIST_CLASS);
    const UINT nID = static_cast<UINT>(pWnd->GetDlgCtrlID());
    // Owner-data lists become the virtual class only under the virtual theme; otherwise they take
    // the else branch.
    if ((dwStyle & LVS_OWNERDATA) != 0 && nListClass == THEME_LIST_VIRTUAL) {
        auto pList = std::make_unique<CNewListCtrl6>();
        pList->m_bAutoDelete = TRUE;
        pList->m_bFrameMenu = walk.pContext->m_IsPage;
        // If subclassing fails, the list is not paired and no id is written.
        if (!pList->SubclassList(nID, walk.pDialog))
            return;
        CNewListCtrl6* pVirtual = pList.release(); // its window owns it now
        // The pairing writes into m_pColumnWnd when a strip came just before or comes next.
        walk.strips.AddList(pVirtual, &pVirtual->m_pColumnWnd);
    } else {
        std::unique_ptr<CNewListCtrl3> pList;
        // Any theme list class other than plain uses CNewListCtrl5; plain uses CNewListCtrl3, the
        // type both are held as.
        if (nListClass != THEME_LIST_PLAIN)
            pList = std::make_unique<CNewListCtrl5>();
        else
            pList = std::make_unique<CNewListCtrl3>();
        pList->m_bAutoDelete = TRUE;
        pList->m_bFrameMenu = walk.pContext->m_IsPage;
        if (!pList->SubclassDlgItem(nID, walk.pDialog))
            return;
        CNewListCtrl3* pMarkup = pList.release(); // its window owns it now
        // Styles and the small icon strip are applied once the window owns the object.
        pMarkup->ApplyDefaultStyles();
        pMarkup->SetSmallImageList(GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL));
        walk.strips.AddList(pMarkup, &pMarkup->m_pColumnWnd);
    }
    // When a dialog has several list views, the last one converted writes its id.
    if (walk.pContext->m_pListCtrlId != nullptr)
        *walk.pContext->m_pListCtrlId = static_cast<int>(nID);
}

/// An edit, list box, list view or combo box that runs out of memory keeps its template form, and
/// the walk goes on.
template <class Convert>
void ConvertOrKeep(Convert convert, Walk& walk, CWnd* pWnd, DWORD dwStyle)
{
    // std::bad_alloc is swallowed: the item keeps whatever was done before the throw, and the walk
    // goes on.
    try {
        convert(walk, pWnd, dwStyle);
    } catch (const std::bad_alloc&) {
    }
}

void ConvertStatic(CWnd* pWnd, DWORD dwStyle)
{
    // Only text-type statics change; bitmap, icon and other statics stay as they are.
    const DWORD dwType = dwStyle & SS_TYPEMASK;
    // Clearing the SS_RIGHT bit and adding SS_OWNERDRAW turns each listed type into 0xD, e.g.
    // SS_SIMPLE 0xB becomes 0x9, then 0xD. CBgPropertyPage draws these statics in OnDrawItem
    // through DrawMarkupLabel.
    if (dwType == SS_LEFT || dwType == SS_CENTER || dwType == SS_RIGHT || dwType == SS_SIMPLE ||
        dwType == SS_LEFTNOWORDWRAP)
        ::SetWindowLongA(pWnd->m_hWnd, GWL_STYLE, static_cast<LONG>((dwStyle & ~DWORD{SS_RIGHT}) | SS_OWNERDRAW));
}

} // namespace

// Restores the defaults that callers then override: no regions, buttons converted, lists and
// combos not, no font (the walk then takes the dialog font) and no text height.
void ControlConvertContext::Reset()
{
    m_Regions.RemoveAll();
    m_BodyColor = RGB(0xFF, 0xFF, 0xFF);
    m_BodyTextColor = RGB(0x14, 0x14, 0x14);
    m_BandColor = RGB(0xFF, 0xFF, 0xFF);
    m_BandTextColor = RGB(0x14, 0x14, 0x14);
    m_TitleColor = RGB(0xFF, 0xFF, 0xFF);
    m_TitleTextColor = RGB(0x14, 0x14, 0x14);
    m_FrameColor = RGB(0xA0, 0xA0, 0xA0);
    m_ConvertButtons = TRUE;
    m_ConvertLists = FALSE;
    m_ConvertCombos = FALSE;
    m_IsPage = FALSE;
    m_pListCtrlId = nullptr;
    m_pFont = nullptr;
    m_TextHeight = 0;
}

void MakeControlFlat(CWnd* pControl, DWORD dwBorder)
{
    // Removes both 3D edges and replaces WS_BORDER with dwBorder.
    pControl->ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
    pControl->ModifyStyle(WS_BORDER, dwBorder);
    // SWP_FRAMECHANGED makes the changed border take effect without moving or resizing the
    // control.
    pControl->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ConvertDialogControls(CWnd* pDialog, ControlConvertContext* pContext)
{
    // Starts with the default heights and an empty strip pairing; the font and metrics are filled
    // in below.
    Walk walk {pDialog, pContext, {}, {}, nDefaultEditHeight, nDefaultComboItemHeight, {}};
    if (pContext->m_pFont != nullptr)
        walk.lf = *pContext->m_pFont;
    else
        GetDialogLogFont(walk.lf, nDialogFontSize);
    // Only the charset changes; the face and size stay as chosen above.
    if (GetCurrentLanguage() == nLanguagePolish)
        walk.lf.lfCharSet = EASTEUROPE_CHARSET;
    {
        CFont font;
        font.CreateFontIndirect(&walk.lf);
        // Measured on a screen DC with a temporary font, which is deselected before it is
        // destroyed.
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(&font);
        dc.GetTextMetrics(&walk.tm);
        dc.SelectObject(pOld);
    }
    if (pContext->m_TextHeight != 0) {
        // E.g. m_TextHeight 16 gives an edit height of 14*16/8 = 28 and a combo item height of
        // 12*16/8 = 24.
        walk.nEditHeight = ::MulDiv(nDefaultEditHeight, pContext->m_TextHeight, 8);
        walk.nComboItemHeight = ::MulDiv(nDefaultComboItemHeight, pContext->m_TextHeight, 8);
    }
    // The edge height is subtracted in every case, e.g. 24 becomes 22 with an edge height of 2.
    walk.nComboItemHeight -= ::GetSystemMetrics(SM_CYEDGE);

    // Without regions, every item counts as body.
    const BOOL bRegions = pContext->m_Regions.GetSize() > 0;
    for (CWnd* pChild = pDialog->GetWindow(GW_CHILD); pChild != nullptr;) {
        // The next sibling is taken first: a conversion may replace the child's object.
        const HWND hNext = ::GetWindow(pChild->m_hWnd, GW_HWNDNEXT);
        char szClass[64] = {};
        // A child whose class name cannot be read is passed over.
        if (::GetClassNameA(pChild->m_hWnd, szClass, sizeof szClass) > 0) {
            const CString strClass = szClass;
            const DWORD dwStyle = pChild->GetStyle();
            BOOL bInBand = FALSE;
            if (bRegions) {
                CRect rc;
                pChild->GetWindowRect(&rc);
                pDialog->ScreenToClient(&rc);
                // The item is in the band when HitTest of its top-left corner, in dialog client
                // coordinates, returns below zero.
                bInBand = pContext->m_Regions.HitTest(rc.TopLeft()) < 0;
            }
            if (strClass.CompareNoCase("Button") == 0) {
                ButtonItem item {walk,
                                 pChild,
                                 static_cast<UINT>(pChild->GetDlgCtrlID()),
                                 dwStyle,
                                 {},
                                 {},
                                 nullptr,
                                 bInBand ? pContext->m_BandColor : pContext->m_BodyColor,
                                 bInBand ? pContext->m_BandTextColor : pContext->m_BodyTextColor,
                                 bInBand};
                pChild->GetWindowText(item.strCaption);
                // Stops at the first button that ran out of memory; the children after it stay
                // unconverted.
                if (!ConvertButton(item))
                    return FALSE;
            } else if (strClass.CompareNoCase("Edit") == 0) {
                ConvertOrKeep(ConvertEdit, walk, pChild, dwStyle);
            } else if (strClass.CompareNoCase("ListBox") == 0) {
                ConvertOrKeep(ConvertListBox, walk, pChild, dwStyle);
            } else if (strClass.CompareNoCase("SysListView32") == 0) {
                // List views are made flat even when lists are not converted.
                MakeControlFlat(pChild, WS_BORDER);
                if (pContext->m_ConvertLists)
                    ConvertOrKeep(ConvertListView, walk, pChild, dwStyle);
            } else if (strClass.CompareNoCase("ComboBox") == 0) {
                ConvertOrKeep(ConvertComboBox, walk, pChild, dwStyle);
            } else if (strClass.CompareNoCase("Static") == 0) {
                ConvertStatic(pChild, dwStyle);
            }
        }
        pChild = hNext != nullptr ? CWnd::FromHandle(hNext) : nullptr;
    }
    return TRUE;
}
