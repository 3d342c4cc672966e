/*
 * Tests CNewDialog through CProbeDialog, a subclass that records the wParams passed to
 * ForwardAppMessage and the control IDs passed to OnHelpText. Each test sets the theme globals
 * (ThemeMetrics, ThemeColors, list metrics, language) and the dialog's public members, then opens
 * a dialog from a resource template with Open, which creates, shows and paints it. It then checks
 * painted pixels, window widths, brushes or recorded calls, and destroys the window. The fixture
 * resets the help pane state and language around every test, and tests that change other globals
 * restore them at their end.
 */
#include "framework/ui/new_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/ui_language.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/dark_wnd.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/new_list_ctrl6.h"
#include "framework/controls/single_line_edit.h"
#include "framework/controls/x_edit_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"
#include "platform/win32/base/ansi_literal.h"
#include "tests/framework/ui/allocation_hooks.h"
#include "tests/framework/ui/dialog_gallery_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace new_dialog_test {
namespace {

using dialog_fixture::RunScript;
using dialog_fixture::TextOf;
using dialog_gallery::ClientRectOf;
using dialog_gallery::RectInParent;
namespace script = platform::user::script;

// Serves as a focus colour that the dialog treats differently from the theme's, and as the lower
// end of the classic header gradient.
constexpr COLORREF crWhite = RGB(0xFF, 0xFF, 0xFF);

/// A framework dialog that records what reaches its overridable operations.
class CProbeDialog : public CNewDialog {
public:
    // With no parent given here, Open still creates the window under the fixture's owner, so only
    // DoModal uses this parent.
    explicit CProbeDialog(UINT nIDTemplate, CWnd* pParent = nullptr) : CNewDialog(nIDTemplate, pParent) {}

    // Every wParam is recorded, even when the dialog does not claim it. With m_bHandles set the
    // dialog claims the message, otherwise the base decides the result.
    BOOL ForwardAppMessage(WPARAM wParam, LPARAM lParam) override
    {
        m_forwarded.push_back(wParam);
        return m_bHandles ? TRUE : CNewDialog::ForwardAppMessage(wParam, lParam);
    }

    // The ID is recorded before the base fills pText, so m_helpIds lists exactly the controls the
    // dialog asked about, in the order it asked.
    void OnHelpText(UINT nID, CString* pText) override
    {
        m_helpIds.push_back(nID);
        CNewDialog::OnHelpText(nID, pText);
    }

    // Set by tests that need a receiving dialog, so that a forward reaching it returns TRUE.
    BOOL m_bHandles = FALSE;
    std::vector<WPARAM> m_forwarded;
    std::vector<UINT> m_helpIds;
};

// g_HelpPaneExpanded is a global that every new dialog reads, so a collapse in one test would
// otherwise narrow the dialogs of later tests.
class NewDialogTest : public dialog_gallery::GalleryTestBase {
protected:
    void SetUp() override
    {
        GalleryTestBase::SetUp();
        g_HelpPaneExpanded = TRUE;
    }

    // Tests switch the language, and the collapse test leaves the pane collapsed, so both are put
    // back before the base fixture tears down.
    void TearDown() override
    {
        g_HelpPaneExpanded = TRUE;
        SetCurrentLanguage(0);
        GalleryTestBase::TearDown();
    }

    // Painting and presenting right after showing lets the tests sample pixels and hot spot
    // rectangles without drawing first.
    void Open(CNewDialog& dlg, UINT nIDTemplate, CWnd* pParent = nullptr)
    {
        ASSERT_TRUE(dlg.Create(nIDTemplate, pParent != nullptr ? pParent : Owner()));
        dlg.ShowWindow(SW_SHOW);
        platform::user::paint_and_present();
    }

    // The frame is included, so widths compared here are outer widths, the same measure the
    // collapse test compares with m_DialogWidth.
    static CRect WindowRectOf(const CWnd& wnd)
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        return rc;
    }
};

