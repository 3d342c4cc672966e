#pragma once

// Writes dialog templates in memory in either documented form, as a program would build one for
// CreateDialogIndirectParam or DialogBoxIndirectParam.

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "platform/win32/user/dialogs.h"

namespace dialog_test {

struct ItemSpec {
    DWORD style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    LONG id = 0;
    /// A predefined class atom (0x80 Button ... 0x85 ComboBox) or a class name.
    std::variant<WORD, std::string> window_class;
    std::string title; ///< ASCII
    DWORD ex_style = 0;
};

struct DialogSpec {
    DWORD style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::string title;
    std::string window_class; ///< empty: the dialog class
    /// Written when the style has DS_SETFONT.
    WORD point_size = 8;
    WORD weight = 400;
    BYTE italic = 0;
    BYTE charset = 1;
    std::string face = "MS Shell Dlg";
    std::vector<ItemSpec> items;
    DWORD ex_style = 0;
    WORD menu = 0; ///< a menu resource by number; 0: none
};

enum class TemplateForm { Plain, Extended };

class TemplateWriter {
public:
    explicit TemplateWriter(TemplateForm form) : m_form(form) {}

    std::vector<DWORD> write(const DialogSpec& dialog)
    {
        m_bytes.clear();
        const bool ex = m_form == TemplateForm::Extended;
        if (ex) {
            put<WORD>(1);
            put<WORD>(0xFFFF);
            put<DWORD>(0); // help id
            put<DWORD>(dialog.ex_style);
            put<DWORD>(dialog.style);
        } else {
            put<DWORD>(dialog.style);
            put<DWORD>(dialog.ex_style);
        }
        put<WORD>(WORD(dialog.items.size()));
        put<short>(dialog.x);
        put<short>(dialog.y);
        put<short>(dialog.cx);
        put<short>(dialog.cy);
        if (dialog.menu) {
            put<WORD>(0xFFFF);
            put<WORD>(dialog.menu);
        } else {
            put<WORD>(0);
        }
        put_string(dialog.window_class);
        put_string(dialog.title);
        if (dialog.style & 0x40) { // DS_SETFONT
            put<WORD>(dialog.point_size);
            if (ex) {
                put<WORD>(dialog.weight);
                put<BYTE>(dialog.italic);
                put<BYTE>(dialog.charset);
            }
            put_string(dialog.face);
        }
        for (const ItemSpec& item : dialog.items) {
            align();
            if (ex) {
                put<DWORD>(0); // help id
                put<DWORD>(item.ex_style);
                put<DWORD>(item.style);
            } else {
                put<DWORD>(item.style);
                put<DWORD>(item.ex_style);
            }
            put<short>(item.x);
            put<short>(item.y);
            put<short>(item.cx);
            put<short>(item.cy);
            if (ex)
                put<LONG>(item.id);
            else
                put<WORD>(WORD(item.id));
            if (const WORD* atom = std::get_if<WORD>(&item.window_class)) {
                put<WORD>(0xFFFF);
                put<WORD>(*atom);
            } else {
                put_string(std::get<std::string>(item.window_class));
            }
            put_string(item.title);
            put<WORD>(0); // no creation data
        }
        std::vector<DWORD> words((m_bytes.size() + 3) / 4, 0);
        std::memcpy(words.data(), m_bytes.data(), m_bytes.size());
        return words;
    }

    /// The bytes the last template took, before rounding up to whole DWORDs.
    std::size_t size() const { return m_bytes.size(); }

private:
    template <class T>
    void put(T value)
    {
        const auto* bytes = reinterpret_cast<const BYTE*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
    }

    void put_string(const std::string& ascii)
    {
        for (char c : ascii)
            put<WORD>(WORD(static_cast<unsigned char>(c)));
        put<WORD>(0);
    }

    void align()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }

    TemplateForm m_form;
    std::vector<BYTE> m_bytes;
};

/// The template as the DLGTEMPLATE pointer the indirect functions take.
inline const DLGTEMPLATE* as_template(const std::vector<DWORD>& words)
{
    return reinterpret_cast<const DLGTEMPLATE*>(words.data());
}

} // namespace dialog_test
