/*
 * Tests ConvertDialogControls on the gallery dialog, whose items carry markup captions and various
 * classes. After the call the test checks which MFC object is attached to each item, its run-time
 * class and fields, and the window's styles and rectangles. A ControlConvertContext supplies the
 * colours and the regions where items take title or band colours. It also supplies the text height
 * and the switches for buttons, combos, lists and pages, while theme metrics choose the designed
 * variants. Allocation failures armed through allocation_hooks show where the walk stops.
 * ConvertListViewsTest adds an owner-data report and a trailing strip to check list classes and
 * strip pairing.
 */
#include "framework/ui/control_convert_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/x_font.h"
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
#include "framework/controls/new_button_ctrl2.h"
#include "framework/controls/new_check_box.h"
#include "framework/controls/new_group_list.h"
#include "framework/controls/new_list_ctrl5.h"
#include "framework/controls/new_list_ctrl6.h"
#include "framework/controls/new_spin_ctrl.h"
#include "framework/controls/new_text_ctrl.h"
#include "framework/controls/option_ctrl.h"
#include "framework/controls/text_wnd.h"
#include "framework/controls/x_combo_box.h"
#include "framework/controls/x_design_button.h"
#include "framework/controls/x_drop_down_ctrl.h"
#include "framework/controls/x_edit_ctrl.h"
#include "framework/controls/x_icon_btn.h"
#include "framework/controls/x_toggle_ctrl.h"
#include "framework/ui/html_text_ctrl.h"
#include "platform/win32/base/ansi_literal.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/framework/ui/allocation_hooks.h"
#include "tests/framework/ui/dialog_gallery_fixture.h"

namespace {
namespace control_convert_context_test {
namespace {

using dialog_gallery::ClassOf;
using dialog_gallery::ClientRectOf;
using dialog_gallery::RectInParent;
using dialog_fixture::TextOf;

/// The gallery as a plain dialog, so that only ConvertDialogControls changes its items.
class ConvertDialogControlsTest : public dialog_gallery::GalleryTestBase {
protected:
    void Open(CDialog& dlg)
    {
        // A modeless Create, so the test can read the items before and after converting.
        ASSERT_TRUE(dlg.Create(IDD_DIALOG_GALLERY, Owner()));
        dlg.ShowWindow(SW_SHOW);
    }

    /// A context whose only region is the gallery's content panel.
    static void PanelContext(const CDialog& dlg, ControlConvertContext& context)
    {
        // Reset before the region is added, so nothing from an earlier use of the same context
        // stays.
        context.Reset();
        context.m_Regions.Add(RectInParent(Item(dlg, IDC_CONTENT_PANEL)));
    }

    static DWORD StyleOf(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)); }
    static DWORD ExStyleOf(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE)); }

    void TearDown() override
    {
        // Tests that never call OpenGallery leave no window, so only an existing one is destroyed.
        if (gallery.m_hWnd != nullptr)
            gallery.DestroyWindow();
        GalleryTestBase::TearDown();
    }

    /// Opens the fixture's gallery with the content panel as the context's only region; the test
    /// adjusts the context and converts. The gallery closes when the test ends.
    void OpenGallery()
    {
        Open(gallery);
        PanelContext(gallery, panel);
    }

    CDialog gallery;
    ControlConvertContext panel;
};