// Each case picks a template, UI style, header gradient flag and page flag, then samples chosen
// points of the painted client area against expected colours.
TEST_F(NewDialogTest, BackgroundsPaintBandPanelSplitAndRegions)
{
    const COLORREF crHeader = GetThemeColor(THEME_COLOR_DIALOG_HEADER);
    // A body colour unlike any theme colour, so that body pixels can be told apart from band,
    // frame and split pixels.
    const COLORREF crBody = RGB(0xF4, 0xFF, 0xF4);
    const COLORREF crFrame = GetThemeColor(THEME_COLOR_DIALOG_LINE);

    enum class Probe { TopLeft, BottomLeft, PanelInside, PanelFrame, AboveSplit, BelowSplit, OnSplit, InRegion, RegionFrame };
    struct Case {
        const char* pszName;
        UINT nTemplate;
        int nUiStyle;
        BOOL bGradient;
        BOOL bPage;
        std::vector<std::pair<Probe, COLORREF>> probes;
    };
    // Examples: a classic panel without gradient is header-coloured from top to bottom on the
    // left. With the gradient it ends white at the bottom, but on a page it stays header-coloured.
    // The classic split line is a fixed grey with grey below it, while metro draws the line in the
    // frame colour and keeps the body colour below. Classic ignores regions.
    const Case cases[] = {
        {"plain classic", IDD_BACKGROUND_PLAIN, THEME_UI_CLASSIC, TRUE, FALSE,
         {{Probe::TopLeft, crBody}, {Probe::BottomLeft, crBody}}},
        {"panel classic", IDD_BACKGROUND_PANEL, THEME_UI_CLASSIC, FALSE, FALSE,
         {{Probe::TopLeft, crHeader}, {Probe::BottomLeft, crHeader}, {Probe::PanelInside, crBody},
          {Probe::PanelFrame, crFrame}}},
        {"panel classic gradient", IDD_BACKGROUND_PANEL, THEME_UI_CLASSIC, TRUE, FALSE,
         {{Probe::TopLeft, crHeader}, {Probe::BottomLeft, crWhite}, {Probe::PanelInside, crBody}}},
        {"panel page without gradient", IDD_BACKGROUND_PANEL, THEME_UI_CLASSIC, TRUE, TRUE,
         {{Probe::BottomLeft, crHeader}}},
        {"split classic", IDD_BACKGROUND_SPLIT, THEME_UI_CLASSIC, FALSE, FALSE,
         {{Probe::AboveSplit, crBody}, {Probe::OnSplit, RGB(0xDF, 0xDF, 0xDF)}, {Probe::BelowSplit, RGB(0xF0, 0xF0, 0xF0)}}},
        {"regions metro", IDD_BACKGROUND_REGIONS, THEME_UI_METRO, FALSE, FALSE,
         {{Probe::TopLeft, crHeader}, {Probe::InRegion, crBody}, {Probe::RegionFrame, crFrame}}},
        {"regions classic are plain", IDD_BACKGROUND_REGIONS, THEME_UI_CLASSIC, FALSE, FALSE,
         {{Probe::TopLeft, crBody}}},
        {"plain metro", IDD_BACKGROUND_PLAIN, THEME_UI_METRO_ICON_SETS, FALSE, FALSE,
         {{Probe::TopLeft, crBody}, {Probe::BottomLeft, crBody}}},
        {"split metro", IDD_BACKGROUND_SPLIT, THEME_UI_METRO, FALSE, FALSE,
         {{Probe::AboveSplit, crBody}, {Probe::OnSplit, crFrame}, {Probe::BelowSplit, crBody}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The theme is read when the dialog is created, so the metrics are set before Open.
        ThemeMetrics[THEME_METRIC_UI_STYLE] = c.nUiStyle;
        ThemeMetrics[THEME_METRIC_HEADER_GRADIENT] = c.bGradient;
        CProbeDialog dlg(c.nTemplate);
        dlg.m_BodyColor = crBody;
        dlg.m_IsPage = c.bPage;
        Open(dlg, c.nTemplate);
        // The panel, split and first region rectangles are taken from the dialog after creation,
        // so the probe points follow the template's layout.
        const CRect rcClient = ClientRectOf(dlg.m_hWnd);
        const CRect rcPanel = dlg.m_ContentRect;
        const int ySplit = dlg.m_SplitRect.top;
        const CRect rcRegion = dlg.m_Regions.GetRect(0);
        for (const auto& [probe, crExpected] : c.probes) {
            CPoint pt;
            switch (probe) {
            case Probe::TopLeft: pt = {1, 0}; break;
            case Probe::BottomLeft: pt = {1, rcClient.bottom - 1}; break;
            // Four pixels in from the panel's bottom-right corner lies inside the panel, clear of
            // its frame. The frame probe takes the panel's left edge at mid-height.
            case Probe::PanelInside: pt = {rcPanel.right - 4, rcPanel.bottom - 4}; break;
            case Probe::PanelFrame: pt = {rcPanel.left, rcPanel.CenterPoint().y}; break;
            // Probes three pixels above and below the split line's top edge and on the edge
            // itself, near the right border, away from controls.
            case Probe::AboveSplit: pt = {rcClient.right - 4, ySplit - 3}; break;
            case Probe::OnSplit: pt = {rcClient.right - 4, ySplit}; break;
            case Probe::BelowSplit: pt = {rcClient.right - 4, ySplit + 3}; break;
            case Probe::InRegion: pt = {rcRegion.CenterPoint().x, rcRegion.bottom - 4}; break;
            case Probe::RegionFrame: pt = {rcRegion.left, rcRegion.CenterPoint().y}; break;
            }
            SCOPED_TRACE(testing::Message() << "probe " << int(probe) << " at " << pt.x << "," << pt.y);
            EXPECT_EQ(ProbePixel(dlg.m_hWnd, pt.x, pt.y), crExpected);
        }
        // A repeated erase that leaves no heap blocks shows that the GDI objects made for each
        // erase do not pile up.
        CClientDC dc(&dlg);
        EXPECT_EQ(allocation_hooks::BlocksKeptBySecondRun(
                      [&] { dlg.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC)); }),
                  0u)
            << "the background's pen and brush are deleted";
        dlg.DestroyWindow();
    }
}

