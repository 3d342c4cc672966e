/*
 * Declares the rich-edit control's message numbers, option and format flags, notification codes
 * and data structures as inline constants and plain structs. A message carries one of the
 * structures, and its dwMask or flags field uses the constants below to say which fields are read
 * or filled. CHARFORMAT2A and PARAFORMAT2 extend the older structures by inheritance, so a
 * reference to the larger one converts to the smaller. The unsuffixed aliases name the
 * Windows-1252 ("A") variants. The common-controls header is included further down, ahead of
 * SELCHANGE, which is the only type here that needs its NMHDR.
 */
#pragma once

// The rich-edit control's messages, flags and structures with their documented values. The control
// is an "A" window: every text in these structures is Windows-1252.

#include "platform/win32/base/types.h"
#include "platform/win32/gdi/gdi_types.h"

// Messages (WM_USER + n; WM_USER is 0x0400)
inline constexpr UINT EM_CANPASTE = 0x0400 + 50;
inline constexpr UINT EM_DISPLAYBAND = 0x0400 + 51;
inline constexpr UINT EM_EXGETSEL = 0x0400 + 52;
inline constexpr UINT EM_EXLIMITTEXT = 0x0400 + 53;
inline constexpr UINT EM_EXLINEFROMCHAR = 0x0400 + 54;
inline constexpr UINT EM_EXSETSEL = 0x0400 + 55;
inline constexpr UINT EM_FINDTEXT = 0x0400 + 56;
inline constexpr UINT EM_FORMATRANGE = 0x0400 + 57;
inline constexpr UINT EM_GETCHARFORMAT = 0x0400 + 58;
inline constexpr UINT EM_GETEVENTMASK = 0x0400 + 59;
inline constexpr UINT EM_GETOLEINTERFACE = 0x0400 + 60;
inline constexpr UINT EM_GETPARAFORMAT = 0x0400 + 61;
inline constexpr UINT EM_GETSELTEXT = 0x0400 + 62;
inline constexpr UINT EM_HIDESELECTION = 0x0400 + 63;
inline constexpr UINT EM_PASTESPECIAL = 0x0400 + 64;
inline constexpr UINT EM_REQUESTRESIZE = 0x0400 + 65;
inline constexpr UINT EM_SELECTIONTYPE = 0x0400 + 66;
inline constexpr UINT EM_SETBKGNDCOLOR = 0x0400 + 67;
inline constexpr UINT EM_SETCHARFORMAT = 0x0400 + 68;
inline constexpr UINT EM_SETEVENTMASK = 0x0400 + 69;
inline constexpr UINT EM_SETOLECALLBACK = 0x0400 + 70;
inline constexpr UINT EM_SETPARAFORMAT = 0x0400 + 71;
inline constexpr UINT EM_SETTARGETDEVICE = 0x0400 + 72;
inline constexpr UINT EM_STREAMIN = 0x0400 + 73;
inline constexpr UINT EM_STREAMOUT = 0x0400 + 74;
inline constexpr UINT EM_GETTEXTRANGE = 0x0400 + 75;
inline constexpr UINT EM_FINDWORDBREAK = 0x0400 + 76;
inline constexpr UINT EM_SETOPTIONS = 0x0400 + 77;
inline constexpr UINT EM_GETOPTIONS = 0x0400 + 78;
inline constexpr UINT EM_FINDTEXTEX = 0x0400 + 79;
inline constexpr UINT EM_GETWORDBREAKPROCEX = 0x0400 + 80;
inline constexpr UINT EM_SETWORDBREAKPROCEX = 0x0400 + 81;
inline constexpr UINT EM_SETUNDOLIMIT = 0x0400 + 82;
// No constant is declared for offset 83, so the numbers are not contiguous: EM_REDO is 0x0400 + 84
// = 0x0454.
inline constexpr UINT EM_REDO = 0x0400 + 84;
inline constexpr UINT EM_CANREDO = 0x0400 + 85;
inline constexpr UINT EM_GETUNDONAME = 0x0400 + 86;
inline constexpr UINT EM_GETREDONAME = 0x0400 + 87;
inline constexpr UINT EM_STOPGROUPTYPING = 0x0400 + 88;
inline constexpr UINT EM_SETTEXTMODE = 0x0400 + 89;
inline constexpr UINT EM_GETTEXTMODE = 0x0400 + 90;
inline constexpr UINT EM_AUTOURLDETECT = 0x0400 + 91;
inline constexpr UINT EM_GETAUTOURLDETECT = 0x0400 + 92;
inline constexpr UINT EM_SETPALETTE = 0x0400 + 93;
inline constexpr UINT EM_GETTEXTEX = 0x0400 + 94;
inline constexpr UINT EM_GETTEXTLENGTHEX = 0x0400 + 95;
inline constexpr UINT EM_SHOWSCROLLBAR = 0x0400 + 96;
inline constexpr UINT EM_SETTEXTEX = 0x0400 + 97;

