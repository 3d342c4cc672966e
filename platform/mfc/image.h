#pragma once

// CImage: a picture file as a 32-bit DIB section, drawn by stretching. Transparent parts are laid
// over white when the file is loaded, because a plain copy ignores alpha and paper is white.

#include "platform/win32/windows.h"

class CImage {
public:
    CImage() = default;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    /// Loads a PNG, JPEG, GIF, BMP, TIFF or ICO file, recognised by its bytes. E_FAIL, leaving the
    /// image empty, for anything that is not a regular file of at most 64 MiB, any other type, a
    /// picture over 100 megapixels and bytes that do not decode.
    HRESULT Load(LPCTSTR pszFileName);
    void Destroy();

    bool IsNull() const { return m_hBitmap == nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBPP() const;
    /// The signed byte step from one row to the next one down; the rows are stored bottom-up.
    int GetPitch() const;
    /// The top row's pixels. The images loaded from one file share them until one is written:
    /// asking for bits to write, or drawing into the image through a DC, gives that image its own.
    void* GetBits();
    const void* GetBits() const;
    operator HBITMAP() const { return m_hBitmap; }

    /// Stretches the whole picture into rectDest with the DC's stretch mode. FALSE for an empty image.
    BOOL StretchBlt(HDC hDestDC, const RECT& rectDest, DWORD dwROP = SRCCOPY) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest) const;

private:
    /// The top row of a section that starts with its bottom row.
    template <class Byte>
    Byte* TopRow(Byte* pBottomRow) const;

    HBITMAP m_hBitmap = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