// The check is that the band label paints no background of its own. Its blank right end must match
// the pixel at the client area's right edge on the same row, with or without the header gradient.
TEST_F(NewDialogTest, BandStaticsDrawNoBackgroundOverTheGradient)
{
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_CLASSIC;
    for (BOOL bGradient : {FALSE, TRUE}) {
        SCOPED_TRACE(bGradient);
        ThemeMetrics[THEME_METRIC_HEADER_GRADIENT] = bGradient;
        CProbeDialog dlg(IDD_BACKGROUND_PANEL);
        Open(dlg, IDD_BACKGROUND_PANEL);
        const CRect rcLabel = RectInParent(::GetDlgItem(dlg.m_hWnd, IDC_DG_BAND_LABEL));
        const int y = rcLabel.CenterPoint().y;
        // The label's blank right end shows what the dialog shows beside the label on that row.
        const COLORREF crBeside = ProbePixel(dlg.m_hWnd, ClientRectOf(dlg.m_hWnd).right - 2, y);
        // With the gradient both pixels sit on one row, so they match when the label is
        // transparent. Without it, both must be the flat header colour.
        EXPECT_EQ(ProbePixel(dlg.m_hWnd, rcLabel.right - 2, y), crBeside);
        if (!bGradient) {
            EXPECT_EQ(crBeside, GetThemeColor(THEME_COLOR_DIALOG_HEADER));
        }
        dlg.DestroyWindow();
    }
}

/// Whether some pixel of the child's area shows the colour: the glyph cores of bold large text are
/// solid.
bool ShowsColour(const CWnd& dlg, UINT nID, COLORREF cr)
{
    // Scans every pixel of the child's rectangle in dialog client coordinates and stops at the
    // first exact match, so anti-aliased edge pixels alone would not count.
    const CRect rc = RectInParent(::GetDlgItem(dlg.m_hWnd, int(nID)));
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            if (ProbePixel(dlg.m_hWnd, x, y) == cr)
                return true;
        }
    }
    return false;
}

// The band label must use the header text colour and the body label the body text colour. The
// third static must show the system grey text colour and never the body colour.
TEST_F(NewDialogTest, TextStaticsTakeTheColoursOfWhereTheyStand)
{
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_CLASSIC;
    // The gradient is off so the band is one flat colour behind the header text.
    ThemeMetrics[THEME_METRIC_HEADER_GRADIENT] = 0;
    CProbeDialog dlg(IDD_BACKGROUND_PANEL);
    dlg.m_HeaderTextColor = RGB(0xC0, 0x00, 0x00);
    dlg.m_BodyTextColor = RGB(0x00, 0x80, 0x00);
    Open(dlg, IDD_BACKGROUND_PANEL);

    EXPECT_TRUE(ShowsColour(dlg, IDC_DG_BAND_LABEL, dlg.m_HeaderTextColor));
    EXPECT_FALSE(ShowsColour(dlg, IDC_DG_BAND_LABEL, dlg.m_BodyTextColor));
    EXPECT_TRUE(ShowsColour(dlg, IDC_DG_LEFT, dlg.m_BodyTextColor));
    EXPECT_FALSE(ShowsColour(dlg, IDC_DG_LEFT, dlg.m_HeaderTextColor));
    EXPECT_TRUE(ShowsColour(dlg, IDC_DG_RIGHT, ::GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_FALSE(ShowsColour(dlg, IDC_DG_RIGHT, dlg.m_BodyTextColor));
    dlg.DestroyWindow();
}

// The pane starts empty. Focusing each control in turn shows its text. The low and high edits show
// the same texts as the controls focused just before them, and OnHelpText is called only for the
// name edit and the combo.
TEST_F(NewDialogTest, FocusedEditsShowTheirHelpTexts)
{
    CProbeDialog dlg(IDD_DIALOG_GALLERY);
    Open(dlg, IDD_DIALOG_GALLERY);
    ASSERT_TRUE(dlg.m_HasHelpPane);
    EXPECT_FALSE(dlg.m_FixedHelpText);
    EXPECT_EQ(TextOf(dlg.m_HelpPane.m_hWnd), "");

    struct Case {
        UINT nID;
        const char* pszExpected;
    };
    const Case cases[] = {
        {IDC_DG_NAME_EDIT, "Der Name steht auf dem Umschlag."},
        {IDC_DG_LOW_EDIT, "Der Name steht auf dem Umschlag."},
        {IDC_DG_CHOICE_COMBO, "Wählen Sie eine Vorlage."_ansi},
        {IDC_DG_HIGH_EDIT, "Wählen Sie eine Vorlage."_ansi},
    };
    for (const Case& c : cases) {
        // SetFocus is enough to update the pane, with no message loop run between focusing and
        // reading its text.
        SCOPED_TRACE(c.nID);
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, int(c.nID)));
        EXPECT_EQ(TextOf(dlg.m_HelpPane.m_hWnd), c.pszExpected);
    }
    EXPECT_EQ(dlg.m_helpIds, (std::vector<UINT> {IDC_DG_NAME_EDIT, IDC_DG_CHOICE_COMBO}));
    dlg.DestroyWindow();
}

