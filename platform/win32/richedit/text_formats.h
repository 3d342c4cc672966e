#pragma once

// The formats a document carries: character formats on runs, paragraph formats on paragraph
// marks, and the embedded objects (pictures and kept groups) that stand for one character each.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/base/types.h"
#include "platform/win32/richedit/richedit.h"

namespace platform::richedit {

enum class VerticalPosition : std::uint8_t { Baseline, Superscript, Subscript };

/// A run's character format. Lengths are in twips, the face is Windows-1252.
struct CharacterFormat {
    std::string face = "Arial";
    BYTE pitch_and_family = 0x22;
    BYTE charset = 0;
    LONG height = 200;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool hidden = false;
    std::optional<COLORREF> colour;    ///< nullopt is the automatic colour
    std::optional<COLORREF> highlight; ///< nullopt is no highlight
    LONG y_offset = 0;
    VerticalPosition vertical = VerticalPosition::Baseline;

    bool operator==(const CharacterFormat&) const = default;
};

enum class Alignment : std::uint8_t { Left, Center, Right, Justify };
enum class TabKind : std::uint8_t { Left, Center, Right, Decimal };
enum class TabLeader : std::uint8_t { None, Dots, Hyphens, Underline, ThickLine, Equals };

struct TabStop {
    LONG position = 0;
    TabKind kind = TabKind::Left;
    TabLeader leader = TabLeader::None;

    bool operator==(const TabStop&) const = default;
};

enum class LineSpacingRule : std::uint8_t { Single, AtLeast, Exactly, Multiple };

/// A paragraph's format, held by its mark. Lengths are in twips; a Multiple line spacing counts in
/// 240ths of a line.
struct ParagraphFormat {
    LONG start_indent = 0;
    LONG right_indent = 0;
    LONG offset = 0;
    Alignment alignment = Alignment::Left;
    std::vector<TabStop> tabs;
    LONG space_before = 0;
    LONG space_after = 0;
    LineSpacingRule line_spacing_rule = LineSpacingRule::Single;
    LONG line_spacing = 0;
    bool page_break_before = false; ///< the paragraph starts a page unless it is the first on one
    bool keep_with_next = false;    ///< on the page of the next paragraph's first line
    bool keep_together = false;     ///< all its lines on one page

    bool operator==(const ParagraphFormat&) const = default;
};

inline constexpr std::size_t k_max_tab_stops = 32;

/// How a picture's bytes are encoded; the RTF word that names it is written back unchanged.
enum class PictureForm : std::uint8_t { Png, Jpeg, Dib, Wbitmap, Wmetafile, Emf };

/// A picture: its source bytes and form, natural size and goal size in twips, scale in percent.
/// Pixels are decoded from the source bytes by whoever draws it.
struct Picture {
    PictureForm form = PictureForm::Dib;
    std::string form_words; ///< the form's RTF words as read, e.g. "\wmetafile8" or "\dibitmap0\wbmbitspixel24..."
    std::string data;       ///< the data bytes, decoded from hex or taken from \bin
    LONG width = 0;         ///< \picw: pixels for bitmaps, hundredths of a millimetre for metafiles
    LONG height = 0;
    LONG goal_width = 0;    ///< twips; 0 when the source gave none
    LONG goal_height = 0;
    LONG scale_x = 100;
    LONG scale_y = 100;
    /// Every picture has resize handles and sits with its bottom on the line's bottom.
    DWORD reo_flags = REO_RESIZABLE | REO_BELOWBASELINE;

    bool operator==(const Picture&) const = default;
};

/// An embedded object. A kept group holds the raw RTF of a group we cannot rebuild (an \object)
/// and the picture its result shows; a plain picture has no raw group.
struct EmbeddedObject {
    Picture picture;
    std::string kept_group; ///< empty for a plain picture

    bool operator==(const EmbeddedObject&) const = default;
};

using ObjectPtr = std::shared_ptr<const EmbeddedObject>;

} // namespace platform::richedit
