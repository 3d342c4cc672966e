#pragma once

// Reads DLGTEMPLATEEX blobs (the layout the resource compiler writes) into plain values for the
// dialog manager. Texts come back as Windows-1252 bytes, the program's text encoding.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win32/base/types.h"

namespace platform::user {

/// A class, menu or control text: either an ordinal (0xFFFF followed by a number) or a string.
struct NameOrOrdinal {
    std::optional<WORD> ordinal;
    std::string text; ///< Windows-1252; empty for an ordinal or an absent name
};

struct DialogItemTemplate {
    DWORD help_id = 0;
    DWORD ex_style = 0;
    DWORD style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    LONG id = 0; ///< signed, as control ids compare as written (-1, -16216)
    NameOrOrdinal window_class;
    NameOrOrdinal title;
    std::vector<BYTE> creation_data;
};

struct DialogTemplate {
    DWORD help_id = 0;
    DWORD ex_style = 0;
    DWORD style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal window_class;
    std::string title;
    /// Present when the style has DS_SETFONT (or DS_SHELLFONT).
    bool has_font = false;
    WORD point_size = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

/// Parses a DLGTEMPLATEEX; nullopt when the bytes are not one or end early.
std::optional<DialogTemplate> read_dialog_template(std::span<const BYTE> bytes);

/// Parses a plain DLGTEMPLATE into the same values: no help ids, weight FW_NORMAL, charset
/// DEFAULT_CHARSET, and 16-bit item ids (0xFFFF stays 65535, as Windows reports it).
std::optional<DialogTemplate> read_plain_dialog_template(std::span<const BYTE> bytes);

} // namespace platform::user