// With a fixed text from the template, a change of focus must neither replace the pane's text nor
// ask OnHelpText for one.
TEST_F(NewDialogTest, AFixedHelpTextStays)
{
    CProbeDialog dlg(IDD_FIXED_HELP);
    Open(dlg, IDD_FIXED_HELP);
    EXPECT_TRUE(dlg.m_FixedHelpText);
    EXPECT_EQ(TextOf(dlg.m_HelpPane.m_hWnd), "Fester Text");
    ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_DG_NAME_EDIT));
    EXPECT_EQ(TextOf(dlg.m_HelpPane.m_hWnd), "Fester Text");
    EXPECT_TRUE(dlg.m_helpIds.empty());
    dlg.DestroyWindow();
}

// Collapsing shrinks the pane to 20 pixels and the dialog by the pane's width minus 20. For
// example, a 600 pixel dialog with a 200 pixel pane becomes 420 wide. The global flag then makes
// the next dialog open already collapsed.
TEST_F(NewDialogTest, CollapsingThePaneNarrowsThisDialogAndTheNextOne)
{
    CProbeDialog first(IDD_DIALOG_GALLERY);
    Open(first, IDD_DIALOG_GALLERY);
    const int nFullWidth = WindowRectOf(first).Width();
    const int nPaneWidth = first.m_HelpPaneWidth;
    // m_DialogWidth holds the expanded outer width, the base the collapsed width is computed from.
    ASSERT_EQ(first.m_DialogWidth, nFullWidth);

    // The collapse button sits one pixel inside the pane's top-right corner.
    const CRect rcPane = ClientRectOf(first.m_HelpPane.m_hWnd);
    // Hot spot 0 is the collapse button, and a click near the pane's top-right corner hits it.
    script::click(first.m_HelpPane.m_hWnd, {rcPane.right - 8, 8});
    RunScript();
    EXPECT_EQ(first.m_HelpPane.m_nClickedHotSpot, 0);
    EXPECT_FALSE(g_HelpPaneExpanded);
    EXPECT_EQ(WindowRectOf(first).Width(), nFullWidth - nPaneWidth + 20);
    EXPECT_EQ(WindowRectOf(first.m_HelpPane).Width(), 20);
    first.DestroyWindow();

    CProbeDialog second(IDD_DIALOG_GALLERY);
    Open(second, IDD_DIALOG_GALLERY);
    EXPECT_TRUE(second.m_HelpPane.m_bCollapsed);
    EXPECT_EQ(WindowRectOf(second).Width(), nFullWidth - nPaneWidth + 20);

    // Expanding gives both their widths back.
    script::click(second.m_HelpPane.m_hWnd, {8, 8});
    // In the collapsed 20 pixel pane, a click at (8, 8) hits the same button, which now expands.
    RunScript();
    EXPECT_TRUE(g_HelpPaneExpanded);
    EXPECT_EQ(WindowRectOf(second).Width(), nFullWidth);
    EXPECT_EQ(WindowRectOf(second.m_HelpPane).Width(), nPaneWidth);
    second.DestroyWindow();
}

// With link markup the pane has two hot spots: index 0 is the collapse button and index 1 the
// link. Clicking the link must leave the pane expanded and the dialog's width unchanged.
TEST_F(NewDialogTest, ALinkOfThePaneLeavesItOpen)
{
    CProbeDialog dlg(IDD_DIALOG_GALLERY);
    Open(dlg, IDD_DIALOG_GALLERY);
    dlg.m_HelpPane.SetWindowText("<link>Mehr erfahren</link>");
    // The hot spot rectangles are read only after the new text has been painted.
    dlg.m_HelpPane.Invalidate();
    platform::user::paint_and_present();
    ASSERT_EQ(dlg.m_HelpPane.m_HotSpots.GetSize(), 2);
    const CRect rcLink = dlg.m_HelpPane.m_HotSpots.GetRect(1);
    const int nWidth = WindowRectOf(dlg).Width();
    script::click(dlg.m_HelpPane.m_hWnd, rcLink.CenterPoint());
    RunScript();
    EXPECT_EQ(dlg.m_HelpPane.m_nClickedHotSpot, 1);
    EXPECT_TRUE(g_HelpPaneExpanded);
    EXPECT_EQ(WindowRectOf(dlg).Width(), nWidth);
    dlg.DestroyWindow();
}

