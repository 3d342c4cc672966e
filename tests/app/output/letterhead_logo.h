#pragma once

// A letterhead that shows whether a preview draws a letter on its stationery: a solid blue logo
// near the top of every page, found again by one pixel probe in the preview's page.

#include <gtest/gtest.h>

#include <string>

#include "app/documents/fit_page_rect.h"
#include "app/output/preview_ctrl.h"
#include "app/stationery/papier.h"
#include "app/stationery/papier_item2.h"
#include "platform/mfc/mfc.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/run_tool.h"

namespace app_test {

constexpr COLORREF kLogoColor = RGB(0, 128, 255);
/// Where the logo lies on every page, tenths of a millimetre on the A4 sheet.
constexpr RECT kLogoRect = {1300, 100, 1900, 400};
constexpr int kSheetWidth = 2100;
constexpr int kSheetHeight = 2970;

/// Writes the logo's picture to pngPath (ImageMagick) and puts it on the stationery as a new
/// form; the slot is the caller's to give back.
inline testing::AssertionResult AddLogo(CPapier& papier, const std::string& pngPath)
{
    const test_support::ToolResult made =
        test_support::run_tool({"convert", "-size", "60x30", "xc:rgb(0,128,255)", pngPath});
    if (made.exit_status != 0)
        return testing::AssertionFailure() << "convert: " << made.err;
    papier.m_kind = PAPIER_FORM_NEW;
    PapierItem2 picture;
    picture.typ = PAPIER_ITEM2_PICTURE;
    picture.name = pngPath.c_str();
    picture.draw = kLogoRect;
    papier.AddItem2(picture);
    return testing::AssertionSuccess();
}

/// The colour at the centre of the logo's place on the page the preview shows.
inline COLORREF LogoCentre(CPreviewCtrl& preview)
{
    const CRect rcPage(
        FitPageRect(preview.m_rcPage.left, preview.m_rcPage.top, preview.m_rcPage.right, preview.m_rcPage.bottom));
    const int x = rcPage.left + (kLogoRect.left + kLogoRect.right) / 2 * rcPage.Width() / kSheetWidth;
    const int y = rcPage.top + (kLogoRect.top + kLogoRect.bottom) / 2 * rcPage.Height() / kSheetHeight;
    return ProbePixel(preview.m_hWnd, x, y);
}

} // namespace app_test
