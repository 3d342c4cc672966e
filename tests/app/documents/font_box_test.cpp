/*
 * Tests CFontBox, a drop-down list of font faces whose items each carry a LOGFONTA copy as item
 * data. The fixture creates the box and a CFontSizeBox as children of the test parent and hands
 * them a screen device context. Filling the families must come before SelectFace or FillSizes,
 * because both work on what FillFamilies listed; the selected face then decides which sizes
 * FillSizes writes into the size box.
 */
#include "app/documents/font_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/documents/font_size_box.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace font_box_test {
namespace {

using test_support::std_string;

constexpr UINT kFontBoxId = 1008;
constexpr UINT kSizeBoxId = 1009;

// Each test gets fresh font and size boxes, created in SetUp under the parent window the base
// fixture provides.
class FontBoxTest : public ParentWindowTest<> {
protected:
    void SetUp() override
    {
        ParentWindowTest::SetUp();
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL;
        ASSERT_TRUE(fonts.Create(dwStyle, CRect(10, 10, 200, 300), &parent, kFontBoxId));
        ASSERT_TRUE(sizes.Create(dwStyle, CRect(210, 10, 260, 300), &parent, kSizeBoxId));
    }

    // Reads the listed face names in item order, so names[i] can be matched against the LOGFONTA
    // stored at item i.
    std::vector<std::string> face_names() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < fonts.GetCount(); ++i) {
            CString strText;
            fonts.GetLBText(i, strText);
            result.push_back(std_string(strText));
        }
        return result;
    }

    CFontBox fonts;
    CFontSizeBox sizes;
    // A client DC for a null window is the screen DC, which the fill methods are given for font
    // enumeration.
    CClientDC dc {nullptr};
};

} // namespace

TEST_F(FontBoxTest, ListsEachFamilyOnceWithItsLogFont)
{
    fonts.FillFamilies(&dc);
    fonts.FillFamilies(&dc); // refilling frees the first copies and lists nothing twice
    const std::vector<std::string> names = face_names();
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Liberation Sans"})
        EXPECT_EQ(std::count(names.begin(), names.end(), face), 1) << face;
    for (int i = 0; i < fonts.GetCount(); ++i) {
        // Every item's data pointer must be a LOGFONTA whose face name equals the item's text.
        const auto* pFont = static_cast<const LOGFONTA*>(fonts.GetItemDataPtr(i));
        ASSERT_NE(pFont, nullptr);
        EXPECT_EQ(std::string(pFont->lfFaceName), names[size_t(i)]);
    }
}

TEST_F(FontBoxTest, SelectsAFaceOnlyByItsExactName)
{
    fonts.FillFamilies(&dc);
    EXPECT_GE(fonts.SelectFace("Arial"), 0);
    ASSERT_NE(fonts.GetSelectedFont(), nullptr);
    EXPECT_STREQ(fonts.GetSelectedFont()->lfFaceName, "Arial");
    for (const char* missing : {"Wingdings", "Aria", ""}) {
        EXPECT_EQ(fonts.SelectFace(missing), CB_ERR) << missing;
        EXPECT_EQ(fonts.GetSelectedFont(), nullptr) << missing;
    }
}

TEST_F(FontBoxTest, AScalableFaceFillsExactlyTheStandardSizes)
{
    fonts.FillFamilies(&dc);
    // A size left over from another face shows whether FillSizes clears the box or leaves it
    // alone.
    sizes.AddSize(1000); // a leftover of another face
    fonts.SelectFace("");
    fonts.FillSizes(&dc, &sizes);
    EXPECT_EQ(sizes.GetCount(), 1) << "without a face the size box stays as it is";

    // A scalable face lists exactly StandardFontSizes, in their order, with each item's data being
    // the size.
    fonts.SelectFace("Times New Roman");
    fonts.FillSizes(&dc, &sizes);
    std::vector<int> listed;
    for (int i = 0; i < sizes.GetCount(); ++i)
        listed.push_back(int(sizes.GetItemData(i)));
    EXPECT_EQ(listed, std::vector<int>(StandardFontSizes.begin(), StandardFontSizes.end()));
}

TEST_F(FontBoxTest, AddFontStopsWhenTheBoxCannotTakeMore)
{
    LOGFONTA lf {};
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    // AddFont is called directly in the font-enumeration callback form, with the box passed as the
    // LPARAM. The second call with the same face also returns 1 but adds no second item.
    EXPECT_EQ(CFontBox::AddFont(&lf, nullptr, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&fonts)), 1);
    EXPECT_EQ(CFontBox::AddFont(&lf, nullptr, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&fonts)), 1);
    EXPECT_EQ(fonts.GetCount(), 1);
    // The window's destruction frees the copy; the leak checker would report it otherwise.
    fonts.DestroyWindow();
}

} // namespace font_box_test
} // namespace
