// Data in the two markup controls: an escaped text is drawn as the characters it holds, and tag
// numbers that no text of the program writes stay within the control.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "framework/base/markup_escape.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/new_html_ctrl.h"
#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace markup_data_test {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

/// Texts a contact, a title or a file name may hold: tags, numbered tags far past any size the
/// program writes, blanks around "<", "&" and the escape itself.
const char* const kDataTexts[] = {
    "<b>x",
    "<h1>Titel</h1><br>zwei",
    "a < b",
    "a<",
    "<",
    "x & y &lt;",
    "<lt>",
    "<newline2147483647>x",
    "a<tab2147483647>b",
    "a<rtab2147483647>b",
    "<newline1000000000>a<newline1000000000>b",
    "<img2147483647><bmp-2147483648>",
    "<link>http://x</link>",
};

/// The words the markup view draws for a text, joined, and the bottom of its layout.
std::string ViewWords(const CString& strMarkup, int* pBottom = nullptr)
{
    CNewHtmlCtrl view;
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    int nBottom = 0;
    {
        CBitmapDC page(&screen, kWidth, kHeight);
        nBottom = view.Render(&page, strMarkup, FALSE, 0, 0, 0, kWidth, kHeight);
    }
    ::ReleaseDC(nullptr, screen.Detach());
    if (pBottom != nullptr)
        *pBottom = nBottom;
    std::string words;
    for (int i = 0; i < view.m_Page.m_Elements.GetCount(); ++i)
        words += static_cast<LPCSTR>(view.m_Page.m_Elements.GetAt(i).m_strText);
    return words;
}

/// The words of the markup text control's tokenizer, joined; "#" stands for each tag.
std::string TextCtrlWords(const CString& strMarkup)
{
    std::string words;
    CString strRest = strMarkup;
    CString strToken;
    int nTag = HTML_TAG_WORD;
    while (CHtmlTextCtrl::NextToken(strToken, strRest, nTag))
        words += nTag == HTML_TAG_WORD ? std::string(static_cast<LPCSTR>(strToken)) : std::string("#");
    return words;
}

TEST(MarkupDataTest, EscapedDataIsDrawnAsItsCharactersInBothControls)
{
    for (const char* pszText : kDataTexts) {
        SCOPED_TRACE(pszText);
        const CString strMarkup = EscapeMarkup(pszText);
        EXPECT_EQ(ViewWords(strMarkup), pszText);
        EXPECT_EQ(TextCtrlWords(strMarkup), pszText);
    }
}

// Unescaped, the numbered tags of the markup view are still held to the control: a newline to
// HTML_VIEW_MAX_NEWLINE pixels, tabs to the text area; the sanitized build stops at any overflow.
TEST(MarkupDataTest, TagNumbersStayWithinBothControls)
{
    for (const char* pszText : kDataTexts) {
        SCOPED_TRACE(pszText);
        int nBottom = 0;
        ViewWords(pszText, &nBottom);
        EXPECT_GE(nBottom, 0);
        EXPECT_LE(nBottom, 2 * HTML_VIEW_MAX_NEWLINE + kHeight / 2);

        CHtmlTextCtrl ctrl;
        ctrl.m_nTabPos = INT_MAX;
        MemoryCanvas canvas(kWidth, kHeight);
        CDC* pDC = CDC::FromHandle(canvas.dc());
        const CString strWithTab = CString(pszText) + "<tab>b";
        EXPECT_LE(ctrl.Layout(pDC, HTML_LAYOUT_MEASURE_WIDTH, strWithTab, CRect(0, 0, kWidth, kHeight)), 2 * kWidth);
        EXPECT_GT(ctrl.Layout(pDC, HTML_LAYOUT_DRAW, strWithTab, CRect(0, 0, kWidth, kHeight)), 0);
    }
}

} // namespace markup_data_test
} // namespace
