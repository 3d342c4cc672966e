#pragma once

// Fonts behind HFONT handles, realised through Pango on fontconfig with the program's own font
// configuration. All Pango use goes through here, under one lock.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/gdi/font.h"
#include "platform/win32/gdi/gdi_object.h"

namespace platform::gdi {

class Font final : public GdiObject {
public:
    UINT type() const override { return OBJ_FONT; }
    LOGFONTA log {};
};

std::shared_ptr<Font> new_font(const LOGFONTA& log);

/// The fontconfig file text uses; takes effect only before the first font is realised. Without
/// it, the file FONTCONFIG_FILE names is used when that is set, else fonts.conf beside the
/// executable when it exists, else the system configuration.
void use_font_config_file(const std::string& path);

/// A font at a pixel size, with the metrics GetTextMetrics reports, in device pixels.
struct FontMetrics {
    int em = 0;
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;
    bool fixed_pitch = false;
    BYTE family = FF_DONTCARE;
};

/// Each realised font keeps the layouts of its last k_kept_texts_per_font texts of up to
/// k_kept_text_bytes bytes (UTF-8), so that a text measured and drawn again is shaped once.
inline constexpr std::size_t k_kept_texts_per_font = 64;
inline constexpr std::size_t k_kept_text_bytes = 256;

/// Screen and memory DCs measure whole-pixel advances as GDI does; printed pages are laid out
/// with the exact ones.
enum class Hinting { WholePixels, Exact };

class RealizedFont {
public:
    virtual ~RealizedFont() = default;
    virtual const FontMetrics& metrics() const = 0;
    /// The advance width of UTF-8 text in device pixels.
    virtual int width(std::string_view utf8) const = 0;
    /// Draws UTF-8 text with its baseline origin at (x, baseline) in `cr`'s user space.
    virtual void draw(cairo_t* cr, std::string_view utf8, double x, double baseline, COLORREF color) const = 0;
};

/// `em_scale` turns the font's logical heights into device pixels.
std::shared_ptr<const RealizedFont> realize_font(const LOGFONTA& log, double em_scale, Hinting hinting);

class DeviceContext;

/// The DC's selected font realised for its mapping and kind, and its LOGFONT.
struct SelectedFont {
    std::shared_ptr<const RealizedFont> font;
    LOGFONTA log {};
    double scale_x = 1; ///< device pixels per logical unit
    double scale_y = 1;
    int to_logical_x(int device) const;
    int to_logical_y(int device) const;
};
SelectedFont selected_font(const DeviceContext& dc);

/// One family of the font configuration, as enumeration reports it. Names are UTF-8.
struct FamilyListing {
    struct Style {
        std::string name;
        std::string full_name;
        int weight = FW_NORMAL;
        bool italic = false;
    };
    std::string name;
    bool outline = false;   ///< scalable outlines; otherwise bitmap strikes only
    bool monospace = false;
    bool latin = false;     ///< covers the Latin letters
    std::vector<int> pixel_sizes; ///< the bitmap strikes, ascending
    std::vector<Style> styles;    ///< ascending by weight, upright before italic
};

/// Every family of the configuration with the document aliases whose target is installed,
/// ordered by name without regard to case.
std::vector<FamilyListing> list_font_families();

/// Every family name of the face a LOGFONT realises as (a face may carry several names).
std::vector<std::string> realized_family_names(const LOGFONTA& log);

/// Text bytes as UTF-8 by the font's character set.
std::string decode_text(const LOGFONTA& log, std::string_view bytes);

} // namespace platform::gdi