// Sends WM_CTLCOLOREDIT directly with a DC primed with a marker colour, so any colour the handler
// leaves unset stays the marker. A case's CLR_INVALID leaves that colour unchecked. bDefaultBrush
// means the returned brush is none of the dialog's body, focus or error brushes.
TEST_F(NewDialogTest, ControlColoursFollowFocusErrorAndTheme)
{
    const COLORREF crFocusTheme = GetThemeColor(THEME_COLOR_FOCUSED_EDIT_BACKGROUND);
    const COLORREF crBody = RGB(0xF4, 0xFF, 0xF4);
    struct Case {
        const char* pszName;
        int nEditStyle;
        COLORREF crFocusColor;
        UINT nFocus;
        UINT nAsked;
        UINT nErrorId;
        BOOL bDefaultBrush;
        COLORREF crBack;
        COLORREF crText;
    };
    // Designed edits (style 1) get the body colour with darker text when focused than when not. In
    // style 0 only the focused single-line edit gets the focus colour, unless that colour is
    // white. The error control gets the error background even with a white focus colour.
    const Case cases[] = {
        {"designed, focused", 1, crFocusTheme, IDC_DG_NAME_EDIT, IDC_DG_NAME_EDIT, 0, FALSE, crBody, RGB(0x0A, 0x0A, 0x0A)},
        {"designed, other", 1, crFocusTheme, IDC_DG_NAME_EDIT, IDC_DG_LOW_EDIT, 0, FALSE, crBody, RGB(0x3C, 0x3C, 0x3C)},
        {"focus colour", 0, crFocusTheme, IDC_DG_NAME_EDIT, IDC_DG_NAME_EDIT, 0, FALSE, crFocusTheme, CLR_INVALID},
        {"focus colour white", 0, crWhite, IDC_DG_NAME_EDIT, IDC_DG_NAME_EDIT, 0, TRUE, CLR_INVALID, CLR_INVALID},
        {"not focused", 0, crFocusTheme, IDC_DG_NAME_EDIT, IDC_DG_LOW_EDIT, 0, TRUE, CLR_INVALID, CLR_INVALID},
        {"multi-line", 0, crFocusTheme, IDC_DG_NOTES, IDC_DG_NOTES, 0, TRUE, CLR_INVALID, CLR_INVALID},
        {"in error", 0, crWhite, IDC_DG_NAME_EDIT, IDC_DG_NAME_EDIT, IDC_DG_NAME_EDIT, FALSE, RGB(0xFF, 0xD6, 0xD6), CLR_INVALID},
    };
    // The focused-edit colour is changed per case, so the saved value is restored after the loop.
    const COLORREF crSavedFocus = ThemeColors[THEME_COLOR_FOCUSED_EDIT_BACKGROUND];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ThemeMetrics[THEME_METRIC_EDIT_STYLE] = c.nEditStyle;
        ThemeColors[THEME_COLOR_FOCUSED_EDIT_BACKGROUND] = c.crFocusColor;
        CProbeDialog dlg(IDD_DIALOG_GALLERY);
        dlg.m_BodyColor = crBody;
        dlg.m_ErrorCtrlId = c.nErrorId;
        Open(dlg, IDD_DIALOG_GALLERY);
        const HWND hAsked = ::GetDlgItem(dlg.m_hWnd, int(c.nAsked));
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, int(c.nFocus)));

        HDC hDC = ::GetDC(hAsked);
        // A colour no case expects, so an untouched DC colour cannot pass by accident.
        constexpr COLORREF crMarker = RGB(1, 2, 3);
        ::SetBkColor(hDC, crMarker);
        ::SetTextColor(hDC, crMarker);
        const auto hBrush = reinterpret_cast<HBRUSH>(
            ::SendMessageA(dlg.m_hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hAsked)));
        const COLORREF crBack = ::GetBkColor(hDC);
        const COLORREF crText = ::GetTextColor(hDC);
        ::ReleaseDC(hAsked, hDC);

        const BOOL bFrameworkBrush = hBrush == dlg.m_BodyBrush.GetSafeHandle() ||
                                     hBrush == dlg.m_FocusBrush.GetSafeHandle() ||
                                     hBrush == dlg.m_ErrorBrush.GetSafeHandle();
        EXPECT_EQ(!bFrameworkBrush, c.bDefaultBrush);
        if (c.crBack != CLR_INVALID) {
            EXPECT_EQ(crBack, c.crBack);
        }
        if (c.crText != CLR_INVALID) {
            EXPECT_EQ(crText, c.crText);
        }
        dlg.DestroyWindow();
    }
    ThemeColors[THEME_COLOR_FOCUSED_EDIT_BACKGROUND] = crSavedFocus;
}

// On a normal dialog the narrow check box is widened to its caption plus a "0", one text height
// and two average character widths. For example, 80 + 7 + 16 + 2·6 = 115 pixels. On a page it
// stays narrower than half that.
TEST_F(NewDialogTest, NarrowCheckBoxesGrowToTheirCaptionExceptOnPages)
{
    CProbeDialog dlg(IDD_BACKGROUND_PLAIN);
    Open(dlg, IDD_BACKGROUND_PLAIN);
    const HWND hCheck = ::GetDlgItem(dlg.m_hWnd, IDC_DG_NARROW_CHECK);
    CClientDC dc(&dlg);
    // The dialog's own font is selected so the measured extents match what the dialog measured.
    dc.SelectObject(dlg.GetFont());
    TEXTMETRIC tm {};
    dc.GetTextMetrics(&tm);
    const int nExpected = dc.GetTextExtent("Ein langer Text").cx + dc.GetTextExtent("0").cx + tm.tmHeight +
                          2 * tm.tmAveCharWidth;
    EXPECT_EQ(RectInParent(hCheck).Width(), nExpected);
    dlg.DestroyWindow();

    CProbeDialog page(IDD_CHILD_PAGE);
    page.m_IsPage = TRUE;
    Open(page, IDD_CHILD_PAGE);
    EXPECT_LT(RectInParent(::GetDlgItem(page.m_hWnd, IDC_DG_NARROW_CHECK)).Width(), nExpected / 2);
    page.DestroyWindow();
}

