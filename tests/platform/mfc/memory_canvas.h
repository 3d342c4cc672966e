/*
 * Gives a test a memory DC with a width-by-height 32-bit bitmap selected into it and filled white,
 * with each creation step checked by EXPECT. The destructor selects the previous bitmap back
 * before m_bitmap is destroyed, then clears the temporary handle maps.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"

/// A memory DC holding a white bitmap of the given size.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height)
    {
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(m_bitmap.CreateBitmap(width, height, 1, 32, nullptr));
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~MemoryCanvas()
    {
        m_dc.SelectObject(m_old);
        platform::mfc::delete_temp_maps();
    }
    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};
