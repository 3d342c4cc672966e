/*
 * Checks the theme table accessors for metrics, resource ids and colours at both ends of each
 * table and at indices outside it. ScopedEntry writes test values into the process-wide tables and
 * puts the old values back when the test ends.
 */
#include "framework/controls/theme_tables.h"

#include <gtest/gtest.h>

namespace {
namespace theme_tables_test {
namespace {

// Sets a table entry for one test and puts the default back afterwards, since the tables are
// process-wide.
template <class T>
class ScopedEntry {
public:
    // Keeps a reference to the entry, so the entry must outlive the ScopedEntry; the saved copy is
    // written back in the destructor, and destructors run in reverse order of construction.
    ScopedEntry(T& entry, T value) : m_entry(entry), m_saved(entry) { m_entry = value; }
    ~ScopedEntry() { m_entry = m_saved; }

private:
    T& m_entry;
    T m_saved;
};

TEST(ThemeTablesTest, AccessorsReadTheWholeTableAndDefaultOutsideIt)
{
    // Values that differ from every default, so that a read of the right entry shows.
    ScopedEntry<int> firstMetric(ThemeMetrics[THEME_METRIC_HEADER_GRADIENT], -7);
    ScopedEntry<int> lastMetric(ThemeMetrics[THEME_METRIC_BUTTON_STYLE], 15151);
    ScopedEntry<UINT> firstId(ThemeResourceIds[THEME_RES_HAND_CURSOR], 1000u);
    ScopedEntry<UINT> lastId(ThemeResourceIds[THEME_RES_PREV_NEXT_ARROWS], 2121u);
    ScopedEntry<COLORREF> firstColor(ThemeColors[THEME_COLOR_PAGE_BACKGROUND], COLORREF{0x010203});
    ScopedEntry<COLORREF> lastColor(ThemeColors[THEME_COLOR_HELP_TEXT], COLORREF{0x797979});

    struct MetricCase { int nIndex; int nMetric; };
    // -1, the count and 1000 lie outside the table and read as 0; the first and last entries read
    // the values written above.
    const MetricCase metricCases[] = {
        {-1, 0}, {THEME_METRIC_HEADER_GRADIENT, -7}, {THEME_METRIC_BUTTON_STYLE, 15151}, {THEME_METRIC_COUNT, 0},
        {1000, 0},
    };
    for (const MetricCase& c : metricCases) {
        SCOPED_TRACE(c.nIndex);
        EXPECT_EQ(GetThemeMetric(c.nIndex), c.nMetric);
    }

    struct ResourceCase { int nIndex; UINT nResourceId; };
    const ResourceCase resourceCases[] = {
        {-1, 0}, {THEME_RES_HAND_CURSOR, 1000}, {THEME_RES_PREV_NEXT_ARROWS, 2121}, {THEME_RES_COUNT, 0}, {1000, 0},
    };
    for (const ResourceCase& c : resourceCases) {
        SCOPED_TRACE(c.nIndex);
        EXPECT_EQ(GetThemeResourceId(c.nIndex), c.nResourceId);
    }

    struct ColorCase { int nIndex; COLORREF color; };
    // Out-of-range colour indices read as 0xFFFFFF rather than 0.
    const ColorCase colorCases[] = {
        {-1, 0xFFFFFF}, {THEME_COLOR_PAGE_BACKGROUND, 0x010203}, {THEME_COLOR_HELP_TEXT, 0x797979},
        {THEME_COLOR_COUNT, 0xFFFFFF}, {1000, 0xFFFFFF},
    };
    for (const ColorCase& c : colorCases) {
        SCOPED_TRACE(c.nIndex);
        EXPECT_EQ(GetThemeColor(c.nIndex), c.color);
    }
}

} // namespace

} // namespace theme_tables_test
} // namespace