// EM_SETOPTIONS operations and options
inline constexpr WORD ECOOP_SET = 0x0001;
// The ECOOP_ operations are distinct values, not bits: AND is 3, which is not a combination of SET
// (1) and OR (2).
inline constexpr WORD ECOOP_OR = 0x0002;
inline constexpr WORD ECOOP_AND = 0x0003;
inline constexpr WORD ECOOP_XOR = 0x0004;
inline constexpr DWORD ECO_AUTOWORDSELECTION = 0x00000001;
inline constexpr DWORD ECO_AUTOVSCROLL = 0x00000040;
inline constexpr DWORD ECO_AUTOHSCROLL = 0x00000080;
inline constexpr DWORD ECO_NOHIDESEL = 0x00000100;
inline constexpr DWORD ECO_READONLY = 0x00000800;
inline constexpr DWORD ECO_WANTRETURN = 0x00001000;
// Has the same value, 0x00008000, as the ES_SAVESEL window style below, just as ECO_SELECTIONBAR
// and ES_SELECTIONBAR share 0x01000000.
inline constexpr DWORD ECO_SAVESEL = 0x00008000;
inline constexpr DWORD ECO_SELECTIONBAR = 0x01000000;
inline constexpr DWORD ECO_VERTICAL = 0x00400000;

// Character format masks and effects
inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_PROTECTED = 0x00000010;
inline constexpr DWORD CFM_LINK = 0x00000020;
inline constexpr DWORD CFM_SMALLCAPS = 0x00000040;
inline constexpr DWORD CFM_ALLCAPS = 0x00000080;
inline constexpr DWORD CFM_HIDDEN = 0x00000100;
inline constexpr DWORD CFM_OUTLINE = 0x00000200;
inline constexpr DWORD CFM_SHADOW = 0x00000400;
inline constexpr DWORD CFM_EMBOSS = 0x00000800;
inline constexpr DWORD CFM_IMPRINT = 0x00001000;
inline constexpr DWORD CFM_DISABLED = 0x00002000;
inline constexpr DWORD CFM_REVISED = 0x00004000;
// Both subscript and superscript use the single mask 0x00030000, which is the union of
// CFE_SUBSCRIPT (0x00010000) and CFE_SUPERSCRIPT (0x00020000).
inline constexpr DWORD CFM_SUBSCRIPT = 0x00030000;
inline constexpr DWORD CFM_SUPERSCRIPT = 0x00030000;
inline constexpr DWORD CFM_UNDERLINETYPE = 0x00800000;
inline constexpr DWORD CFM_WEIGHT = 0x00400000;
inline constexpr DWORD CFM_BACKCOLOR = 0x04000000;
inline constexpr DWORD CFM_CHARSET = 0x08000000;
inline constexpr DWORD CFM_OFFSET = 0x10000000;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;
// CFM_EFFECTS works out to 0x4000003F; the color bit it includes is the same bit as CFE_AUTOCOLOR.
inline constexpr DWORD CFM_EFFECTS = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR |
                                     CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK;
// CFM_ALL works out to 0xF800003F, so it leaves out CFM_HIDDEN, CFM_WEIGHT, CFM_BACKCOLOR,
// CFM_UNDERLINETYPE and the other effects bits.
inline constexpr DWORD CFM_ALL = CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET;

// Each CFE_ effect bit lies inside its CFM_ mask bit, so a mask picks exactly the effects a call
// reads; CFE_AUTOBACKCOLOR, for example, shares 0x04000000 with CFM_BACKCOLOR.
inline constexpr DWORD CFE_BOLD = 0x00000001;
inline constexpr DWORD CFE_ITALIC = 0x00000002;
inline constexpr DWORD CFE_UNDERLINE = 0x00000004;
inline constexpr DWORD CFE_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFE_PROTECTED = 0x00000010;
inline constexpr DWORD CFE_LINK = 0x00000020;
inline constexpr DWORD CFE_HIDDEN = 0x00000100;
inline constexpr DWORD CFE_SUBSCRIPT = 0x00010000;
inline constexpr DWORD CFE_SUPERSCRIPT = 0x00020000;
inline constexpr DWORD CFE_AUTOBACKCOLOR = 0x04000000;
inline constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

