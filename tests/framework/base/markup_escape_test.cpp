#include "framework/base/markup_escape.h"

#include <gtest/gtest.h>

#include "framework/base/file_error.h"

namespace {
namespace markup_escape_test {

// The plain-text reader of the message box's markup is the independent reader here: what it
// reads back from an escaped text is the text, tags and all.
TEST(MarkupEscapeTest, EscapedTextsReadBackAsTheyAre)
{
    const char* const texts[] = {
        "<b>x",
        "<h1>Titel</h1><br>zwei",
        "a < b > c",
        "<lt>",
        "x & y &amp; &lt;",
        "<newline2147483647>x",
        "Gr\xF6\xDF" "e <3",
        "",
    };
    for (const char* pszText : texts) {
        SCOPED_TRACE(pszText);
        CString strCaption;
        EXPECT_STREQ(MarkupToPlainText(EscapeMarkup(pszText), strCaption), pszText);
        EXPECT_STREQ(strCaption, "");
    }
}

} // namespace markup_escape_test
} // namespace
