/*
 * Wraps a memory DC with a bitmap of the given size, filled with a background colour when built,
 * so tests can draw through dc() and read the result back as text with picture(). The constructor
 * selects the bitmap and keeps whatever was selected before; the destructor puts that object back
 * before deleting the bitmap and the DC. Copying is disabled because each canvas owns its handles.
 */
#pragma once

// A memory DC over a 32-bit bitmap of known content, for pixel probes.

#include <string>

#include "platform/win32/gdi/gdi.h"

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF background = RGB(255, 255, 255))
        : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr)),
          m_bitmap(CreateCompatibleBitmap(m_dc, width, height))
    {
        m_old_bitmap = SelectObject(m_dc, m_bitmap);
        fill(background);
    }
    ~MemoryCanvas()
    {
        SelectObject(m_dc, m_old_bitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }

    void fill(COLORREF color, RECT area)
    {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(m_dc, &area, brush);
        DeleteObject(brush);
    }
    void fill(COLORREF color) { fill(color, { 0, 0, m_width, m_height }); }

    /// The canvas as text, one line per row: '#' where the pixel is `ink`, '.' elsewhere.
    std::string picture(COLORREF ink, RECT area) const
    {
        std::string text;
        // Rows run top to bottom and columns left to right, with right and bottom excluded: a
        // 3-by-2 area gives two lines of three characters each.
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                text += GetPixel(m_dc, x, y) == ink ? '#' : '.';
            text += '\n';
        }
        return text;
    }

private:
    int m_width;
    int m_height;
    // m_dc must stay declared before m_bitmap, because the initializer list builds the bitmap from
    // m_dc and members start in declaration order.
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old_bitmap = nullptr;
};
