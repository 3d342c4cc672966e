#pragma once

// One item of a new-form stationery, as the sibling programs write it: a picture, a text or a
// horizontal line placed in tenths of a millimetre on the A4 page. Its line form, the value of an
// "item2=" line of "papier%d.txt", holds fourteen fields separated by ";":
//     typ;name;left;top;size;align;page;bold;font;group;color;right;bottom;underline
// with the name's line breaks written as "<br>" and the colour as an unsigned decimal COLORREF.

#include "platform/mfc/mfc.h"

class XJsonValue;

/// What a new-form item is; other values are kept and never drawn.
enum PapierItem2Type {
    PAPIER_ITEM2_PICTURE = 1,
    PAPIER_ITEM2_TEXT = 2,
    PAPIER_ITEM2_LINE = 3, ///< horizontal, along the top edge of draw
};

/// A new-form stationery item; its stationery owns it.
class PapierItem2 {
public:
    PapierItem2() { Reset(); }

    /// The reset values: typ 0, no name, empty rectangle, size 100, left, every page, plain Arial,
    /// group 0, black.
    void Reset();
    /// The item2 line form. The name loses CR, ";" and "=", its LF become "<br>"; the font loses
    /// CR, LF, ";" and "=", so no field can break the line or the record.
    CString Format() const;
    /// Resets, then reads the item2 line form: each part present is taken by its position, a
    /// missing one keeps the reset value, parts beyond the fourteenth are ignored. Bold and
    /// underline are set only by the number 1.
    void Parse(const char* pszValue);
    /// Resets, then reads one item object of the JSON form. Every key is read: a missing one gives
    /// 0, an empty text or an empty rectangle, not the reset value. TRUE.
    BOOL ReadJson(const XJsonValue& item);
    /// Copies every field.
    void CopyFrom(const PapierItem2& other);

    /// A PapierItem2Type.
    int typ;
    /// The text (line breaks as CR LF), or the picture file: a bare file name or a path.
    CString name;
    /// Tenths of a millimetre on the A4 page (2100 x 2970).
    RECT draw;
    /// Points.
    int size;
    /// A PapierAlign.
    int align;
    /// A PapierPageRule.
    int page;
    BOOL bold;
    CString font;
    /// Carried through reading and writing; nothing uses it.
    int group;
    COLORREF color;
    BOOL underline;
};