// Every marked item gets its class, its caption loses the markup, and all the rows end up
// owner-drawn. Example: the head's "<head>Titel" becomes "<big>Titel", and the text field's
// "<text>Text im Feld" becomes "Text im Feld".
TEST_F(ConvertDialogControlsTest, EachRowMakesItsClassWithTheCaptionProper)
{
    OpenGallery();
    EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));

    struct Case {
        UINT nID;
        CRuntimeClass* pClass;
        const char* pszCaption;
    };
    const Case cases[] = {
        {IDC_DG_TEXT, RUNTIME_CLASS(CNewTextCtrl), "Text im Feld"},
        {IDC_DG_CAPITALS, RUNTIME_CLASS(CNewTextCtrl), "Groß geschrieben"_ansi},
        {IDC_DG_EMPTY_TEXT, RUNTIME_CLASS(CNewTextCtrl), ""},
        {IDC_DG_HEAD, RUNTIME_CLASS(CNewTextCtrl), "<big>Titel"},
        {IDC_DG_MARKED_HEAD, RUNTIME_CLASS(CNewTextCtrl), "<b>Schon markiert"},
        {IDC_DG_COLORED, RUNTIME_CLASS(CColoredButton), "Wort"},
        {IDC_DG_HTEXT, RUNTIME_CLASS(CHtmlTextCtrl), "<link>Verweis</link> im Text"},
        {IDC_DG_BTEXT, RUNTIME_CLASS(CHtmlTextCtrl), "Unten"},
        {IDC_DG_CTEXT, RUNTIME_CLASS(CHtmlTextCtrl), "Mitte"},
        {IDC_DG_ITEXT, RUNTIME_CLASS(CHtmlTextCtrl), "Groß"_ansi},
        {IDC_DG_STEXT, RUNTIME_CLASS(CHtmlTextCtrl), "Wort"},
        {IDC_DG_XTEXT, RUNTIME_CLASS(CHtmlTextCtrl), "Befehl"},
        {IDC_DG_PTEXT, RUNTIME_CLASS(CHtmlTextCtrl), "Seite"},
        {IDC_DG_IMG, RUNTIME_CLASS(CImagelistButton), "<img>"},
        {IDC_DG_IMGBT, RUNTIME_CLASS(CImagelistButton), "<imgbt>"},
        {IDC_DG_ICON, RUNTIME_CLASS(XIconBtn), ""},
        {IDC_DG_ICONBTN, RUNTIME_CLASS(XIconBtn), ""},
        {IDC_DG_OPTIONCTRL, RUNTIME_CLASS(COptionCtrl), "<optionctrl>"},
        {IDC_DG_XTOGGLE, RUNTIME_CLASS(XToggleCtrl), "false"},
        {IDC_DG_TAB, RUNTIME_CLASS(CMyTabCtrl), "Eins|Zwei"},
        {IDC_DG_BUTTONBAR, RUNTIME_CLASS(CButtonBar), ""},
        {IDC_DG_LINE, RUNTIME_CLASS(CLineCtrl), ""},
        {IDC_DG_GRAYLINE, RUNTIME_CLASS(CLineCtrl), ""},
        {IDC_DG_DROPDOWN, RUNTIME_CLASS(XDropDownCtrl), "Wahl"},
        {IDC_DG_COLWND, RUNTIME_CLASS(CColumnWnd), ""},
        {IDC_DG_COLWND2, RUNTIME_CLASS(CColumnWnd), ""},
        {IDC_DG_GROUPBOX, RUNTIME_CLASS(CGroupButtonCtrl), "Rahmen"},
        {IDC_DG_PUSH, RUNTIME_CLASS(CNewButtonCtrl2), "Knopf"},
        {IDC_DG_RADIO, RUNTIME_CLASS(CNewButtonCtrl2), "Funk"},
        {IDOK, RUNTIME_CLASS(CNewButtonCtrl2), "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        const HWND hItem = Item(gallery, c.nID);
        // FromHandlePermanent returns only an object attached to the window, never a temporary
        // wrapper, so nullptr means unconverted.
        CWnd* pWnd = CWnd::FromHandlePermanent(hItem);
        ASSERT_NE(pWnd, nullptr);
        EXPECT_TRUE(pWnd->IsKindOf(c.pClass));
        EXPECT_EQ(TextOf(hItem), c.pszCaption);
        EXPECT_EQ(StyleOf(hItem) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    }
}

TEST_F(ConvertDialogControlsTest, ItemsTakeTheColoursOfTheAreaTheyStandOn)
{
    OpenGallery();
    // Each area gets its own colours, so an item's colours show which area it was placed in.
    panel.m_BodyColor = RGB(0xF8, 0xF0, 0xE0);
    panel.m_BodyTextColor = RGB(0x20, 0x10, 0x00);
    panel.m_BandColor = RGB(0x30, 0x50, 0x90);
    panel.m_BandTextColor = RGB(0xFF, 0xFF, 0xF0);
    panel.m_TitleColor = RGB(0x40, 0x40, 0x40);
    panel.m_TitleTextColor = RGB(0xE0, 0xE0, 0xE0);
    panel.m_FrameColor = RGB(0x11, 0x22, 0x33);
    EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));

    auto* pBand = static_cast<CNewTextCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_BAND_TEXT)));
    ASSERT_NE(pBand, nullptr);
    // The band text draws transparently on the band and takes only the band's text colour.
    EXPECT_EQ(pBand->m_crBack, TRANSPARENT_BACKGROUND);
    EXPECT_EQ(pBand->m_crText, panel.m_BandTextColor);
    auto* pBody = static_cast<CNewTextCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_TEXT)));
    EXPECT_EQ(pBody->m_crBack, panel.m_BodyColor);
    EXPECT_EQ(pBody->m_crText, panel.m_BodyTextColor);
    auto* pHead = static_cast<CNewTextCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_HEAD)));
    EXPECT_EQ(pHead->m_crBack, panel.m_TitleColor);
    EXPECT_EQ(pHead->m_crText, panel.m_TitleTextColor);
    // A head inside the panel is indented by 10.
    EXPECT_EQ(pHead->m_nIndent, 10);
    // Outside the panel, the region item is in the band: the panel has no region for it.
    auto* pRegion = static_cast<CNewTextCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_REGION_TEXT)));
    EXPECT_EQ(pRegion->m_crBack, TRANSPARENT_BACKGROUND);

    auto* pMarkup = static_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_HTEXT)));
    // Markup text takes the body background and uses the frame colour as its border.
    EXPECT_EQ(pMarkup->m_crBackground, panel.m_BodyColor);
    EXPECT_EQ(pMarkup->m_crBorder, panel.m_FrameColor);
    auto* pImage = static_cast<CImagelistButton*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_IMG)));
    EXPECT_EQ(pImage->m_crBack, panel.m_BodyColor);
    auto* pIcon = static_cast<XIconBtn*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_ICON)));
    EXPECT_EQ(pIcon->m_crBackground, panel.m_BodyColor);
}

// With no region at all, items take the body colours wherever they stand, the band included.
TEST_F(ConvertDialogControlsTest, WithoutRegionsEveryItemHasTheBodyColours)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    ControlConvertContext context;
    context.Reset();
    context.m_BodyColor = RGB(0xF8, 0xF0, 0xE0);
    context.m_BandColor = RGB(0x30, 0x50, 0x90);
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));
    // With a panel region these three get different backgrounds; here all three get the body
    // colour.
    for (UINT nID : {IDC_DG_BAND_TEXT, IDC_DG_TEXT, IDC_DG_REGION_TEXT}) {
        SCOPED_TRACE(nID);
        auto* pText = static_cast<CNewTextCtrl*>(CWnd::FromHandlePermanent(Item(dlg, nID)));
        ASSERT_NE(pText, nullptr);
        EXPECT_EQ(pText->m_crBack, context.m_BodyColor);
    }
    dlg.DestroyWindow();
}