TEST_F(NewDialogTest, PolishTakesTheCentralEuropeanCharacterSet)
{
    // TearDown sets the language back to 0, so this setting does not leak into later tests.
    SetCurrentLanguage(6);
    CProbeDialog dlg(IDD_BACKGROUND_PLAIN);
    Open(dlg, IDD_BACKGROUND_PLAIN);
    const auto hFont = reinterpret_cast<HFONT>(::SendMessageA(dlg.m_hWnd, WM_GETFONT, 0, 0));
    LOGFONT lf {};
    ASSERT_NE(::GetObjectA(hFont, sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfCharSet, EASTEUROPE_CHARSET);
    // The font on the window must be the dialog's m_Font, not one made elsewhere.
    EXPECT_EQ(hFont, dlg.m_Font.GetSafeHandle());
    dlg.DestroyWindow();
}

// With owner dimming on, each open dialog pushes a CDarkWnd. Whichever of the two dialogs closes
// first, it must remove its own overlay and leave the other's in place.
TEST_F(NewDialogTest, EachDialogRemovesTheOverlayItPushed)
{
    ThemeMetrics[THEME_METRIC_DIM_OWNER] = 1;
    for (BOOL bFirstClosesFirst : {TRUE, FALSE}) {
        SCOPED_TRACE(bFirstClosesFirst);
        const int nBefore = CDarkWndStack::GetCount();
        // Held on the heap so the callback can destroy it while the modal dialog runs. The object
        // is deleted only after its window is gone in both orders.
        auto* pFirst = new CProbeDialog(IDD_BACKGROUND_PLAIN);
        Open(*pFirst, IDD_BACKGROUND_PLAIN);
        CDarkWnd* pFirstOverlay = CDarkWndStack::GetTop();
        ASSERT_EQ(CDarkWndStack::GetCount(), nBefore + 1);

        // A modal dialog above it closes the first one while it runs.
        CProbeDialog second(IDD_BACKGROUND_PLAIN);
        // Runs inside the modal loop of second.DoModal, while both overlays are on the stack.
        script::then([&] {
            EXPECT_EQ(CDarkWndStack::GetCount(), nBefore + 2);
            CDarkWnd* pSecondOverlay = CDarkWndStack::GetTop();
            EXPECT_NE(pSecondOverlay, pFirstOverlay);
            if (bFirstClosesFirst) {
                pFirst->DestroyWindow();
                EXPECT_EQ(CDarkWndStack::GetTop(), pSecondOverlay);
            }
            second.EndDialog(IDOK);
        });
        EXPECT_EQ(second.DoModal(), IDOK);
        if (!bFirstClosesFirst) {
            EXPECT_EQ(CDarkWndStack::GetTop(), pFirstOverlay);
            pFirst->DestroyWindow();
        }
        EXPECT_EQ(CDarkWndStack::GetCount(), nBefore);
        delete pFirst;
    }
}

// A child page with no receiver of its own forwards to the modal dialog opened over it. Once that
// dialog has closed, the forward finds no receiver and returns FALSE.
TEST_F(NewDialogTest, AppMessagesTravelFromAPageToItsModalDialog)
{
    CProbeDialog page(IDD_CHILD_PAGE);
    page.m_IsPage = TRUE;
    Open(page, IDD_CHILD_PAGE);
    ASSERT_NE(page.GetStyle() & WS_CHILD, 0u);

    CProbeDialog modal(IDD_BACKGROUND_PLAIN, &page);
    modal.m_bHandles = TRUE;
    // An arbitrary wParam, checked only to arrive unchanged.
    constexpr WPARAM nMessage = 4711;
    BOOL bForwarded = FALSE;
    script::then([&] {
        bForwarded = page.ForwardAppMessage(nMessage, 0);
        modal.EndDialog(IDCANCEL);
    });
    modal.DoModal();
    EXPECT_TRUE(bForwarded);
    EXPECT_EQ(modal.m_forwarded, std::vector<WPARAM> {nMessage});
    // Closed, it is asked no more.
    EXPECT_FALSE(page.ForwardAppMessage(nMessage, 0));
    page.DestroyWindow();
}

// Only visible dialogs owned by the forwarding dialog are asked. A visible dialog it does not own
// receives nothing, and hiding the owned one leaves the forward unclaimed.
TEST_F(NewDialogTest, AppMessagesReachOnlyVisibleDialogsOwnedByTheDialog)
{
    CProbeDialog top(IDD_BACKGROUND_PLAIN);
    Open(top, IDD_BACKGROUND_PLAIN);
    CProbeDialog owned(IDD_BACKGROUND_PLAIN);
    owned.m_bHandles = TRUE;
    Open(owned, IDD_BACKGROUND_PLAIN, &top);
    CProbeDialog stranger(IDD_BACKGROUND_PLAIN);
    stranger.m_bHandles = TRUE;
    Open(stranger, IDD_BACKGROUND_PLAIN);

    EXPECT_TRUE(top.ForwardAppMessage(1, 0));
    EXPECT_EQ(owned.m_forwarded, std::vector<WPARAM> {1});
    EXPECT_TRUE(stranger.m_forwarded.empty());

    owned.ShowWindow(SW_HIDE);
    EXPECT_FALSE(top.ForwardAppMessage(2, 0));
    EXPECT_EQ(owned.m_forwarded, std::vector<WPARAM> {1});
    stranger.DestroyWindow();
    owned.DestroyWindow();
    top.DestroyWindow();
}

// Row heights depend on globals, which are saved and restored around the cases. A coloured list
// converted by the dialog takes GetListRowHeight, a virtual one CNewListCtrl6::GetRowHeight.
// Without conversion, or with the plain class, the system height applies.
TEST_F(NewDialogTest, OwnerDrawnListRowsTakeTheListRowHeight)
{
    const int nSavedFontSize = ListFontSize;
    const int nSavedPadding = g_ListRowPadding;
    const int nSavedVirtualFontSize = CNewListCtrl6::FontSize;
    const int nSavedListClass = ThemeMetrics[THEME_METRIC_LIST_CLASS];
    enum Height { SystemHeight, ColoredListHeight, VirtualListHeight };
    struct Case {
        int nListClass;
        BOOL bConvertLists;
        int nFontSize;
        Height height;
    };
    const Case cases[] = {
        {THEME_LIST_COLORED, TRUE, -1, ColoredListHeight},
        {THEME_LIST_COLORED, TRUE, 140, ColoredListHeight},
        {THEME_LIST_COLORED, FALSE, -1, SystemHeight},
        {THEME_LIST_PLAIN, TRUE, -1, SystemHeight},
        {THEME_LIST_VIRTUAL, TRUE, -1, VirtualListHeight},
        {THEME_LIST_VIRTUAL, FALSE, -1, SystemHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nListClass << " " << c.bConvertLists << " " << c.nFontSize);
        ThemeMetrics[THEME_METRIC_LIST_CLASS] = c.nListClass;
        ListFontSize = c.nFontSize;
        // A padding no default row height has tells the coloured lists' rows apart, and a font
        // far larger than the others the virtual list's.
        g_ListRowPadding = 30;
        CNewListCtrl6::FontSize = 300;
        CProbeDialog dlg(IDD_OWNER_DRAWN_LIST);
        dlg.m_ConvertLists = c.bConvertLists;
        Open(dlg, IDD_OWNER_DRAWN_LIST);
        // The list the dialog converted, or the plain list view attached here.
        CListCtrl plain;
        // Only a converted list has a permanent CWnd of list type. Otherwise a temporary CListCtrl
        // is subclassed so rows can be inserted and measured the same way.
        auto* pList = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_DG_OWNER_REPORT)->m_hWnd));
        EXPECT_EQ(pList != nullptr, c.bConvertLists != FALSE);
        if (pList == nullptr) {
            ASSERT_TRUE(plain.SubclassDlgItem(IDC_DG_OWNER_REPORT, &dlg));
            pList = &plain;
        }
        pList->InsertColumn(0, "Spalte", LVCFMT_LEFT, 100);
        pList->InsertItem(0, "Zeile");
        CRect rcRow;
        ASSERT_TRUE(pList->GetItemRect(0, &rcRow, LVIR_BOUNDS));
        switch (c.height) {
        case ColoredListHeight:
            EXPECT_EQ(rcRow.Height(), GetListRowHeight());
            EXPECT_GT(rcRow.Height(), g_ListRowPadding);
            break;
        case VirtualListHeight:
            EXPECT_EQ(rcRow.Height(), CNewListCtrl6::GetRowHeight());
            EXPECT_GT(rcRow.Height(), GetListRowHeight());
            break;
        case SystemHeight:
            EXPECT_LT(rcRow.Height(), g_ListRowPadding);
            break;
        }
        // A list font size not yet chosen becomes 9 points when a row is measured.
        if (c.height == ColoredListHeight && c.nFontSize < 0) {
            EXPECT_EQ(ListFontSize, 90);
        }
        dlg.DestroyWindow();
    }
    ListFontSize = nSavedFontSize;
    g_ListRowPadding = nSavedPadding;
    CNewListCtrl6::FontSize = nSavedVirtualFontSize;
    ThemeMetrics[THEME_METRIC_LIST_CLASS] = nSavedListClass;
}

