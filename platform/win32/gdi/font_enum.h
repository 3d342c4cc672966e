#pragma once

// Font-family enumeration. The families are those of the layer's font configuration, plus the
// three document faces "Arial", "Times New Roman" and "Courier New" when the family they are
// tied to is installed (reported under their own name with that family's metrics). Dialog
// aliases and generic names are no faces a user picks, so they are never reported.

#include "platform/win32/gdi/font.h"

inline constexpr int LF_FULLFACESIZE = 64;

struct ENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
};
using LPENUMLOGFONTEXA = ENUMLOGFONTEXA*;
using ENUMLOGFONTEX = ENUMLOGFONTEXA;

struct NEWTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
using NEWTEXTMETRIC = NEWTEXTMETRICA;

struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXA {
    NEWTEXTMETRICA ntmTm;
    FONTSIGNATURE ntmFontSig;
};
using NEWTEXTMETRICEX = NEWTEXTMETRICEXA;

/// Gets an ENUMLOGFONTEXA and a NEWTEXTMETRICEXA behind its two pointers; 0 stops.
using FONTENUMPROCA = int (*)(const LOGFONTA* lpelfe, const TEXTMETRICA* lpntme, DWORD FontType, LPARAM lParam);
using FONTENUMPROC = FONTENUMPROCA;

inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

/// An empty lfFaceName enumerates one entry per family, ordered by name without regard to case;
/// a face name enumerates that face's styles (scalable) or pixel sizes (bitmap). Only
/// DEFAULT_CHARSET and ANSI_CHARSET enumerate anything. Returns the last callback's value, 1
/// when nothing was enumerated, 0 with ERROR_INVALID_HANDLE for a bad DC. The callback runs
/// outside every layer lock.
int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD dwFlags);
inline int EnumFontFamiliesEx(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD dwFlags)
{
    return EnumFontFamiliesExA(hdc, lpLogfont, lpProc, lParam, dwFlags);
}