// Each markup variant sets its vertical placement, icon strip and icon size; only the small-strip
// row has an icon index, 7.
TEST_F(ConvertDialogControlsTest, MarkupVariantsPlaceTextAndChooseIcons)
{
    OpenGallery();
    EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));

    struct Case {
        UINT nID;
        BOOL bBottom;
        BOOL bCentre;
        UINT nStrip;
        int nIconSize;
        int nIconIndex;
    };
    const Case cases[] = {
        {IDC_DG_HTEXT, FALSE, FALSE, 0, 32, -1},
        {IDC_DG_BTEXT, TRUE, FALSE, 0, 32, -1},
        {IDC_DG_CTEXT, FALSE, TRUE, 0, 32, -1},
        {IDC_DG_ITEXT, FALSE, TRUE, GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE), 32, -1},
        {IDC_DG_STEXT, FALSE, TRUE, GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL), 16, 7},
        {IDC_DG_XTEXT, FALSE, TRUE, GetThemeResourceId(THEME_RES_COMMAND_IMAGES), 16, -1},
        {IDC_DG_PTEXT, FALSE, TRUE, GetThemeResourceId(THEME_RES_SHEET_TAB_IMAGES), 24, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        auto* pText = static_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(Item(gallery, c.nID)));
        ASSERT_NE(pText, nullptr);
        EXPECT_EQ(pText->m_bAlignBottom, c.bBottom);
        EXPECT_EQ(pText->m_bCenterVert, c.bCentre);
        EXPECT_EQ(pText->m_nIconStrip, c.nStrip);
        EXPECT_EQ(pText->m_nIconSize, c.nIconSize);
        EXPECT_EQ(pText->m_nIconIndex, c.nIconIndex);
    }
}

TEST_F(ConvertDialogControlsTest, ColouredImageAndIconRowsSetUpTheirControls)
{
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS;
    OpenGallery();
    EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));

    auto* pColored = static_cast<CColoredButton*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_COLORED)));
    ASSERT_NE(pColored, nullptr);
    // The coloured button's face, second and text colours are constants, not the panel's.
    EXPECT_EQ(pColored->m_crFace, RGB(0xFF, 0xEA, 0xEA));
    EXPECT_EQ(pColored->m_crSecond, RGB(0xFF, 0xC8, 0xC8));
    EXPECT_EQ(pColored->m_crText, RGB(0x14, 0x14, 0x14));

    auto* pImage = static_cast<CImagelistButton*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_IMG)));
    EXPECT_EQ(pImage->m_nImageSize, 32);
    auto* pCommand = static_cast<CImagelistButton*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_IMGBT)));
    // The command-image row takes its image from GetCommandImage for its own ID, 24 pixels high,
    // centred, with the hand cursor.
    EXPECT_EQ(pCommand->m_nImageStrip, IDB_COMPOSITE_PLAIN);
    EXPECT_EQ(pCommand->m_nImage, GetCommandImage(IDC_DG_IMGBT));
    EXPECT_EQ(pCommand->m_nImageSize, 24);
    EXPECT_EQ(pCommand->m_nVAlign, UINT(DT_VCENTER));
    EXPECT_TRUE(pCommand->m_bHandCursor);

    auto* pStaticIcon = static_cast<XIconBtn*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_ICON)));
    auto* pIconButton = static_cast<XIconBtn*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_ICONBTN)));
    EXPECT_TRUE(pStaticIcon->m_bStatic);
    EXPECT_FALSE(pIconButton->m_bStatic);
    EXPECT_GE(pStaticIcon->m_nIconIndex, 0);
    // The static icon and the icon button get different icons.
    EXPECT_NE(pStaticIcon->m_nIconIndex, pIconButton->m_nIconIndex);
}

TEST_F(ConvertDialogControlsTest, TogglesTabsLinesGroupsAndOptionsTakeTheirSettings)
{
    OpenGallery();
    panel.m_BodyColor = RGB(0xF8, 0xF0, 0xE0);
    panel.m_BodyTextColor = RGB(0x20, 0x10, 0x00);
    EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));

    auto* pToggle = static_cast<XToggleCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_XTOGGLE)));
    ASSERT_NE(pToggle, nullptr);
    EXPECT_EQ(pToggle->m_strOnLabel, "Ein");
    EXPECT_EQ(pToggle->m_strOffLabel, "Aus");
    EXPECT_EQ(pToggle->m_crBackground, panel.m_BodyColor);
    EXPECT_EQ(pToggle->m_crText, panel.m_BodyTextColor);

    // Tabs take the body background, and the current tab uses the body text colour.
    auto* pTabs = static_cast<CMyTabCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_TAB)));
    ASSERT_NE(pTabs, nullptr);
    EXPECT_EQ(pTabs->m_crBackground, panel.m_BodyColor);
    EXPECT_EQ(pTabs->m_crCurrentText, panel.m_BodyTextColor);

    struct LineCase {
        UINT nID;
        COLORREF crLine;
        int nWidth;
    };
    // The gray line has a constant light grey at width 1, whatever the theme.
    const LineCase lines[] = {
        {IDC_DG_LINE, ThemeColors[THEME_COLOR_RULE_LINE], 2}, // the number after the tag
        {IDC_DG_GRAYLINE, RGB(0xDC, 0xDC, 0xDC), 1},
    };
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.nID);
        auto* pLine = static_cast<CLineCtrl*>(CWnd::FromHandlePermanent(Item(gallery, c.nID)));
        ASSERT_NE(pLine, nullptr);
        EXPECT_EQ(pLine->m_crBackground, panel.m_BodyColor);
        EXPECT_EQ(pLine->m_crLine, c.crLine);
        EXPECT_EQ(pLine->m_nLineWidth, c.nWidth);
    }

    auto* pGroup = static_cast<CGroupButtonCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_GROUPBOX)));
    ASSERT_NE(pGroup, nullptr);
    // The group box fills with the theme's group-box colour, not the body colour.
    EXPECT_EQ(pGroup->m_crFill, ThemeColors[THEME_COLOR_GROUP_BOX_BACKGROUND]);
    EXPECT_NE(pGroup->m_lf.lfHeight, 0); // the dialog font, not the fallback

    auto* pOptions = static_cast<COptionCtrl*>(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_OPTIONCTRL)));
    ASSERT_NE(pOptions, nullptr);
    EXPECT_EQ(pOptions->m_nImageStrip, GetThemeResourceId(THEME_RES_OPTION_ICONS));
    // The option control gets a vertical scroll bar.
    EXPECT_NE(StyleOf(Item(gallery, IDC_DG_OPTIONCTRL)) & WS_VSCROLL, 0u);
}