// SCF_DEFAULT is zero and targets the default format; the other SCF_ values are bits.
inline constexpr WORD SCF_DEFAULT = 0x0000;
inline constexpr WORD SCF_SELECTION = 0x0001;
inline constexpr WORD SCF_WORD = 0x0002;
inline constexpr WORD SCF_ALL = 0x0004;
inline constexpr WORD SCF_USEUIRULES = 0x0008;

// This is the size of rgxTabs in PARAFORMAT, so cTabCount can count at most 32 used entries.
inline constexpr int MAX_TAB_STOPS = 32;

// Paragraph format masks and alignments
inline constexpr DWORD PFM_STARTINDENT = 0x00000001;
inline constexpr DWORD PFM_RIGHTINDENT = 0x00000002;
inline constexpr DWORD PFM_OFFSET = 0x00000004;
inline constexpr DWORD PFM_ALIGNMENT = 0x00000008;
inline constexpr DWORD PFM_TABSTOPS = 0x00000010;
inline constexpr DWORD PFM_NUMBERING = 0x00000020;
inline constexpr DWORD PFM_SPACEBEFORE = 0x00000040;
inline constexpr DWORD PFM_SPACEAFTER = 0x00000080;
inline constexpr DWORD PFM_LINESPACING = 0x00000100;
inline constexpr DWORD PFM_KEEP = 0x00020000;
inline constexpr DWORD PFM_KEEPNEXT = 0x00040000;
inline constexpr DWORD PFM_PAGEBREAKBEFORE = 0x00080000;
inline constexpr DWORD PFM_OFFSETINDENT = 0x80000000;
// PFM_ALL works out to 0x8000003F, so it leaves out spacing, line spacing and the keep and
// page-break bits.
inline constexpr DWORD PFM_ALL = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT |
                                 PFM_TABSTOPS | PFM_NUMBERING | PFM_OFFSETINDENT;

// Paragraph effects (PARAFORMAT2::wEffects): the PFM_ bit of each, shifted down 16 bits.
inline constexpr WORD PFE_KEEP = PFM_KEEP >> 16;
// These values come from the shifts: PFE_KEEP is 0x0002, PFE_KEEPNEXT is 0x0004 and
// PFE_PAGEBREAKBEFORE is 0x0008.
inline constexpr WORD PFE_KEEPNEXT = PFM_KEEPNEXT >> 16;
inline constexpr WORD PFE_PAGEBREAKBEFORE = PFM_PAGEBREAKBEFORE >> 16;

// Alignments are compared as values, not tested as bits: PFA_CENTER (3) is not LEFT | RIGHT.
inline constexpr WORD PFA_LEFT = 1;
inline constexpr WORD PFA_RIGHT = 2;
inline constexpr WORD PFA_CENTER = 3;
inline constexpr WORD PFA_JUSTIFY = 4;
inline constexpr WORD PFN_BULLET = 1;

// Stream formats
inline constexpr UINT SF_TEXT = 0x0001;
// The format is a value in the low bits, because SF_RTFNOOBJS (3) equals SF_TEXT | SF_RTF;
// SF_UNICODE, SF_USECODEPAGE and the SFF_ flags sit above it as true bits.
inline constexpr UINT SF_RTF = 0x0002;
inline constexpr UINT SF_RTFNOOBJS = 0x0003;
inline constexpr UINT SF_TEXTIZED = 0x0004;
inline constexpr UINT SF_UNICODE = 0x0010;
inline constexpr UINT SF_USECODEPAGE = 0x0020;
inline constexpr UINT SFF_PLAINRTF = 0x4000;
inline constexpr UINT SFF_SELECTION = 0x8000;

// EM_GETTEXTLENGTHEX flags
inline constexpr DWORD GTL_DEFAULT = 0;
// GTL_NUMCHARS (8) and GTL_NUMBYTES (16) choose the counting unit, and GTL_USECRLF makes each
// paragraph end count as two characters.
inline constexpr DWORD GTL_USECRLF = 1;
inline constexpr DWORD GTL_PRECISE = 2;
inline constexpr DWORD GTL_CLOSE = 4;
inline constexpr DWORD GTL_NUMCHARS = 8;
inline constexpr DWORD GTL_NUMBYTES = 16;