// UM_PAINTPARENTBG with no rectangle paints nothing and returns 0. With one, it paints the body
// colour at those client coordinates only. The rectangle (40,50)-(50,60) covers (45,55) but not
// (55,65).
TEST_F(NewDialogTest, ParentBackgroundIsPaintedAtClientCoordinatesOnlyWithARectangle)
{
    CProbeDialog dlg(IDD_FIXED_HELP);
    dlg.m_BodyColor = RGB(0xF4, 0xFF, 0xF4);
    Open(dlg, IDD_FIXED_HELP);
    const CRect rcArea(40, 50, 60, 70);
    constexpr COLORREF crInk = RGB(0x20, 0x20, 0x80);
    {
        // The DC is released at the end of this block, before any pixel is probed.
        CClientDC dc(&dlg);
        dc.FillSolidRect(&rcArea, crInk);
    }
    EXPECT_EQ(dlg.SendMessage(UM_PAINTPARENTBG, 0, 0), 0);
    EXPECT_EQ(ProbePixel(dlg.m_hWnd, 45, 55), crInk);

    const CRect rcPart(40, 50, 50, 60);
    dlg.SendMessage(UM_PAINTPARENTBG, 0, reinterpret_cast<LPARAM>(&rcPart));
    EXPECT_EQ(ProbePixel(dlg.m_hWnd, 45, 55), dlg.m_BodyColor);
    EXPECT_EQ(ProbePixel(dlg.m_hWnd, 55, 65), crInk);
    dlg.DestroyWindow();
}

} // namespace