TEST_F(ConvertDialogControlsTest, TextPanelsTakeTheirColoursBorderAndBoldness)
{
    OpenGallery();
    // The panels load their strip from the resource module, which is the program's in a program.
    AfxSetResourceHandle(::GetModuleHandleA(nullptr));
    EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));

    // A default CTextWnd supplies the plain panel's expected colours, so the test does not restate
    // them.
    const CTextWnd plain;
    struct Case {
        UINT nID;
        const char* pszCaption;
        COLORREF crBackground;
        COLORREF crText;
        BOOL bBold;
        BOOL bBorder;
    };
    const Case cases[] = {
        {IDC_DG_TEXTWND, "Fenster", plain.m_crBackground, plain.m_crText, FALSE, TRUE},
        {IDC_DG_BLUEWND, "Blau", RGB(0xC0, 0xDC, 0xFF), RGB(0, 0, 0), FALSE, TRUE},
        {IDC_DG_HEADWND, "Kopf", ThemeColors[THEME_COLOR_HEADING_BACKGROUND], ThemeColors[THEME_COLOR_HEADING_TEXT],
         TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCaption);
        const HWND hItem = Item(gallery, c.nID);
        // The panel keeps the button's run-time class.
        auto* pPanel = dynamic_cast<CTextWnd*>(CWnd::FromHandlePermanent(hItem));
        ASSERT_NE(pPanel, nullptr);
        EXPECT_EQ(TextOf(hItem), c.pszCaption);
        EXPECT_EQ(pPanel->m_crBackground, c.crBackground);
        EXPECT_EQ(pPanel->m_crText, c.crText);
        EXPECT_EQ(pPanel->m_bBold, c.bBold);
        // Compared as booleans, since the flag is a BOOL and the style bit is not 1.
        EXPECT_EQ((StyleOf(hItem) & WS_BORDER) != 0, c.bBorder != FALSE);
        // Client and static edges go in every case; only WS_BORDER differs.
        EXPECT_EQ(ExStyleOf(hItem) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
        // Each panel has loaded its image strip.
        EXPECT_NE(pPanel->m_ImageList.GetSafeHandle(), nullptr);
    }
}

// Setting either the edit style or the button style makes the push button and OK into designed
// buttons.
TEST_F(ConvertDialogControlsTest, DesignedButtonsReplacePushButtonsWhenTheThemeAsks)
{
    for (int nMetric : {THEME_METRIC_EDIT_STYLE, THEME_METRIC_BUTTON_STYLE}) {
        SCOPED_TRACE(nMetric);
        // Both metrics are cleared each round, so only the one under test is set.
        ThemeMetrics[THEME_METRIC_EDIT_STYLE] = 0;
        ThemeMetrics[THEME_METRIC_BUTTON_STYLE] = 0;
        ThemeMetrics[nMetric] = 1;
        CDialog dlg(IDD_DIALOG_GALLERY, Owner());
        Open(dlg);
        ControlConvertContext context;
        PanelContext(dlg, context);
        EXPECT_TRUE(ConvertDialogControls(&dlg, &context));
        for (UINT nID : {UINT(IDC_DG_PUSH), UINT(IDOK)}) {
            CWnd* pWnd = CWnd::FromHandlePermanent(Item(dlg, nID));
            ASSERT_NE(pWnd, nullptr);
            EXPECT_TRUE(pWnd->IsKindOf(RUNTIME_CLASS(XDesignButton)));
        }
        // OK in particular gets the green colour style.
        EXPECT_EQ(static_cast<XDesignButton*>(CWnd::FromHandlePermanent(Item(dlg, IDOK)))->m_nColorStyle,
                  XDesignButton::XDESIGN_STYLE_GREEN);
        dlg.DestroyWindow();
    }
}

// With m_ConvertButtons off, no button gets an object, yet text items still convert.
TEST_F(ConvertDialogControlsTest, WithoutThePushSwitchPlainButtonsStay)
{
    OpenGallery();
    panel.m_ConvertButtons = FALSE;
    EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));
    for (UINT nID : {UINT(IDC_DG_PUSH), UINT(IDC_DG_RADIO), UINT(IDOK)}) {
        SCOPED_TRACE(nID);
        EXPECT_EQ(CWnd::FromHandlePermanent(Item(gallery, nID)), nullptr);
    }
    EXPECT_NE(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_TEXT)), nullptr);
}

TEST_F(ConvertDialogControlsTest, AnItemAttachedBeforeStaysAsItIs)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    CButton attached;
    // Subclassing first attaches an object, which the walk must leave in place, template caption
    // included.
    ASSERT_TRUE(attached.SubclassDlgItem(IDC_DG_TEXT, &dlg));
    ControlConvertContext context;
    PanelContext(dlg, context);
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(dlg, IDC_DG_TEXT)), &attached);
    EXPECT_EQ(TextOf(Item(dlg, IDC_DG_TEXT)), "<text>Text im Feld");
    // The walk went on past it.
    EXPECT_NE(CWnd::FromHandlePermanent(Item(dlg, IDC_DG_COLORED)), nullptr);
    dlg.DestroyWindow();
}

// FailAllocation(sizeof(CNewTextCtrl), 3) lets the first two label objects be made and fails the
// third, at the head. ConvertDialogControls then returns FALSE and converts nothing that comes
// after it.
TEST_F(ConvertDialogControlsTest, RunningOutOfMemoryStopsTheWalkAtThatButton)
{
    OpenGallery();
    // The labels in walk order: the band text, the text field, then the head.
    allocation_hooks::FailAllocation(sizeof(CNewTextCtrl), 3);
    const BOOL bConverted = ConvertDialogControls(&gallery, &panel);
    // Disarmed at once, in case the countdown did not reach 0.
    allocation_hooks::FailAllocation(0, 0);
    EXPECT_FALSE(bConverted);

    EXPECT_NE(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_TEXT)), nullptr);
    for (UINT nID : {UINT(IDC_DG_HEAD), UINT(IDC_DG_CAPITALS), UINT(IDOK)}) {
        SCOPED_TRACE(nID);
        EXPECT_EQ(CWnd::FromHandlePermanent(Item(gallery, nID)), nullptr);
    }
    // The head keeps its template caption, tag included.
    EXPECT_EQ(TextOf(Item(gallery, IDC_DG_HEAD)), "<head>Titel");
    // The report keeps its client edge: items after the failure were not even flattened.
    EXPECT_NE(ExStyleOf(Item(gallery, IDC_DG_REPORT)) & WS_EX_CLIENTEDGE, 0u);
}