// EM_FINDTEXT and EM_FINDTEXTEX flags
inline constexpr DWORD FR_DOWN = 0x00000001;
// These flags are bits and are combined: a forward, case-sensitive whole-word search is FR_DOWN |
// FR_WHOLEWORD | FR_MATCHCASE = 0x00000007.
inline constexpr DWORD FR_WHOLEWORD = 0x00000002;
inline constexpr DWORD FR_MATCHCASE = 0x00000004;

// Event masks and the control's own notification codes
inline constexpr DWORD ENM_NONE = 0x00000000;
// Event mask bits for EM_SETEVENTMASK; ENM_NONE (0) turns every notification off.
inline constexpr DWORD ENM_CHANGE = 0x00000001;
inline constexpr DWORD ENM_UPDATE = 0x00000002;
inline constexpr DWORD ENM_SCROLL = 0x00000004;
inline constexpr DWORD ENM_SCROLLEVENTS = 0x00000008;
inline constexpr DWORD ENM_KEYEVENTS = 0x00010000;
inline constexpr DWORD ENM_MOUSEEVENTS = 0x00020000;
inline constexpr DWORD ENM_REQUESTRESIZE = 0x00040000;
inline constexpr DWORD ENM_SELCHANGE = 0x00080000;
inline constexpr DWORD ENM_DROPFILES = 0x00100000;
inline constexpr DWORD ENM_PROTECTED = 0x00200000;
inline constexpr DWORD ENM_LINK = 0x04000000;

// The notification codes run from 0x0700 up to EN_DRAGDROPDONE at 0x070C, thirteen codes in all.
inline constexpr UINT EN_MSGFILTER = 0x0700;
inline constexpr UINT EN_REQUESTRESIZE = 0x0701;
inline constexpr UINT EN_SELCHANGE = 0x0702;
inline constexpr UINT EN_DROPFILES = 0x0703;
inline constexpr UINT EN_PROTECTED = 0x0704;
inline constexpr UINT EN_CORRECTTEXT = 0x0705;
inline constexpr UINT EN_STOPNOUNDO = 0x0706;
inline constexpr UINT EN_IMECHANGE = 0x0707;
inline constexpr UINT EN_SAVECLIPBOARD = 0x0708;
inline constexpr UINT EN_OLEOPFAILED = 0x0709;
inline constexpr UINT EN_OBJECTPOSITIONS = 0x070A;
inline constexpr UINT EN_LINK = 0x070B;
inline constexpr UINT EN_DRAGDROPDONE = 0x070C;

// Selection types (EM_SELECTIONTYPE, SELCHANGE::seltyp)
inline constexpr WORD SEL_EMPTY = 0x0000;
// Selection types are bits: a selection of several text characters is SEL_TEXT | SEL_MULTICHAR =
// 0x0005, and SEL_EMPTY has no bit set.
inline constexpr WORD SEL_TEXT = 0x0001;
inline constexpr WORD SEL_OBJECT = 0x0002;
inline constexpr WORD SEL_MULTICHAR = 0x0004;
inline constexpr WORD SEL_MULTIOBJECT = 0x0008;

// Embedded object flags
inline constexpr DWORD REO_NULL = 0x00000000;
// The mask 0x3F covers exactly the six low flags, REO_RESIZABLE (1) through REO_DONTNEEDPALETTE
// (0x20).
inline constexpr DWORD REO_READWRITEMASK = 0x0000003F;
inline constexpr DWORD REO_DONTNEEDPALETTE = 0x00000020;
inline constexpr DWORD REO_BLANK = 0x00000010;
inline constexpr DWORD REO_DYNAMICSIZE = 0x00000008;
inline constexpr DWORD REO_INVERTEDSELECT = 0x00000004;
inline constexpr DWORD REO_BELOWBASELINE = 0x00000002;
inline constexpr DWORD REO_RESIZABLE = 0x00000001;
inline constexpr DWORD REO_LINK = 0x80000000;
inline constexpr DWORD REO_STATIC = 0x40000000;
inline constexpr DWORD REO_SELECTED = 0x08000000;
inline constexpr DWORD REO_OPEN = 0x04000000;
inline constexpr DWORD REO_INPLACEACTIVE = 0x02000000;
inline constexpr DWORD REO_HILITED = 0x01000000;
inline constexpr DWORD REO_LINKAVAILABLE = 0x00800000;
inline constexpr DWORD REO_GETMETAFILE = 0x00400000;
// These negative sentinels stand where a character position or an object index is expected,
// meaning the selection or, for -2, the position.
inline constexpr LONG REO_CP_SELECTION = -1;
inline constexpr LONG REO_IOB_SELECTION = -1;
inline constexpr LONG REO_IOB_USE_CP = -2;

