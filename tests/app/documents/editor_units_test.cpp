#include "app/documents/editor_units.h"

#include <gtest/gtest.h>

namespace {
namespace editor_units_test {
TEST(EditorUnitsTest, ConvertsMillimetresAndTwipsBothWays)
{
    struct Case {
        int mm;
        int twips;
    };
    // Hand-computed: mm x 1440 / 25.4 with the small lift, truncated.
    const Case cases[] = {
        {0, 0}, {10, 566}, {15, 850}, {20, 1133}, {21, 1190}, {25, 1417}, {100, 5669}, {210, 11905},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mm);
        EXPECT_EQ(MmToTwips(c.mm), c.twips);
        EXPECT_EQ(TwipsToMm(c.twips), c.mm) << "a converted value reads back as itself";
    }
    // Values written by other programs: 567 twips is a whole centimetre, 5669 with a tab-kind
    // flag masked off is 100 mm.
    EXPECT_EQ(TwipsToMm(567), 10);
    EXPECT_EQ(TwipsToMm(0x00FFFFFF & 5669), 100);
}

TEST(EditorUnitsTest, ClampsMillimetresToThePageWidth)
{
    EXPECT_EQ(MmToTwips(-5), 0);
    EXPECT_EQ(MmToTwips(211), MmToTwips(EditorPageWidthMm));
    EXPECT_EQ(MmToTwips(99999), 11905);
    EXPECT_EQ(MmToTwips(2147483647), 11905);
}

TEST(EditorUnitsTest, RoundsOddMillimetresUpToTheRulerStep)
{
    const int cases[][2] = {{0, 0}, {1, 2}, {20, 20}, {21, 22}, {209, 210}};
    for (const auto& c : cases)
        EXPECT_EQ(EvenMm(c[0]), c[1]) << c[0];
    // An indent of 21 mm stands at 22 mm on the ruler.
    EXPECT_EQ(EvenMm(TwipsToMm(MmToTwips(21))), 22);
}

} // namespace editor_units_test
} // namespace
