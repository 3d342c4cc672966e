#include "framework/controls/theme_tables.h"

#include <gtest/gtest.h>

namespace {

// Sets a table entry for one test and puts the default back afterwards, since the tables are
// process-wide.
template <class T>
class ScopedEntry {
public:
    ScopedEntry(T& entry, T value) : m_entry(entry), m_saved(entry) { m_entry = value; }
    ~ScopedEntry() { m_entry = m_saved; }

private:
    T& m_entry;
    T m_saved;
};

TEST(ThemeTablesTest, AccessorsReadTheWholeTableAndDefaultOutsideIt)
{
    // Values that differ from every default, so that a read of the right entry shows.
    ScopedEntry<int> firstMetric(ThemeMetrics[0], -7);
    ScopedEntry<int> lastMetric(ThemeMetrics[15], 15151);
    ScopedEntry<UINT> firstId(ThemeResourceIds[0], 1000u);
    ScopedEntry<UINT> lastId(ThemeResourceIds[21], 2121u);
    ScopedEntry<COLORREF> firstColor(ThemeColors[0], COLORREF{0x010203});
    ScopedEntry<COLORREF> lastColor(ThemeColors[79], COLORREF{0x797979});

    struct Case { int nIndex; int nMetric; UINT nResourceId; };
    const Case cases[] = {
        {-1, 0, 0},
        {0, -7, 1000},
        {15, 15151, ThemeResourceIds[15]},
        {16, 0, ThemeResourceIds[16]},
        {21, 0, 2121},
        {22, 0, 0},
        {1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nIndex);
        EXPECT_EQ(GetThemeMetric(c.nIndex), c.nMetric);
        EXPECT_EQ(GetThemeResourceId(c.nIndex), c.nResourceId);
    }

    struct ColorCase { int nIndex; COLORREF color; };
    const ColorCase colorCases[] = {
        {-1, 0xFFFFFF}, {0, 0x010203}, {79, 0x797979}, {80, 0xFFFFFF}, {1000, 0xFFFFFF},
    };
    for (const ColorCase& c : colorCases) {
        SCOPED_TRACE(c.nIndex);
        EXPECT_EQ(GetThemeColor(c.nIndex), c.color);
    }
}

} // namespace