// A range of character positions, with cpMax one past the last character; -1 takes the meaning
// each message gives it.
struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;
};

// dwMask holds the CFM_ bits that say which of the following fields are valid; szFaceName holds at
// most 31 characters plus the terminator.
struct CHARFORMATA {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[32];
};

// Adds the CHARFORMAT2 fields after the CHARFORMATA part, and those added fields are reached
// through CFM_ bits such as CFM_WEIGHT and CFM_BACKCOLOR.
struct CHARFORMAT2A : CHARFORMATA {
    WORD wWeight;
    SHORT sSpacing;
    COLORREF crBackColor;
    LCID lcid;
    DWORD dwReserved;
    SHORT sStyle;
    WORD wKerning;
    BYTE bUnderlineType;
    BYTE bAnimation;
    BYTE bRevAuthor;
    BYTE bReserved1;
};

// dwMask holds the PFM_ bits that select which fields a get or set uses.
struct PARAFORMAT {
    UINT cbSize;
    DWORD dwMask;
    WORD wNumbering;
    /// PARAFORMAT2 names the word wEffects: the PFE_ bits its mask selects.
    union {
        WORD wReserved;
        WORD wEffects;
    };
    LONG dxStartIndent;
    LONG dxRightIndent;
    LONG dxOffset;
    WORD wAlignment;
    SHORT cTabCount;
    LONG rgxTabs[MAX_TAB_STOPS];
};

// The spacing fields are selected by PFM_SPACEBEFORE, PFM_SPACEAFTER and PFM_LINESPACING, none of
// which is part of PFM_ALL.
struct PARAFORMAT2 : PARAFORMAT {
    LONG dySpaceBefore;
    LONG dySpaceAfter;
    LONG dyLineSpacing;
    SHORT sStyle;
    BYTE bLineSpacingRule;
    BYTE bOutlineLevel;
    WORD wShadingWeight;
    WORD wShadingStyle;
    WORD wNumberingStart;
    WORD wNumberingStyle;
    WORD wNumberingTab;
    WORD wBorderSpace;
    WORD wBorderWidth;
    WORD wBorders;
};

// lpstrText is a caller buffer that receives the characters of chrg followed by a terminating
// zero.
struct TEXTRANGEA {
    CHARRANGE chrg;
    LPSTR lpstrText;
};

struct FINDTEXTA {
    CHARRANGE chrg;
    LPCSTR lpstrText;
};

// chrg is the range to search and chrgText receives the range of the match.
struct FINDTEXTEXA {
    CHARRANGE chrg;
    LPCSTR lpstrText;
    CHARRANGE chrgText;
};

// chrg selects the characters to format, and rc is the area to draw them in on hdc.
struct FORMATRANGE {
    HDC hdc;
    HDC hdcTarget;
    RECT rc;
    RECT rcPage;
    CHARRANGE chrg;
};

using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);

// The control calls pfnCallback repeatedly with dwCookie, a buffer and its size, and the callback
// reports the byte count through pcb; dwError receives the result.
struct EDITSTREAM {
    DWORD_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
};

// flags takes the GTL_ values above, and codepage selects the code page used when counting bytes.
struct GETTEXTLENGTHEX {
    DWORD flags;
    UINT codepage;
};

using CHARFORMAT = CHARFORMATA;
using CHARFORMAT2 = CHARFORMAT2A;
using TEXTRANGE = TEXTRANGEA;
using FINDTEXT = FINDTEXTA;
using FINDTEXTEX = FINDTEXTEXA;

// The window class name, "A" variant, used to create the control.
inline constexpr char RICHEDIT_CLASSA[] = "RichEdit20A";

// Window styles of the rich-edit class beyond the edit control's
inline constexpr DWORD ES_SAVESEL = 0x00008000;
inline constexpr DWORD ES_SUNKEN = 0x00004000;
inline constexpr DWORD ES_DISABLENOSCROLL = 0x00002000;
inline constexpr DWORD ES_SELECTIONBAR = 0x01000000;

// The notification header lives with the common controls.
#include "platform/win32/controls/common_controls.h"

/// EN_SELCHANGE's WM_NOTIFY data.
struct SELCHANGE {
    // The header comes first so that the NMHDR pointer of a WM_NOTIFY can be read as a SELCHANGE.
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp;
};