namespace {

// The same fixture under its own suite name, for the tests that write images.
class NewDialogRenderTest : public NewDialogTest {};

TEST_F(NewDialogRenderTest, GalleryRendersInBothLooks)
{
    struct Case {
        int nUiStyle;
        const char* pszFile;
    };
    // Each look is written to its own PNG artifact. The test only checks that the file was
    // written.
    for (const Case& c : {Case {THEME_UI_CLASSIC, "framework-dialog-classic.png"},
                          Case {THEME_UI_METRO_ICON_SETS, "framework-dialog-metro.png"}}) {
        SCOPED_TRACE(c.pszFile);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = c.nUiStyle;
        CProbeDialog dlg(IDD_DIALOG_GALLERY);
        Open(dlg, IDD_DIALOG_GALLERY);
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_DG_NAME_EDIT));
        // Repainting after the focus change makes the image show the focused edit.
        platform::user::paint_and_present();
        EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path(c.pszFile).c_str()));
        dlg.DestroyWindow();
    }
}

// A designed edit draws its frame in the error colour while focused as the dialog's error control,
// and in the focus colour otherwise.
TEST_F(NewDialogTest, DesignedEditFramesTheDialogsErrorControlWhileFocused)
{
    ThemeMetrics[THEME_METRIC_EDIT_STYLE] = 1;
    CProbeDialog dlg(IDD_DIALOG_GALLERY);
    Open(dlg, IDD_DIALOG_GALLERY);
    auto* pEdit = dynamic_cast<XEditCtrl*>(CWnd::FromHandlePermanent(Item(dlg, IDC_DG_NAME_EDIT)));
    ASSERT_NE(pEdit, nullptr);
    CRect rc;
    pEdit->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    const auto topEdge = [&] {
        // SWP_FRAMECHANGED makes the edit redraw its frame. The top edge's middle pixel is then
        // sampled in dialog client coordinates taken before any change.
        pEdit->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        platform::user::paint_and_present();
        return ProbePixel(dlg.m_hWnd, rc.CenterPoint().x, rc.top);
    };
    // The edit reads m_ErrorCtrlId when its frame is redrawn, so changing the member and redrawing
    // is enough.
    dlg.m_ErrorCtrlId = IDC_DG_NAME_EDIT;
    pEdit->SetFocus();
    EXPECT_EQ(topEdge(), pEdit->m_crErrorFrame);
    dlg.m_ErrorCtrlId = 0;
    EXPECT_EQ(topEdge(), pEdit->m_crFocusFrame);
    dlg.DestroyWindow();
}

// Single-line edits get a permanent SingleLineEdit only when m_SubclassEdits is set, and then they
// delete themselves. The multi-line notes edit is never subclassed.
TEST_F(NewDialogTest, SingleLineEditsAreSubclassedOnlyWhenTheDialogAsks)
{
    for (BOOL bSubclass : {FALSE, TRUE}) {
        SCOPED_TRACE(bSubclass);
        CProbeDialog dlg(IDD_DIALOG_GALLERY);
        dlg.m_SubclassEdits = bSubclass;
        Open(dlg, IDD_DIALOG_GALLERY);
        auto* pEdit = dynamic_cast<SingleLineEdit*>(CWnd::FromHandlePermanent(Item(dlg, IDC_DG_NAME_EDIT)));
        EXPECT_EQ(pEdit != nullptr, bSubclass != FALSE);
        if (pEdit != nullptr) {
            EXPECT_TRUE(pEdit->m_bAutoDelete);
        }
        // Multi-line edits stay unsubclassed even when subclassing is on.
        EXPECT_EQ(CWnd::FromHandlePermanent(Item(dlg, IDC_DG_NOTES)), nullptr); // multi-line
        // The edits delete themselves with the dialog; the sanitizers report a leak otherwise.
        dlg.DestroyWindow();
    }
}

} // namespace

} // namespace new_dialog_test
} // namespace