// Each check-box style becomes a CNewCheckBox that takes the body colours. It is three-state
// exactly for the two 3-state styles.
TEST_F(ConvertDialogControlsTest, CheckBoxesBecomeFrameworkCheckBoxesThreeStateByStyle)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    ControlConvertContext context;
    context.Reset();
    context.m_BodyColor = RGB(0xF8, 0xF0, 0xE0);
    context.m_BodyTextColor = RGB(0x20, 0x30, 0x40);
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));
    struct Case {
        UINT nID;
        BYTE bThreeState;
        const char* pszCaption;
    };
    const Case cases[] = {
        {IDC_DG_AUTOCHECK, FALSE, "Prüfen"_ansi},
        {IDC_DG_CHECK, FALSE, "Kästchen"_ansi},
        {IDC_DG_3STATE, TRUE, "Drei"},
        {IDC_DG_AUTO3STATE, TRUE, "Auto drei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCaption);
        const HWND hItem = Item(dlg, c.nID);
        auto* pBox = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(hItem));
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->m_bThreeState, c.bThreeState);
        EXPECT_TRUE(pBox->m_bAutoDelete);
        EXPECT_EQ(pBox->m_crBackground, context.m_BodyColor);
        EXPECT_EQ(pBox->m_crText, context.m_BodyTextColor);
        EXPECT_EQ(StyleOf(hItem) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
        EXPECT_EQ(TextOf(hItem), c.pszCaption);
        // The layer's own check box would have toggled itself; the framework's answers.
        EXPECT_EQ(::SendMessageA(hItem, UM_ISNEWCHECKBOX, 0, 0), 1);
    }
    dlg.DestroyWindow();
}

TEST_F(ConvertDialogControlsTest, GroupListsSpinsAndButtonBarsFollowThePageSwitch)
{
    for (BOOL bPage : {FALSE, TRUE}) {
        SCOPED_TRACE(bPage ? "page" : "dialog");
        CDialog dlg(IDD_DIALOG_GALLERY, Owner());
        Open(dlg);
        // Measured before converting, so the dialog case shows a resize and the page case none.
        const CRect rcSpinBefore = RectInParent(Item(dlg, IDC_DG_SPIN));
        ControlConvertContext context;
        PanelContext(dlg, context);
        context.m_IsPage = bPage;
        EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

        const HWND hGroup = Item(dlg, IDC_DG_GROUP);
        auto* pGroup = dynamic_cast<CNewGroupList*>(CWnd::FromHandlePermanent(hGroup));
        ASSERT_NE(pGroup, nullptr);
        EXPECT_TRUE(pGroup->m_bAutoDelete);
        EXPECT_EQ(TextOf(hGroup), "<group>Gruppe");
        EXPECT_EQ(StyleOf(hGroup) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));

        const HWND hSpin = Item(dlg, IDC_DG_SPIN);
        auto* pSpin = dynamic_cast<CNewSpinCtrl*>(CWnd::FromHandlePermanent(hSpin));
        ASSERT_NE(pSpin, nullptr);
        EXPECT_TRUE(pSpin->m_bAutoDelete);
        const CRect rcSpin = RectInParent(hSpin);
        EXPECT_EQ(rcSpin.TopLeft(), rcSpinBefore.TopLeft());
        // In a dialog the spin becomes 64 by 32 at its old top-left; on a page it keeps its size.
        EXPECT_EQ(rcSpin.Size(), bPage ? rcSpinBefore.Size() : CSize(64, 32));

        auto* pBar = static_cast<CButtonBar*>(CWnd::FromHandlePermanent(Item(dlg, IDC_DG_BUTTONBAR)));
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(pBar->m_bUseParentFrame, bPage); // a page's bar posts to the frame
        dlg.DestroyWindow();
    }
}

// Buttons whose control ID is -1 in the template, and buttons that are already owner-drawn, get no
// object.
TEST_F(ConvertDialogControlsTest, ButtonsWithoutIdAndOwnerDrawnButtonsAreNeverConverted)
{
    OpenGallery();
    EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));

    int nUnnamed = 0;
    for (HWND hChild = ::GetWindow(gallery.m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // The ID is cast to WORD, so a template ID of -1 reads as 0xFFFF.
        if (ClassOf(hChild) != "Button" || static_cast<WORD>(::GetDlgCtrlID(hChild)) != 0xFFFF)
            continue;
        SCOPED_TRACE(TextOf(hChild));
        ++nUnnamed;
        EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
        // Unconverted, these keep their own button type instead of BS_OWNERDRAW.
        EXPECT_NE(StyleOf(hChild) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    }
    EXPECT_EQ(nUnnamed, 2); // the push button and the group box of the template
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_OWNERDRAWN)), nullptr);
}

// Text statics change only their type bits, to SS_OWNERDRAW; the bitmap static is left exactly as
// it was.
TEST_F(ConvertDialogControlsTest, TextStaticsBecomeOwnerDrawnWithTheirOtherBitsKept)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    struct Case {
        UINT nID;
        BOOL bConverted;
    };
    const Case cases[] = {
        {IDC_DG_LEFT, TRUE}, {IDC_DG_CENTER, TRUE}, {IDC_DG_RIGHT, TRUE},
        {IDC_DG_SIMPLE, TRUE}, {IDC_DG_BITMAP, FALSE},
    };
    // Styles are captured before converting, to compare the bits outside the type afterwards.
    DWORD before[std::size(cases)] = {};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        before[i] = StyleOf(Item(dlg, cases[i].nID));

    ControlConvertContext context;
    PanelContext(dlg, context);
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].nID);
        const DWORD dwStyle = StyleOf(Item(dlg, cases[i].nID));
        if (cases[i].bConverted) {
            EXPECT_EQ(dwStyle & SS_TYPEMASK, DWORD(SS_OWNERDRAW));
            EXPECT_EQ(dwStyle & ~SS_TYPEMASK, before[i] & ~SS_TYPEMASK);
        } else {
            EXPECT_EQ(dwStyle, before[i]);
        }
    }
    dlg.DestroyWindow();
}

