#pragma once

// A dialog template held in a writable memory block, in either documented form (DLGTEMPLATE or
// DLGTEMPLATEEX), so that code can change its font before a dialog or a property page is made
// from it.

#include <optional>

#include "platform/mfc/string.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/user/dialogs.h"

/// Owns a copy of a dialog template in a fixed GlobalAlloc block (m_hTemplate is its address).
class CDialogTemplate {
public:
    /// A copy of pTemplate; without one, empty until Load or SetTemplate.
    explicit CDialogTemplate(const DLGTEMPLATE* pTemplate = nullptr);
    /// A copy of the template in the block; the block itself stays the caller's.
    explicit CDialogTemplate(HGLOBAL hGlobal);
    virtual ~CDialogTemplate();

    CDialogTemplate(const CDialogTemplate&) = delete;
    CDialogTemplate& operator=(const CDialogTemplate&) = delete;

    /// Copies the RT_DIALOG resource from the resource module; FALSE when it is missing or is no
    /// template.
    BOOL Load(LPCSTR lpDialogTemplateID);
    /// Replaces the held template by a copy of the first cb bytes at pTemplate; FALSE (holding
    /// nothing) when they are no complete template.
    BOOL SetTemplate(const DLGTEMPLATE* pTemplate, UINT cb);
    /// Gives the template the face and point size, adding DS_SETFONT when it had no font. A
    /// DLGTEMPLATEEX keeps its weight, italic flag and character set.
    BOOL SetFont(LPCSTR lpFaceName, WORD nFontSize);
    /// Hands the block to the caller, who frees it with GlobalFree; the object is empty after it.
    HGLOBAL Detach();

    void GetSizeInDialogUnits(SIZE* pSize) const;
    /// The size through the base units of the template's font (the system font without one).
    void GetSizeInPixels(SIZE* pSize) const;

    /// Copies the held template into a buffer of nCapacity bytes, as a callback that rewrites a
    /// template in place does; FALSE, writing nothing, when it does not fit or nothing is held.
    BOOL WriteTo(LPVOID pBuffer, DWORD nCapacity) const;

    /// The face and point size of a template; FALSE (and the system font's name) without
    /// DS_SETFONT.
    static BOOL GetFont(const DLGTEMPLATE* pTemplate, CString& strFaceName, WORD& nFontSize);
    /// The bytes a template occupies, items and creation data included.
    static UINT GetTemplateSize(const DLGTEMPLATE* pTemplate);
    /// TRUE for the extended form.
    static BOOL IsDialogEx(const DLGTEMPLATE* pTemplate);

    HGLOBAL m_hTemplate = nullptr;
    DWORD m_dwTemplateSize = 0;
    /// The template has no font of its own.
    BOOL m_bSystemFont = FALSE;

private:
    BOOL Replace(const void* pBytes, UINT cb);
};

namespace platform::mfc {

/// The head of a template of either form, as dialogs and property sheets read it.
struct DialogTemplateHead {
    bool extended = false;
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    CString caption;
    bool has_font = false;
    WORD point_size = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    CString face;
};

/// Reads the head of a template; nothing when it is no template.
std::optional<DialogTemplateHead> read_dialog_head(const DLGTEMPLATE* pTemplate);
/// Writes the style of a template of either form in place.
void set_dialog_template_style(DLGTEMPLATE* pTemplate, DWORD style);

} // namespace platform::mfc
