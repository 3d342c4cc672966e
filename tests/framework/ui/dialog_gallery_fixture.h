#pragma once

// What the dialog base and conversion tests share: the headless owner and clock of the dialog
// tests, the gallery's resource module made current, and the theme restored after each test.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "framework/controls/theme_tables.h"
#include "platform/mfc/mfc.h"
#include "tests/framework/ui/fixtures/dialog_gallery.h"
#include "tests/platform/mfc/dialog_fixture.h"

namespace dialog_gallery {

inline std::string ClassOf(HWND hWnd)
{
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

inline CRect ClientRectOf(HWND hWnd)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    return rc;
}

/// The window rectangle of a child in its parent's client coordinates.
inline CRect RectInParent(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

class GalleryTestBase : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        HINSTANCE hGallery = ::GetModuleHandleA("dialog_gallery");
        ASSERT_NE(hGallery, nullptr);
        AfxSetResourceHandle(hGallery);
        for (int i = 0; i < THEME_METRIC_COUNT; ++i)
            m_savedMetrics[i] = GetThemeMetric(i);
    }

    void TearDown() override
    {
        for (int i = 0; i < THEME_METRIC_COUNT; ++i)
            ThemeMetrics[i] = m_savedMetrics[i];
        AfxSetResourceHandle(nullptr);
        DialogTestBase::TearDown();
    }

    static HWND Item(const CWnd& dlg, UINT nID) { return ::GetDlgItem(dlg.m_hWnd, int(nID)); }

private:
    std::array<int, THEME_METRIC_COUNT> m_savedMetrics {};
};

} // namespace dialog_gallery