TEST_F(ConvertDialogControlsTest, EditsCombosAndListsTakeTheFrameworkMetrics)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    const CRect rcNotesBefore = RectInParent(Item(dlg, IDC_DG_NOTES));
    const CRect rcNameBefore = RectInParent(Item(dlg, IDC_DG_NAME_EDIT));
    // Precondition: the report starts with a client edge, so losing it below shows a change.
    ASSERT_NE(ExStyleOf(Item(dlg, IDC_DG_REPORT)) & WS_EX_CLIENTEDGE, 0u);

    ControlConvertContext context;
    PanelContext(dlg, context);
    // 20 × 14 / 8 = 35, the single-line edit height checked below.
    constexpr int nTextHeight = 20;
    context.m_TextHeight = nTextHeight;
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

    // Single-line edits are 14 eighths of the text height high, in place; multi-line edits stay.
    const CRect rcName = RectInParent(Item(dlg, IDC_DG_NAME_EDIT));
    EXPECT_EQ(rcName.Height(), 35);
    EXPECT_EQ(rcName.TopLeft(), rcNameBefore.TopLeft());
    EXPECT_EQ(rcName.Width(), rcNameBefore.Width());
    // The multi-line notes keep their exact rectangle.
    EXPECT_EQ(RectInParent(Item(dlg, IDC_DG_NOTES)), rcNotesBefore);

    // Combo fields are the text height of the 9-point dialog font plus 4.
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, 90, nullptr);
    for (UINT nID : {IDC_DG_CHOICE_COMBO, IDC_DG_DROPLIST}) {
        SCOPED_TRACE(nID);
        EXPECT_EQ(::SendMessageA(Item(dlg, nID), CB_GETITEMHEIGHT, WPARAM(-1), 0), tm.tmHeight + 4);
    }

    // List boxes and list views lose their edges and get a thin border.
    for (UINT nID : {IDC_DG_LIST, IDC_DG_REPORT}) {
        SCOPED_TRACE(nID);
        EXPECT_EQ(ExStyleOf(Item(dlg, nID)) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
        EXPECT_NE(StyleOf(Item(dlg, nID)) & WS_BORDER, 0u);
    }
    dlg.DestroyWindow();
}

// With either switch setting, the owner-drawn combo's field is tmHeight + 4, and the 24-pixel text
// height does not change it. Only with m_ConvertCombos does the combo also become a CBitmapCombo
// with an image list.
TEST_F(ConvertDialogControlsTest, OwnerDrawnCombosBecomeImageCombosWithTheComboSwitch)
{
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, 90, nullptr);
    constexpr int nTextHeight = 24;
    for (BOOL bConvertCombos : {FALSE, TRUE}) {
        SCOPED_TRACE(bConvertCombos);
        CDialog dlg(IDD_OWNER_DRAWN_LIST, Owner());
        ASSERT_TRUE(dlg.Create(IDD_OWNER_DRAWN_LIST, Owner()));
        ControlConvertContext context;
        context.Reset();
        context.m_ConvertCombos = bConvertCombos;
        context.m_TextHeight = nTextHeight;
        EXPECT_TRUE(ConvertDialogControls(&dlg, &context));
        // The image combo box sizes its field to its images: the text height of the dialog font
        // plus a padding.
        EXPECT_EQ(::SendMessageA(Item(dlg, IDC_DG_OWNER_COMBO), CB_GETITEMHEIGHT, WPARAM(-1), 0), tm.tmHeight + 4);
        auto* pCombo = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(Item(dlg, IDC_DG_OWNER_COMBO)));
        // Compared as booleans, since BOOL TRUE is 1 and the pointer test yields bool.
        EXPECT_EQ(pCombo != nullptr, bConvertCombos != FALSE);
        if (pCombo != nullptr) {
            EXPECT_TRUE(pCombo->m_bAutoDelete);
            EXPECT_NE(pCombo->m_ImageList.GetSafeHandle(), nullptr);
        }
        dlg.DestroyWindow();
    }
}

// Single-line edits follow the edit style alone. Drop-down lists become XComboBox only in the
// first case. Owner-drawn list boxes become CBitmapList exactly when the switches are on.
TEST_F(ConvertDialogControlsTest, DesignedEditsCombosAndImageListsWhenTheThemeAndSwitchesAsk)
{
    struct Case {
        int nEditStyle;
        int nComboStyle;
        BOOL bSwitches;
        bool bConverted;
    };
    const Case cases[] = {
        {1, 2, TRUE, true},
        {0, 1, TRUE, false},
        {1, 2, FALSE, false}, // the edit follows the theme alone
    };
    for (const Case& test : cases) {
        // The trace label is the edit style times 10 plus the switch: 11, 1 and 10 for the three
        // cases.
        SCOPED_TRACE(test.nEditStyle * 10 + test.bSwitches);
        ThemeMetrics[THEME_METRIC_EDIT_STYLE] = test.nEditStyle;
        ThemeMetrics[THEME_METRIC_COMBO_STYLE] = test.nComboStyle;
        CDialog dlg(IDD_DIALOG_GALLERY, Owner());
        Open(dlg);
        constexpr UINT nImageListId = 1990;
        // An extra owner-drawn list box with strings, the kind of list box the switch converts.
        ASSERT_NE(::CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10,
                                    10, 80, 60, dlg.m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(nImageListId)), nullptr, nullptr),
                  nullptr);
        ControlConvertContext context;
        PanelContext(dlg, context);
        context.m_ConvertCombos = test.bSwitches;
        context.m_ConvertLists = test.bSwitches;
        EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

        const auto objectOf = [&](UINT nID) { return CWnd::FromHandlePermanent(Item(dlg, nID)); };
        CWnd* pEdit = objectOf(IDC_DG_NAME_EDIT);
        EXPECT_EQ(pEdit != nullptr && pEdit->IsKindOf(RUNTIME_CLASS(XEditCtrl)), test.nEditStyle != 0);
        EXPECT_EQ(objectOf(IDC_DG_NOTES), nullptr); // multi-line edits stay
        CWnd* pDropList = objectOf(IDC_DG_DROPLIST);
        EXPECT_EQ(pDropList != nullptr && pDropList->IsKindOf(RUNTIME_CLASS(XComboBox)), test.bConverted);
        EXPECT_EQ(objectOf(IDC_DG_CHOICE_COMBO), nullptr); // only drop-down lists
        EXPECT_EQ(dynamic_cast<CBitmapList*>(objectOf(nImageListId)) != nullptr, test.bSwitches != FALSE);
        EXPECT_EQ(objectOf(IDC_DG_LIST), nullptr); // only owner-drawn list boxes
        if (test.bConverted) {
            auto* pCombo = static_cast<XComboBox*>(pDropList);
            // The combo's field height agrees with its own m_nItemHeight.
            EXPECT_EQ(pCombo->GetItemHeight(-1), pCombo->m_nItemHeight);
        }
        dlg.DestroyWindow();
    }
}

// After Reset no text height is set, and single-line edits become 14 pixels high.
TEST_F(ConvertDialogControlsTest, WithoutTextHeightEditsAreFourteenPixelsHigh)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    ControlConvertContext context;
    context.Reset();
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));
    EXPECT_EQ(RectInParent(Item(dlg, IDC_DG_LOW_EDIT)).Height(), 14);
    dlg.DestroyWindow();
}

/// The gallery with an owner-data report and a "<colwnd>" strip after it, both last in the walk,
/// so that the report pairs with the new strip while the gallery's own report takes the
/// "<colwnd2>" strip waiting before it.
class ConvertListViewsTest : public ConvertDialogControlsTest {
protected:
    static constexpr UINT kVirtualReport = 1991;
    static constexpr UINT kTrailingStrip = 1992;

    void OpenWithVirtualReport()
    {
        // The gallery template is loaded from the dialog_gallery module.
        AfxSetResourceHandle(::GetModuleHandleA("dialog_gallery"));
        OpenGallery();
        // The lists load their small strip from the resource module, the program's in a program.
        AfxSetResourceHandle(::GetModuleHandleA(nullptr));
        ASSERT_NE(::CreateWindowExA(WS_EX_CLIENTEDGE, "SysListView32", "",
                                    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED, 10,
                                    300, 200, 80, gallery.m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kVirtualReport)), nullptr, nullptr),
                  nullptr);
        // The trailing strip comes after the owner-data report, so that report has a strip to pair
        // with.
        ASSERT_NE(::CreateWindowExA(0, "Button", "<colwnd>", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 420, 200, 20,
                                    gallery.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTrailingStrip)),
                                    nullptr, nullptr),
                  nullptr);
        // Reset each round, since the fixture lives across the cases.
        nListId = -1;
        panel.m_pListCtrlId = &nListId;
    }

    int nListId = -1;
};

TEST_F(ConvertListViewsTest, ListViewsBecomeTheThemesListClassWithTheirSetUp)
{
    // The class a list view ends as; Kept means no object is attached.
    enum Made { Kept, Markup, Colored, Virtual };
    struct Case {
        int nListClass;
        BOOL bSwitch;
        BOOL bPage;
        Made report;  ///< the gallery's plain report
        Made virtual_; ///< the owner-data report
    };
    // The plain class gives CNewListCtrl3 for both reports and the coloured class gives
    // CNewListCtrl5. The virtual class gives CNewListCtrl6 only to the owner-data report, and the
    // plain report gets CNewListCtrl5. Without the switch nothing converts.
    const Case cases[] = {
        {THEME_LIST_PLAIN, TRUE, FALSE, Markup, Markup},
        {THEME_LIST_COLORED, TRUE, TRUE, Colored, Colored},
        {THEME_LIST_VIRTUAL, TRUE, FALSE, Colored, Virtual},
        {THEME_LIST_VIRTUAL, TRUE, TRUE, Colored, Virtual},
        {THEME_LIST_VIRTUAL, FALSE, FALSE, Kept, Kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nListClass << " switch " << c.bSwitch << " page " << c.bPage);
        ThemeMetrics[THEME_METRIC_LIST_CLASS] = c.nListClass;
        OpenWithVirtualReport();
        panel.m_ConvertLists = c.bSwitch;
        panel.m_IsPage = c.bPage;
        // Rectangles taken before the call, to show afterwards that both strips stayed put.
        const CRect rcKeptStrip = RectInParent(Item(gallery, IDC_DG_COLWND2));
        const CRect rcTrailingStrip = RectInParent(Item(gallery, kTrailingStrip));
        EXPECT_TRUE(ConvertDialogControls(&gallery, &panel));

        const auto strip = [&](UINT nID) { return static_cast<CColumnWnd*>(CWnd::FromHandlePermanent(Item(gallery, nID))); };
        const struct {
            UINT nID;
            Made made;
            CColumnWnd* pStrip;
        } lists[] = {
            {IDC_DG_REPORT, c.report, strip(IDC_DG_COLWND2)},
            {kVirtualReport, c.virtual_, strip(kTrailingStrip)},
        };
        for (const auto& list : lists) {
            SCOPED_TRACE(list.nID);
            const HWND hList = Item(gallery, list.nID);
            // Every list view is flat, converted or not.
            EXPECT_EQ(ExStyleOf(hList) & WS_EX_CLIENTEDGE, 0u);
            CWnd* pWnd = CWnd::FromHandlePermanent(hList);
            if (list.made == Kept) {
                EXPECT_EQ(pWnd, nullptr);
                continue;
            }
            ASSERT_NE(pWnd, nullptr);
            if (list.made == Virtual) {
                // An exact class comparison, since a derived class would also pass IsKindOf.
                ASSERT_EQ(pWnd->GetRuntimeClass(), RUNTIME_CLASS(CNewListCtrl6));
                auto* pVirtual = static_cast<CNewListCtrl6*>(pWnd);
                EXPECT_TRUE(pVirtual->m_bAutoDelete);
                // Frame menus are on exactly for pages.
                EXPECT_EQ(pVirtual->m_bFrameMenu, c.bPage);
                EXPECT_EQ(pVirtual->m_pColumnWnd, list.pStrip);
                // The virtual list has grid lines on.
                EXPECT_NE(pVirtual->GetExtendedStyle() & LVS_EX_GRIDLINES, 0u);
                continue;
            }
            ASSERT_EQ(pWnd->GetRuntimeClass(),
                      list.made == Colored ? RUNTIME_CLASS(CNewListCtrl5) : RUNTIME_CLASS(CNewListCtrl3));
            auto* pMarkup = static_cast<CNewListCtrl3*>(pWnd);
            EXPECT_TRUE(pMarkup->m_bAutoDelete);
            EXPECT_EQ(pMarkup->m_bFrameMenu, c.bPage);
            EXPECT_EQ(pMarkup->m_pColumnWnd, list.pStrip);
            // Markup and coloured lists always show their selection and select full rows with
            // subitem images.
            EXPECT_NE(StyleOf(hList) & LVS_SHOWSELALWAYS, 0u);
            EXPECT_EQ(pMarkup->GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES),
                      DWORD(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES));
            CImageList* pSmall = pMarkup->GetImageList(LVSIL_SMALL);
            ASSERT_NE(pSmall, nullptr);
            int cx = 0;
            int cy = 0;
            EXPECT_TRUE(::ImageList_GetIconSize(pSmall->GetSafeHandle(), &cx, &cy));
            // The small image list holds 16 by 16 images.
            EXPECT_EQ(CSize(cx, cy), CSize(16, 16));
        }
        // The last list converted names itself; strips after a "<colwnd2>" keep their places.
        EXPECT_EQ(nListId, c.bSwitch ? int(kVirtualReport) : -1);
        EXPECT_EQ(RectInParent(Item(gallery, IDC_DG_COLWND2)), rcKeptStrip);
        EXPECT_EQ(RectInParent(Item(gallery, kTrailingStrip)), rcTrailingStrip);
        gallery.DestroyWindow();
    }
}

// An already attached report, or one whose CNewListCtrl5 cannot be allocated, gets no new object.
// The call still returns TRUE, and the next list gets the strip that was waiting.
TEST_F(ConvertListViewsTest, AListThatCannotBeMadeStaysAndTheWalkGoesOn)
{
    ThemeMetrics[THEME_METRIC_LIST_CLASS] = THEME_LIST_COLORED;
    for (bool bAttached : {true, false}) {
        SCOPED_TRACE(bAttached ? "attached before" : "out of memory");
        OpenWithVirtualReport();
        panel.m_ConvertLists = TRUE;
        CListCtrl attached;
        if (bAttached)
            ASSERT_TRUE(attached.SubclassDlgItem(IDC_DG_REPORT, &gallery));
        else
            allocation_hooks::FailAllocation(sizeof(CNewListCtrl5), 1); // the gallery's report comes first
        const BOOL bConverted = ConvertDialogControls(&gallery, &panel);
        allocation_hooks::FailAllocation(0, 0);
        // Unlike a failed label, a list that cannot be made does not stop the walk.
        EXPECT_TRUE(bConverted);

        // The attached object stays; when out of memory, the report has no object at all.
        EXPECT_EQ(CWnd::FromHandlePermanent(Item(gallery, IDC_DG_REPORT)), bAttached ? &attached : nullptr);
        // The report is flattened in both cases.
        EXPECT_EQ(ExStyleOf(Item(gallery, IDC_DG_REPORT)) & WS_EX_CLIENTEDGE, 0u);
        // The strip that waited for it goes to the next list; the later ones are converted.
        auto* pNext = dynamic_cast<CNewListCtrl5*>(CWnd::FromHandlePermanent(Item(gallery, kVirtualReport)));
        ASSERT_NE(pNext, nullptr);
        EXPECT_EQ(pNext->m_pColumnWnd, CWnd::FromHandlePermanent(Item(gallery, IDC_DG_COLWND2)));
        EXPECT_EQ(nListId, int(kVirtualReport));
        // The walk went on to the trailing strip.
        EXPECT_NE(CWnd::FromHandlePermanent(Item(gallery, kTrailingStrip)), nullptr);
        gallery.DestroyWindow();
    }
}

// MakeControlFlat removes both edges and sets WS_BORDER to exactly dwBorder, clearing an existing
// border when dwBorder is 0.
TEST_F(ConvertDialogControlsTest, MakeControlFlatReplacesEdgesAndBorder)
{
    struct Case {
        DWORD dwStyle;
        DWORD dwExStyle;
        DWORD dwBorder;
    };
    const Case cases[] = {
        {WS_BORDER, WS_EX_CLIENTEDGE, 0},
        {0, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE, WS_BORDER},
        {WS_BORDER, 0, WS_BORDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwBorder);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.dwExStyle, "Static", "", WS_POPUP | c.dwStyle, CRect(0, 0, 40, 20), nullptr, 0));
        MakeControlFlat(&wnd, c.dwBorder);
        EXPECT_EQ(wnd.GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
        EXPECT_EQ(wnd.GetStyle() & WS_BORDER, c.dwBorder);
        wnd.DestroyWindow();
    }
}

} // namespace

} // namespace control_convert_context_test
} // namespace
